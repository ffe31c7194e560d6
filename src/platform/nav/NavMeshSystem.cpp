#include "platform/nav/NavMeshSystem.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <sstream>

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/SceneGeometry.h"
#include "platform/render/Camera.h"

namespace platform {

namespace {

constexpr int kQueryNodes = 8192;         // A* node pool of the shared query
constexpr int kMaxPathPolys = 4096;       // polygons of one CalculatePath
constexpr int kMaxPathCorners = 1024;     // corners of one CalculatePath
constexpr int kCorridorPolys = 255;       // a crowd agent's corridor holds 256 polygons
constexpr int kAgentCorners = 64;         // corners looked at for an agent's remaining path
constexpr int kInitialCrowd = 128;        // crowd slots; doubled when full
constexpr float kMaxAgentRadius = 3.0f;   // widest agent or crowd obstacle
constexpr float kTeleportDistance = 0.01f;  // a transform moved this far by others is a teleport
constexpr float kTurnMinSpeed = 0.05f;    // below this speed an agent keeps its heading
constexpr unsigned kFarStepEvery = 8;     // frames between an agent's full crowd steps (see OnAnimate)
constexpr int kFineAvoidance = 0, kCoarseAvoidance = 1;  // avoidance settings, near and far from cameras
constexpr float kRetargetStep = 1.0f;     // a destination moved at most this far follows the old route's end...
constexpr float kRetargetDrift = 2.0f;    // ...while within this of where the route was planned to
constexpr float kRetargetReach = 0.01f;   // how near the walked-over end must come to the new destination
constexpr float kGlideSlack = 0.05f;      // room a glide keeps beyond what accelerations could change
constexpr float kFixedMemberTravel = 1.5f;  // how far a fixed crowd member may be moved while an agent glides
constexpr float kRestSpeed = 1e-3f;       // an agent slower than this stands
constexpr float kUnseenMargin = 0.5f;     // room kept for an agent beyond the crowd's nearest few
constexpr int kMaxFullStepsPassed = 3;   // full crowd steps a far agent may glide through in a row
constexpr float kWallTolerance = 1e-4f;   // a glide may close in on a wall by this much a frame
constexpr int kBoundarySegments = 8;      // walls a crowd agent keeps around it (Detour's local boundary)

std::filesystem::path& DefaultCacheDirSlot() {
    static std::filesystem::path dir = NavMeshCache::DefaultDir();
    return dir;
}

std::string Str(const Vector3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

bool SameShape(const NavMeshCarve& a, const NavMeshCarve& b) {
    return a.shape == b.shape && a.center == b.center && a.halfExtents == b.halfExtents && a.rotation == b.rotation &&
           a.radius == b.radius && a.halfHeight == b.halfHeight;
}

// Walking a route already planned, on the mesh, with corners found and no
// off-mesh link ahead: what a far agent needs to move between full steps.
bool OnPlannedRoute(const dtCrowdAgent& ag) {
    return !(ag.state != DT_CROWDAGENT_STATE_WALKING || ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0 ||
             ag.params.maxSpeed <= 0 || ag.corridor.getPathCount() == 0 ||
             (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION));
}

bool Moved(const NavMeshCarve& a, const NavMeshCarve& b, float threshold) {
    return a.shape != b.shape || glm::length(a.center - b.center) > threshold ||
           glm::length(a.halfExtents - b.halfExtents) > threshold || std::fabs(a.radius - b.radius) > threshold ||
           std::fabs(a.halfHeight - b.halfHeight) > threshold || math::Angle(a.rotation, b.rotation) > 1.0f;
}

}  // namespace

NavMeshSystem::NavMeshSystem(Engine& engine) : engine_(engine), cacheDir_(DefaultCacheDirSlot()) {}

NavMeshSystem::~NavMeshSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
    for (NavMeshObstacle* o : obstacles_) {
        o->system_ = nullptr;
        o->crowdIndex_ = -1;
    }
}

void NavMeshSystem::SetDefaultCacheDir(std::filesystem::path dir) { DefaultCacheDirSlot() = std::move(dir); }

// ---- Building -----------------------------------------------------------------

void NavMeshSystem::Build() {
    if (!mesh_) Rebuild();
}

void NavMeshSystem::Rebuild() {
    if (building_) return;
    const auto start = std::chrono::steady_clock::now();
    NavMeshGeometry geometry = GatherStaticGeometry(engine_);
    BuildFromGeometry(geometry);
    fromScene_ = true;
    report_.fromScene = true;
    report_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void NavMeshSystem::BuildFromGeometry(const NavMeshGeometry& geometry) {
    if (building_) return;
    building_ = true;
    const auto start = std::chrono::steady_clock::now();
    Drop();
    geometry_ = geometry;
    fromScene_ = false;
    report_ = {};
    report_.triangles = geometry_.triangleCount();
    NavMeshPtr mesh;
    try {
        builder_ = std::make_unique<NavMeshBuilder>(geometry_, settings_);
        if (!builder_->empty()) {
            report_.key = NavMeshCache::Key(geometry_, settings_);
            if (!cacheDir_.empty()) {
                report_.cacheFile = NavMeshCache::FileFor(cacheDir_, report_.key);
                if (std::filesystem::exists(report_.cacheFile)) {
                    std::string why;
                    mesh = NavMeshCache::Load(report_.cacheFile, report_.key, why);
                    if (mesh) {
                        report_.fromCache = true;
                        ++cacheHits_;
                    } else {
                        engine_.log().Warning("nav-mesh cache " + report_.cacheFile.string() + " ignored (" + why +
                                              "); building afresh");
                    }
                }
            }
            if (!mesh) {
                mesh.reset(dtAllocNavMesh());
                if (!mesh || dtStatusFailed(mesh->init(&builder_->params())))
                    throw std::runtime_error("Detour refused the nav-mesh parameters");
                for (NavMeshTileData& tile : builder_->BuildAll({})) {
                    const int size = tile.size;
                    unsigned char* data = tile.Release();
                    if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                        dtFree(data);
                        throw std::runtime_error("Detour refused tile (" + std::to_string(tile.x) + ", " +
                                                 std::to_string(tile.z) + ")");
                    }
                }
                if (!report_.cacheFile.empty()) {
                    std::string why;
                    if (!NavMeshCache::Save(report_.cacheFile, report_.key, *mesh, why))
                        engine_.log().Warning("nav-mesh cache not written: " + why);
                }
            }
        }
    } catch (const std::exception& e) {
        engine_.log().Error(std::string("nav-mesh build failed: ") + e.what() + "; agents have no mesh");
        mesh.reset();
        builder_.reset();
    }
    if (!mesh) {
        // An empty mesh: every query fails cleanly, agents are off the mesh.
        mesh.reset(dtAllocNavMesh());
        dtNavMeshParams empty{};
        empty.tileWidth = empty.tileHeight = 1;
        empty.maxTiles = 1;
        empty.maxPolys = 1;
        mesh->init(&empty);
    }
    Install(std::move(mesh));
    ++buildCount_;
    building_ = false;
    report_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void NavMeshSystem::Install(NavMeshPtr mesh) {
    mesh_ = std::move(mesh);
    query_.reset(dtAllocNavMeshQuery());
    query_->init(mesh_.get(), kQueryNodes);
    report_.tiles = report_.polygons = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) {
            ++report_.tiles;
            report_.polygons += t->header->polyCount;
        }
    ResetCrowd(std::max(crowdCapacity_, kInitialCrowd));
}

void NavMeshSystem::Drop() {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    for (NavMeshObstacle* o : obstacles_) {
        o->crowdIndex_ = -1;
        o->carved_ = false;
    }
    dirtyTiles_.clear();
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    builder_.reset();
    geometry_ = {};
    fromScene_ = false;
}

void NavMeshSystem::OnSceneCleared() {
    if (fromScene_) Drop();
}

bool NavMeshSystem::Prepare(bool placeMembers) {
    if (!mesh_) {
        if (building_) return false;
        Build();
    }
    if (!mesh_) return false;
    UpdateObstacles(placeMembers);
    return true;
}

dtQueryFilter NavMeshSystem::Filter(int areaMask) const {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

bool NavMeshSystem::Nearest(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref, Vector3& onMesh) const {
    ref = 0;
    const float ext[3] = {settings_.queryExtents.x, settings_.queryExtents.y, settings_.queryExtents.z};
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, ext, &filter, &ref, nearest)) || !ref) return false;
    onMesh = Vector3{nearest[0], nearest[1], nearest[2]};
    // Detour tests polygon bounds against the box; hold the point itself to it.
    const Vector3 d = glm::abs(onMesh - p);
    if (d.x > ext[0] || d.y > ext[1] || d.z > ext[2]) {
        ref = 0;
        return false;
    }
    return true;
}

// ---- Queries ------------------------------------------------------------------

bool NavMeshSystem::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    if (!Prepare()) return false;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!Nearest(source, filter, startRef, start) || !Nearest(target, filter, endRef, end)) return false;

    polys_.resize(kMaxPathPolys);
    int n = 0;
    const dtStatus st = query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys_.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys_[n - 1] != endRef;
    if (polys_[n - 1] != endRef) query_->closestPointOnPoly(polys_[n - 1], &target.x, &end.x, nullptr);
    straight_.resize(kMaxPathCorners * 3);
    int corners = 0;
    const dtStatus sst = query_->findStraightPath(&start.x, &end.x, polys_.data(), n, straight_.data(), nullptr, nullptr,
                                                  &corners, kMaxPathCorners);
    if (dtStatusFailed(sst) || corners == 0) return false;
    if (dtStatusDetail(sst, DT_BUFFER_TOO_SMALL)) partial = true;
    path.corners.resize(corners);
    for (int i = 0; i < corners; ++i) path.corners[i] = Vector3{straight_[3 * i], straight_[3 * i + 1], straight_[3 * i + 2]};
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = {};
    if (maxDistance <= 0 || !Prepare()) return false;
    const dtQueryFilter filter = Filter(areaMask);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&source.x, ext, &filter, &ref, nearest)) || !ref) return false;
    const Vector3 p{nearest[0], nearest[1], nearest[2]};
    const float d = glm::length(p - source);
    if (d > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    hit.position = p;
    hit.normal = math::kUp;
    hit.distance = d;
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return true;
}

bool NavMeshSystem::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    hit = {};
    if (!Prepare()) return false;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef startRef;
    Vector3 start;
    if (!Nearest(source, filter, startRef, start)) {
        hit.position = source;
        hit.hit = true;  // nowhere to walk from
        return true;
    }
    polys_.resize(kMaxPathPolys);
    float t = 0, normal[3] = {0, 0, 0};
    int n = 0;
    if (dtStatusFailed(query_->raycast(startRef, &start.x, &target.x, &filter, &t, normal, polys_.data(), &n, kMaxPathPolys)))
        return false;
    if (t == FLT_MAX) {
        hit.position = target;
        hit.distance = glm::length(target - start);
        return false;
    }
    hit.position = start + (target - start) * t;
    hit.normal = Vector3{normal[0], normal[1], normal[2]};
    hit.distance = glm::length(hit.position - start);
    hit.hit = true;
    return true;
}

std::vector<NavMeshPolygon> NavMeshSystem::DebugPolygons() {
    std::vector<NavMeshPolygon> out;
    if (!Prepare()) return out;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            NavMeshPolygon polygon;
            polygon.area = poly.getArea();
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* v = &tile->verts[poly.verts[k] * 3];
                polygon.vertices.emplace_back(v[0], v[1], v[2]);
            }
            out.push_back(std::move(polygon));
        }
    }
    return out;
}

// ---- Agents -------------------------------------------------------------------

void NavMeshSystem::ResetCrowd(int capacity) {
    int members = static_cast<int>(agents_.size());
    for (NavMeshObstacle* o : obstacles_)
        if (!o->carving) ++members;
    while (capacity < members + 1) capacity *= 2;
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    for (NavMeshObstacle* o : obstacles_) o->crowdIndex_ = -1;
    coasting_.clear();  // the new crowd's agents follow their routes
    coastPolys_.clear();
    crowd_.reset(dtAllocCrowd());
    crowdCapacity_ = capacity;
    if (!crowd_->init(capacity, kMaxAgentRadius, mesh_.get())) {
        engine_.log().Error("nav-mesh crowd of " + std::to_string(capacity) + " agents could not be made");
        crowd_.reset();
        return;
    }
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(kFineAvoidance, &avoid);
    avoid.adaptiveRings = 1;  // a quarter of the samples
    avoid.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(kCoarseAvoidance, &avoid);
    for (NavMeshAgent* a : agents_) {
        PlaceInCrowd(*a, a->transform()->position() - Vector3{0, a->baseOffset, 0});
        if (a->hasDestination_) Plan(*a, a->destination_);
    }
}

dtCrowdAgentParams NavMeshSystem::AgentParams(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = math::Clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = (a.isStopped || a.arrived_) ? 0.0f : std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (p.maxSpeed > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    agent.crowdIndex_ = -1;
    agent.hasDestination_ = false;
    agent.arrived_ = false;
    agent.lastPlaced_ = agent.transform()->position();
    // Placed when the mesh exists; it is not built from here, as the rest of
    // the scene may still be on its way in.
    if (crowd_) PlaceInCrowd(agent, agent.lastPlaced_ - Vector3{0, agent.baseOffset, 0});
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    TakeOutOfCrowd(agent);
    agent.hasDestination_ = false;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavMeshSystem::PlaceInCrowd(NavMeshAgent& agent, const Vector3& position) {
    if (!crowd_) return;
    const dtCrowdAgentParams params = AgentParams(agent);
    const int idx = crowd_->addAgent(&position.x, &params);
    agent.lastPlaced_ = agent.transform()->position();
    agent.arrived_ = false;
    agent.gliding_ = false;
    if (idx < 0) {
        ResetCrowd(crowdCapacity_ * 2);  // places every agent, this one included
        return;
    }
    agent.crowdIndex_ = idx;
    joinedAt_ = crowdTime_;
}

void NavMeshSystem::TakeOutOfCrowd(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.gliding_ = false;
}

const dtCrowdAgent* NavMeshSystem::CrowdAgent(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
}

bool NavMeshSystem::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    return Prepare() && Plan(agent, target);
}

bool NavMeshSystem::Plan(NavMeshAgent& agent, const Vector3& target) {
    if (!CrowdAgent(agent)) return false;
    Settle(agent);
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    auto warn = [&](const std::string& what) {
        if (!agent.warnedOffMesh_)
            engine_.log().Warning("NavMeshAgent on " + agent.gameObject()->Path() + ": " + what);
        agent.warnedOffMesh_ = true;
        return false;
    };
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return warn("SetDestination while not on the nav-mesh");

    // A carve may have replaced the polygon the agent stands on.
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!mesh_->isValidPolyRef(startRef)) {
        float nearest[3];
        query_->findNearestPoly(ag->npos, crowd_->getQueryHalfExtents(), filter, &startRef, nearest);
        if (!startRef) return warn("SetDestination while not on the nav-mesh");
        ag->corridor.reset(startRef, nearest);
        dtVcopy(ag->npos, nearest);
        ag->boundary.reset();
    }
    dtPolyRef endRef;
    Vector3 end;
    if (!Nearest(target, *filter, endRef, end))
        return warn("destination " + Str(target) + " has no nav-mesh within " + Str(settings_.queryExtents));

    if (Retarget(agent, *ag, *filter, endRef, end)) return true;

    polys_.resize(kMaxPathPolys);
    int n = 0;
    const dtStatus st = query_->findPath(startRef, endRef, ag->npos, &end.x, filter, polys_.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return warn("no route to " + Str(target));
    bool partial = polys_[n - 1] != endRef;
    Vector3 corridorEnd = end;
    if (n > kCorridorPolys) n = kCorridorPolys;  // the crowd continues the route when the agent nears this end
    if (polys_[n - 1] != endRef) query_->closestPointOnPoly(polys_[n - 1], &end.x, &corridorEnd.x, nullptr);

    ag->corridor.setCorridor(&corridorEnd.x, polys_.data(), n);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = endRef;
    dtVcopy(ag->targetPos, &end.x);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->ncorners = 0;  // the old route's corners: found anew at the next step, far from cameras too
    agent.hasDestination_ = true;
    agent.destination_ = end;
    agent.planned_ = end;
    agent.arrived_ = false;
    agent.warnedOffMesh_ = false;
    return true;
}

bool NavMeshSystem::Retarget(NavMeshAgent& agent, dtCrowdAgent& ag, const dtQueryFilter& filter, dtPolyRef endRef,
                             const Vector3& end) {
    // A destination moved a little from the route's end (something chased):
    // the end is walked over the mesh to it and the polygons passed are added
    // to the route, as the crowd's own target adjustment does, instead of a
    // new plan. Only while the route is whole, the step short and unblocked,
    // and within kRetargetDrift of where the route was last planned to (so
    // that it stays about the shortest).
    const int n = ag.corridor.getPathCount();
    if (!agent.hasDestination_ || ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.partial || n == 0 ||
        ag.corridor.getLastPoly() != ag.targetRef || !mesh_->isValidPolyRef(ag.targetRef))
        return false;
    const float* was = ag.corridor.getTarget();
    if (dtVdist2DSqr(was, &end.x) > kRetargetStep * kRetargetStep || glm::length(end - agent.planned_) > kRetargetDrift)
        return false;
    constexpr int kVisited = 16;
    dtPolyRef visited[kVisited];
    int nvisited = 0;
    float reached[3];
    if (dtStatusFailed(query_->moveAlongSurface(ag.targetRef, was, &end.x, &filter, reached, visited, &nvisited, kVisited)) ||
        nvisited == 0 || visited[nvisited - 1] != endRef || dtVdist2DSqr(reached, &end.x) > kRetargetReach * kRetargetReach)
        return false;
    polys_.resize(kCorridorPolys + 1);
    std::copy(ag.corridor.getPath(), ag.corridor.getPath() + n, polys_.begin());
    const int merged = dtMergeCorridorEndMoved(polys_.data(), n, kCorridorPolys + 1, visited, nvisited);
    if (merged == 0 || polys_[merged - 1] != endRef) return false;
    ag.corridor.setCorridor(&end.x, polys_.data(), merged);
    ag.targetRef = endRef;
    dtVcopy(ag.targetPos, &end.x);
    // Corners up to the old end stand; the end itself moves with it.
    if (ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
        dtVcopy(&ag.cornerVerts[3 * (ag.ncorners - 1)], &end.x);
        ag.cornerPolys[ag.ncorners - 1] = endRef;
    }
    agent.destination_ = end;
    agent.arrived_ = false;
    agent.warnedOffMesh_ = false;
    return true;
}

bool NavMeshSystem::Warp(NavMeshAgent& agent, const Vector3& position, bool keepPath) {
    if (!Prepare()) return false;
    const dtQueryFilter filter = Filter(NavMesh::AllAreas);
    dtPolyRef ref;
    Vector3 onMesh;
    const bool found = Nearest(position, filter, ref, onMesh);
    if (!found && !keepPath) {
        engine_.log().Warning("NavMeshAgent on " + agent.gameObject()->Path() + ": Warp to " + Str(position) +
                              " has no nav-mesh within " + Str(settings_.queryExtents));
        return false;
    }
    TakeOutOfCrowd(agent);
    if (found) agent.transform()->SetPosition(onMesh + Vector3{0, agent.baseOffset, 0});
    PlaceInCrowd(agent, found ? onMesh : position);
    if (keepPath && agent.hasDestination_) Plan(agent, agent.destination_);
    else agent.hasDestination_ = false;
    return found;
}

void NavMeshSystem::ResetPath(NavMeshAgent& agent) {
    Settle(agent);
    if (CrowdAgent(agent)) crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.hasDestination_ = false;
    agent.arrived_ = false;
}

bool NavMeshSystem::AgentPath(NavMeshAgent& agent, NavMeshPath& path) {
    path.ClearCorners();
    if (!CrowdAgent(agent) || !query_) return false;
    Settle(agent);
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    float verts[kAgentCorners * 3];
    unsigned char flags[kAgentCorners];
    dtPolyRef refs[kAgentCorners];
    const int n = ag->corridor.findCorners(verts, flags, refs, kAgentCorners, query_.get(),
                                           crowd_->getFilter(ag->params.queryFilterType));
    path.corners.emplace_back(ag->npos[0], ag->npos[1], ag->npos[2]);
    for (int i = 0; i < n; ++i) path.corners.emplace_back(verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]);
    if (n == kAgentCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
        const float* t = ag->corridor.getTarget();
        path.corners.emplace_back(t[0], t[1], t[2]);
    }
    path.status = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshSystem::OnCollisionCourse(const dtCrowdAgent& ag) const {
    // Whether, at its own velocity or the one its steering asked for, the agent
    // would come within twice the two radii of a neighbour (moving on as it
    // does) before the avoidance horizon: only then can sampling choose other
    // than the steering's velocity for the neighbour's sake.
    const float horizon = crowd_->getObstacleAvoidanceParams(0)->horizTime;
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent* other = crowd_->getAgent(ag.neis[i].idx);
        if (!other) continue;
        const float reach = 2 * (ag.params.radius + other->params.radius);
        const Vector2 apart{other->npos[0] - ag.npos[0], other->npos[2] - ag.npos[2]};
        for (const float* own : {ag.vel, ag.dvel}) {
            const Vector2 closing{own[0] - other->vel[0], own[2] - other->vel[2]};
            const float speed2 = glm::dot(closing, closing);
            const float t = speed2 > 1e-8f ? math::Clamp(glm::dot(apart, closing) / speed2, 0.0f, horizon) : 0.0f;
            if (glm::length(apart - closing * t) < reach) return true;
        }
    }
    return false;
}

void NavMeshSystem::GatherViewPoints() {
    viewPoints_.clear();
    for (Camera* c : Camera::allCameras()) viewPoints_.push_back(c->transform()->position());
}

bool NavMeshSystem::InView(const float* pos) const {
    for (const Vector3& v : viewPoints_) {
        const float dx = v.x - pos[0], dy = v.y - pos[1], dz = v.z - pos[2];
        if (dx * dx + dy * dy + dz * dz <= fullRateRange_ * fullRateRange_) return true;
    }
    return false;
}

bool NavMeshSystem::StartCoasting(int index, float deltaTime, float stoppingDistance) {
    dtCrowdAgent& ag = *crowd_->getEditableAgent(index);
    // Only on open stretches: walking a route already planned, the next
    // corner further than the frames until the next full step could carry it
    // (and clear of the slowing down before the route's end).
    if (!OnPlannedRoute(ag)) return false;
    const float* c0 = &ag.cornerVerts[0];
    const float* c1 = &ag.cornerVerts[3 * std::min(1, ag.ncorners - 1)];
    const Vector2 to0{c0[0] - ag.npos[0], c0[2] - ag.npos[2]}, to1{c1[0] - ag.npos[0], c1[2] - ag.npos[2]};
    const float len0 = glm::length(to0), len1 = glm::length(to1);
    const float slowDown = 2 * ag.params.radius;  // where the crowd starts slowing for the route's end
    const float margin = ag.params.maxSpeed * deltaTime * kFarStepEvery + slowDown + stoppingDistance;
    if (len0 <= margin) return false;
    // The crowd's own steering: towards the next corner, bent towards the one after.
    Vector2 dir = to0 - (len1 > 0.001f ? to1 / len1 : Vector2{0}) * (len0 * 0.5f);
    if (glm::length(dir) < 1e-4f) return false;
    dir = glm::normalize(dir);

    Coasting c;
    c.index = index;
    dtVcopy(c.pos, ag.corridor.getPos());
    dtVcopy(c.target, ag.corridor.getTarget());
    c.polysFrom = static_cast<int>(coastPolys_.size());
    c.polys = ag.corridor.getPathCount();
    coastPolys_.insert(coastPolys_.end(), ag.corridor.getPath(), ag.corridor.getPath() + c.polys);
    dtVcopy(c.targetPos, ag.targetPos);
    coasting_.push_back(c);
    ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
    dtVset(ag.targetPos, dir.x * ag.params.maxSpeed, 0, dir.y * ag.params.maxSpeed);
    return true;
}

void NavMeshSystem::Turn(NavMeshAgent& agent, Transform& tr, const float* velocity, float maxDegrees) {
    // Towards its motion about the vertical only: the facing is a turn about
    // +Y taking +Z to the motion, from the half-angle formulas.
    const float speed2 = velocity[0] * velocity[0] + velocity[2] * velocity[2];
    if (speed2 < kTurnMinSpeed * kTurnMinSpeed) return;
    // Facing its way already on the last frame, with the same velocity and
    // the same rotation (read from the same values): so it does now.
    const Transform* parent = tr.parent();
    if (agent.faced_ && velocity[0] == agent.facedX_ && velocity[2] == agent.facedZ_ && parent == agent.facedParent_ &&
        tr.localRotation() == agent.facedLocal_ && (!parent || parent->localRotation() == agent.facedParentLocal_))
        return;
    agent.faced_ = false;
    const float cosine = velocity[2] / std::sqrt(speed2);
    const Quaternion facing{std::sqrt(std::max(0.0f, (1 + cosine) * 0.5f)), 0,
                            std::copysign(std::sqrt(std::max(0.0f, (1 - cosine) * 0.5f)), velocity[0]), 0};
    const Quaternion from = tr.rotation();
    const float d = std::min(std::fabs(glm::dot(from, facing)), 1.0f);
    if (d > 1.0f - 1e-6f) {  // facing its way already
        if (!parent || !parent->parent()) {
            agent.faced_ = true;
            agent.facedX_ = velocity[0];
            agent.facedZ_ = velocity[2];
            agent.facedLocal_ = tr.localRotation();
            agent.facedParent_ = parent;
            if (parent) agent.facedParentLocal_ = parent->localRotation();
        }
        return;
    }
    if (maxDegrees != turnDegrees_) {
        turnDegrees_ = maxDegrees;
        turnCosine_ = std::cos(maxDegrees * 0.5f * math::kDeg2Rad);
    }
    if (d >= turnCosine_) tr.SetRotation(facing);  // within this frame's turn
    else tr.SetRotation(math::Slerp(from, facing, maxDegrees / (std::acos(d) * 2.0f * math::kRad2Deg)));
}

bool NavMeshSystem::Glide(NavMeshAgent& agent, float deltaTime, unsigned framesLeft) {
    dtCrowdAgent& ag = *crowd_->getEditableAgent(agent.crowdIndex_);
    if (!OnPlannedRoute(ag)) return false;
    // Until its next full step: short of its next corner (and of the slowing
    // down before its route's end) whatever it does meanwhile.
    const float horizon = deltaTime * static_cast<float>(framesLeft);
    const float* corner = &ag.cornerVerts[0];
    const bool last = ag.cornerFlags[0] & DT_STRAIGHTPATH_END;
    const float margin = ag.params.maxSpeed * horizon + ag.params.radius +
                         (last ? ag.params.radius + agent.stoppingDistance : 0.0f);
    const float toCorner2 = dtVdist2DSqr(ag.npos, corner);
    if (toCorner2 <= margin * margin) return false;

    // The crowd's own integration: towards the velocity its last step chose,
    // changing by at most maxAcceleration.
    float vel[3], pos[3], dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv), maxDelta = ag.params.maxAcceleration * deltaTime;
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(vel, ag.vel, dv);
    const float speed = dtVlen(vel);
    if (speed <= 0.0001f) return false;
    dtVmad(pos, ag.npos, vel, deltaTime);

    // No neighbour coming within reach before the next full step: both held
    // to their velocities, give or take what their accelerations could change.
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent* other = crowd_->getAgent(ag.neis[i].idx);
        if (!other || !other->active) continue;
        const float apart[2] = {other->npos[0] - ag.npos[0], other->npos[2] - ag.npos[2]};
        const float closing[2] = {other->vel[0] - vel[0], other->vel[2] - vel[2]};
        const float c2 = closing[0] * closing[0] + closing[1] * closing[1];
        const float t = c2 > 1e-8f ? dtClamp(-(apart[0] * closing[0] + apart[1] * closing[1]) / c2, 0.0f, horizon) : 0.0f;
        const float gap[2] = {apart[0] + closing[0] * t, apart[1] + closing[1] * t};
        // One held still by the crowd (a fixed member such as a car put in
        // place every frame, or an agent stopped) may yet be moved by others.
        const float slack = 0.5f * (ag.params.maxAcceleration + other->params.maxAcceleration) * horizon * horizon +
                            (other->params.maxSpeed > 0 ? kGlideSlack : kFixedMemberTravel);
        const float reach = ag.params.radius + other->params.radius + slack;
        if (gap[0] * gap[0] + gap[1] * gap[1] <= reach * reach) return false;
    }
    // The crowd keeps the nearest few; with that many, the next one (as far as
    // the farthest of them, or farther) must not be close either.
    if (ag.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS) {
        const float reach = 2 * ag.params.radius + 2 * ag.params.maxSpeed * horizon + kUnseenMargin;
        if (ag.neis[ag.nneis - 1].dist <= reach * reach) return false;
    }

    // Not closing in on (or crossing) a wall within a radius; walking along
    // one is fine. The crowd's boundary holds the walls nearest to where it
    // was found, all of them within its range while it holds fewer than it
    // can; the walkable side of each is to its left as Detour winds them.
    const float range = ag.params.collisionQueryRange * (ag.boundary.getSegmentCount() < kBoundarySegments ? 0.5f : 0.25f);
    if (dtVdist2DSqr(pos, ag.boundary.getCenter()) > range * range) return false;
    for (int i = 0; i < ag.boundary.getSegmentCount(); ++i) {
        const float* seg = ag.boundary.getSegment(i);
        float t;
        if (dtDistancePtSegSqr2D(pos, seg, seg + 3, t) > ag.params.radius * ag.params.radius) continue;
        // Twice the triangle's area over the wall's length: the distance from its line, walkable side positive.
        const float closing = dtTriArea2D(ag.npos, seg, seg + 3) - dtTriArea2D(pos, seg, seg + 3);
        if (closing > kWallTolerance * dtVdist2D(seg, seg + 3)) return false;
    }
    // Up or down as the straight line to the corner (inside the corridor) goes.
    pos[1] = ag.npos[1] + (corner[1] - ag.npos[1]) * dtMin(1.0f, speed * deltaTime / std::sqrt(toCorner2));
    dtVcopy(ag.npos, pos);
    dtVcopy(ag.vel, vel);
    agent.gliding_ = true;
    sittingOut_.push_back(agent.crowdIndex_);
    return true;
}

bool NavMeshSystem::NoneUnseenNear(const NavMeshAgent& agent, const dtCrowdAgent& ag, float horizon) const {
    // The crowd keeps the nearest few within its query range: one not among
    // them was farther than the farthest of them (with that many) or than the
    // range when they were found. Since then and until the horizon, it and
    // the agent close in at most at the fastest agent's speed. Nothing is
    // known of one that joined the crowd since, nor of a fixed member moved
    // since (its object may go at any speed).
    if (agent.neighboursAt_ < joinedAt_ || agent.neighboursAt_ <= fixedMovedAt_) return false;
    SizeMembers();
    const float unseen = ag.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS ? std::sqrt(ag.neis[ag.nneis - 1].dist)
                                                                  : ag.params.collisionQueryRange;
    const float since = static_cast<float>(crowdTime_ - agent.neighboursAt_) + horizon;
    return unseen - (ag.params.maxSpeed + fastestMember_) * since > ag.params.radius + widestMember_ + kGlideSlack;
}

void NavMeshSystem::SizeMembers() const {
    // Top speeds as set now, and velocities as the last step left them (for
    // one slowed down since).
    if (membersSized_) return;
    membersSized_ = true;
    float fastest2 = fastestVelocity2_;
    widestMember_ = fixedWidest_;
    for (const NavMeshAgent* a : agents_) {
        fastest2 = std::max(fastest2, a->speed * a->speed);
        widestMember_ = std::max(widestMember_, math::Clamp(a->radius, 0.05f, kMaxAgentRadius));
    }
    fastestMember_ = std::sqrt(fastest2);
}

bool NavMeshSystem::Rests(const NavMeshAgent& agent, const dtCrowdAgentParams& params, float deltaTime,
                          float horizon) const {
    // Standing with nowhere to go (or arrived), and no neighbour (as found at
    // its last full step, where they are now) that could touch it in this
    // step: the crowd's step would leave it where it is. One not among those
    // is farther than the farthest of them, or beyond the crowd's query range,
    // and cannot come close before the next full step.
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || (agent.hasDestination_ && params.maxSpeed > 0) ||
        dtVlenSqr(ag.vel) > kRestSpeed * kRestSpeed || agent.gliding_)
        return false;
    for (int i = 0; i < ag.nneis; ++i) {
        const dtCrowdAgent* other = crowd_->getAgent(ag.neis[i].idx);
        if (!other || !other->active) continue;
        const float step = (dtVlen(other->vel) + other->params.maxAcceleration * deltaTime) * deltaTime;
        const float reach = params.radius + other->params.radius + step +
                            (other->params.maxSpeed > 0 ? kGlideSlack : kFixedMemberTravel);
        if (dtVdist2DSqr(ag.npos, other->npos) <= reach * reach) return false;
    }
    if (ag.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS) {
        const float reach = params.radius + kMaxAgentRadius + kFixedMemberTravel + 2 * params.maxSpeed * horizon;
        if (ag.neis[ag.nneis - 1].dist <= reach * reach) return false;
    }
    return true;
}

void NavMeshSystem::Settle(NavMeshAgent& agent) {
    if (!agent.gliding_) return;
    agent.gliding_ = false;
    dtCrowdAgent* ag = crowd_ && agent.crowdIndex_ >= 0 ? crowd_->getEditableAgent(agent.crowdIndex_) : nullptr;
    if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING || !mesh_->isValidPolyRef(ag->corridor.getFirstPoly()))
        return;
    // The corridor still starts where the glide began: walked up to where the
    // agent is, held on the mesh.
    ag->corridor.movePosition(ag->npos, query_.get(), crowd_->getFilter(ag->params.queryFilterType));
    dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavMeshSystem::EndCoasting() {
    // Steering by velocity left the corridor one polygon long, the one the
    // agent stands on: the route is put back from that polygon on, as the
    // crowd's own move along the corridor would have left it. Pushed off the
    // route, the agent walks the corridor again from where it stood.
    for (const Coasting& c : coasting_) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(c.index);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        dtVcopy(ag->targetPos, c.targetPos);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const dtPolyRef* route = &coastPolys_[c.polysFrom];
        const dtPolyRef* on = std::find(route, route + c.polys, ag->corridor.getFirstPoly());
        if (on != route + c.polys) {
            ag->corridor.setCorridor(c.target, on, static_cast<int>(route + c.polys - on));
            continue;
        }
        const float moved[3] = {ag->npos[0], ag->npos[1], ag->npos[2]};
        ag->corridor.reset(coastPolys_[c.polysFrom], c.pos);
        ag->corridor.setCorridor(c.target, &coastPolys_[c.polysFrom], c.polys);
        ag->corridor.movePosition(moved, query_.get(), crowd_->getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    coasting_.clear();
    coastPolys_.clear();
}

void NavMeshSystem::OnAnimate(float deltaTime, float) {
    if (agents_.empty() && obstacles_.empty()) return;
    replanned_ = false;
    if (!Prepare(true) || !crowd_ || deltaTime <= 0) return;
    GatherViewPoints();
    if (fixedMoved_) fixedMovedAt_ = crowdTime_;
    membersSized_ = false;

    for (NavMeshAgent* a : agents_) {
        // Moved by someone else since the last step: a teleport.
        const Vector3 now = a->transform()->position();
        if (glm::length(now - a->lastPlaced_) > kTeleportDistance)
            Warp(*a, now - Vector3{0, a->baseOffset, 0}, true);
        const dtCrowdAgent* ag = CrowdAgent(*a);
        if (!ag) continue;
        a->arrived_ = false;
        if (a->hasDestination_ && a->stoppingDistance > 0 && ag->ncorners > 0 &&
            (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
            for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[3 * (i - 1)], &ag->cornerVerts[3 * i]);
            a->arrived_ = d <= a->stoppingDistance;
        }
        dtCrowdAgentParams params = AgentParams(*a);
        // Each agent takes its full step (corners found anew along the route,
        // a ray cast for a shortcut past the next one) on its own frame of
        // kFarStepEvery; one within fullRateRange of a camera finds its corners
        // every frame. Far from every camera, it glides or steers on the
        // corners of its last full step in between and samples avoidance more
        // coarsely; one gliding on an open stretch that stays open until its
        // next full step (and stays clear of everyone) glides through this
        // one too, up to kMaxFullStepsPassed in a row.
        const unsigned phase = (step_ + static_cast<unsigned>(a->crowdIndex_)) % kFarStepEvery;
        const bool fullStep = phase == 0;
        const bool far = !InView(ag->npos);
        params.obstacleAvoidanceType = far ? kCoarseAvoidance : kFineAvoidance;
        const float horizon = deltaTime * static_cast<float>(kFarStepEvery - phase);  // to its next full step
        if (fullStep && far && !replanned_ && a->gliding_ && a->fullStepsPassed_ < kMaxFullStepsPassed &&
            NoneUnseenNear(*a, *ag, horizon)) {
            crowd_->updateAgentParameters(a->crowdIndex_, &params);
            if (Glide(*a, deltaTime, kFarStepEvery)) {
                ++a->fullStepsPassed_;
                continue;
            }
        }
        if (fullStep) a->fullStepsPassed_ = 0;
        else params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
        // Past a full step, its neighbours are older than a glide between two allows for.
        const bool between = far && !fullStep && !replanned_;
        if (between && (a->fullStepsPassed_ == 0 || NoneUnseenNear(*a, *ag, horizon))) {
            crowd_->updateAgentParameters(a->crowdIndex_, &params);
            if (Glide(*a, deltaTime, kFarStepEvery - phase)) continue;
        }
        if (!fullStep && !replanned_ && Rests(*a, params, deltaTime, horizon)) {
            crowd_->updateAgentParameters(a->crowdIndex_, &params);
            sittingOut_.push_back(a->crowdIndex_);
            continue;
        }
        Settle(*a);
        // Avoidance samples velocities against the agents nearby; without one
        // in the way (neighbours as the crowd found them at the last step) the
        // steering's own velocity stands.
        if (!a->hasDestination_ || !OnCollisionCourse(*ag))
            params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        crowd_->updateAgentParameters(a->crowdIndex_, &params);
        a->neighboursAt_ = crowdTime_;  // found in this step
        if (between) StartCoasting(a->crowdIndex_, deltaTime, a->stoppingDistance);
    }

    // Gliding agents and fixed members (put in place by UpdateObstacles) sit
    // out the crowd's step, which walks only agents in the walking state;
    // they stay in its grid, so the others still see them.
    for (NavMeshObstacle* o : obstacles_)
        if (o->crowdIndex_ >= 0) sittingOut_.push_back(o->crowdIndex_);
    for (int index : sittingOut_) crowd_->getEditableAgent(index)->state = DT_CROWDAGENT_STATE_OFFMESH;
    crowd_->update(deltaTime, nullptr);
    for (int index : sittingOut_) crowd_->getEditableAgent(index)->state = DT_CROWDAGENT_STATE_WALKING;
    sittingOut_.clear();
    EndCoasting();
    ++step_;
    crowdTime_ += deltaTime;
    fastestVelocity2_ = 0;
    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* ag = CrowdAgent(*a);
        if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
        fastestVelocity2_ = std::max(fastestVelocity2_, dtVlenSqr(ag->vel));
        Transform& tr = *a->transform();
        // Where it was put, as the transform reads it back (to within far less
        // than kTeleportDistance).
        a->lastPlaced_ = Vector3{ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]};
        tr.SetPosition(a->lastPlaced_);
        if (a->updateRotation) Turn(*a, tr, ag->vel, a->angularSpeed * deltaTime);
    }
}

// ---- Obstacles ----------------------------------------------------------------

void NavMeshSystem::AddObstacle(NavMeshObstacle& obstacle) {
    obstacles_.push_back(&obstacle);
    obstacle.carved_ = false;
    obstacle.crowdIndex_ = -1;
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    if (obstacle.carved_) MarkDirty(obstacle.cut_);
    obstacle.carved_ = false;
    if (crowd_ && obstacle.crowdIndex_ >= 0) crowd_->removeAgent(obstacle.crowdIndex_);
    obstacle.crowdIndex_ = -1;
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
}

void NavMeshSystem::MarkDirty(const NavMeshCarve& carve) {
    if (!builder_) return;
    Vector3 lo, hi;
    carve.Bounds(lo, hi);
    // Tiles are built with a border of agent radius plus a few cells.
    const float margin = settings_.agentRadius + 4 * settings_.cellSize;
    for (const auto& tile : builder_->TilesTouching(lo - Vector3{margin}, hi + Vector3{margin}))
        if (std::find(dirtyTiles_.begin(), dirtyTiles_.end(), tile) == dirtyTiles_.end()) dirtyTiles_.push_back(tile);
}

void NavMeshSystem::UpdateObstacles(bool placeMembers) {
    if (!mesh_) return;
    if (placeMembers) {
        fixedMoved_ = false;
        fixedWidest_ = 0;
    }
    for (NavMeshObstacle* o : obstacles_) {
        if (o->carving) {
            if (crowd_ && o->crowdIndex_ >= 0) crowd_->removeAgent(o->crowdIndex_);
            o->crowdIndex_ = -1;
            const NavMeshCarve now = o->WorldShape();
            if (!o->carved_ || Moved(now, o->cut_, o->carvingMoveThreshold)) {
                if (o->carved_) MarkDirty(o->cut_);
                MarkDirty(now);
                o->cut_ = now;
                o->carved_ = true;
            }
            continue;
        }
        if (o->carved_) {
            MarkDirty(o->cut_);
            o->carved_ = false;
        }
        // A fixed crowd member, put where its object is before each crowd
        // step (queries do not see the crowd).
        if (!crowd_ || !placeMembers) continue;
        const NavMeshCarve shape = o->WorldShape();
        if (o->crowdIndex_ >= 0 && o->placedAt_ == placements_ && SameShape(shape, o->placed_)) {
            fixedWidest_ = std::max(fixedWidest_, crowd_->getAgent(o->crowdIndex_)->params.radius);
            continue;
        }
        const float radius = math::Clamp(shape.shape == NavMeshCarve::Shape::Box
                                             ? glm::length(Vector2{shape.halfExtents.x, shape.halfExtents.z})
                                             : shape.radius,
                                         0.05f, kMaxAgentRadius);
        const Vector3 feet = shape.center - Vector3{0, shape.shape == NavMeshCarve::Shape::Box ? shape.halfExtents.y : shape.halfHeight, 0};
        dtPolyRef ref = 0;
        float onMesh[3];
        query_->findNearestPoly(&feet.x, crowd_->getQueryHalfExtents(), crowd_->getFilter(0), &ref, onMesh);
        if (!ref) {
            if (o->crowdIndex_ >= 0) crowd_->removeAgent(o->crowdIndex_);
            o->crowdIndex_ = -1;
            continue;
        }
        if (o->crowdIndex_ < 0) {
            dtCrowdAgentParams p{};
            p.radius = radius;
            p.height = 2 * (shape.shape == NavMeshCarve::Shape::Box ? shape.halfExtents.y : shape.halfHeight);
            p.collisionQueryRange = radius * 2;
            p.pathOptimizationRange = radius;
            p.userData = o;
            o->crowdIndex_ = crowd_->addAgent(onMesh, &p);
            if (o->crowdIndex_ < 0) {
                ResetCrowd(crowdCapacity_ * 2);
                return;  // placed on the next pass
            }
            joinedAt_ = crowdTime_;
        } else {
            fixedMoved_ = fixedMoved_ || shape.center != o->placed_.center;
        }
        fixedWidest_ = std::max(fixedWidest_, radius);
        dtCrowdAgent* ag = crowd_->getEditableAgent(o->crowdIndex_);
        ag->params.radius = radius;
        ag->corridor.reset(ref, onMesh);
        dtVcopy(ag->npos, onMesh);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        o->placed_ = shape;
        o->placedAt_ = placements_;
    }
    RebuildDirtyTiles();
}

void NavMeshSystem::RebuildDirtyTiles() {
    if (dirtyTiles_.empty() || !builder_) return;
    std::vector<NavMeshCarve> carves;
    for (NavMeshObstacle* o : obstacles_)
        if (o->carving && o->carved_) carves.push_back(o->cut_);
    for (auto [x, z] : dirtyTiles_) {
        NavMeshTileData tile;
        try {
            tile = builder_->BuildTile(x, z, carves);
        } catch (const std::exception& e) {
            engine_.log().Error(std::string("nav-mesh carve: ") + e.what() + "; tile left as it was");
            continue;
        }
        if (const dtTileRef old = mesh_->getTileRefAt(x, z, 0)) mesh_->removeTile(old, nullptr, nullptr);
        if (!tile.data) continue;
        const int size = tile.size;
        unsigned char* data = tile.Release();
        if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            engine_.log().Error("nav-mesh carve: Detour refused tile (" + std::to_string(x) + ", " + std::to_string(z) + ")");
        }
    }
    dirtyTiles_.clear();
    ++placements_;      // fixed crowd members stand on polygons replaced
    replanned_ = true;  // corners found before the cut may lie on polygons gone
    // Polygons under the cut tiles were replaced: every route is planned again.
    for (NavMeshAgent* a : agents_)
        if (a->hasDestination_ && CrowdAgent(*a)) Plan(*a, a->destination_);
}

}  // namespace platform

#pragma once
// The engine's nav-mesh: built by Recast from the scene's static geometry (or a
// given triangle soup), cached on disk by content, queried by NavMesh::..., and
// walked by NavMeshAgent components through a DetourCrowd.
//
// When it builds: on the first query or agent step after a scene is entered
// (lazily, so a scene being entered root by root is seen whole), or at once on
// Build()/Rebuild()/BuildFromGeometry(). A scene switch drops a mesh made from
// the scene; the next use builds the new scene's.
//
// When agents move: in the animation phase of the frame (after Update and the
// delayed calls, before LateUpdate), on scaled time: a destination set in
// Update is followed in the same frame, cameras in LateUpdate see the agents
// where they are drawn, and a paused game (time scale 0) holds them still.
// Carving obstacles that appeared, moved or went away are cut in just before.
//
// How much each agent costs: within fullRateRange (40 m) of a camera an agent
// finds the corners of its route anew every frame and samples avoidance
// finely; farther from every camera (or with no camera) it does so on one
// frame in eight, sampling avoidance coarsely (six velocities instead of
// twenty-two). In between, on an open stretch (its next corner and its
// route's end out of reach, no wall it is closing in on within a radius, no
// neighbour that could come within reach) it glides on the velocity the crowd
// last chose, outside Detour's step; otherwise it steers on the corners it
// found. One gliding may glide through up to three full steps in a row while
// its stretch stays open and nothing it has not seen (beyond its neighbours
// as last found, moving at the fastest agent's speed) could reach it; never
// after a member joined the crowd or a fixed one moved. A standing agent that nothing could touch sits out the crowd's step
// between its full steps, near a camera too, and so do the fixed members
// (non-carving obstacles), put where their objects are before each step.
// Avoidance is sampled only for an agent heading somewhere with a neighbour
// it would come close to; a shortcut past the next corner is looked for at
// each agent's full steps only (one frame in eight, near a camera too).
// A destination moved a little (up to a metre a call, two from where the
// route was planned) moves the route's end over the mesh instead of planning
// anew, as a chase does every frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/EngineSystem.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshGeometry.h"

namespace platform {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;
class Transform;

// What the last build did.
struct NavMeshBuildReport {
    bool fromCache = false;  // tiles read from the cache file
    bool fromScene = false;  // geometry gathered from the scene's static colliders
    int triangles = 0;       // input triangles
    int tiles = 0;
    int polygons = 0;
    double milliseconds = 0;  // wall time of the whole build, gathering included
    std::uint64_t key = 0;
    std::filesystem::path cacheFile;  // empty when the cache is off
};

// One nav-mesh polygon for debug drawing.
struct NavMeshPolygon {
    std::vector<Vector3> vertices;
    int area = 0;
};

class NavMeshSystem : public EngineSystem {
public:
    explicit NavMeshSystem(Engine& engine);
    ~NavMeshSystem() override;

    int order() const override { return 100; }  // after animation's root motion
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
    void OnSceneCleared() override;

    // Build settings; a change applies at the next build.
    const NavMeshSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshSettings& settings) { settings_ = settings; }

    // The cache folder; an empty path turns the cache off.
    void SetCacheDir(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
    const std::filesystem::path& cacheDir() const { return cacheDir_; }
    // The folder engines created from now on start with (tests point it at a scratch folder).
    static void SetDefaultCacheDir(std::filesystem::path dir);

    // Builds from the scene unless a mesh is there already.
    void Build();
    // Builds from the scene's static geometry now.
    void Rebuild();
    // Builds from the given geometry now; it stays until the next Rebuild or scene switch.
    void BuildFromGeometry(const NavMeshGeometry& geometry);
    bool isBuilt() const { return mesh_ != nullptr; }
    const NavMeshBuildReport& lastBuild() const { return report_; }
    int buildCount() const { return buildCount_; }  // builds done, from the cache or not
    int cacheHits() const { return cacheHits_; }

    // Queries (see NavMesh.h).
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);

    // Agents within this distance of a camera find their corners along the
    // route every frame and sample avoidance finely; farther ones every few
    // frames, coarsely (see OnAnimate).
    float fullRateRange() const { return fullRateRange_; }
    void SetFullRateRange(float metres) { fullRateRange_ = metres; }

    // Every polygon of the mesh as a vertex loop, for debug views.
    std::vector<NavMeshPolygon> DebugPolygons();
    int agentCount() const { return static_cast<int>(agents_.size()); }
    const dtNavMesh* mesh() const { return mesh_.get(); }

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };

    // Builds if needed and cuts in pending obstacle changes; placeMembers also
    // puts the fixed crowd members where their objects are (for a crowd step).
    bool Prepare(bool placeMembers = false);
    void Install(NavMeshPtr mesh);
    void Drop();
    dtQueryFilter Filter(int areaMask) const;
    bool Nearest(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref, Vector3& onMesh) const;

    // Agents.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void PlaceInCrowd(NavMeshAgent& agent, const Vector3& position);
    void TakeOutOfCrowd(NavMeshAgent& agent);
    void ResetCrowd(int capacity);
    dtCrowdAgentParams AgentParams(const NavMeshAgent& agent) const;
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    bool Plan(NavMeshAgent& agent, const Vector3& target);  // SetDestination on a prepared mesh
    // Follows a destination moved a little by moving the route's end (see the .cpp); false to plan anew.
    bool Retarget(NavMeshAgent& agent, dtCrowdAgent& ag, const dtQueryFilter& filter, dtPolyRef endRef, const Vector3& end);
    bool Warp(NavMeshAgent& agent, const Vector3& position, bool keepPath);
    void ResetPath(NavMeshAgent& agent);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    bool AgentPath(NavMeshAgent& agent, NavMeshPath& path);
    bool OnCollisionCourse(const dtCrowdAgent& agent) const;
    void GatherViewPoints();
    bool InView(const float* position) const;
    // A far agent between full steps steers by velocity for one crowd step.
    bool StartCoasting(int crowdIndex, float deltaTime, float stoppingDistance);
    void EndCoasting();
    // A far agent between full steps on an open stretch, clear of walls and
    // of other agents until its next full step (framesLeft frames on), glides
    // on the velocity the crowd last chose for it, outside the crowd's step;
    // false (and nothing changed) when it may not.
    bool Glide(NavMeshAgent& agent, float deltaTime, unsigned framesLeft);
    // Whether no crowd member left out of an agent's neighbours (as found at
    // its last crowd step) could come within reach in the next `horizon` seconds.
    bool NoneUnseenNear(const NavMeshAgent& agent, const dtCrowdAgent& ag, float horizon) const;
    void SizeMembers() const;
    // Turns an agent's transform towards its velocity by at most maxDegrees.
    void Turn(NavMeshAgent& agent, Transform& transform, const float* velocity, float maxDegrees);
    // Whether a standing agent may sit out this crowd step (nothing would move it).
    bool Rests(const NavMeshAgent& agent, const dtCrowdAgentParams& params, float deltaTime, float horizon) const;
    // Brings a glided agent's corridor up to where it is (before anything
    // reads or replans its route, and before it rejoins the crowd's step).
    void Settle(NavMeshAgent& agent);

    // Obstacles.
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void UpdateObstacles(bool placeMembers);
    void MarkDirty(const NavMeshCarve& carve);
    void RebuildDirtyTiles();

    Engine& engine_;
    NavMeshSettings settings_;
    std::filesystem::path cacheDir_;
    NavMeshGeometry geometry_;
    std::unique_ptr<NavMeshBuilder> builder_;  // reads geometry_; rebuilds carved tiles
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int crowdCapacity_ = 0;
    unsigned step_ = 0;  // crowd steps taken
    double crowdTime_ = 0;  // time the crowd's steps covered
    double joinedAt_ = 0;   // crowd time a member last joined the crowd
    // The fastest and widest crowd members this frame, for what an agent's
    // neighbours may miss (found when first asked for in a frame).
    mutable bool membersSized_ = false;
    mutable float fastestMember_ = 0, widestMember_ = 0;
    float fastestVelocity2_ = 0;  // the fastest agent's squared velocity after the last step
    bool fixedMoved_ = false;   // a fixed member moved this frame
    float fixedWidest_ = 0;     // the widest fixed member
    double fixedMovedAt_ = -1;  // crowd time a fixed member last moved
    // Counts the changes that can move a fixed crowd member off its place
    // (rebuilt tiles; the crowd's steps leave them out); an obstacle placed
    // since the last one with the same shape stands where it was put.
    std::uint64_t placements_ = 0;
    float fullRateRange_ = 40.0f;
    bool replanned_ = false;  // routes planned anew this frame after a carve
    std::vector<Vector3> viewPoints_;  // cameras' positions this frame
    struct Coasting {
        int index = 0;
        float pos[3], target[3], targetPos[3];  // the corridor's ends and the agent's target before
        int polysFrom = 0, polys = 0;           // its polygons in coastPolys_
    };
    std::vector<Coasting> coasting_;
    std::vector<dtPolyRef> coastPolys_;
    std::vector<int> sittingOut_;  // crowd indices left out of this frame's crowd step
    float turnDegrees_ = -1, turnCosine_ = 1;  // the last turn's limit and its half-angle's cosine
    bool fromScene_ = false;
    bool building_ = false;
    NavMeshBuildReport report_;
    int buildCount_ = 0;
    int cacheHits_ = 0;

    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<std::pair<int, int>> dirtyTiles_;
    std::vector<dtPolyRef> polys_;  // scratch for path queries
    std::vector<float> straight_;
};

}  // namespace platform

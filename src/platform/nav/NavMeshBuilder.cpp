/*
 * Turns static triangles and solid boxes into Detour tile data with Recast. The constructor checks
 * the settings, lays out the tile grid and lists for each tile the geometry that reaches it.
 * BuildTile takes one tile through voxels, carving, erosion, regions, contours and polygons, and
 * BuildAll runs it over the whole grid on several threads. BuildTile is const and works on local
 * Recast objects, which lets the threads share one builder. A tile with nothing walkable comes
 * back without data, while a failed step throws.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace platform {

namespace {

// Detour packs salt, tile and polygon into a 32-bit reference; 22 bits are
// shared between the tile and polygon indices.
constexpr int kRefBits = 22;
// Detour accepts at most six vertices per polygon and refuses to create a tile with more.
constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;  // area 0, "walkable"

// Smallest number of bits whose power of two is at least v: 1 gives 0, 4 gives 2 and 5 gives 3.
int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// Recast allocates these objects itself, so each must go back through its matching rcFree function
// and not through delete. Holding them in unique_ptr also frees them when Fail throws halfway
// through a tile.
struct HeightfieldDel { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDel { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursDel { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDel { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDel { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

[[noreturn]] void Fail(int tx, int tz, const char* step) {
    throw std::runtime_error("nav-mesh tile (" + std::to_string(tx) + ", " + std::to_string(tz) + "): " + step +
                             " failed (out of memory or the tile is too detailed)");
}

// Convex hull of points in the XZ plane (monotone chain), counter-clockwise.
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left. The loops below pop on zero as well, which drops duplicates
    // and points along an edge: (0,0), (1,0), (2,0) gives 1*0 - 0*2 = 0, so the middle point goes.
    auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The way back along the other side. Starting t at k + 1 stops this loop from popping points
    // of the finished first chain. The input must not be empty, because p.size() - 1 would wrap;
    // MarkCarve passes eight points.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The second chain ends on the starting point again, so the last entry is dropped.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

void BoxCorners(const NavMeshCarve& c, Vector3 out[8]) {
    const Vector3& h = c.halfExtents;
    // The three low bits of i pick the sign on x, y and z: i = 5 is binary 101 and gives +x, -y,
    // +z.
    for (int i = 0; i < 8; ++i)
        out[i] = c.center + c.rotation * Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
}

void MarkCarve(rcContext& ctx, const NavMeshCarve& c, rcCompactHeightfield& chf) {
    if (c.shape == NavMeshCarve::Shape::Cylinder) {
        // Recast takes the bottom of the cylinder and its full height, hence the shift down by
        // halfHeight and the doubling. The rotation is not used, so a cylinder carve stands
        // upright.
        const float base[3] = {c.center.x, c.center.y - c.halfHeight, c.center.z};
        rcMarkCylinderArea(&ctx, base, c.radius, 2 * c.halfHeight, RC_NULL_AREA, chf);
        return;
    }
    // A box is carved as an upright prism: the hull of its corners seen from above, between its
    // lowest and highest corner. A tilted box therefore clears somewhat more than its own volume.
    Vector3 corners[8];
    BoxCorners(c, corners);
    std::vector<Vector2> flat;
    float ymin = corners[0].y, ymax = corners[0].y;
    for (const Vector3& v : corners) {
        flat.push_back({v.x, v.z});
        ymin = std::min(ymin, v.y);
        ymax = std::max(ymax, v.y);
    }
    const std::vector<Vector2> hull = Hull(flat);
    // Seen from above, a box without width collapses to a line or point and has no area to mark.
    if (hull.size() < 3) return;
    std::vector<float> verts;
    for (const Vector2& p : hull) verts.insert(verts.end(), {p.x, ymin, p.y});
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(hull.size()), ymin, ymax, RC_NULL_AREA, chf);
}

// Fills the columns of `hf` that a solid box covers, from where a vertical
// line enters it to where it leaves; the top is walkable when the face the
// line leaves by is flat enough.
void RasterizeSolid(rcContext& ctx, const NavMeshSolidBox& b, rcHeightfield& hf, float cosSlope, int flagMergeThr) {
    Vector3 lo, hi;
    b.Bounds(lo, hi);
    const float cs = hf.cs, ch = hf.ch;
    // Cell ranges are clamped to the heightfield. A box wholly outside it ends up with a start
    // above its end, so the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / cs)));
    const Quaternion inv = glm::conjugate(b.rotation);
    // World up seen in the box's own axes, which reduces the tilted box to an axis-aligned one.
    // The conjugate is the inverse only for a unit quaternion, so b.rotation must be normalised.
    const Vector3 d = inv * math::kUp;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // The centre of the column at world height 0. As the line starts at 0 and d has unit
            // length, tmin and tmax come out directly as world heights.
            const Vector3 p{hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs, 0, hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs};
            const Vector3 o = inv * (p - b.center);
            float tmin = -FLT_MAX, tmax = FLT_MAX;
            int exitAxis = 1;
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                // The line runs along this pair of faces, so dividing by d[i] would blow up; it is
                // either between them for its whole length or misses the box.
                if (std::fabs(d[i]) < 1e-6f) {
                    inside = std::fabs(o[i]) <= b.halfExtents[i];
                    continue;
                }
                // Heights at which the line crosses the two faces. For an upright box with centre
                // y 1 and half height 1, o.y is -1, so they are (-1 + 1) / 1 = 0 and (1 + 1) / 1 =
                // 2.
                float t1 = (-b.halfExtents[i] - o[i]) / d[i], t2 = (b.halfExtents[i] - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                tmin = std::max(tmin, t1);
                // The line leaves by the face it reaches first among the far ones, so the axis
                // with the smallest t2 names the top surface over this column.
                if (t2 < tmax) {
                    tmax = t2;
                    exitAxis = i;
                }
                inside = tmin <= tmax;
            }
            if (!inside || tmax < hf.bmin[1] || tmin > hf.bmax[1]) continue;
            Vector3 normal{0};
            // The sign follows d, so the chosen face points upwards. Its world y equals
            // |d[exitAxis]|: a top tilted by 30 degrees gives about 0.866, which passes a 45
            // degree limit of about 0.707.
            normal[exitAxis] = d[exitAxis] > 0 ? 1.0f : -1.0f;
            const bool walkable = (b.rotation * normal).y >= cosSlope;
            // The bottom rounds down and the top up, and smin + 1 keeps even a flat box one cell
            // thick. With ch 0.2, heights 0.5 to 0.9 above the floor become cells 2 to 5. Capping
            // smin one below the maximum leaves room for that extra cell.
            const int smin = std::clamp(static_cast<int>(std::floor((tmin - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
            const int smax = std::clamp(static_cast<int>(std::ceil((tmax - hf.bmin[1]) / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, flagMergeThr);
        }
}

}  // namespace

// Encloses the carve in world axes, so BuildTile can skip carves that miss a tile. The cylinder
// ignores rotation here just as MarkCarve does; the box goes through its corners, so tilting it
// widens the bounds.
void NavMeshCarve::Bounds(Vector3& min, Vector3& max) const {
    if (shape == Shape::Cylinder) {
        min = center - Vector3{radius, halfHeight, radius};
        max = center + Vector3{radius, halfHeight, radius};
        return;
    }
    Vector3 corners[8];
    BoxCorners(*this, corners);
    min = max = corners[0];
    for (const Vector3& v : corners) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

NavMeshTileData& NavMeshTileData::operator=(NavMeshTileData&& o) noexcept {
    // Without this check, assigning a tile to itself would free the buffer and then keep pointing
    // at it.
    if (this != &o) {
        if (data) dtFree(data);
        x = o.x;
        z = o.z;
        size = o.size;
        data = o.Release();
    }
    return *this;
}

NavMeshTileData::~NavMeshTileData() {
    // Detour allocated this buffer in dtCreateNavMeshData, so it must go back through dtFree. Code
    // that passes the buffer on has to take it out with Release first, or it would be freed twice.
    if (data) dtFree(data);
}

NavMeshBuilder::NavMeshBuilder(const NavMeshGeometry& geometry, const NavMeshSettings& settings)
    : geometry_(geometry), settings_(settings) {
    if (settings.cellSize <= 0 || settings.cellHeight <= 0 || settings.tileSize < 16)
        throw std::runtime_error("nav-mesh settings: cellSize and cellHeight must be positive and tileSize at least 16");
    // Having no geometry is not an error: construction stops before any grid is laid out.
    if (!geometry.Bounds(bmin_, bmax_) || geometry.empty()) return;

    tileWorld_ = static_cast<float>(settings.tileSize) * settings.cellSize;
    // Rounded up so the last tile covers the remainder: 70 m with 32 m tiles needs 3. The minimum
    // of 1 covers geometry with no extent on an axis, where the ceiling would be 0.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((bmax_.x - bmin_.x) / tileWorld_)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((bmax_.z - bmin_.z) / tileWorld_)));
    const int tileBits = Log2Ceil(static_cast<unsigned>(tilesX_ * tilesZ_));
    // At 14 tile bits, 8 of the 22 remain for polygons, which is 256 per tile; more tiles would
    // leave too few.
    if (tileBits > 14)
        throw std::runtime_error("nav-mesh: " + std::to_string(tilesX_) + " x " + std::to_string(tilesZ_) +
                                 " tiles is too many; raise tileSize or cellSize");
    params_.orig[0] = bmin_.x;
    params_.orig[1] = bmin_.y;
    params_.orig[2] = bmin_.z;
    params_.tileWidth = params_.tileHeight = tileWorld_;
    // Both limits are powers of two that share the 22 bits: 5 x 3 tiles need 4 bits, giving room
    // for 16 tiles and 2^18 polygons in each.
    params_.maxTiles = 1 << tileBits;
    params_.maxPolys = 1 << (kRefBits - tileBits);
    // Each tile is voxelised with this margin so that erosion and region building near its edge
    // see the neighbouring geometry, and adjoining tiles agree. A radius of 0.5 with cells of 0.3
    // gives 2 + 3 = 5 cells.
    borderCells_ = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + 3;

    // Walkable by steepness alone, either side up: meshes from any source
    // keep their floors whatever their winding.
    const float cosSlope = std::cos(settings.agentSlope * math::kDeg2Rad);
    cosSlope_ = cosSlope;
    const int nt = geometry.triangleCount();
    areas_.assign(nt, RC_NULL_AREA);
    tileTriangles_.assign(static_cast<std::size_t>(tilesX_ * tilesZ_), {});
    const float border = static_cast<float>(borderCells_) * settings.cellSize;
    const auto& v = geometry.vertices;
    for (int t = 0; t < nt; ++t) {
        const int* idx = &geometry.triangles[3 * t];
        // Checked before the indices are used, as the reads below would otherwise run outside the
        // vertex array.
        for (int k = 0; k < 3; ++k)
            if (idx[k] < 0 || idx[k] >= geometry.vertexCount())
                throw std::runtime_error("nav-mesh geometry: triangle " + std::to_string(t) + " names vertex " +
                                         std::to_string(idx[k]) + " of " + std::to_string(geometry.vertexCount()));
        const Vector3 a{v[3 * idx[0]], v[3 * idx[0] + 1], v[3 * idx[0] + 2]};
        const Vector3 b{v[3 * idx[1]], v[3 * idx[1] + 1], v[3 * idx[1] + 2]};
        const Vector3 c{v[3 * idx[2]], v[3 * idx[2] + 1], v[3 * idx[2] + 2]};
        const Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Multiplying by len avoids a division, and len > 0 leaves out triangles without area.
        // Triangles that fail stay in the tile lists with RC_NULL_AREA, so steep walls are still
        // rasterised as obstacles.
        if (len > 0 && std::fabs(n.y) >= cosSlope * len) areas_[t] = RC_WALKABLE_AREA;
        // Widened by the border because a tile also rasterises that margin; a triangle just past
        // its edge must be in its list too.
        const Vector3 lo = glm::min(a, glm::min(b, c)) - Vector3{border, 0, border};
        const Vector3 hi = glm::max(a, glm::max(b, c)) + Vector3{border, 0, border};
        for (auto [x, z] : TilesTouching(lo, hi)) tileTriangles_[z * tilesX_ + x].push_back(t);
    }
    tileBoxes_.assign(tileTriangles_.size(), {});
    for (std::size_t i = 0; i < geometry.boxes.size(); ++i) {
        Vector3 lo, hi;
        geometry.boxes[i].Bounds(lo, hi);
        for (auto [x, z] : TilesTouching(lo - Vector3{border, 0, border}, hi + Vector3{border, 0, border}))
            tileBoxes_[z * tilesX_ + x].push_back(static_cast<int>(i));
    }
}

// Lists the (x, z) tiles under a box given in world coordinates, cut to the grid. With 10 m tiles,
// 8 to 21 m from the origin covers indices 0 to 2; a box off the grid yields none. Heights are
// ignored, since there is one layer of tiles.
std::vector<std::pair<int, int>> NavMeshBuilder::TilesTouching(const Vector3& min, const Vector3& max) const {
    std::vector<std::pair<int, int>> out;
    if (empty()) return out;
    const int x0 = std::max(0, static_cast<int>(std::floor((min.x - bmin_.x) / tileWorld_)));
    const int z0 = std::max(0, static_cast<int>(std::floor((min.z - bmin_.z) / tileWorld_)));
    const int x1 = std::min(tilesX_ - 1, static_cast<int>(std::floor((max.x - bmin_.x) / tileWorld_)));
    const int z1 = std::min(tilesZ_ - 1, static_cast<int>(std::floor((max.z - bmin_.z) / tileWorld_)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) out.emplace_back(x, z);
    return out;
}

NavMeshTileData NavMeshBuilder::BuildTile(int tx, int tz, const std::vector<NavMeshCarve>& carves) const {
    NavMeshTileData out;
    out.x = tx;
    out.z = tz;
    if (empty() || tx < 0 || tz < 0 || tx >= tilesX_ || tz >= tilesZ_) return out;
    const std::vector<int>& tris = tileTriangles_[tz * tilesX_ + tx];
    const std::vector<int>& solids = tileBoxes_[tz * tilesX_ + tx];
    if (tris.empty() && solids.empty()) return out;

    const NavMeshSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never more able than
    // the real one: with 0.25 m cells, 1.9 m of height becomes 8 cells and 0.4 m of climb becomes
    // 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The setting is a side length in cells while Recast wants an area, so 8 becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = borderCells_;
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    // Zero tells Recast to add no interior height samples; Recast treats spacings below 0.9 cells
    // this way.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The tile's square grown by the border on x and z: with 10 m tiles and a 1 m border, tile 1
    // covers 9 to 21 m from the origin.
    cfg.bmin[0] = bmin_.x + static_cast<float>(tx) * tileWorld_ - border;
    cfg.bmin[1] = bmin_.y;
    cfg.bmin[2] = bmin_.z + static_cast<float>(tz) * tileWorld_ - border;
    cfg.bmax[0] = bmin_.x + static_cast<float>(tx + 1) * tileWorld_ + border;
    cfg.bmax[1] = bmax_.y + s.agentHeight;
    cfg.bmax[2] = bmin_.z + static_cast<float>(tz + 1) * tileWorld_ + border;

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDel> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        Fail(tx, tz, "heightfield");
    std::vector<int> local;
    std::vector<unsigned char> localAreas;
    local.reserve(tris.size() * 3);
    localAreas.reserve(tris.size());
    for (int t : tris) {
        // Only the indices are copied; they still point into the full vertex array, which is
        // passed whole to the rasteriser.
        local.insert(local.end(), geometry_.triangles.begin() + 3 * t, geometry_.triangles.begin() + 3 * t + 3);
        localAreas.push_back(areas_[t]);
    }
    if (!rcRasterizeTriangles(&ctx, geometry_.vertices.data(), geometry_.vertexCount(), local.data(), localAreas.data(),
                              static_cast<int>(localAreas.size()), *hf, cfg.walkableClimb))
        Fail(tx, tz, "rasterisation");
    for (int i : solids) RasterizeSolid(ctx, geometry_.boxes[i], *hf, cosSlope_, cfg.walkableClimb);
    // This filter can make spans walkable, such as kerbs within climbing height, while the next
    // two only take walkability away. It therefore runs first, so that ledges and low ceilings
    // have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDel> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        Fail(tx, tz, "compact heightfield");
    hf.reset();
    // Carves go in before erosion so the agent's radius keeps it clear of them.
    const Vector3 tileMin{cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]}, tileMax{cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]};
    for (const NavMeshCarve& c : carves) {
        Vector3 lo, hi;
        c.Bounds(lo, hi);
        // Compared on x and z only; the height range is applied when the carve is marked.
        if (hi.x < tileMin.x || lo.x > tileMax.x || hi.z < tileMin.z || lo.z > tileMax.z) continue;
        MarkCarve(ctx, c, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) Fail(tx, tz, "erosion");

    bool regions = false;
    switch (s.partition) {
        case NavMeshPartition::Watershed:
            // Watershed is the one partition here that needs the distance field, and it must be
            // built before the regions.
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Layers:
            regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    // The flag starts false, so a partition value outside the cases above fails here too.
    if (!regions) Fail(tx, tz, "regions");

    std::unique_ptr<rcContourSet, ContoursDel> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        Fail(tx, tz, "contours");
    // No contours means nothing walkable was left, which is a valid empty tile and not a failure.
    if (cset->nconts == 0) return out;
    std::unique_ptr<rcPolyMesh, PolyMeshDel> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) Fail(tx, tz, "polygon mesh");
    std::unique_ptr<rcPolyMeshDetail, DetailDel> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        Fail(tx, tz, "detail mesh");
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0) return out;
    // Polygons store vertex indices in 16 bits and 0xffff marks an unused slot, so a count of
    // 65535 is already refused.
    if (pmesh->nverts >= 0xffff) Fail(tx, tz, "vertex count (over 65535)");

    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;  // every walkable polygon is area 0
        // Detour's default query filter passes a polygon only when one of its flags is included,
        // so a polygon left with flags 0 could not be walked.
        pmesh->flags[i] = kWalkableFlag;
    }
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, so they come from the settings and not from the
    // cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    // Detour calls the second grid axis y; here it is z.
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // On success the buffer belongs to out, whose destructor frees it.
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) Fail(tx, tz, "Detour tile data");
    return out;
}

std::vector<NavMeshTileData> NavMeshBuilder::BuildAll(const std::vector<NavMeshCarve>& carves) const {
    const int count = tilesX_ * tilesZ_;
    std::vector<NavMeshTileData> tiles(static_cast<std::size_t>(count));
    if (count == 0) return {};
    int workers = settings_.threads > 0 ? settings_.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1; more
    // workers than tiles would have nothing to do.
    workers = std::clamp(workers, 1, count);
    std::atomic<int> next{0};
    std::vector<std::string> errors(static_cast<std::size_t>(workers));
    auto work = [&](int w) {
        // Workers draw indices from one atomic counter, so a slow tile does not hold up the
        // others. Each index goes to one worker, which lets it write its own slot without a lock.
        // With 4 tiles across, index 6 is tile (2, 1).
        for (int i = next++; i < count; i = next++) {
            try {
                tiles[i] = BuildTile(i % tilesX_, i / tilesX_, carves);
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the process, so its text is kept for the
                // caller. Each worker has its own slot, keeps its first error and carries on with
                // further tiles.
                if (errors[w].empty()) errors[w] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w) pool.emplace_back(work, w);
    // The calling thread acts as worker 0, so one thread fewer is started.
    work(0);
    // Errors and tiles may be read only after the join.
    for (auto& t : pool) t.join();
    // One failed tile fails the whole build: the first recorded error in worker order is thrown
    // and the finished tiles are freed.
    for (const std::string& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
    // Tiles without data are left out. The rest keep grid order, row by row, whichever thread
    // built them.
    std::vector<NavMeshTileData> built;
    for (auto& t : tiles)
        if (t.data) built.push_back(std::move(t));
    return built;
}

}  // namespace platform

#pragma once
// Turns a triangle soup into Detour nav-mesh tiles with Recast. The world is cut
// into square tiles so that a cold build runs on every core, the cache stores
// tiles as they are, and carving an obstacle rebuilds only the tiles it touches.
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>

#include "platform/core/Math.h"
#include "platform/nav/NavMeshGeometry.h"

namespace platform {

// How the walkable area is cut into regions before polygons are made.
enum class NavMeshPartition { Watershed = 0, Monotone = 1, Layers = 2 };

struct NavMeshSettings {
    // The agent the mesh is made for: a human-sized walker.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step walked up, metres
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    // Voxel resolution and tiling.
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    int tileSize = 128;  // cells per tile side
    // Polygon shaping.
    float minRegionSize = 8;     // cells per side: smaller islands are dropped
    float mergeRegionSize = 20;  // cells per side: smaller regions merge into neighbours
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 6.0f;  // cells; below 0.9 the detail mesh follows polygons only
    float detailSampleMaxError = 1.0f;  // cell heights
    NavMeshPartition partition = NavMeshPartition::Watershed;
    // Not part of the build result.
    int threads = 0;                        // 0: one per core
    Vector3 queryExtents{3.0f, 5.0f, 3.0f};  // half box searched to put a point on the mesh
};

// A volume cut out of the mesh (a carving obstacle).
struct NavMeshCarve {
    enum class Shape { Box, Cylinder };
    Shape shape = Shape::Box;
    Vector3 center{0};
    Vector3 halfExtents{0.5f};           // box
    Quaternion rotation{1, 0, 0, 0};     // box
    float radius = 0.5f, halfHeight = 1;  // cylinder (upright)

    void Bounds(Vector3& min, Vector3& max) const;
};

// One tile's Detour data, allocated with dtAlloc so a dtNavMesh can own it.
struct NavMeshTileData {
    int x = 0, z = 0;
    unsigned char* data = nullptr;
    int size = 0;

    NavMeshTileData() = default;
    NavMeshTileData(NavMeshTileData&& o) noexcept { *this = std::move(o); }
    NavMeshTileData& operator=(NavMeshTileData&& o) noexcept;
    ~NavMeshTileData();
    unsigned char* Release() {
        unsigned char* d = data;
        data = nullptr;
        size = 0;
        return d;
    }
};

class NavMeshBuilder {
public:
    // Lays out the tile grid over the geometry's bounds and sorts triangles
    // into tiles. Throws std::runtime_error for a world too large to tile.
    NavMeshBuilder(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

    const dtNavMeshParams& params() const { return params_; }
    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }
    bool empty() const { return tilesX_ == 0; }

    // Builds one tile with the carves that overlap it; an empty tile (nothing
    // walkable) yields data == nullptr. Throws std::runtime_error on a failure.
    NavMeshTileData BuildTile(int tx, int tz, const std::vector<NavMeshCarve>& carves) const;
    // Every non-empty tile, built in parallel.
    std::vector<NavMeshTileData> BuildAll(const std::vector<NavMeshCarve>& carves) const;
    // The tiles a world box touches, as (x, z) pairs, clamped to the grid.
    std::vector<std::pair<int, int>> TilesTouching(const Vector3& min, const Vector3& max) const;

private:
    const NavMeshGeometry& geometry_;
    NavMeshSettings settings_;
    dtNavMeshParams params_{};
    Vector3 bmin_{0}, bmax_{0};
    int tilesX_ = 0, tilesZ_ = 0;
    float tileWorld_ = 0;
    int borderCells_ = 0;
    std::vector<unsigned char> areas_;             // per triangle: walkable or not
    std::vector<std::vector<int>> tileTriangles_;  // per tile: triangle indices
    std::vector<std::vector<int>> tileBoxes_;      // per tile: solid box indices
    float cosSlope_ = 0;
};

}  // namespace platform

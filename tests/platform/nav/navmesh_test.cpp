// Building the nav-mesh, route queries and the disk cache.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/nav/NavTestSupport.h"
#include "platform/nav/NavMesh.h"

namespace navtest {
namespace {

// Checks that a nav-mesh built from hand-made geometry answers route, sample and ray queries, and
// that a build can be reloaded from disk. Tests on this fixture start with a floor and building
// already built by SetUp, while those on NavWorld run each build themselves. Queries go through
// static NavMesh calls, so they see whatever nav last built and must follow a build. The cache
// tests call NewEngine between builds, so a reload can only come from the file.
class NavMeshQueries : public NavWorld {
protected:
    void SetUp() override {
        NavWorld::SetUp();
        nav->BuildFromGeometry(Floor(true));
    }
};

TEST_F(NavMeshQueries, PathBendsAroundTheBuildingWithCornersOutsideIt) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the building";
    EXPECT_NEAR(path.corners.front().x, -12, 0.1f);
    EXPECT_NEAR(path.corners.back().x, 12, 0.1f);
    for (const Vector3& c : path.corners) {
        EXPECT_FALSE(InsideBuilding(c, 0.3f)) << "corner " << c.x << ", " << c.z;
        EXPECT_NEAR(c.y, 0, 0.3f);
    }
    // No leg of the route cuts through the footprint either.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InsideBuilding(glm::mix(path.corners[i - 1], path.corners[i], t)));
    // The ends are 24 m apart in a straight line, so a route round the building has to be longer.
    EXPECT_GT(path.Length(), 24.0f);

    // The same object is reused: an open street gives a two-corner route.
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, -12}, {12, 0, -12}, NavMesh::AllAreas, path));
    // Corners left over from the bent route above would push this count past two, so the query
    // must replace them rather than append.
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.Length(), 24.0f, 0.2f);
}

// The return value and the status are checked separately, because a partial route still returns
// true and has corners.
TEST_F(NavMeshQueries, EndsOffTheMeshFailOrEndPartway) {
    struct Case {
        const char* what;
        Vector3 source, target;
        bool found;
        NavMeshPathStatus status;
    };
    // Ends are matched to nearby mesh within a limited reach. A target at x 21, 1 m past the
    // floor's edge at 20, still completes, while the building's centre, 4 m from its walls,
    // matches nothing.
    const Case cases[] = {
        {"target far beyond the floor", {-12, 0, 0}, {100, 0, 100}, false, NavMeshPathStatus::PathInvalid},
        {"source far beyond the floor", {100, 0, 100}, {-12, 0, 0}, false, NavMeshPathStatus::PathInvalid},
        {"target inside the building", {-12, 0, 0}, {0, 0, 0}, false, NavMeshPathStatus::PathInvalid},
        {"target on the unreachable roof", {-12, 0, 0}, {0, 10, 0}, true, NavMeshPathStatus::PathPartial},
        {"target just off the floor's edge", {-12, 0, -12}, {21, 0, -12}, true, NavMeshPathStatus::PathComplete},
    };
    NavMeshPath path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NavMesh::CalculatePath(c.source, c.target, NavMesh::AllAreas, path), c.found);
        EXPECT_EQ(path.status, c.status);
        EXPECT_EQ(path.corners.empty(), !c.found);
        if (c.status == NavMeshPathStatus::PathPartial) {
            EXPECT_NEAR(path.corners.back().y, 0, 0.3f) << "ends on the ground beside the building";
            // Horizontal distance from the building's centre. Its own corners are about 5.7 m out
            // (4 m on each axis), so 7 leaves room for clearance, yet a route that stayed near its
            // start, 12 m out, fails.
            EXPECT_LT(glm::length(Vector2{path.corners.back().x, path.corners.back().z}), 7.0f);
        }
    }
    EXPECT_FALSE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, 0, path)) << "an empty area mask allows nothing";
}

TEST_F(NavMeshQueries, SamplePositionAndRaycast) {
    NavMeshHit hit;
    // The point is 1.2 m above the floor, inside the 2 m reach. The later sample from 5 m up is
    // outside it.
    ASSERT_TRUE(NavMesh::SamplePosition({-10, 1.2f, 3}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    EXPECT_NEAR(hit.position.x, -10, 0.01f);
    EXPECT_NEAR(hit.distance, 1.2f, 0.25f);
    EXPECT_FALSE(NavMesh::SamplePosition({-10, 5, 3}, hit, 2.0f, NavMesh::AllAreas));
    // The same hit held a success just before, so a failed sample has to clear the flag.
    EXPECT_FALSE(hit.hit);

    // True means the ray was stopped, the reverse of CalculatePath, where true means a route was
    // found.
    EXPECT_TRUE(NavMesh::Raycast({-12, 0, 0}, {12, 0, 0}, hit, NavMesh::AllAreas)) << "the building blocks";
    // The ray ends where the mesh does, short of the wall by the agent's clearance: about -4.5 for
    // a wall at -4.
    EXPECT_NEAR(hit.position.x, -kHalfBuilding - 0.5f, 0.35f);
    EXPECT_FALSE(NavMesh::Raycast({-12, 0, -12}, {12, 0, -12}, hit, NavMesh::AllAreas)) << "an open street";
}

TEST_F(NavMeshQueries, DebugPolygonsCoverTheFloorAroundTheBuilding) {
    const std::vector<NavMeshPolygon> polys = nav->DebugPolygons();
    ASSERT_FALSE(polys.empty());
    float area = 0;
    for (const NavMeshPolygon& p : polys) {
        ASSERT_GE(p.vertices.size(), 3u);
        // One vertex at 1 m or higher marks the whole polygon as roof, which lies at 10 m and must
        // not add to the ground area.
        bool ground = true;
        for (const Vector3& v : p.vertices) {
            EXPECT_LE(std::fabs(v.x), kHalfFloor + 0.01f);
            EXPECT_LE(std::fabs(v.z), kHalfFloor + 0.01f);
            ground = ground && v.y < 1;
        }
        if (!ground) continue;  // the roof
        // Splits the polygon into a fan of triangles around vertex 0. Half the y part of the cross
        // product is a triangle's area seen from above, and fabs makes the winding irrelevant. The
        // sum is right only for convex polygons.
        for (std::size_t i = 2; i < p.vertices.size(); ++i)
            area += 0.5f * std::fabs(glm::cross(p.vertices[i - 1] - p.vertices[0], p.vertices[i] - p.vertices[0]).y);
    }
    // Floor less the building and the agent's clearance from walls and edges
    // (its radius, rounded up to whole cells).
    const NavMeshSettings& s = nav->settings();
    // With a radius of 0.5 and 0.3 m cells this is 2 cells, or 0.6 m. The side is then 38.8 and
    // the hole 9.2, which leaves about 1421 square metres.
    const float clearance = std::ceil(s.agentRadius / s.cellSize) * s.cellSize;
    const float side = 2 * kHalfFloor - 2 * clearance, hole = 2 * kHalfBuilding + 2 * clearance;
    const float expected = side * side - hole * hole;
    EXPECT_NEAR(area, expected, expected * 0.03f);
}

TEST_F(NavWorld, UnusableGeometryLeavesAnEmptyMeshAndSaysWhy) {
    NavMeshPath path;
    nav->BuildFromGeometry(NavMeshGeometry{});
    // Empty geometry still counts as built, so isBuilt alone does not promise that a route exists.
    EXPECT_TRUE(nav->isBuilt());
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));

    NavMeshGeometry broken = Floor(false);
    // The plain floor has 4 vertices and 2 triangles, so these three indices form triangle 2,
    // counted from zero, and 99 is out of range.
    broken.triangles.push_back(0);
    broken.triangles.push_back(1);
    broken.triangles.push_back(99);
    nav->BuildFromGeometry(broken);
    EXPECT_TRUE(engine->log().Contains("triangle 2 names vertex 99 of 4")) << "the fault is named";
    // One bad triangle rejects the whole geometry: the two good floor triangles give no polygons
    // either.
    EXPECT_EQ(nav->lastBuild().polygons, 0);
    EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(NavWorld, SecondLoadComesFromTheCache) {
    const NavMeshGeometry world = Floor(true);
    nav->BuildFromGeometry(world);
    // Kept as a copy, since nav belongs to another run after NewEngine and its report changes with
    // each build.
    const NavMeshBuildReport cold = nav->lastBuild();
    EXPECT_FALSE(cold.fromCache);
    ASSERT_TRUE(std::filesystem::exists(cold.cacheFile));
    EXPECT_EQ(cold.cacheFile.parent_path(), cacheDir);

    NewEngine();  // a fresh run of the game
    nav->BuildFromGeometry(world);
    EXPECT_TRUE(nav->lastBuild().fromCache);
    EXPECT_EQ(nav->cacheHits(), 1);
    EXPECT_EQ(nav->lastBuild().polygons, cold.polygons);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_GE(path.corners.size(), 3u);

    // Other settings or other geometry mean another key.
    NavMeshSettings wider = nav->settings();
    // Only the radius changes and the geometry stays the same, so the new key must come from the
    // settings.
    wider.agentRadius = 1.0f;
    nav->SetSettings(wider);
    nav->BuildFromGeometry(world);
    EXPECT_FALSE(nav->lastBuild().fromCache);
    EXPECT_NE(nav->lastBuild().key, cold.key);
}

TEST_F(NavWorld, CorruptCacheFileIsIgnoredAndRewritten) {
    const NavMeshGeometry world = Floor(true);
    nav->BuildFromGeometry(world);
    const auto file = nav->lastBuild().cacheFile;
    const int polygons = nav->lastBuild().polygons;
    const auto size = std::filesystem::file_size(file);

    struct Damage {
        const char* what;
        void (*apply)(const std::filesystem::path&, std::uintmax_t);
    };
    const Damage damages[] = {
        {"truncated", [](const std::filesystem::path& f, std::uintmax_t n) { std::filesystem::resize_file(f, n / 2); }},
        {"one byte flipped",
         [](const std::filesystem::path& f, std::uintmax_t n) {
             // Opening for both reading and writing keeps the existing contents. Output mode alone
             // would empty the file first, and the damage would no longer be a single byte.
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekp(static_cast<std::streamoff>(n / 2));
             s.put('\x5a');
         }},
        {"not a cache file", [](const std::filesystem::path& f, std::uintmax_t) { std::ofstream(f) << "hello"; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each round relies on the one before having restored the file to its full size, which the
        // size check below confirms.
        d.apply(file, size);
        NewEngine();
        nav->BuildFromGeometry(world);
        EXPECT_FALSE(nav->lastBuild().fromCache);
        EXPECT_TRUE(engine->log().Contains("nav-mesh cache " + file.string() + " ignored"));
        EXPECT_EQ(nav->lastBuild().polygons, polygons);
        EXPECT_EQ(std::filesystem::file_size(file), size) << "rewritten whole";
        // A matching size does not prove the content good, so another fresh run has to load the
        // rewritten file.
        NewEngine();
        nav->BuildFromGeometry(world);
        EXPECT_TRUE(nav->lastBuild().fromCache);
    }
}

TEST_F(NavWorld, TilesJoinAcrossTileEdges) {
    NavMeshSettings small = nav->settings();
    small.tileSize = 32;  // 9.6 m tiles: the 40 m floor becomes 5 x 5 tiles
    nav->SetSettings(small);
    nav->BuildFromGeometry(Floor(true));
    // 40 / 9.6 is about 4.2, rounded up to 5 tiles a side.
    EXPECT_EQ(nav->lastBuild().tiles, 25);
    NavMeshPath path;
    // The ends lie in opposite corner tiles, so the route completes only if polygons are linked
    // across tile borders.
    ASSERT_TRUE(NavMesh::CalculatePath({-18, 0, -18}, {18, 0, 18}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    for (const Vector3& c : path.corners) EXPECT_FALSE(InsideBuilding(c, 0.3f));
}

}  // namespace
}  // namespace navtest

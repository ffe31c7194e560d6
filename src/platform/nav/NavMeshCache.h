#pragma once
// The nav-mesh cache on disk: one file per content key (a hash of the geometry
// and the build settings), holding the Detour tiles as built. A file that is
// short, altered or written for another key is refused with the reason, and the
// caller builds afresh.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <DetourNavMesh.h>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshGeometry.h"

namespace platform {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshCache {
public:
    // The content key: every vertex, triangle and build setting goes in.
    static std::uint64_t Key(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
    static std::filesystem::path FileFor(const std::filesystem::path& dir, std::uint64_t key);
    // $XDG_CACHE_HOME/mechapolis/navmesh, else ~/.cache/mechapolis/navmesh.
    static std::filesystem::path DefaultDir();

    // Writes every tile of `mesh` (through a temporary file, then a rename).
    static bool Save(const std::filesystem::path& file, std::uint64_t key, const dtNavMesh& mesh, std::string& error);
    // The mesh stored for `key`, or null with `error` saying why.
    static NavMeshPtr Load(const std::filesystem::path& file, std::uint64_t key, std::string& error);
};

}  // namespace platform

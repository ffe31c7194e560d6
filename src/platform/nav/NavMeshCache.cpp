/*
 * Stores a built Detour mesh in one binary file and gives it back only if every check passes. The
 * layout is magic, version, key, mesh parameters and tile count, then x, y, byte size and data for
 * each tile, with a hash of all of it at the end. Save and Load must keep the same order and
 * widths, since nothing in the file names its fields. Values are raw memory, so a file suits only
 * builds with the same byte order and struct layout.
 */
#include "platform/nav/NavMeshCache.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <DetourAlloc.h>

namespace platform {

namespace {

constexpr char kMagic[4] = {'M', 'N', 'A', 'V'};
// Goes into both the header and Key: raising it when the layout changes refuses old files and
// gives new ones another name.
constexpr std::uint32_t kVersion = 1;
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

// Mixes in one byte at a time, wrapping modulo 2^64. Passing an earlier result as `h` continues
// that hash, which is how Key chains its arrays; the order of calls matters, and size 0 returns
// `h` unchanged.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = kFnvOffset) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// Copies the object's bytes as they lie in memory, so T must be trivially copyable and hold no
// pointers.
template <class T>
void Put(std::vector<unsigned char>& out, const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

// Reads from a byte buffer, refusing to run past its end.
struct Reader {
    const std::vector<unsigned char>& bytes;
    std::size_t at = 0;
    template <class T>
    bool Get(T& v) {
        // `at` never passes the end, so the subtraction cannot wrap. With 100 bytes and `at` at
        // 96, an 8-byte read finds 4 left and fails, leaving `v` and `at` as they were.
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

}  // namespace

std::uint64_t NavMeshCache::Key(const NavMeshGeometry& g, const NavMeshSettings& s) {
    std::uint64_t h = Fnv(&kVersion, sizeof kVersion);
    h = Fnv(g.vertices.data(), g.vertices.size() * sizeof(float), h);
    h = Fnv(g.triangles.data(), g.triangles.size() * sizeof(int), h);
    for (const NavMeshSolidBox& b : g.boxes) {
        const float f[] = {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z,
                           b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z};
        h = Fnv(f, sizeof f, h);
    }
    // A setting that changes the built tiles must be added here or below, or a stale file would
    // match. `threads` and `queryExtents` stay out, so changing them keeps the cache usable.
    const float f[] = {s.agentRadius,   s.agentHeight,   s.agentClimb,           s.agentSlope,
                       s.cellSize,      s.cellHeight,    s.minRegionSize,        s.mergeRegionSize,
                       s.maxEdgeLength, s.maxSimplificationError, s.detailSampleDistance, s.detailSampleMaxError};
    h = Fnv(f, sizeof f, h);
    const int i[] = {s.tileSize, static_cast<int>(s.partition), DT_NAVMESH_VERSION};
    return Fnv(i, sizeof i, h);
}

std::filesystem::path NavMeshCache::FileFor(const std::filesystem::path& dir, std::uint64_t key) {
    std::ostringstream name;
    // Hex without padding: key 255 gives "ff.navmesh".
    name << std::hex << key << ".navmesh";
    return dir / name.str();
}

std::filesystem::path NavMeshCache::DefaultDir() {
    // A variable set to an empty string counts as unset; with neither variable usable, the
    // system's temporary directory serves.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "mechapolis" / "navmesh";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "mechapolis" / "navmesh";
    return std::filesystem::temp_directory_path() / "mechapolis" / "navmesh";
}

bool NavMeshCache::Save(const std::filesystem::path& file, std::uint64_t key, const dtNavMesh& mesh, std::string& error) {
    std::vector<unsigned char> out;
    out.insert(out.end(), kMagic, kMagic + 4);
    Put(out, kVersion);
    Put(out, key);
    Put(out, *mesh.getParams());
    std::uint32_t count = 0;
    // The test must mirror the skip in the loop below, or Load would find the wrong number of
    // tiles.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0) ++count;
    Put(out, count);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t || !t->header || t->dataSize <= 0) continue;
        Put(out, static_cast<std::int32_t>(t->header->x));
        Put(out, static_cast<std::int32_t>(t->header->y));
        Put(out, static_cast<std::uint32_t>(t->dataSize));
        out.insert(out.end(), t->data, t->data + t->dataSize);
    }
    // The hash is taken before Put appends it, so it covers everything but itself.
    Put(out, Fnv(out.data(), out.size()));

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary file sits beside the target, so the rename stays on one file system and a
    // reader does not meet a half-written cache under the final name. The inner block closes the
    // stream before the rename.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!f) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // Built before the clean-up, which overwrites `ec`.
        error = "cannot rename " + temp.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

NavMeshPtr NavMeshCache::Load(const std::filesystem::path& file, std::uint64_t key, std::string& error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        error = "no cache file";
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    constexpr std::size_t kTrailer = sizeof(std::uint64_t);
    if (bytes.size() < 4 + kTrailer || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a nav-mesh cache file";
        return nullptr;
    }
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - kTrailer, kTrailer);
    if (stored != Fnv(bytes.data(), bytes.size() - kTrailer)) {
        error = "checksum mismatch (truncated or altered)";
        return nullptr;
    }
    // Leaves the trailer out, so the checksum can't be read as tile data; reading starts at 4,
    // past the magic.
    const std::vector<unsigned char> body(bytes.begin(), bytes.end() - kTrailer);
    Reader r{body, 4};
    std::uint32_t version = 0, count = 0;
    std::uint64_t fileKey = 0;
    dtNavMeshParams params{};
    if (!r.Get(version) || version != kVersion) {
        error = "format version " + std::to_string(version) + ", expected " + std::to_string(kVersion);
        return nullptr;
    }
    if (!r.Get(fileKey) || fileKey != key) {
        error = "written for another geometry or settings";
        return nullptr;
    }
    if (!r.Get(params) || !r.Get(count)) {
        error = "header cut short";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        error = "bad nav-mesh parameters";
        return nullptr;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t x = 0, z = 0;
        std::uint32_t size = 0;
        // The size is checked against the bytes left before anything is allocated or copied.
        if (!r.Get(x) || !r.Get(z) || !r.Get(size) || size == 0 || body.size() - r.at < size) {
            error = "tile " + std::to_string(i) + " cut short";
            return nullptr;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(data, body.data() + r.at, size);
        r.at += size;
        // On success the mesh owns `data` and frees it with the tile; on failure it is still ours
        // to free. Detour takes the tile's place from its own header, so `x` and `z` serve only
        // the message.
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            error = "tile " + std::to_string(i) + " at (" + std::to_string(x) + ", " + std::to_string(z) +
                    ") refused by Detour";
            return nullptr;
        }
    }
    if (r.at != body.size()) {
        error = "trailing bytes after the last tile";
        return nullptr;
    }
    return mesh;
}

}  // namespace platform

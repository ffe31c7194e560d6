/*
 * Picks the folder for saved progress and makes sure it exists. Choose returns the first usable
 * candidate with its source, then ResolveProfileFolder makes that path absolute, creates it and
 * checks it, turning a filesystem error into a ProfileError that names the source.
 */
#include "platform/store/ProfileFolder.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> SystemEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

namespace {

ProfileFolder Choose(const std::string& commandLineDir, const EnvLookup& env) {
    if (!commandLineDir.empty()) return {commandLineDir, "--profile"};
    if (auto v = env("MECHAPOLIS_PROFILE")) return {*v, "MECHAPOLIS_PROFILE"};
    // A relative value falls through to HOME: "data" is skipped, while "/data" gives
    // /data/mechapolis.
    if (auto v = env("XDG_DATA_HOME"); v && fs::path(*v).is_absolute()) return {fs::path(*v) / "mechapolis", "XDG_DATA_HOME"};
    if (auto v = env("HOME")) return {fs::path(*v) / ".local" / "share" / "mechapolis", "HOME"};
    throw ProfileError(
        "no profile folder: pass --profile DIR or set MECHAPOLIS_PROFILE, XDG_DATA_HOME or HOME");
}

}  // namespace

ProfileFolder ResolveProfileFolder(const std::string& commandLineDir, const EnvLookup& env) {
    ProfileFolder folder = Choose(commandLineDir, env);
    std::error_code ec;
    folder.dir = fs::absolute(folder.dir, ec).lexically_normal();
    // Each step runs only while ec is clear, because a later successful call would reset it and
    // hide the earlier error.
    if (!ec) fs::create_directories(folder.dir, ec);
    if (!ec && !fs::is_directory(folder.dir, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw ProfileError("cannot create the profile folder " + folder.dir.string() + " (chosen by " + folder.source +
                           "): " + ec.message());
    return folder;
}

fs::path PrefsDatabasePath(const fs::path& profileDir) { return profileDir / "prefs.db"; }

}  // namespace platform

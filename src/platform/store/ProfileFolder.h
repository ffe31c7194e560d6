#pragma once
// The profile folder: where the player's saved progress lives (prefs.db).
// First match wins:
//   1. --profile DIR on the command line
//   2. $MECHAPOLIS_PROFILE
//   3. $XDG_DATA_HOME/mechapolis   (an empty or relative value is ignored)
//   4. $HOME/.local/share/mechapolis
// The folder is created when missing.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an environment variable; unset and empty both yield nothing.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> SystemEnv(const char* name);

struct ProfileFolder {
    std::filesystem::path dir;  // absolute, existing
    std::string source;         // what chose it: "--profile", "MECHAPOLIS_PROFILE", "XDG_DATA_HOME", "HOME"
};

// Resolves and creates the profile folder. `commandLineDir` is the --profile
// argument, empty when not given. Throws ProfileError naming the folder, what
// chose it and why, when the folder cannot be created or nothing names one.
ProfileFolder ResolveProfileFolder(const std::string& commandLineDir, const EnvLookup& env = SystemEnv);

// The saved-progress database inside a profile folder.
std::filesystem::path PrefsDatabasePath(const std::filesystem::path& profileDir);

}  // namespace platform

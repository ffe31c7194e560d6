#pragma once
// The built mechapolis executable run as a separate process, the way a
// player or a script runs it. Header-only: MECHA_BINARY is defined for each
// test program.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace support {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes `text` into `file`, making its folder first.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct GameOutcome {
    int code = -1;    // the exit code; -1 when killed by a signal
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs `mechapolis ARGS` through the shell (ARGS quoted by the caller);
// `env` prefixes the command (e.g. "env SDL_VIDEODRIVER=offscreen"), `input`
// is its stdin when given. stdin and stderr go through files in `scratch`.
inline GameOutcome RunGame(const std::string& args, const std::filesystem::path& scratch, const std::string& env = "",
                           const std::optional<std::string>& input = std::nullopt) {
    const std::filesystem::path errFile = scratch / "stderr.txt";
    std::string cmd = env + " '" + std::string(MECHA_BINARY) + "' " + args + " 2>'" + errFile.string() + "'";
    if (input) {
        WriteText(scratch / "stdin.txt", *input);
        cmd += " <'" + (scratch / "stdin.txt").string() + "'";
    }
    GameOutcome o;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return o;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) o.out.append(buf, n);
    const int status = ::pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;  // a crash is -1
    o.err = ReadText(errFile);
    return o;
}

}  // namespace support

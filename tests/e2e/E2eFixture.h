#pragma once
// The whole game as a player meets it: the built executable on the shipped
// data, from its first scene, driven by its own autoplay bot
// (`mechapolis --autoplay GOAL`, src/app/Autoplay.h), each test on a fresh
// profile folder. The bot's step lines are parsed, and the saved progress is
// read back through `mechapolis prefs`, as a player's next start would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The sanitized build runs the game many times slower: the tests that play
// whole levels or draw run in the release build only, so CI stays in budget.
#ifdef MECHA_SANITIZED
#define RELEASE_BUILD_ONLY() GTEST_SKIP() << "plays whole levels or draws: release build only"
#else
#define RELEASE_BUILD_ONLY() (void)0
#endif

namespace e2e {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Played {
    int code = -1;
    std::vector<json> steps;  // the bot's lines, in order
    std::string err;

    // The last line: "reached" or "failed".
    const json& end() const {
        static const json none = json::object();
        return steps.empty() ? none : steps.back();
    }
    // The steps doing `action` (e.g. "press"), optionally at `target`.
    std::vector<json> Did(const std::string& action, const std::string& target = "") const {
        std::vector<json> out;
        for (const json& s : steps)
            if (s.value("do", "") == action && (target.empty() || s.value("target", "") == target)) out.push_back(s);
        return out;
    }
    std::string Describe() const {
        std::string text = "exit " + std::to_string(code) + "\n";
        const std::size_t from = steps.size() > 12 ? steps.size() - 12 : 0;
        for (std::size_t i = from; i < steps.size(); ++i) text += steps[i].dump() + "\n";
        return text + err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
    }
};

inline std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Output {
    int code = -1;
    std::string out, err;
};

class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("mecha-e2e-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(profile());
    }
    // A failed test leaves its folder (profile, screenshots, stderr) to look at.
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    fs::path profile() const { return dir_ / "profile"; }

    // Runs the executable on this test's profile; `env` prefixes the command.
    Output Exec(const std::string& args, const std::string& env = "") {
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string cmd = env + " '" + std::string(MECHA_BINARY) + "' --profile '" + profile().string() + "' " +
                                args + " 2>'" + errFile.string() + "'";
        Output o;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        if (!pipe) return o;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) o.out.append(buf, n);
        const int status = ::pclose(pipe);
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.err = Slurp(errFile);
        return o;
    }
    // The game with `args`, its output read as the bot's step lines.
    Played Game(const std::string& args, const std::string& env = "") {
        const Output o = Exec(args, env);
        Played run;
        run.code = o.code;
        run.err = o.err;
        std::istringstream lines(o.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            json j = json::parse(line, nullptr, false);
            if (j.is_discarded()) ADD_FAILURE() << "not a JSON step line: " << line;
            else run.steps.push_back(std::move(j));
        }
        return run;
    }
    // The bot, headless, to `goal`.
    Played Play(const std::string& goal, const std::string& more = "") {
        return Game("--headless --autoplay " + goal + " " + more);
    }
    // Starts the game with `args`, reads its step lines until `extra` lines
    // after the first one doing `action`, then kills it (SIGKILL) and reaps
    // it. Returns how many lines it read after that first one, -1 when the
    // game ended first.
    int KillAfter(const std::string& args, const std::string& action, int extra) {
        const std::string cmd = "exec '" + std::string(MECHA_BINARY) + "' --profile '" + profile().string() + "' " +
                                args + " 2>/dev/null";
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* in = ::fdopen(fds[0], "r");
        int after = -1;
        char line[8192];
        while (std::fgets(line, sizeof line, in)) {
            const json j = json::parse(line, nullptr, false);
            if (after >= 0) ++after;
            else if (!j.is_discarded() && j.value("do", "") == action) after = 0;
            if (after >= extra) break;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::fclose(in);
        return after;
    }
    // A saved key as `mechapolis prefs get` prints it; "" when it is absent.
    std::string Saved(const std::string& key) {
        const Output o = Exec("prefs get " + key);
        std::string v = o.code == 0 ? o.out : "";
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        return v;
    }

    fs::path dir_;
};

}  // namespace e2e

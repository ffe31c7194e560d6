// The stored end-to-end runs (tests/e2e/replays/NAME.rec.gz) replayed through
// the executable and the shipped data: each must reproduce every state hash
// it recorded, so a change of the game's behaviour shows here as the hash,
// second and sub-hash it changed. When the change is meant, record them
// anew with scripts/record-replays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(MECHA_SOURCE_DIR) / "tests/e2e/replays";

// The sanitized build plays the game many times slower: it replays the runs
// up to this long (every run is replayed in the release build).
[[maybe_unused]] constexpr std::uint64_t kSanitizedFrames = 3000;

// The frames a recording ran, from its end line; 0 when it has none.
[[maybe_unused]] std::uint64_t RecordedFrames(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    const nlohmann::json end = nlohmann::json::parse(last, nullptr, false);
    return end.is_object() && end.contains("end") ? end["end"].value("frames", std::uint64_t{0}) : 0;
}

// The NAMEs of the files NAME + `ending` there, sorted.
std::vector<std::string> Named(const std::string& ending) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kReplays, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > ending.size() && file.ends_with(ending)) names.push_back(file.substr(0, file.size() - ending.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StoredReplays, EveryRunHasItsRecordingAndEveryRecordingItsRun) {
    const std::vector<std::string> runs = Named(".args"), recordings = Named(".rec.gz");
    EXPECT_FALSE(runs.empty()) << "no NAME.args in " << kReplays;
    EXPECT_EQ(runs, recordings) << "record the runs with scripts/record-replays; remove a recording with its run";
}

class StoredReplay : public testing::TestWithParam<std::string> {};

TEST_P(StoredReplay, ReproducesEveryRecordedHash) {
    const fs::path scratch =
        fs::temp_directory_path() / ("mecha_stored_replay_" + std::to_string(::getpid()) + "_" + GetParam());
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path file = scratch / (GetParam() + ".rec");
    const fs::path stored = kReplays / (GetParam() + ".rec.gz");
    ASSERT_EQ(std::system(("gzip -dc '" + stored.string() + "' >'" + file.string() + "'").c_str()), 0) << stored;
#ifdef MECHA_SANITIZED
    if (const std::uint64_t frames = RecordedFrames(file); frames > kSanitizedFrames) {
        fs::remove_all(scratch);
        GTEST_SKIP() << frames << " frames: replayed in the release build (the sanitized one replays runs up to "
                     << kSanitizedFrames << " frames)";
    }
#endif
    const support::GameOutcome o =
        support::RunGame("--headless --replay '" + file.string() + "' --profile '" + (scratch / "profile").string() + "'", scratch);
    fs::remove_all(scratch);
    EXPECT_EQ(o.code, 0) << o.err << "\nThe game no longer plays " << GetParam()
                         << " as recorded (above: the first hash that differs names where). If the change is meant, "
                            "record it anew: scripts/record-replays "
                         << GetParam();
    EXPECT_NE(o.out.find("replay: all "), std::string::npos) << o.out;
}

INSTANTIATE_TEST_SUITE_P(Runs, StoredReplay, testing::ValuesIn(Named(".rec.gz")),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

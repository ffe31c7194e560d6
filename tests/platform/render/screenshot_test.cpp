// Screenshots from the real executable, with no display: --screenshot after
// --frames, and the automation command.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/render/gl/GlContext.h"

namespace fs = std::filesystem;

namespace {

// The code stays -1 when the command did not exit normally, so it cannot be mistaken for success.
struct Outcome {
    int code = -1;
    std::string out;
};

class ScreenshotTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("mecha_shot_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game on the render fixture with no display in the environment.
    Outcome Run(const std::string& args, const std::string& input = {}, const std::string& env = {}) {
        // popen gives a pipe in one direction only, used here for the output, so the input is
        // passed through a file.
        const fs::path in = dir / "stdin.txt";
        std::ofstream(in) << input;
        // The -u options clear the variables before env's assignments apply, so a caller can still
        // set SDL_VIDEODRIVER through the env argument.
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + env + " " +
                                std::string(MECHA_BINARY) + " --data " + MECHA_SOURCE_DIR +
                                "/tests/platform/render/data --profile " + (dir / "profile").string() + " " + args +
                                " < " + in.string() + " 2>" + (dir / "stderr.txt").string();
        Outcome o;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) o.out.append(buf, n);
        // pclose returns a wait status, not the exit code itself, so it has to be unpacked first.
        const int status = pclose(p);
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return o;
    }
    // Each run overwrites stderr.txt, so this returns the messages of the latest run only.
    std::string Err() {
        std::ifstream in(dir / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST_F(ScreenshotTest, LastFrameOfARunIsSavedOffscreenWithoutADisplay) {
    const fs::path shot = dir / "yard.png";
    const Outcome o = Run("--frames 3 --window 320x180 --screenshot " + shot.string());
    // Skips only when the run failed and a machine without GL is allowed; any other failure
    // reaches the assertion below.
    if (o.code != 0 && ::platform::GlContext::NoGlAllowed()) GTEST_SKIP() << Err();
    ASSERT_EQ(o.code, 0) << Err();
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels fixes the layout at 3 bytes a pixel, whatever the file itself holds; n
    // receives the file's own count.
    stbi_uc* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "not a PNG: " << shot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // Sky at the top; the fixture's red box in the middle of the picture.
    const stbi_uc* top = px + (2 * w + w / 2) * 3;
    EXPECT_GT(top[2], top[0]) << "blue sky";
    // 180 * 53 / 100 is row 95 in integer arithmetic, slightly below the middle.
    const stbi_uc* mid = px + ((h * 53 / 100) * w + w / 2) * 3;
    EXPECT_GT(mid[0], 2 * mid[1]) << "the red box: " << int(mid[0]) << "," << int(mid[1]) << "," << int(mid[2]);
    stbi_image_free(px);

    // A folder that is not there is a clear failure, not a silent success.
    const Outcome bad = Run("--frames 1 --window 320x180 --screenshot " + (dir / "no/such/dir/x.png").string());
    // Err() now belongs to this second run.
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(Err().find("no folder"), std::string::npos) << Err();
}

TEST_F(ScreenshotTest, AutomationTakesScreenshotsOfTheFrameLastDrawn) {
    const fs::path a = dir / "a.png";
    // One advance and three screenshot requests: a good one, one into a missing folder and one
    // without a file name. Each command is answered by one line, so lines[1] to lines[3] match the
    // three requests.
    const Outcome o = Run("--automate - --window 160x90",
                          "{\"cmd\":\"advance\",\"frames\":2}\n{\"cmd\":\"screenshot\",\"file\":\"" + a.string() +
                              "\"}\n{\"cmd\":\"screenshot\",\"file\":\"" + (dir / "none/b.png").string() +
                              "\"}\n{\"cmd\":\"screenshot\"}\n",
                          "SDL_VIDEODRIVER=offscreen");
    if (o.code != 0 && ::platform::GlContext::NoGlAllowed()) GTEST_SKIP() << Err();
    // Refused commands are reported in their answers and do not change the exit code.
    ASSERT_EQ(o.code, 0) << Err();
    std::vector<std::string> lines;
    std::string line;
    for (std::istringstream s(o.out); std::getline(s, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << o.out;
    EXPECT_NE(lines[1].find("\"ok\":true"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("no folder"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("file"), std::string::npos) << lines[3];
    EXPECT_TRUE(fs::exists(a));

    // Headless sessions draw nothing and say so.
    const Outcome headless = Run("--headless --automate -", "{\"cmd\":\"screenshot\",\"file\":\"x.png\"}\n");
    EXPECT_NE(headless.out.find("headless"), std::string::npos) << headless.out;
}

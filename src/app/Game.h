#pragma once
// The executable's top level: turns the parsed command line into a run.
//
// A run creates the engine with the chosen seed, points the data folder and
// saved progress (the profile's SQLite store) at the right places, loads the
// start scene and drives the frame loop:
//   - with a window: on the real clock until the window is closed;
//   - headless: at the fixed frame time, for --frames N or --seconds S;
//   - automated: at the fixed frame time, as the commands advance it.
// The game may end any run early through Application::Quit.
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "app/CommandLine.h"
#include "platform/store/PrefsStore.h"

namespace platform {
class Engine;
class SceneRenderer;
}

namespace app {

struct Recording;
class RecordedRun;

// Runs the whole command line; returns the process exit code.
int Main(int argc, const char* const* argv);
int Main(const Options& options, std::ostream& out, std::ostream& err);

class Game {
public:
    Game(const Options& options, std::ostream& out, std::ostream& err);
    ~Game();

    // Sets up the engine, saved progress and data folder, and loads the start
    // scene. False (with the reason on err) when the game cannot start.
    bool Start();
    // The frame loop as the options choose; returns the exit code.
    int Run();

    platform::Engine& engine() { return *engine_; }
    // Plays `recording` back (before Start); the options come from it.
    void SetReplay(Recording recording);
    // The exit code when Start failed: 2 for a bad command-line value.
    int startFailure() const { return startFailure_; }

private:
    int RunWindowed();
    // Opens the window as the settings and the command line say (hidden and
    // offscreen for a screenshot without a display) with its renderer.
    std::unique_ptr<class Window> OpenWindow();
    // Hands the window's events to input, its size to the screen, the game's
    // keys (F3 stats, F11 fullscreen, F12 screenshot), and opens the sound device.
    void AttachWindow(class Window& window);
    // Draws the frame: every camera, then the UI.
    void DrawFrame(Window& window);
    // Saves the frame just drawn; empty or the fault.
    std::string SaveScreenshot(Window& window, const std::string& file);
    int RunHeadless();
    int RunAutomated();
    // --autoplay: the bot plays between frames until its goal ends the run.
    int RunAutoplay();
    bool LoadStartScene();
    // Sets up --record or --replay once the start scene has loaded.
    bool StartRecordedRun(const std::vector<platform::PrefEntry>& startKeys);
    // One frame, then the recorded run's hook.
    void StepFrame(float dt);

    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::SceneRenderer> renderer_;
    std::filesystem::path profileDir_;
    bool showStats_ = false;
    std::unique_ptr<class FrameUi> ui_;  // the canvases and the F3 figures, made with the first frame
    std::string startScene_;
    std::unique_ptr<Recording> replay_;   // until the run starts
    std::unique_ptr<RecordedRun> recorded_;
    int startFailure_ = kExitFailure;
};

// `--check-data`: every scene and template of the data folder; prints each
// fault and a summary. Returns the exit code.
int CheckData(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace app

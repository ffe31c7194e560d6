/*
 * Takes parsed options through to a finished run and its exit code. Commands that need no scene
 * are answered at once; otherwise the data folder is set, Start prepares the engine, the saved
 * keys and the first scene, and Run picks one of four loops: bot, command stream, headless or
 * windowed. The loops advance the engine through StepFrame, so a recording or replay sees each
 * frame. DrawFrame leaves the picture in the window's back buffer, where screenshots read it.
 * Start must succeed before Run, and SetReplay must come before Start. The data check at the end
 * works without a Game.
 */
#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <tuple>
#include <iostream>
#include <optional>
#include <set>

#include <SDL.h>

#include "app/Automation.h"
#include "app/Autoplay.h"
#include "app/PrefsCommand.h"
#include "app/RecordedRun.h"
#include "app/Window.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Registry.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/Settings.h"
#include "platform/kits/Url.h"
#include "platform/kits/rewards/RewardClock.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/scene/DataCheck.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/store/ProfileFolder.h"
#include "platform/ui/CanvasBatcher.h"
#include "platform/ui/StatsOverlay.h"
#include "platform/ui/WorldBars.h"

namespace app {

using namespace platform;

namespace {

// The .json files of a folder, but `except`.
int CountJsonFiles(const std::filesystem::path& dir, const std::string& except = {}) {
    // With the error code, a folder that cannot be opened yields an empty range and a count of 0
    // instead of an exception. Subfolders are not searched.
    std::error_code ec;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().filename() != except) ++n;
    return n;
}

}  // namespace

// What each windowed frame draws over the 3D view: the canvases, and the
// frame's figures (3D and UI together) while F3 has them shown.
class FrameUi {
public:
    // The fault is logged here, once per object, and not again for each frame drawn.
    explicit FrameUi(Engine& engine) : engine_(engine) {
        if (!renderer_.ok()) engine.log().Warning("the UI is not drawn: " + renderer_.error());
    }
    void ToggleStats() { stats_.Toggle(); }
    // Builds the overlay text before this frame is recorded, so the figures shown come from
    // earlier frames. It cannot be the other way round: the UI's own draw calls are known after it
    // has drawn. With 120 calls in the scene and 8 in the UI, 128 are recorded.
    void Draw(Window& window, float frameSeconds, const RenderStats& scene) {
        renderer_.Draw(engine_.System<CanvasBatcher>().Build(stats_.Text()), window.width(), window.height());
        stats_.Record({frameSeconds, scene.drawCalls + renderer_.stats().drawCalls,
                       static_cast<std::size_t>(scene.triangles) + renderer_.stats().triangles,
                       static_cast<std::size_t>(scene.objects)});
    }

private:
    Engine& engine_;
    UiRenderer renderer_;
    StatsOverlay stats_;
};

int Main(int argc, const char* const* argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    // A set code ends the program even when it is 0, as after --help, so the test is for presence
    // and not for the value.
    if (parsed.exitCode) {
        std::cout << parsed.out;
        if (!parsed.err.empty()) std::cerr << "mechapolis: " << parsed.err << '\n';
        return *parsed.exitCode;
    }
    return Main(parsed.options, std::cout, std::cerr);
}

// Answers the commands that read no scene data before looking for the data folder, so that
// --version, for one, works where there is none. CheckData and Run go on below the switch.
int Main(const Options& options, std::ostream& out, std::ostream& err) {
    switch (options.command) {
        case Command::Version:
            out << "mechapolis " << MECHA_VERSION << '\n';
            return kExitOk;
        case Command::ListComponents:
            out << Registry::Instance().Describe().dump(2) << '\n';
            return kExitOk;
        case Command::PrefsList:
        case Command::PrefsGet:
        case Command::PrefsSet:
        case Command::PrefsReset:
            return RunPrefsCommand(options, out, err);
        case Command::CheckData:
        case Command::Run:
            break;
    }

    const std::filesystem::path dataDir = ResolveDataDir(options, ExecutableDir());
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        err << "mechapolis: --data: no data folder at " << dataDir.string() << '\n';
        return kExitUsage;
    }
    // Must be set before a Game starts: the recording's data version and the start scene's error
    // message both ask Assets for this folder.
    Assets::SetDefaultDataDir(dataDir);
    if (options.command == Command::CheckData) return CheckData(dataDir, out, err);

    if (!options.replay.empty()) {
        Recording recording;
        std::string error;
        // Read before the Game is built, so an unreadable recording ends with a usage error and no
        // engine is started.
        if (!ReadRecording(options.replay, recording, error)) {
            err << "mechapolis: --replay: " << error << '\n';
            return kExitUsage;
        }
        // The run goes as it was recorded: seed, frame time, start scene,
        // length, and the window (when there is one) at the recorded size.
        Options replay = options;
        // Refers into the recording, which is moved away by SetReplay below; it must not be used
        // after that.
        const RecordingHeader& h = recording.header;
        replay.seed = h.seed;
        replay.fixedDt = h.frameTime;
        replay.scene = h.scene;
        // The limit is applied in 64 bits before the cast, so a count of 3,000,000,000 becomes
        // 10,000,000 and does not overflow an int.
        replay.frames = static_cast<int>(std::min<std::uint64_t>(recording.frames, kMaxRunFrames));
        if (!options.window) replay.window = std::pair{h.screenWidth, h.screenHeight};
        // A different build, or different data below, is no reason to refuse: the replay goes on,
        // and comparing the hashes decides the result.
        if (h.build != MECHA_VERSION)
            err << "mechapolis: --replay: recorded by build " << h.build << ", this is " << MECHA_VERSION
                << "; its hashes may differ\n";
        if (const std::string data = DataVersion(dataDir); data != h.data)
            err << "mechapolis: --replay: recorded with data " << h.data << ", the data folder " << dataDir.string()
                << " is " << data << " now; its hashes may differ\n";
        Game game(replay, out, err);
        // Has to come before Start, which looks at the stored recording to choose between its keys
        // and the profile's.
        game.SetReplay(std::move(recording));
        if (!game.Start()) return game.startFailure();
        return game.Run();
    }
    Game game(options, out, err);
    if (!game.Start()) return game.startFailure();
    return game.Run();
}

Game::Game(const Options& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err) {}

// Takes things down in the reverse order of their dependence: the recorder and the UI both hold on
// to the engine, so the engine goes last.
Game::~Game() {
    recorded_.reset();  // it lets go of the engine's input
    ui_.reset();
    renderer_.reset();
    engine_.reset();
    // Leave no profile database open once the run is over.
    Prefs::Use(nullptr);
}

// Prepares what the first scene may read, then loads it, then attaches the recorder. The saved
// keys, settings and clock offset have to be in place before the load. On failure the cause has
// been written to err_ and Run must not be called.
bool Game::Start() {
    EngineConfig config;
    config.seed = options_.seed;
    engine_ = std::make_unique<Engine>(config);

    ProfileFolder profile;
    try {
        profile = ResolveProfileFolder(options_.profile);
    } catch (const std::exception& e) {
        err_ << "mechapolis: " << e.what() << '\n';
        return false;
    }
    if (replay_) {
        // A replay starts from the saved keys the recording started with and
        // keeps what it saves in memory: no profile's progress is touched.
        auto store = std::make_shared<MemoryPrefsStore>();
        for (const PrefEntry& key : replay_->header.keys) store->Set(key.key, key.value);
        Prefs::Use(std::move(store));
        const RecordingHeader& h = replay_->header;
        // Both sizes are set before the start scene loads, so the load already sees the recorded
        // screen, even in a headless replay that has no window to give one.
        engine_->System<Screen>().SetSize(h.screenWidth, h.screenHeight);
        engine_->System<InputSystem>().SetScreenSize(h.screenWidth, h.screenHeight);
    } else {
        // Faults of the database (moved aside, unwritable) go to the engine log.
        Prefs::Use(Prefs::OpenProfile(profile.dir));
    }
    engine_->log().Info("profile " + profile.dir.string() + " (from " + profile.source + ")");
    profileDir_ = profile.dir;
    // The profile may hold a settings.json of its own over the data folder's.
    Settings::SetProfileDir(profile.dir);
    // Read them now, so that a broken settings file is reported at start.
    Settings::Faults();
    // Without a window there is no one to show a browser to.
    if (options_.headless) Url::UseRecorder();
    SystemRewardClock::SetOffset(options_.clockOffset);
    // Copied before the scene loads, because loading may already save keys. A replay restores this
    // copy and then loads the scene itself, which would otherwise start from keys changed by the
    // first load.
    const std::vector<PrefEntry> startKeys = Prefs::All();
    if (!LoadStartScene()) return false;
    return StartRecordedRun(startKeys);
}

// Attaches a replay or a recording, or succeeds without either. It runs after LoadStartScene
// because the header needs the scene name settled there.
bool Game::StartRecordedRun(const std::vector<PrefEntry>& startKeys) {
    if (replay_) {
        // The contents move into the player, so the emptied holder is dropped. From here on
        // recorded_ alone shows that a run is being recorded or replayed.
        recorded_ = RecordedRun::Replay(*engine_, std::move(*replay_));
        replay_.reset();
        return true;
    }
    if (options_.record.empty()) return true;
    RecordingHeader h;
    h.build = MECHA_VERSION;
    h.data = DataVersion(Assets::DefaultDataDir());
    h.seed = options_.seed;
    h.frameTime = options_.fixedDt;
    // The resolved name, not options_.scene: that is empty when the build list chose the scene,
    // and a replay should not depend on the list staying the same.
    h.scene = startScene_;
    h.clock = SystemRewardClock().Now();
    h.keys = startKeys;
    std::string error;
    recorded_ = RecordedRun::Record(*engine_, options_.record, std::move(h), error);
    if (!recorded_) {
        err_ << "mechapolis: --record: " << error << '\n';
        // Makes Main end with the usage code, as the file to record into came from the command
        // line.
        startFailure_ = kExitUsage;
        return false;
    }
    return true;
}

void Game::SetReplay(Recording recording) { replay_ = std::make_unique<Recording>(std::move(recording)); }

// The one place where the engine advances. A loop that called Engine::Step itself would leave its
// frames out of the recording or the comparison.
void Game::StepFrame(float dt) {
    engine_->Step(dt);
    if (recorded_) recorded_->AfterFrame();
}

// Uses --scene when given, else the first entry of the build list, and keeps the name in
// startScene_ for the recording's header.
bool Game::LoadStartScene() {
    SceneManager& scenes = engine_->System<SceneManager>();
    std::string name = options_.scene;
    if (name.empty()) {
        const BuildList& build = scenes.buildList();
        // Faults in the list are printed but do not stop the start by themselves; a missing first
        // entry does.
        for (const std::string& fault : build.faults) err_ << fault << '\n';
        if (build.scenes.empty() || build.scenes.front().empty()) {
            err_ << "mechapolis: no start scene: scenes/build.json in " << Assets::DefaultDataDir().string()
                 << " names none at index 0 (or give --scene NAME)\n";
            return false;
        }
        name = build.scenes.front();
    }
    startScene_ = name;
    // Any fault counts as a failed load, so the run does not go on with a partly loaded scene.
    const std::vector<std::string> faults = scenes.LoadSceneNow(name);
    if (!faults.empty()) {
        for (const std::string& fault : faults) err_ << fault << '\n';
        err_ << "mechapolis: the start scene " << name << " did not load\n";
        return false;
    }
    return true;
}

// The order of the tests matters: an autoplay or automated run may also be headless, so
// options_.headless is asked after them.
int Game::Run() {
    const int code = !options_.autoplay.empty()   ? RunAutoplay()
                     : !options_.automate.empty() ? RunAutomated()
                     : options_.headless          ? RunHeadless()
                                                  : RunWindowed();
    if (!recorded_) return code;
    const int finished = recorded_->Finish(out_, err_);
    recorded_.reset();
    // A failure of the run itself takes precedence. After a run that ended well, the recorder's
    // result counts, so a replay with a differing hash still ends with its failure code.
    return code != kExitOk ? code : finished;
}

// Steps at the fixed frame time without waiting for real time. The tiny 1e-9 taken off the end
// keeps a rounding error in the summed time from adding one more frame. With neither limit set it
// returns at once.
int Game::RunHeadless() {
    Engine& e = *engine_;
    const float dt = options_.fixedDt;
    if (options_.frames) {
        for (int i = 0; i < *options_.frames && !e.quitRequested(); ++i) StepFrame(dt);
    } else if (options_.seconds) {
        // As long as the seconds of frame time, counted as Engine::RunSeconds counts them.
        const double end = e.time().realtimeSinceStartup + *options_.seconds - 1e-9;
        while (e.time().realtimeSinceStartup < end && !e.quitRequested()) StepFrame(dt);
    }
    return kExitOk;
}

// Runs commands from a file or stdin, with or without a window. The commands reach the engine
// through the context's hooks, which are exchanged below when there is a window to draw in.
int Game::RunAutomated() {
    std::unique_ptr<Window> window;
    if (!options_.headless) {
        window = OpenWindow();
        if (!window) return kExitFailure;
        AttachWindow(*window);
    }
    AutomationContext ctx(*engine_);
    ctx.frameTime = options_.fixedDt;
    ctx.stepFrame = [this](float dt) { StepFrame(dt); };
    if (recorded_) {
        // A recording holds the input alone: a command that changes the game
        // another way could not be played back.
        ctx.beforeCommand = [](const std::string& cmd) {
            static const std::set<std::string> replayable = {"advance", "get",   "find", "log",    "prefs",  "commands",
                                                             "quit",    "click", "press", "move",  "release", "text",
                                                             "key",     "button", "axis", "screenshot"};
            if (!replayable.count(cmd))
                throw AutomationError(cmd + " changes the game other than through its input, so a recording could "
                                            "not play it back; it is refused while --record runs");
        };
    }
    if (window) {
        // The frame stays drawn in the back buffer until the next one, so a
        // screenshot command reads what the last step drew.
        ctx.stepFrame = [&](float dt) {
            // Closing the window asks the engine to quit, but the step this command requested is
            // still made.
            if (!window->PumpEvents()) engine_->RequestQuit();
            // Shows the picture of the step before. Presenting after DrawFrame instead would hand
            // the new picture over before a screenshot command could read it.
            window->Present();
            StepFrame(dt);
            DrawFrame(*window);
        };
        ctx.screenshot = [&](const std::string& file) { return SaveScreenshot(*window, file); };
        // Gives a screenshot taken before the first step, and the first Present, a picture to use.
        DrawFrame(*window);
    }
    Automation automation(ctx);
    if (options_.automate == "-") {
        automation.Run(std::cin, out_);
    } else {
        std::error_code ec;
        // Asked separately because opening a folder as a file can succeed on Linux, and reading it
        // would then look like an empty list of commands.
        if (std::filesystem::is_directory(options_.automate, ec)) {
            err_ << "mechapolis: --automate: " << options_.automate << " is a folder, not a file of commands\n";
            return kExitUsage;
        }
        std::ifstream file(options_.automate);
        if (!file) {
            err_ << "mechapolis: --automate: cannot read " << options_.automate << '\n';
            return kExitUsage;
        }
        automation.Run(file, out_);
    }
    if (window && !options_.screenshot.empty()) {
        if (const std::string fault = SaveScreenshot(*window, options_.screenshot); !fault.empty()) {
            err_ << "mechapolis: --screenshot: " << fault << '\n';
            return kExitFailure;
        }
    }
    return kExitOk;
}

// Alternates the bot and the engine: BeforeFrame looks at the scene and queues input, and
// StepFrame then plays the frame that receives it. The loop ends when the bot is finished, or
// fails it on a closed window, a quit or the time limit.
int Game::RunAutoplay() {
    AutoplayGoal goal;
    std::string why;
    if (!ParseAutoplayGoal(options_.autoplay, goal, why)) {
        err_ << "mechapolis: --autoplay: " << why << '\n';
        return kExitUsage;
    }
    std::unique_ptr<Window> window;
    if (!options_.headless) {
        window = OpenWindow();
        if (!window) return kExitFailure;
        AttachWindow(*window);
    }
    if (!options_.autoplayShots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.autoplayShots, ec);
        // A folder that already exists sets no error, so the shots may go into one used before.
        if (ec) {
            err_ << "mechapolis: --autoplay-shots: cannot make " << options_.autoplayShots << ": " << ec.message() << '\n';
            return kExitFailure;
        }
    }
    Engine& e = *engine_;
    Autoplay bot(e, goal, out_);
    // Half an hour of game time is room for the longest level and its menus.
    const double limit = options_.seconds.value_or(30 * 60);
    const float dt = options_.fixedDt;
    // In a window someone may be watching: the frames keep to real time.
    // Offscreen and headless runs go as fast as they can.
    const bool paced = window && !window->offscreen();
    // Offscreen nobody watches: only the frames saved are drawn, so such a
    // run goes nearly as fast as a headless one.
    const bool drawEvery = paced;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    int shots = 0;
    // Draws the start scene, so that the first Present in the loop has a picture to show.
    if (drawEvery) DrawFrame(*window);
    while (!bot.finished()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (window && !window->PumpEvents()) {
            bot.Fail("the window was closed");
            break;
        }
        if (e.quitRequested()) {
            bot.Fail("the game quit");
            break;
        }
        // Measured in the engine's unscaled time, not by the wall clock. The default of 1800 s at
        // 1/60 s a frame is about 108,000 frames, however quickly they are computed.
        if (e.time().unscaledTime >= limit) {
            bot.Fail("time limit: " + std::to_string(static_cast<long long>(limit)) + " s");
            break;
        }
        bot.BeforeFrame();
        // Only a run with a window can save shots; a headless one skips this, even with a folder
        // given.
        if (window && bot.pressedThisFrame() && !options_.autoplayShots.empty()) {
            // What the player saw when the bot chose to press.
            char name[32];
            std::snprintf(name, sizeof name, "%03d-", ++shots);
            std::string target = bot.lastTarget();
            // "/Canvas/Main/Play" becomes "_Canvas_Main_Play", and substr(1) below drops the first
            // underscore: the first shot is "001-Canvas_Main_Play.png". This counts on a target
            // that is not empty and begins with a slash.
            std::replace(target.begin(), target.end(), '/', '_');
            std::replace(target.begin(), target.end(), ' ', '_');
            const std::string file = (std::filesystem::path(options_.autoplayShots) / (name + target.substr(1) + ".png")).string();
            // In a visible window this picture was drawn after the last step and is still in the
            // back buffer. Offscreen it has to be drawn now.
            if (!drawEvery) DrawFrame(*window);
            if (const std::string fault = SaveScreenshot(*window, file); !fault.empty()) e.log().Error("--autoplay-shots: " + fault);
        }
        // The bot may have reached its goal while looking at the scene; no further frame is played
        // after that.
        if (bot.finished()) break;
        if (drawEvery) window->Present();
        StepFrame(dt);  // and the recorded run's hook
        if (drawEvery) DrawFrame(*window);
        if (paced) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
            // Sleeps away what is left of the frame, rounded down to whole milliseconds: with a
            // frame of 16.7 ms and 6 ms spent, it waits 10 ms.
            if (spent < dt) SDL_Delay(static_cast<Uint32>((dt - spent) * 1000.0));
        }
    }
    if (window && !options_.screenshot.empty()) {
        // Offscreen the loop draws nothing but the shots, so the final state has to be drawn
        // before it is read.
        if (!drawEvery) DrawFrame(*window);
        if (const std::string fault = SaveScreenshot(*window, options_.screenshot); !fault.empty()) {
            err_ << "mechapolis: --screenshot: " << fault << '\n';
            return kExitFailure;
        }
    }
    return bot.exitCode();
}

// Builds the window and the renderer that draws in it. Sizes come from the window's defaults, then
// the settings, then --window, each replacing the one before. Returns null after writing the cause
// to err_.
std::unique_ptr<Window> Game::OpenWindow() {
    Window::Settings settings;
    settings.width = Settings::GetInt("display.width", settings.width);
    settings.height = Settings::GetInt("display.height", settings.height);
    settings.fullscreen = Settings::GetBool("display.fullscreen", false) || options_.fullscreen;
    settings.vsync = Settings::GetBool("display.vsync", true);
    if (options_.window) std::tie(settings.width, settings.height) = *options_.window;
    // Sizes from the settings have not passed the command line's check, so the same limits of 64
    // and 16384 are applied here.
    settings.width = std::clamp(settings.width, 64, 16384);
    settings.height = std::clamp(settings.height, 64, 16384);
    std::string why;
    // A screenshot needs no display: it is drawn offscreen when there is none.
    if ((!options_.screenshot.empty() || !options_.autoplayShots.empty()) && !Window::DisplayAvailable(why)) {
        // Chosen only when a picture was asked for and no display is there. Otherwise the missing
        // display is left for Window::Open to report.
        settings.offscreen = true;
        settings.fullscreen = false;
    }
    auto window = Window::Open(settings, why);
    if (!window) {
        err_ << "mechapolis: " << why << '\n';
        return nullptr;
    }
    try {
        // Made after the window, since the renderer needs its GL context. If this throws, the
        // window goes away with the local pointer.
        renderer_ = MakeGlRenderer();
    } catch (const std::exception& e) {
        err_ << "mechapolis: the renderer could not start on " << window->gl().Describe() << ": " << e.what() << '\n';
        return nullptr;
    }
    engine_->log().Info("drawing with " + window->gl().Describe());
    return window;
}

// Draws the 3D view and then the UI over it, and leaves the result in the back buffer. Showing it
// is up to the caller, so a screenshot can be read in between.
void Game::DrawFrame(Window& window) {
    Engine& e = *engine_;
    // Refills the bars from the scene's present state before Render reads the RenderWorld.
    e.System<WorldBars>().Collect(e.System<RenderWorld>().bars);
    try {
        renderer_->Render(e, window.width(), window.height());
    } catch (const std::exception& ex) {
        // A broken frame is logged, and the game goes on to the next one.
        e.log().Error(std::string("drawing the frame: ") + ex.what());
    }
    RenderWorld& world = e.System<RenderWorld>();
    world.lastFrame = renderer_->stats();
    world.showStats = showStats_;
    // Created at the first drawn frame, because its renderer needs the GL context that exists once
    // a window is open.
    if (!ui_) ui_ = std::make_unique<FrameUi>(e);
    ui_->Draw(window, e.time().unscaledDeltaTime, world.lastFrame);
}

// Returns an empty string on success, else the fault for the caller to report. It reads the last
// picture drawn, so DrawFrame must have run before.
std::string Game::SaveScreenshot(Window& window, const std::string& file) {
    std::string error;
    if (!WritePng(renderer_->ReadScreen(window.width(), window.height()), file, error)) return error;
    engine_->log().Info("screenshot " + file);
    return {};
}

// Connects the window to the engine: size, input events, function keys, pausing and sound. The
// listener keeps references to the engine and the window, so the engine must outlive the window's
// event handling.
void Game::AttachWindow(Window& window) {
    Engine& e = *engine_;
    InputSystem& input = e.System<InputSystem>();
    auto resize = [&e, &input](int w, int h) {
        e.System<Screen>().SetSize(w, h);
        input.SetScreenSize(w, h);
    };
    // Called once by hand, since the engine needs the size before any resize event arrives.
    resize(window.width(), window.height());
    window.AddListener([this, &e, &input, &window, resize, inBackground = false](const SDL_Event& event) mutable {
        input.HandleSdlEvent(event);
        // Repeats are left out, so holding F11 or F3 down toggles once and not many times a
        // second.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11) window.SetFullscreen(!window.fullscreen());
            if (key == SDLK_F3) {
                showStats_ = !showStats_;
                if (ui_) ui_->ToggleStats();
            }
            if (key == SDLK_F12) {
                // Named by the time, so shots never overwrite each other.
                char name[64];
                const std::time_t now = std::time(nullptr);
                std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S", std::localtime(&now));
                std::string file = (profileDir_ / (std::string(name) + ".png")).string();
                // The name is exact to the second, so two shots within one second would share it;
                // the later one gets "-2", the next "-3".
                for (int n = 2; std::filesystem::exists(file); ++n)
                    file = (profileDir_ / (std::string(name) + "-" + std::to_string(n) + ".png")).string();
                if (const std::string fault = SaveScreenshot(window, file); !fault.empty())
                    e.log().Error("screenshot: " + fault);
            }
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            resize(window.width(), window.height());
        // Minimising the window (or the system sending the game to the
        // background) pauses the application; coming back resumes it.
        std::optional<bool> background;
        if (event.type == SDL_APP_WILLENTERBACKGROUND) background = true;
        if (event.type == SDL_APP_DIDENTERFOREGROUND) background = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED) background = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESTORED) background = false;
        // Passes on changes alone. Restoring a maximised window also sends RESTORED, and without
        // this test the game would get a resume with no pause before it.
        if (background && *background != inBackground) {
            inBackground = *background;
            e.SendApplicationPause(inBackground);
        }
    });
    // Sound is welcome but not required: without a device the game runs silent.
    std::string error;
    // The device is opened at the mixer's own sample rate, then handed over to it.
    AudioMixer& mixer = e.System<AudioMixer>();
    if (auto device = SdlAudioDevice::Open(mixer.sampleRate(), error))
        mixer.SetDevice(std::move(device));
    else
        e.log().Warning("no sound device, playing silent: " + error);
}

// Plays in real time: each step is as long as the time since the previous one began, unless a
// recording fixes it. Closing the window and a quit from the game both end with success.
int Game::RunWindowed() {
    auto window = OpenWindow();
    if (!window) return kExitFailure;
    AttachWindow(*window);
    Engine& e = *engine_;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    // Taken just before the loop, so the first frame does not count the time spent opening the
    // window and the sound device.
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    double elapsed = 0;
    while (!e.quitRequested()) {
        if (!window->PumpEvents()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // A recorded run (and its replay) steps at the fixed frame time.
        const float dt = recorded_ ? options_.fixedDt
                                   : static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        // Set from now, taken before the step, so the next frame's time includes this one's
        // drawing and waiting.
        last = now;
        StepFrame(dt);
        DrawFrame(*window);
        ++frames;
        elapsed += dt;
        // Decided after drawing, so the final picture is ready for the screenshot. Inside the loop
        // body this name hides the counter called last from here on; the counter must be updated
        // above.
        const bool last = (options_.frames && frames >= *options_.frames) || (options_.seconds && elapsed >= *options_.seconds);
        if (last && !options_.screenshot.empty()) {
            // Has to be read before Present, after which the back buffer need not hold the picture
            // any more.
            if (const std::string fault = SaveScreenshot(*window, options_.screenshot); !fault.empty()) {
                err_ << "mechapolis: --screenshot: " << fault << '\n';
                return kExitFailure;
            }
        }
        window->Present();
        if (last) break;
        // Without vsync a frame can take no time at all; hold the wished rate.
        if (const int fps = Application::targetFrameRate(); fps > 0) {
            // Counts from the start of the frame, including any wait in Present. At 60 frames a
            // second the budget is 16.7 ms; after 4 ms the delay is 12 ms, rounded down.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            const double budget = 1.0 / fps;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return kExitOk;
}

// The data folder's settings.json, when there is one, must parse as an object.
void CheckSettingsFile(const std::filesystem::path& dataDir, std::vector<std::string>& faults) {
    const std::filesystem::path file = dataDir / "settings.json";
    std::error_code ec;
    // The file is optional, so its absence is no fault.
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    platform::JsonTextError error;
    // The stream is tested first, so a file that could not be opened is reported as such and not
    // as bad JSON.
    if (!in || !platform::ParseJsonText(text.str(), doc, error))
        faults.push_back("settings.json: " + (in ? error.message : std::string("cannot be read")));
    else if (!doc.is_object())
        faults.push_back("settings.json: line 1, column 1: the file must hold a JSON object");
}

// Gathers the faults of the whole folder before reporting, so one run lists them together.
// Warnings are printed but leave the result at success. The lists go to out, and the closing count
// of faults to err.
int CheckData(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    std::vector<std::string> faults, warnings;
    try {
        faults = ValidateDataFolder(dataDir, &warnings);
    } catch (const std::exception& e) {
        // An exception ends the validation but becomes a fault itself, so the settings file is
        // still checked and the command fails in the usual way.
        faults.push_back(dataDir.string() + ": " + e.what());
    }
    CheckSettingsFile(dataDir, faults);
    for (const std::string& w : warnings) out << "warning: " << w << '\n';
    for (const std::string& f : faults) out << f << '\n';
    if (!faults.empty()) {
        err << "data check: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in "
            << dataDir.string() << '\n';
        return kExitFailure;
    }
    // build.json lies among the scenes but holds their list, so it is left out of the count.
    out << "data ok: " << CountJsonFiles(dataDir / "scenes", "build.json") << " scenes, "
        << CountJsonFiles(dataDir / "prefabs") << " templates\n";
    return kExitOk;
}

}  // namespace app

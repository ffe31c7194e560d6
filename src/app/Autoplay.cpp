/*
 * Plays the game by itself toward one goal, injecting taps, keys and axis values and writing one
 * JSON line per step. ParseAutoplayGoal turns text into a goal; after that BeforeFrame drives
 * everything, once per frame, clearing ads first and then handing over to the routine for the
 * active scene. Those routines keep no script: they look at which panels are shown and take the
 * next single action. UI taps mostly go through Ready and Press, which share one candidate button
 * and one pending release, and the run ends when Reached or Fail sets finished_.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/kits/QualitySettings.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace app {

using namespace platform;
using json = nlohmann::json;

// Defined in the source file so that the JSON type stays out of the class declaration. It starts
// as an empty object, so Emit can walk it even when a caller adds nothing.
struct Autoplay::Fields {
    json j = json::object();
};

namespace {

// A button must show the same rectangle this many frames in a row before it
// is pressed, so a panel sliding in is not tapped on its way.
constexpr int kStillFrames = 3;
// The outcome dialogs count their figures up for this long (unscaled seconds) and more.
constexpr double kDialogCountSeconds = 2.0;
// After a release the UI gets this long (unscaled seconds) to answer.
constexpr double kSettleSeconds = 0.25;
// A button covered by something else this long is reported.
constexpr double kCoveredSeconds = 10.0;
// Fighting: attack when the enemy is this close (metres); the laser reaches farther.
constexpr float kMeleeRange = 3.2f;
// The three ranges nest: under 3.2 m the melee keys apply, under 14 m the laser, under 24 m the
// stomp. Fight tests the stomp first, so a ready stomp wins at close range too.
constexpr float kLaserRange = 14.0f;
constexpr float kStompRange = 24.0f;  // inside the stomp's 30 m
// Up close between stomps: kick, kick, flying punch.
const char* const kMelee[] = {"Alpha2", "Alpha2", "Alpha4"};
// A steering line at most this often (seconds of play) when the target stays the same.
constexpr double kSteerLineSeconds = 2.0;

// Accepts the text only if from_chars consumed all of it: "12" gives 12, while "12x", "+5", an
// empty text and a number too large for int are refused. `out` may already hold a parsed value
// when this returns false, as with "0", so callers must check the result.
bool ParseNumberFrom1(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && out >= 1;
}

// Gives [x, y, width, height] rounded to whole units, which keeps the log lines short and easy to
// compare.
json RectJson(const Rect& r) { return json::array({std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height)}); }

// The object, or its nearest ancestor, that draws an Image: the panel a button sits on.
GameObject* PanelOf(GameObject& button) {
    // The walk starts at the parent, so the button's own Image is not taken for its panel. The
    // RectTransform is required as well because Press reads the panel's rectangle without checking
    // again.
    for (Transform* t = button.transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Image>() && t->gameObject()->GetComponent<RectTransform>()) return t->gameObject();
    return nullptr;
}

// A tap often lands on a label or icon inside a button, so a hit counts when `root` is the hit
// object itself or one of its ancestors. A null hit gives false.
bool IsUnder(GameObject* hit, GameObject& root) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t == &root.transform()) return true;
    return false;
}

// The path of the first object named `name` under `root` (depth first), or "".
std::string PathUnder(Transform& root, const std::string& name) {
    // The root itself is not tested. Each child's whole subtree is searched before its next
    // sibling, so a deeply nested match in the first child beats a direct match in the second.
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject()->name == name) return child->gameObject()->Path();
        if (std::string found = PathUnder(*child, name); !found.empty()) return found;
    }
    return {};
}

// Drops the height so that distances and directions are measured along the ground; a target on a
// ledge straight overhead is then at distance zero.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

// The form is kind[:number][,option...]. The goal is reset first, so nothing from an earlier parse
// survives, but on failure it may be left partly filled in; use it only when this returns true.
// `error` is written on failure alone.
bool ParseAutoplayGoal(const std::string& text, AutoplayGoal& goal, std::string& error) {
    goal = AutoplayGoal{};
    goal.text = text;
    std::vector<std::string> parts;
    // "classic:3,next" splits into "classic:3" and "next". Empty pieces are kept, so empty text
    // still yields one part and front() is valid, and a trailing comma yields an empty option that
    // the loop at the end refuses.
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const std::string head = parts.front();
    const std::size_t colon = head.find(':');
    // Without a colon the length is npos, and substr then returns the whole head.
    const std::string kind = head.substr(0, colon);
    const std::string number = colon == std::string::npos ? std::string() : head.substr(colon + 1);
    struct Known {
        const char* name;
        AutoplayGoal::Kind kind;
        bool needsNumber, takesNumber;
    };
    // needsNumber makes a missing number an error; takesNumber makes a given one acceptable. Free
    // is the kind where they differ: "free" plays until the clock runs out, "free:60" stops after
    // 60 seconds of play.
    static const Known kinds[] = {
        {"classic", AutoplayGoal::Kind::Classic, true, true}, {"task", AutoplayGoal::Kind::Task, true, true},
        {"free", AutoplayGoal::Kind::Free, false, true},      {"buy", AutoplayGoal::Kind::Buy, true, true},
        {"daily", AutoplayGoal::Kind::Daily, false, false},   {"video", AutoplayGoal::Kind::Video, false, false},
        {"settings", AutoplayGoal::Kind::Settings, false, false}, {"menu", AutoplayGoal::Kind::Menu, false, false},
    };
    const Known* found = nullptr;
    for (const Known& k : kinds)
        if (kind == k.name) found = &k;
    if (!found) {
        error = "unknown goal '" + kind + "': expected classic:N, task:N, free[:S], buy:N, daily, video, settings or menu";
        return false;
    }
    goal.kind = found->kind;
    if (colon != std::string::npos && !found->takesNumber) {
        error = "the goal '" + kind + "' takes no number";
        return false;
    }
    if (found->needsNumber && colon == std::string::npos) {
        error = "the goal '" + kind + "' needs a number from 1, e.g. " + kind + ":1";
        return false;
    }
    // Runs only when a colon was given, so "free:" with nothing after it is an error, while plain
    // "free" leaves the number at its default.
    if (colon != std::string::npos && !ParseNumberFrom1(number, goal.number)) {
        error = "the goal '" + kind + "' needs a whole number from 1, got '" + number + "'";
        return false;
    }
    // Options are accepted for any kind here; it is the play code that decides which of them
    // matter for a goal.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "idle") goal.idle = true;
        else if (parts[i] == "restart") goal.restart = true;
        else if (parts[i] == "next") goal.next = true;
        else if (parts[i] == "unarmed") goal.unarmed = true;
        else {
            error = "unknown goal option '" + parts[i] + "': expected idle, unarmed, restart or next";
            return false;
        }
    }
    return true;
}

Autoplay::Autoplay(Engine& engine, AutoplayGoal goal, std::ostream& out)
    : engine_(engine), goal_(std::move(goal)), out_(out) {
    engine_.System<EventSystem>();  // pointers reach the UI from the first frame
}

Autoplay::~Autoplay() = default;

// The fields are merged after the standard keys, so a field named like one of those ("time",
// "scene", "do") would replace it. Flushing after each line lets a reader follow the run live and
// keeps the log complete up to the last step if the process dies.
void Autoplay::Emit(const std::string& action, const Fields& fields) {
    json line = {{"step", ++steps_},
                 {"frame", engine_.time().frameCount},
                 {"time", std::round(engine_.time().unscaledTime * 100.0) / 100.0},
                 {"scene", engine_.System<SceneManager>().GetActiveScene().name},
                 {"do", action}};
    for (const auto& [key, value] : fields.j.items()) line[key] = value;
    out_ << line.dump() << '\n';
    out_.flush();
}

// The first outcome wins: once finished_ is set, later calls to Reached or Fail write nothing, so
// a run logs a single final line. The caller's fields are copied so that the goal text can be
// added.
void Autoplay::Reached(const Fields& fields) {
    if (finished_) return;
    Fields f = fields;
    f.j["goal"] = goal_.text;
    Emit("reached", f);
    reached_ = true;
    finished_ = true;
}

// Sets finished_ but leaves reached_ alone, which is how the two outcomes are told apart. Callers
// return right after it, since nothing stops the rest of their code from running.
void Autoplay::Fail(const std::string& reason) {
    if (finished_) return;
    Fields f;
    f.j["goal"] = goal_.text;
    f.j["reason"] = reason;
    Emit("failed", f);
    finished_ = true;
}

GameObject* Autoplay::At(const std::string& path) const { return engine_.FindByPath(path); }

// Uses the hierarchy state, so an active object inside a hidden panel does not count as shown.
bool Autoplay::Shown(const std::string& path) const {
    GameObject* go = At(path);
    return go && go->activeInHierarchy();
}

// A missing object and an object without a Text both give an empty string, so callers can compare
// and log the result without null checks.
std::string Autoplay::TextAt(const std::string& path) const {
    GameObject* go = At(path);
    const Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

// Absent means there is no usable button at the path; Waiting means it is there but must settle or
// be uncovered first. Absent returns before the candidate state is touched, so `Press(a) ||
// Press(b)` can fall through to b without upsetting b's frame count.
Autoplay::Readiness Autoplay::Ready(const std::string& path) {
    GameObject* go = At(path);
    if (!go || !go->activeInHierarchy()) return Readiness::Absent;
    auto* button = go->GetComponent<Button>();
    auto* rect = go->GetComponent<RectTransform>();
    if (!button || !rect || !button->interactable) return Readiness::Absent;
    // Held still: its centre stays put (a button may pulse in size and still be pressed).
    const Vector2 centre = rect->ScreenRect().center();
    // Movement is measured against the previous call, not the first one. Only one candidate is
    // tracked, so asking about another path starts the count and the covered timer again.
    if (candidate_ != path || glm::distance(centre, candidateCentre_) > 1.5f) {
        candidate_ = path;
        candidateFrames_ = 0;
        coveredSince_ = -1;
    }
    candidateCentre_ = centre;
    // The first call on a new candidate brings the count to 1 and the second to 2, both Waiting;
    // the third reaches kStillFrames and goes on to the raycast.
    if (++candidateFrames_ < kStillFrames) return Readiness::Waiting;
    GameObject* hit = engine_.System<EventSystem>().Raycast(centre);
    // The tap point must hit the button or something inside it, otherwise an overlay would take
    // the tap. A cover may be brief, such as a fade, so it becomes a failure after ten seconds
    // rather than at once.
    if (!IsUnder(hit, *go)) {
        const double t = engine_.time().unscaledTime;
        if (coveredSince_ < 0) coveredSince_ = t;
        if (t - coveredSince_ > kCoveredSeconds)
            Fail(path + " stays covered by " + (hit ? hit->Path() : std::string("nothing that takes a tap")));
        return Readiness::Waiting;
    }
    return Readiness::Ready;
}

// Returns false only when the button is absent. True means either "pressed now" or "still
// waiting", and in both cases the frame is spoken for. A caller that must know the press really
// happened also checks releaseAt_, which is empty whenever the scene routines start.
bool Autoplay::Press(const std::string& path) {
    const Readiness ready = Ready(path);
    if (ready != Readiness::Ready) return ready == Readiness::Waiting;
    GameObject* go = At(path);
    const Rect r = go->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 centre = r.center();
    Fields f;
    f.j["target"] = path;
    f.j["rect"] = RectJson(r);
    auto colour = [](const Image* image) {
        return json::array({std::round(image->color.r * 255), std::round(image->color.g * 255),
                            std::round(image->color.b * 255), std::round(image->color.a * 255)});
    };
    // The colours are logged in 0 to 255 steps, so a channel of 0.5 becomes 128. The object behind
    // the button is logged as well, giving its contrast and placement alongside the press.
    if (const Image* image = go->GetComponent<Image>()) f.j["color"] = colour(image);
    if (GameObject* panel = PanelOf(*go)) {
        f.j["panel"] = panel->Path();
        f.j["panelRect"] = RectJson(panel->GetComponent<RectTransform>()->ScreenRect());
        f.j["panelColor"] = colour(panel->GetComponent<Image>());
    }
    Emit("press", f);
    // This is just the down half of the tap. The next BeforeFrame releases at the same stored
    // point, even if the button has moved by then.
    engine_.System<InputSystem>().InjectPointerPress(centre);
    releaseAt_ = centre;
    pressedThisFrame_ = true;
    lastTarget_ = path;
    // Forgetting the candidate means that a second press of the same button has to pass the
    // stillness count again.
    candidate_.clear();
    return true;
}

// Must run once per frame, before the engine handles input. The order matters: keys go up first,
// then a pending tap is released, then the UI gets its settling time, and only then is a new
// decision made.
void Autoplay::BeforeFrame() {
    pressedThisFrame_ = false;
    if (finished_) return;
    InputSystem& input = engine_.System<InputSystem>();
    const double now = engine_.time().unscaledTime;
    // A key pressed for one frame goes up before the next.
    for (const std::string& key : heldKeys_) input.InjectKey(KeyCodeFromName(key), false);
    heldKeys_.clear();
    // A release takes the whole frame. A tap released at 5.00 s blocks new decisions until 5.25 s,
    // so the scene routines see the UI after it has answered instead of pressing the same button
    // twice.
    if (releaseAt_) {
        input.InjectPointerRelease(*releaseAt_);
        releaseAt_.reset();
        settleUntil_ = now + kSettleSeconds;
        return;
    }
    if (now < settleUntil_) return;
    // Ads come before the scene routines because a full-screen ad covers the buttons they would
    // press, which would start the covered timer.
    if (Ads()) return;
    const std::string& scene = engine_.System<SceneManager>().GetActiveScene().name;
    if (scene == "Consent") Consent();
    else if (scene == "MainMenu") Menu();
    else if (scene == "GamePlay") Level();
}

// The simulated ad network's full-screen ads: an interstitial is closed at
// once; a rewarded video is watched to its end, then closed.
bool Autoplay::Ads() {
    for (Transform* root : engine_.SceneRoots()) {
        GameObject& go = *root->gameObject();
        if (!go.activeInHierarchy()) continue;
        // Claims the frame even while the close button is absent, so nothing beneath the ad is
        // pressed.
        if (go.name == "Interstitial Ad") return Press(go.Path() + "/Close") || true;
        if (go.name == "Rewarded Video") {
            Transform* countdown = go.transform().Find("Countdown");
            const Text* label = countdown ? countdown->gameObject()->GetComponent<Text>() : nullptr;
            // The label is the signal that the video has run to its end. Until then the frame is
            // claimed without pressing, as closing early could lose the reward.
            if (label && label->text == "Reward earned") Press(go.Path() + "/Close");
            return true;
        }
    }
    return false;
}

bool Autoplay::Consent() { return Shown("/Consent/Dialog") && Press("/Consent/Dialog/Box/Yes"); }

// Windows that open over the menu are dealt with first, then the goal picks its own path. The
// return value says whether something was done or is being waited for.
bool Autoplay::Menu() {
    using Kind = AutoplayGoal::Kind;
    // Answering No keeps the game running.
    if (Shown("/Canvas/ExitPanel")) return Press("/Canvas/ExitPanel/Box/No");
    const std::string coins = TextAt("/Canvas/Main/Coins/Value");

    // The daily-rewards window opens over the menu when a day can be claimed.
    // It is the window holding a "Claim" button, with "Close" and "Status" beside it.
    GameObject* claim = engine_.Find("Claim");
    Transform* window = claim ? claim->transform().parent() : nullptr;
    const std::string closePath = window ? PathUnder(*window, "Close") : std::string();
    if (!closePath.empty() && Shown(closePath)) {
        const std::string claimPath = claim->Path();
        const std::string statusPath = PathUnder(*window, "Status");
        if (goal_.kind == Kind::Daily && !claimed_) {
            if (!claim->GetComponent<Button>() || !claim->GetComponent<Button>()->interactable) {
                Fail("no daily reward can be claimed now: " + TextAt(statusPath));
                return true;
            }
            // Stored again on each waiting frame, so it ends up holding the coins as they were
            // just before the tap.
            coinsBefore_ = coins;
            // Press also returns true while waiting; a filled releaseAt_ proves that the tap was
            // made in this call. Without that test claimed_ would be set on the first waiting
            // frame and the result read before any claim.
            if (Press(claimPath) && releaseAt_) claimed_ = true;
            return true;
        }
        if (goal_.kind == Kind::Daily && claimed_) {
            Fields f;
            f.j["coinsBefore"] = coinsBefore_;
            f.j["coins"] = coins;
            f.j["status"] = TextAt(statusPath);
            // Success is judged by the coin text having changed since the tap. The settling time
            // has passed before this is read.
            if (coins == coinsBefore_) Fail("the claim paid nothing: coins stay at" + coins);
            else Reached(f);
            return true;
        }
        // For every other goal the window is merely in the way.
        return Press(closePath);
    }
    if (goal_.kind == Kind::Daily) {
        // With the claim made and the window gone there is no result to read, so the run ends here
        // instead of opening the window again.
        if (claimed_) {
            Fail("the daily-rewards window closed before the claim showed");
            return true;
        }
        return Press("/Canvas/Main/Daily");
    }

    if (Shown("/Canvas/RewardedVideo")) {
        if (goal_.kind == Kind::Video) {
            // Checked ahead of the offer so that the result ends the goal as soon as it shows. The
            // coin text is compared with the one stored just before Watch was tapped.
            if (Shown("/Canvas/RewardedVideo/Box/Success")) {
                Fields f;
                f.j["coinsBefore"] = coinsBefore_;
                f.j["coins"] = coins;
                if (coins == coinsBefore_) Fail("the video paid nothing: coins stay at" + coins);
                else Reached(f);
                return true;
            }
            if (!watched_ && Shown("/Canvas/RewardedVideo/Box/Offer")) {
                coinsBefore_ = coins;
                if (Press("/Canvas/RewardedVideo/Box/Offer/Watch") && releaseAt_) watched_ = true;
                return true;
            }
            return true;  // the offer is loading, or the video plays
        }
        return Press("/Canvas/RewardedVideo/Box/Close");
    }
    if (goal_.kind == Kind::Video) return Press("/Canvas/Main/FreeCoins");
    if (goal_.kind == Kind::Settings || goal_.kind == Kind::Menu) return Settings();
    if (goal_.kind == Kind::Buy) return RobotBay();
    return MenuPlay();
}

// The settings strip of the main menu: `settings` turns the music down to a
// quarter (a tap on the slider), mutes and picks the lowest quality; `menu`
// only reports what the strip shows.
bool Autoplay::Settings() {
    const std::string strip = "/Canvas/Main/Settings";
    // From a sub-screen, go back to the main one first. The final `true` claims the frame when
    // neither Back button is present, for example during a transition.
    if (!Shown("/Canvas/Main")) return Press("/Canvas/Modes/Back") || Press("/Canvas/Robots/Back") || true;
    auto report = [&] {
        Fields f;
        GameObject* slider = At(strip + "/MusicSlider");
        if (const auto* s = slider ? slider->GetComponent<Slider>() : nullptr) f.j["music"] = std::round(s->value() * 100.0f) / 100.0f;
        f.j["mute"] = Shown(strip + "/Mute/Off") ? "off" : Shown(strip + "/Mute/On") ? "on" : "";
        f.j["quality"] = QualitySettings::names().at(static_cast<std::size_t>(QualitySettings::GetQualityLevel()));
        f.j["coins"] = TextAt("/Canvas/Main/Coins/Value");
        Reached(f);
    };
    if (goal_.kind == AutoplayGoal::Kind::Menu) {
        // Once the menu has held still, so what it shows is what it loaded.
        if (Ready(strip + "/Mute") == Readiness::Ready) report();
        return true;
    }
    if (settingsStep_ == 0) {
        GameObject* slider = At(strip + "/MusicSlider");
        auto* rect = slider ? slider->GetComponent<RectTransform>() : nullptr;
        if (!rect || !slider->activeInHierarchy()) return true;
        const Rect r = rect->ScreenRect();
        // A quarter of the way along the track at half height: a slider at x 100 with width 200 is
        // tapped at x 150. Ready expects a Button and aims at the centre, so this tap is prepared
        // by hand.
        const Vector2 at{r.x + r.width * 0.25f, r.center().y};
        // No hit means the UI does not take taps at that point yet, so try again next frame.
        if (engine_.System<EventSystem>().Raycast(at) == nullptr) return true;
        Fields f;
        f.j["target"] = slider->Path();
        f.j["rect"] = RectJson(r);
        f.j["at"] = json::array({std::round(at.x), std::round(at.y)});
        Emit("press", f);
        // The same bookkeeping as in Press: without releaseAt_ the pointer would stay down on the
        // slider.
        engine_.System<InputSystem>().InjectPointerPress(at);
        releaseAt_ = at;
        pressedThisFrame_ = true;
        lastTarget_ = slider->Path();
        settingsStep_ = 1;
        return true;
    }
    if (settingsStep_ == 1) {
        if (Press(strip + "/Mute") && releaseAt_) settingsStep_ = 2;
        return true;
    }
    if (settingsStep_ == 2) {
        if (Press(strip + "/QualityLo") && releaseAt_) settingsStep_ = 3;
        return true;
    }
    report();
    return true;
}

// Walks from the main menu to the bay, turns to the wanted robot, then goes through Unlock and
// Confirm to Next. bought_ is set by the Yes tap and changes the meaning of what is seen
// afterwards: a locked robot is then a failed purchase, an unlocked one the success.
bool Autoplay::RobotBay() {
    const std::string bay = "/Canvas/Robots";
    if (!Shown(bay)) {
        // The modes screen follows the bay's Next button, so seeing it with bought_ set means the
        // purchase is complete. Without bought_ it is just a screen to back out of.
        if (Shown("/Canvas/Modes") && bought_) {
            Fields f;
            f.j["coins"] = TextAt("/Canvas/Main/Coins/Value");
            if (!goal_.next) {
                Reached(f);
                return true;
            }
            // On with the robot just chosen into classic level 1, to its first moment of play.
            Emit("bought", f);
            // Changing the kind sends later frames to MenuPlay instead of back here. goal_.text is
            // left as it was, so the closing line still names the buy goal.
            goal_.kind = AutoplayGoal::Kind::Classic;
            goal_.number = 1;
            reachAtPlay_ = true;
            return MenuPlay();
        }
        return Press("/Canvas/Main/Robots") || Press("/Canvas/Modes/Back") || Press("/Canvas/Levels/Back");
    }
    int shown = -1;
    // If two robots are active at once, the one with the higher index counts.
    for (int k = 0; k < 16; ++k)
        if (Shown("/Showroom/Robot" + std::to_string(k))) shown = k;
    if (shown < 0) return true;  // the showroom is still turning in
    // Goals count robots from 1 and the showroom objects from 0: goal 3 is Robot2, so with Robot0
    // showing, Right is pressed twice.
    const int wanted = goal_.number - 1;
    if (!At("/Showroom/Robot" + std::to_string(wanted))) {
        Fail("the robot bay has no robot " + std::to_string(goal_.number));
        return true;
    }
    if (shown < wanted) return Press(bay + "/Right");
    if (shown > wanted) return Press(bay + "/Left");
    // The refusal and the confirmation are tested before Unlock, since Unlock may still be showing
    // behind them.
    if (Shown(bay + "/NotEnough")) {
        Fail("not enough coins for robot " + std::to_string(goal_.number) + ": " + TextAt("/Canvas/Main/Coins/Value"));
        return true;
    }
    if (Shown(bay + "/Confirm")) {
        if (Press(bay + "/Confirm/Box/Yes") && releaseAt_) bought_ = true;
        return true;
    }
    if (Shown(bay + "/Unlock")) {
        if (bought_) {
            Fail("robot " + std::to_string(goal_.number) + " stays locked after the purchase");
            return true;
        }
        return Press(bay + "/Unlock");
    }
    // The goal is a purchase, so a robot that is unlocked without one in this run counts as a
    // failure, not as a shortcut.
    if (!bought_) {
        Fail("robot " + std::to_string(goal_.number) + " is owned already");
        return true;
    }
    return Press(bay + "/Next");  // chooses it and goes on to the modes
}

// Finds the way to the goal's mode or level from whichever menu screen is up, one press at a time.
// The deeper screens are tested before the main one.
bool Autoplay::MenuPlay() {
    using Kind = AutoplayGoal::Kind;
    if (Shown("/Canvas/Loading") || Shown("/Canvas/LoadingFree")) return true;
    if (Shown("/Canvas/Robots")) return Press("/Canvas/Robots/Next");
    if (Shown("/Canvas/Levels")) {
        if (goal_.kind != Kind::Classic) return Press("/Canvas/Levels/Back");
        // Twenty levels to a page: level 20 gives 19 / 20 + 1 = page 1 and level 21 gives 20 / 20
        // + 1 = page 2.
        const int page = (goal_.number - 1) / 20 + 1;
        int shownPage = 0;
        for (int k = 1; k <= 8; ++k)
            if (Shown("/Canvas/Levels/Page" + std::to_string(k))) shownPage = k;
        // No page is visible, as between two pages, so wait rather than guess a direction.
        if (shownPage == 0) return true;
        if (shownPage < page) return Press("/Canvas/Levels/Right");
        if (shownPage > page) return Press("/Canvas/Levels/Left");
        const std::string level = "/Canvas/Levels/Page" + std::to_string(page) + "/Level" + std::to_string(goal_.number);
        GameObject* button = At(level);
        if (!button) {
            Fail("the level list has no level " + std::to_string(goal_.number));
            return true;
        }
        if (!button->GetComponent<Button>()->interactable) {
            Fail("classic level " + std::to_string(goal_.number) + " is locked");
            return true;
        }
        // Choosing takes two taps: the first on the level itself, which brings up its Hover mark,
        // the second on Play. Without the Hover test Play could start a level selected earlier.
        if (Shown(level + "/Hover") && Shown("/Canvas/Levels/Play")) return Press("/Canvas/Levels/Play");
        return Press(level);
    }
    if (Shown("/Canvas/Modes")) {
        // The bay, shop and settings goals are handled before this point, so whatever is neither
        // Classic nor Task here is Free.
        const char* tile = goal_.kind == Kind::Classic ? "Classic" : goal_.kind == Kind::Task ? "OpenWorld" : "Free";
        const std::string path = std::string("/Canvas/Modes/") + tile;
        if (Shown(path + "/Hover") && Shown("/Canvas/Modes/Select")) return Press("/Canvas/Modes/Select");
        return Press(path);
    }
    if (Shown("/Canvas/Main")) return Press("/Canvas/Main/Play");
    return Press("/Canvas/Maps/Back") || Press("/Canvas/Robots/Back");
}

// Called for each frame of the gameplay scene. Dialogs that end or interrupt play are tested
// first, then the briefings, then the start of play is logged once, and only with nothing in the
// way does Fight run.
bool Autoplay::Level() {
    using Kind = AutoplayGoal::Kind;
    const std::string levelNo = TextAt("/HUD/LevelNo");
    if (Shown("/HUD/PauseDialog")) return Press("/HUD/PauseDialog/Resume");
    if (wonWaitingNext_) {
        // The next level has begun once its objective (or its call) is up.
        if (Shown("/HUD/LevelInfoPanel") || Shown("/HUD/Calling") || Shown("/HUD/OpenWorldInfoPanel")) {
            Fields f;
            f.j["level"] = levelNo;
            Reached(f);
            return true;
        }
        if (Shown("/HUD/WinDialog")) return Press("/HUD/WinDialog/Next");
        return true;
    }
    if (Shown("/HUD/LoseDialog")) {
        // The clock is what separates running out of time from being destroyed; both bring up the
        // same dialog.
        const bool timeUp = TextAt("/HUD/Timer/Clock") == "00 : 00";
        const std::string reason = timeUp ? "time-out" : "death";
        // Free mode without a number is meant to last until the clock runs out, so this dialog is
        // its success. With a number, a loss before that many seconds is a failure.
        if (goal_.kind == Kind::Free && timeUp && goal_.number == 0) {
            Fields f;
            f.j["points"] = TextAt("/HUD/FreeModeBar/FreeModePTS");
            f.j["played"] = std::round(engine_.time().time - playStarted_);
            Reached(f);
            return true;
        }
        if (goal_.restart && restarts_ == 0) {
            // The Restart button needs several frames to be ready; the flag keeps the loss from
            // being logged on each of them.
            if (!lostReported_) {
                lostReported_ = true;
                Fields f;
                f.j["reason"] = reason;
                f.j["level"] = levelNo;
                Emit("lost", f);
            }
            if (Press("/HUD/LoseDialog/Restart") && releaseAt_) {
                // Counting the restart allows a single second try; another loss falls through to
                // Fail. Resetting playStarted_ makes the new attempt log its own "play" line and
                // time itself from its own start.
                ++restarts_;
                lostReported_ = false;
                playStarted_ = -1;
                goal_.idle = goal_.unarmed = false;  // the second try is played
            }
            return true;
        }
        Fail(reason);
        return true;
    }
    // Clears the timer between dialogs, so each win waits for its own count-up.
    if (!Shown("/HUD/WinDialog")) winShownAt_ = -1;
    if (Shown("/HUD/WinDialog") || (goal_.kind == Kind::Task && Shown("/HUD/TaskCompleted"))) {
        const bool task = goal_.kind == Kind::Task;
        if (goal_.kind == Kind::Free) {
            Fail("free mode showed a victory");
            return true;
        }
        const std::string want = std::to_string(goal_.number);
        // The trailing digits must equal the goal exactly: for goal 2, "Level 12" contains a "2"
        // but ends in "12", so it does not match. A text of digits alone works too, since npos + 1
        // wraps to 0. The find comes first and rules out an empty text.
        const bool thisOne = levelNo.find(want) != std::string::npos &&
                             levelNo.substr(levelNo.find_last_not_of("0123456789") + 1) == want;
        if (!thisOne) return Press("/HUD/WinDialog/Next");  // on the way to the goal's level
        // The dialog counts its points and coins up: read them once the count is over.
        const double now = engine_.time().unscaledTime;
        if (winShownAt_ < 0) winShownAt_ = now;
        // Tasks skip the wait, as they are logged with the kill counter from the HUD instead of
        // points.
        if (!task && now - winShownAt_ < kDialogCountSeconds) return true;
        if (goal_.next) {
            // From now on the branch near the top takes over and waits for the next level's
            // briefing before reporting success.
            wonWaitingNext_ = true;
            Fields f;
            f.j["level"] = levelNo;
            f.j["coins"] = TextAt("/HUD/WinDialog/TotalCoins");
            Emit("won", f);
            return true;
        }
        Fields f;
        f.j["level"] = levelNo;
        f.j[task ? "kills" : "points"] =
            TextAt(task ? "/HUD/OpenWorldBar/EnemyDestroyer" : "/HUD/LevelBar/GainedPTS");
        f.j["coins"] = TextAt("/HUD/WinDialog/TotalCoins");
        Reached(f);
        return true;
    }
    if (Shown("/HUD/LevelInfoPanel")) return Press("/HUD/LevelInfoPanel/Close");
    if (Shown("/HUD/Calling")) return Press("/HUD/Calling/Answer");
    if (Shown("/HUD/OpenWorldInfoPanel")) return Press("/HUD/OpenWorldInfoPanel/Close");
    if (Shown("/HUD/MessagePrompt")) return Press("/HUD/MessagePrompt/Close");
    if (Shown("/HUD/LoadingDialog") || Shown("/HUD/CutsceneDialogue")) return true;
    if (playStarted_ < 0) {
        // The level is in play once the robot has landed: which one, the form
        // on the field and its paint.
        if (!engine_.FindWithTag("Player")) return true;
        // Measured on the game clock, while the dialog and tap waits use unscaled time. The same
        // clock is used for the free-mode limit below.
        playStarted_ = engine_.time().time;
        Fields f;
        f.j["level"] = levelNo;
        if (GameObject* player = engine_.FindWithTag("Player")) {
            f.j["form"] = player->Path();
            std::set<std::string> paints;
            // The set drops duplicates and sorts the names, so the same paint gives the same list
            // whatever the order of the parts.
            for (MeshRenderer* part : player->GetComponentsInChildren<MeshRenderer>())
                for (const Ref<Material>& m : part->sharedMaterials)  // read as they are, never copied
                    if (m) paints.insert(m->name);
            f.j["materials"] = paints;
        }
        Emit("play", f);
        if (reachAtPlay_) {
            Reached(f);
            return true;
        }
    }
    if (goal_.kind == Kind::Free && goal_.number > 0 && engine_.time().time - playStarted_ >= goal_.number) {
        Fields f;
        f.j["points"] = TextAt("/HUD/FreeModeBar/FreeModePTS");
        f.j["played"] = goal_.number;
        Reached(f);
        return true;
    }
    if (!goal_.idle) Fight();
    return true;
}

// Turns a world position into the two movement axes for this frame. `magnitude` scales the push,
// so 0.25 is a slow approach and 1 is full speed.
void Autoplay::SteerToward(const Vector3& from, const Vector3& to, float magnitude) {
    const double now = engine_.time().time;
    // The route along the nav-mesh, planned again every second or when the goal moved.
    NavMeshSystem& nav = engine_.System<NavMeshSystem>();
    // Planning on each frame would be wasteful, but an enemy that has moved more than 3 m makes
    // the old route useless. With no usable route path_ stays empty and the aim is straight at the
    // target.
    if (now - pathAt_ > 1.0 || glm::distance(Flat(pathGoal_), Flat(to)) > 3.0f) {
        path_.clear();
        NavMeshPath route;
        if (nav.isBuilt() && nav.CalculatePath(from, to, -1, route) && route.corners.size() >= 2)
            path_ = route.corners;
        // Corner 0 is the starting point, so steering begins at corner 1; the size check above
        // guarantees that it exists.
        pathIndex_ = 1;
        pathAt_ = now;
        pathGoal_ = to;
    }
    // The corner after the start, and on past each corner reached.
    Vector3 aim = to;
    if (!path_.empty()) {
        while (pathIndex_ + 1 < path_.size() && glm::distance(Flat(path_[pathIndex_]), Flat(from)) < 1.5f) ++pathIndex_;
        aim = path_[pathIndex_];
    }
    Vector3 wish = Flat(aim - from);
    // Already on the spot: a vector this short has no usable direction, and normalizing a zero one
    // would give invalid numbers.
    if (glm::length(wish) < 1e-3f) return;
    // Unit length fixes the blend for the sidestep that follows. Heading (0,0,1) with side 1 adds
    // (2,0,0) and becomes about (0.89,0,0.45), some 63 degrees off course, still with a little
    // progress forward.
    wish = glm::normalize(wish);
    // Stuck against something for a second: sidestep for a moment.
    if (now < unstickUntil_) wish = glm::normalize(wish + Vector3{wish.z, 0, -wish.x} * (2.0f * unstickSide_));
    // The axes are relative to the camera's view on the ground, as the
    // character's input reads them.
    Vector3 forward{0, 0, 1}, right{1, 0, 0};
    if (Camera* camera = Camera::main()) {
        forward = Flat(camera->transform()->forward());
        // A camera looking straight down has no forward on the ground; its up vector then shows
        // which way is up on the screen.
        if (glm::length(forward) < 1e-3f) forward = Flat(camera->transform()->up());
        forward = glm::normalize(forward);
        // Forward turned a quarter about the vertical: (0,0,1) gives (1,0,0), matching the
        // defaults used when there is no camera.
        right = Vector3{forward.z, 0, -forward.x};
    }
    InputSystem& input = engine_.System<InputSystem>();
    // Both vectors have unit length, so the dot products are the shares of the push along each
    // axis. The clamp keeps the result within the axis range.
    input.InjectAxis("Vertical", std::clamp(glm::dot(wish, forward) * magnitude, -1.0f, 1.0f), 1);
    input.InjectAxis("Horizontal", std::clamp(glm::dot(wish, right) * magnitude, -1.0f, 1.0f), 1);
}

// One frame of play: check for being stuck, choose a target, steer, then perhaps attack. It sends
// input only and leaves movement and damage to the game.
void Autoplay::Fight() {
    GameObject* player = engine_.FindWithTag("Player");
    if (!player) return;
    const Vector3 me = player->transform().position();
    const double now = engine_.time().time;

    // Less than a metre in a second while pushing: something is in the way.
    // Sidestep (one way, then the other next time) with a jump, then plan anew.
    if (now - stuckCheckAt_ >= 1.0) {
        // steering_ is false while in melee range, so standing in front of an enemy is not
        // mistaken for being stuck. A sidestep in progress is allowed to finish first.
        if (steering_ && glm::distance(Flat(me), Flat(lastPos_)) < 1.0f && now > unstickUntil_) {
            unstickUntil_ = now + 0.8;
            unstickSide_ = -unstickSide_;
            // Puts the last plan far in the past, which forces SteerToward to plan again in this
            // same frame.
            pathAt_ = -100;
            engine_.System<InputSystem>().InjectKey(KeyCode::Space, true);
            heldKeys_.push_back("Space");
        }
        lastPos_ = me;
        stuckCheckAt_ = now;
    }

    // The nearest enemy, else (an open-world task) the end of the guide line.
    GameObject* enemy = nullptr;
    float best = 1e30f;
    for (GameObject* e : engine_.FindGameObjectsWithTag("Enemy")) {
        if (!e->activeInHierarchy()) continue;
        const float d = glm::distance(e->transform().position(), me);
        if (d < best) {
            best = d;
            enemy = e;
        }
    }
    std::string toward;
    Vector3 target{0};
    GameObject* guide = engine_.FindByPath("/World/Guide");
    const LineRenderer* line = guide && guide->activeInHierarchy() ? guide->GetComponent<LineRenderer>() : nullptr;
    // With a guide line drawn, an enemy wins only within 40 m: one at 35 m is fought, one at 60 m
    // is ignored in favour of the line. With no usable line the nearest enemy is taken at any
    // distance.
    if (enemy && (!line || line->positionCount() < 2 || best < 40.0f)) {
        toward = enemy->Path();
        target = enemy->transform().position();
    } else if (line && line->positionCount() >= 2) {
        toward = "/World/Guide";
        target = line->GetPositions().back();
        // `best` held the distance to the nearest enemy; from here on it belongs to the chosen
        // target, so the sprint and the log use the right one.
        best = glm::distance(Flat(target), Flat(me));
    } else {
        return;  // nothing to go for yet: the next wave comes
    }

    // The end of the guide line is a place to reach, not something to hit, so it does not slow the
    // approach.
    const bool close = toward != "/World/Guide" && best < kMeleeRange;
    // A change of target is logged at once; otherwise a line appears about every two seconds.
    if (toward != steerTarget_ || now - lastSteerLine_ > kSteerLineSeconds) {
        Fields f;
        f.j["toward"] = toward;
        f.j["distance"] = std::round(best * 10.0f) / 10.0f;
        f.j["at"] = json::array({std::round(me.x), std::round(me.y), std::round(me.z)});
        f.j["to"] = json::array({std::round(target.x), std::round(target.y), std::round(target.z)});
        f.j["route"] = path_.size();
        if (GameObject* bar = At("/HUD/Bars/HealthBar"); bar && bar->GetComponent<Image>())
            f.j["health"] = std::round(bar->GetComponent<Image>()->fillAmount() * 100.0f) / 100.0f;
        f.j["points"] = TextAt("/HUD/LevelBar/GainedPTS");
        Emit("steer", f);
        steerTarget_ = toward;
        lastSteerLine_ = now;
    }
    // Close in (slowly at the end, to face the enemy without passing it),
    // sprinting while it is far.
    SteerToward(me, target, close ? 0.25f : 1.0f);
    steering_ = !close;
    const bool sprint = best > 8.0f;
    // Shift stays down over many frames, so it is sent on a change alone and kept out of
    // heldKeys_, which would release it on the next frame.
    if (sprint != sprinting_) {
        engine_.System<InputSystem>().InjectKey(KeyCode::LeftShift, sprint);
        sprinting_ = sprint;
    }

    // At least 0.4 s lies between two attacks, whichever key they use.
    if (goal_.unarmed || toward == "/World/Guide" || now - attackAt_ < 0.4) return;
    // The stomp's shock wave reaches every enemy within its radius: used
    // whenever its button (on the form's own canvas) is ready again; between
    // stomps the kick up close, the laser from further away.
    std::string key;
    GameObject* stomp = nullptr;
    if (Transform* t = player->transform().Find("RobotCanvas/Stomp")) stomp = t->gameObject();
    const Button* stompButton = stomp ? stomp->GetComponent<Button>() : nullptr;
    // A form that has a stomp button does not use the laser: with the stomp recharging and the
    // enemy at 10 m no key is chosen and it simply closes in. In melee range the turn counter
    // cycles Alpha2, Alpha2, Alpha4.
    if (best < kStompRange && stompButton && stomp->activeInHierarchy() && stompButton->interactable) key = "Alpha1";
    else if (close) key = kMelee[attackTurn_++ % 3];
    else if (best < kLaserRange && !stompButton) key = "Alpha3";
    // Returning before attackAt_ is set means the next frame may attack at once.
    if (key.empty()) return;
    Fields f;
    f.j["key"] = key;
    f.j["toward"] = toward;
    f.j["distance"] = std::round(best * 10.0f) / 10.0f;
    Emit("attack", f);
    engine_.System<InputSystem>().InjectKey(KeyCodeFromName(key), true);
    // Queues the key to be released at the start of the next BeforeFrame, making it a one-frame
    // press.
    heldKeys_.push_back(key);
    attackAt_ = now;
}

}  // namespace app

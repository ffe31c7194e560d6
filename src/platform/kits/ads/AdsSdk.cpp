/*
 * Plays the part of an ad network inside the game: timers stand for start-up, loading and video
 * length, and the ads are UI objects built from creatives in the settings. Full-screen formats go
 * from empty through loading to ready, and showing one spends it; banners, native ads and icons
 * skip the loading step. Calls only change state and queue events. OnAnimate moves the timers,
 * notices ads that have vanished and then delivers the queue, so listeners run at the end of a
 * frame step and never inside the call that caused the event.
 */
#include "platform/kits/ads/AdsSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/kits/Device.h"
#include "platform/kits/KitLog.h"
#include "platform/kits/Settings.h"
#include "platform/kits/Url.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// The values down to kDefaultBannerHeight apply when the matching "ads." setting is absent or of
// the wrong type.
constexpr float kDefaultInitSeconds = 1.0f;
constexpr float kDefaultLoadSeconds = 2.0f;
constexpr float kDefaultRewardedSeconds = 5.0f;
constexpr float kDefaultBannerHeight = 90.0f;
constexpr float kCloseButtonSize = 72.0f;
constexpr float kCloseButtonMargin = 24.0f;
constexpr float kTwoPi = 6.28318530718f;
// Icon animation strengths.
constexpr float kPulseAmount = 0.12f;
// How far a shaking icon moves to either side of its base position.
constexpr float kShakeUnits = 6.0f;
constexpr float kShakeCyclesPerSecond = 4.0f;

const Color kBackdrop{0, 0, 0, 0.85f};
const Color kCloseColor{0.15f, 0.15f, 0.15f, 0.9f};
const Color kTextColor{1, 1, 1, 1};

std::string NotInitialised() { return "the SDK is not initialised"; }

// Where an element sits in its parent. Callers fill it by position, and all five fields have the
// same type, so reordering them would still compile but misplace every ad.
struct Box {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{0, 0};
};

GameObject* Element(Engine& engine, const std::string& name, GameObject* parent, const Box& box) {
    GameObject* go = engine.CreateGameObject(name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    auto* r = go->AddComponent<RectTransform>();
    r->anchorMin = box.anchorMin;
    r->anchorMax = box.anchorMax;
    r->pivot = box.pivot;
    r->anchoredPosition = box.position;
    r->sizeDelta = box.size;
    return go;
}

// Images catch pointers unless told otherwise; the backdrop of a full-screen ad relies on this
// default.
Image* AddImage(GameObject* go, const Color& color, bool catchesPointers = true) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = catchesPointers;
    return image;
}

Text* Label(Engine& engine, const std::string& name, GameObject* parent, const std::string& text, int fontSize,
            const Box& box = {}) {
    GameObject* go = Element(engine, name, parent, box);
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = kTextColor;
    label->alignment = TextAnchor::MiddleCenter;
    // The text lies over a clickable image, so it must not take the pointer itself.
    label->raycastTarget = false;
    return label;
}

// A root canvas of its own, kept across scene loads: an ad on screen stays
// until the player (or the game) closes it.
GameObject* OwnCanvas(Engine& engine, const std::string& name, int sortingOrder) {
    GameObject* go = engine.CreateGameObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    engine.DontDestroyOnLoad(go);
    return go;
}

// The ad's picture and title; a click opens its store address.
GameObject* CreativeView(Engine& engine, GameObject* parent, const std::string& name, const AdCreative& creative,
                         const Box& box, int fontSize, bool devMode) {
    GameObject* go = Element(engine, name, parent, box);
    AddImage(go, creative.color);
    Label(engine, "Title", go, (devMode ? "Test Ad: " : "") + creative.title, fontSize);
    if (!creative.url.empty()) {
        // Copied because the click comes long after the caller's creative is gone.
        const std::string url = creative.url;
        go->AddComponent<Button>()->onClick.AddListener([url] { Url::Open(url); });
    }
    return go;
}

Color ColorOf(const Settings::json& j, const Color& fallback) {
    // The size check also keeps the loop below inside c.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return fallback;
    // Alpha stays 1 when only three numbers are given: [1, 0.5, 0] becomes an opaque orange.
    // Numbers outside 0 to 1 are clamped, but one entry that isn't a number rejects the whole
    // colour.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return fallback;
        c[i] = std::clamp(j[i].get<float>(), 0.0f, 1.0f);
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

const char* AdsTargetPlatformName(AdsTargetPlatform platform) {
    switch (platform) {
        case AdsTargetPlatform::GooglePlay: return "GooglePlay";
        case AdsTargetPlatform::AppleAppStore: return "AppleAppStore";
        case AdsTargetPlatform::AmazonAppStore: return "AmazonAppStore";
    }
    // Reached only by a value cast from outside the enum.
    return "GooglePlay";
}

AdsSdk::AdsSdk(Engine& engine) : engine_(engine) {
    // The ads' canvases need the UI event system, and it the input system.
    // Bring both up now: created later, from inside a frame phase (a banner
    // that appears when the SDK has started), they would join the engine's
    // system list while the engine walks it.
    engine.System<InputSystem>();
    engine.System<EventSystem>();
    engine.System<Screen>();
}
AdsSdk::~AdsSdk() = default;

// Null when no engine is running, so callers must test the result.
AdsSdk* AdsSdk::Instance() { return Engine::HasCurrent() ? &Engine::Current().System<AdsSdk>() : nullptr; }

std::vector<AdCreative> AdsSdk::Creatives() {
    const Settings::json list = Settings::GetJson("ads.creatives", Settings::json::array());
    std::vector<AdCreative> out;
    if (list.is_array()) {
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("title") || !entry["title"].is_string()) {
                KitWarning("settings: 'ads.creatives' holds " + entry.dump() + ", not {\"title\": ...}; skipped");
                continue;
            }
            AdCreative c;
            c.title = entry["title"].get<std::string>();
            // An absent colour comes through as null, which ColorOf turns into the grey fallback.
            c.color = ColorOf(entry.value("color", Settings::json()), Color{0.5f, 0.5f, 0.5f, 1});
            if (entry.contains("url") && entry["url"].is_string()) c.url = entry["url"].get<std::string>();
            out.push_back(std::move(c));
        }
    } else {
        KitWarning("settings: 'ads.creatives' must be a list, not " + list.dump());
    }
    // The list returned is never empty, and NextCreative depends on that when it divides by the
    // size.
    if (out.empty()) out.push_back({"Advertisement", Color{0.5f, 0.5f, 0.5f, 1}, ""});
    return out;
}

// ---- Start-up ----------------------------------------------------------------

void AdsSdk::Init(const std::string& userSignature, bool devMode, bool userConsent, AdsTargetPlatform platform) {
    // A second Init changes nothing, not even the consent or the platform.
    if (initialized_ || initializing_) {
        KitInfo("ads: Init called again; the SDK is already " + std::string(initialized_ ? "initialised" : "starting"));
        return;
    }
    // Neither flag has been set yet, so a later Init with a signature can still succeed.
    if (userSignature.empty()) {
        KitError("ads: Init needs the app's user signature (setting ads.userSignature); the SDK stays off");
        return;
    }
    signature_ = userSignature;
    devMode_ = devMode;
    consent_ = userConsent;
    platform_ = platform;
    initializing_ = true;
    // Even at zero seconds, start-up finishes in the next OnAnimate and not within Init.
    initLeft_ = std::max(0.0f, Settings::GetFloat("ads.initSeconds", kDefaultInitSeconds));
    KitInfo(std::string("ads: starting for ") + AdsTargetPlatformName(platform) + (devMode ? " in development mode" : "") +
            (userConsent ? ", with" : ", without") + " user consent");
}

// ---- The frame ------------------------------------------------------------------

void AdsSdk::Raise(std::function<void()> event) { pending_.push_back(std::move(event)); }

// Runs on unscaled time, so slowing or pausing the game's clock doesn't hold back loads,
// countdowns or icon animations.
void AdsSdk::OnAnimate(float, float unscaledDeltaTime) {
    const float dt = unscaledDeltaTime;
    if (initializing_) {
        initLeft_ -= dt;
        if (initLeft_ <= 0) {
            initializing_ = false;
            initialized_ = true;
            // Queued before the waiting banners are shown, so listeners hear that the SDK is up
            // before they hear of a banner. Both reach them at the end of this same call.
            Raise([this] { initializedEvent.Raise(); });
            // Banners asked for during start-up, or before it, appear now. The list holds weak
            // references: a view that is gone is skipped, as is one hidden again in the meantime.
            for (auto& weak : banners_)
                if (auto state = weak.lock(); state && state->requested && !state->object) ShowBannerNow(*state);
        }
    }
    // A load requested during start-up counts down from this very frame. With 1 s of start-up, a 2
    // s load and frames of 0.5 s, start-up ends in frame 2 and the load in frame 5.
    Tick(interstitial_, dt);
    Tick(rewarded_, dt);

    // A full-screen ad removed by something else than its close button still closes.
    if (interstitial_.showing && !interstitial_.panel) CloseInterstitial();
    // Must stay ahead of the countdown, which uses the panel without testing it. It also means a
    // video whose panel has vanished can't complete in the same frame.
    if (rewarded_.showing && !rewarded_.panel) CloseRewardedVideo();
    if (rewarded_.showing && !rewarded_.completed) {
        rewarded_.countdown -= dt;
        Text* label = nullptr;
        // The label is found by name each frame, so the name must match the one given in
        // ShowRewardedVideo. Without a label the countdown still runs.
        if (Transform* t = rewarded_.panel->transform().Find("Countdown")) label = t->gameObject()->GetComponent<Text>();
        if (rewarded_.countdown <= 0) {
            rewarded_.countdown = 0;
            // Set once per showing; it stops the countdown, so the completed event is queued a
            // single time.
            rewarded_.completed = true;
            const int placement = rewarded_.placement;
            Raise([this, placement] { rewardedVideoCompleted.Raise(placement); });
            if (label) label->text = "Reward earned";
        } else if (label) {
            // Rounded up, so the text reaches 1 and never shows 0: 4.9 s left reads as 5, and 0.2
            // s as 1.
            label->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(rewarded_.countdown))) + " s";
        }
    }

    // Ads whose object or slot has been destroyed go first, because AnimateIcon uses the ad
    // without a test.
    Prune(natives_);
    Prune(icons_);
    for (SlotAd& icon : icons_) AnimateIcon(icon, dt);

    // Only the events present now: one raised by a listener waits for the next frame.
    std::vector<std::function<void()>> batch;
    // The swap also keeps the loop valid: a listener that causes a new event appends to pending_,
    // not to the vector being walked.
    batch.swap(pending_);
    for (auto& event : batch) event();
}

// ---- Loading -------------------------------------------------------------------

std::string AdsSdk::WhyNoFill() const {
    // An empty answer means nothing stands in the way. Availability is tested first, so its reason
    // wins when the network is down too.
    if (!Settings::GetBool("ads.available", true)) return "no ads are available";
    if (Device::internetReachability() == NetworkReachability::NotReachable) return "no network";
    return {};
}

bool AdsSdk::DrawFill() {
    const float rate = Settings::GetFloat("ads.fillRate", 1.0f);
    // At 1 and above or 0 and below the answer is fixed and no random number is drawn, which
    // leaves the engine's random sequence untouched. In between, 0.25 fills when the number drawn
    // is below 0.25.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return engine_.random().value() < rate;
}

AdCreative AdsSdk::NextCreative() {
    const std::vector<AdCreative> all = Creatives();
    // Takes the creatives in turn, shared by all ad kinds: with three of them, counter values 0,
    // 1, 2, 3 pick entries 0, 1, 2, 0. The settings are read anew each time, so a changed list
    // takes effect with the next ad.
    return all[nextCreative_++ % all.size()];
}

void AdsSdk::StartLoad(FullScreenFormat& format, int placement) {
    if (format.state != LoadState::Empty) return;  // one load at a time; a ready ad stays
    // A load during start-up is accepted and waits in Tick; only one before Init fails.
    if (!initialized_ && !initializing_) {
        const std::string what = format.name;
        Raise([this, &format, placement] {
            // The two formats share this code, so the address of the format tells which event to
            // raise. Both are members of this object, which keeps the captured reference good
            // until the queue runs.
            auto& failed = &format == &interstitial_ ? interstitialFailedToLoad : rewardedVideoFailedToLoad;
            failed.Raise(placement, NotInitialised());
        });
        KitWarning("ads: " + what + " load before Init: " + NotInitialised());
        return;
    }
    format.state = LoadState::Loading;
    // Kept so that FinishLoad can name the placement in its event.
    format.placement = placement;
    format.loadLeft = std::max(0.0f, Settings::GetFloat("ads.loadSeconds", kDefaultLoadSeconds));
}

void AdsSdk::Tick(FullScreenFormat& format, float dt) {
    // A load started while the SDK starts waits for it to be up.
    if (format.state != LoadState::Loading || !initialized_) return;
    format.loadLeft -= dt;
    // FinishLoad always leaves the Loading state, so it runs once per load.
    if (format.loadLeft <= 0) FinishLoad(format);
}

void AdsSdk::FinishLoad(FullScreenFormat& format) {
    // Checked when the load ends, not when it starts: a network lost meanwhile fails the load, and
    // one regained lets it succeed.
    std::string why = WhyNoFill();
    if (why.empty() && !DrawFill()) why = "no fill";
    const int placement = format.placement;
    const bool isInterstitial = &format == &interstitial_;
    if (why.empty()) {
        format.state = LoadState::Ready;
        if (isInterstitial) Raise([this, placement] { interstitialLoaded.Raise(placement); });
        else Raise([this, placement] { rewardedVideoLoaded.Raise(placement); });
    } else {
        // Back to empty, so the game may try again; there is no automatic retry.
        format.state = LoadState::Empty;
        KitInfo(std::string("ads: ") + format.name + " did not load: " + why);
        if (isInterstitial) Raise([this, placement, why] { interstitialFailedToLoad.Raise(placement, why); });
        else Raise([this, placement, why] { rewardedVideoFailedToLoad.Raise(placement, why); });
    }
}

void AdsSdk::LoadInterstitial(int placement) { StartLoad(interstitial_, placement); }
void AdsSdk::LoadRewardedVideo(int placement) { StartLoad(rewarded_, placement); }
// The placement is ignored, because one ad per format is held whatever placement it was loaded
// for.
bool AdsSdk::IsInterstitialReady(int) const { return initialized_ && interstitial_.state == LoadState::Ready; }
bool AdsSdk::IsRewardedVideoReady(int) const { return initialized_ && rewarded_.state == LoadState::Ready; }

// ---- Full-screen ads ----------------------------------------------------------------

void AdsSdk::ShowInterstitial(int placement) {
    std::string why;
    // The first reason that applies is the one reported. The full-screen test covers both formats,
    // so an interstitial can't open over a rewarded video.
    if (!initialized_) why = NotInitialised();
    else if (isShowingFullScreenAd()) why = "another ad is on screen";
    else if (interstitial_.state != LoadState::Ready) why = "no interstitial is loaded";
    if (!why.empty()) {
        // The reason is captured by value, since the event runs after this call has returned.
        Raise([this, placement, why] { interstitialFailedToShow.Raise(placement, why); });
        return;
    }
    // The loaded ad is spent as it is shown, so the next showing needs a new load.
    interstitial_.state = LoadState::Empty;
    interstitial_.placement = placement;
    interstitial_.showing = true;

    GameObject* root = OwnCanvas(engine_, "Interstitial Ad", kFullScreenSortingOrder);
    // The backdrop is created before the creative and the button.
    AddImage(Element(engine_, "Backdrop", root, {}), kBackdrop);
    CreativeView(engine_, root, "Creative", NextCreative(), {{0.1f, 0.12f}, {0.9f, 0.88f}}, 48, devMode_);
    GameObject* close = Element(engine_, "Close", root,
                                {{1, 1}, {1, 1}, {1, 1}, {-kCloseButtonMargin, -kCloseButtonMargin}, {kCloseButtonSize, kCloseButtonSize}});
    AddImage(close, kCloseColor);
    close->AddComponent<Button>()->onClick.AddListener([this] { CloseInterstitial(); });
    Label(engine_, "Cross", close, "X", 36);
    // The panel must be set before the next OnAnimate, which takes a showing ad without a panel as
    // closed.
    interstitial_.panel = root;
    Raise([this, placement] { interstitialShown.Raise(placement); });
}

void AdsSdk::CloseInterstitial() {
    // Both the button and OnAnimate end up here; the test makes a second call harmless, so the
    // closed event isn't queued twice.
    if (!interstitial_.showing) return;
    interstitial_.showing = false;
    Remove(interstitial_.panel);
    const int placement = interstitial_.placement;
    Raise([this, placement] { interstitialClosed.Raise(placement); });
}

void AdsSdk::ShowRewardedVideo(int placement) {
    std::string why;
    if (!initialized_) why = NotInitialised();
    else if (isShowingFullScreenAd()) why = "another ad is on screen";
    else if (rewarded_.state != LoadState::Ready) why = "no rewarded video is loaded";
    if (!why.empty()) {
        Raise([this, placement, why] { rewardedVideoFailedToShow.Raise(placement, why); });
        return;
    }
    rewarded_.state = LoadState::Empty;
    rewarded_.placement = placement;
    // Cleared for each showing, so a reward earned earlier can't count for this one.
    rewarded_.completed = false;
    const float seconds = std::max(0.0f, Settings::GetFloat("ads.rewardedSeconds", kDefaultRewardedSeconds));

    GameObject* root = OwnCanvas(engine_, "Rewarded Video", kFullScreenSortingOrder);
    AddImage(Element(engine_, "Backdrop", root, {}), kBackdrop);
    CreativeView(engine_, root, "Creative", NextCreative(), {{0.1f, 0.12f}, {0.9f, 0.82f}}, 48, devMode_);
    // OnAnimate looks this label up as a direct child of the root and rewrites its text.
    Label(engine_, "Countdown", root, "Reward in " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s", 32,
          {{0, 1}, {0.6f, 1}, {0, 1}, {kCloseButtonMargin, -kCloseButtonMargin}, {0, kCloseButtonSize}});
    GameObject* close = Element(engine_, "Close", root,
                                {{1, 1}, {1, 1}, {1, 1}, {-kCloseButtonMargin, -kCloseButtonMargin}, {kCloseButtonSize, kCloseButtonSize}});
    AddImage(close, kCloseColor);
    close->AddComponent<Button>()->onClick.AddListener([this] { CloseRewardedVideo(); });
    Label(engine_, "Cross", close, "X", 36);
    rewarded_.panel = root;
    // A zero-second video completes in the next frame.
    rewarded_.countdown = seconds;
    rewarded_.showing = true;
    Raise([this, placement] { rewardedVideoShown.Raise(placement); });
}

void AdsSdk::CloseRewardedVideo() {
    if (!rewarded_.showing) return;
    rewarded_.showing = false;
    Remove(rewarded_.panel);
    const int placement = rewarded_.placement;
    // Read before the reset below, so the event says whether the reward had been earned by the
    // time the video closed.
    const bool completed = rewarded_.completed;
    if (!completed) KitInfo("ads: rewarded video closed early: no reward");
    Raise([this, placement, completed] { rewardedVideoClosed.Raise(placement, completed); });
    rewarded_.countdown = 0;
    rewarded_.completed = false;
}

// Zero both when no video is playing and when the reward is already earned, so it can't tell the
// two apart.
float AdsSdk::rewardedSecondsLeft() const { return rewarded_.showing && !rewarded_.completed ? rewarded_.countdown : 0; }

// ---- Banner -----------------------------------------------------------------------

void AdsSdk::ShowBanner(BannerView& view, int placement) {
    // The view and this SDK share the state; banners_ refers to it only weakly, so it doesn't keep
    // a discarded view's state alive.
    auto& state = view.state_;
    state->placement = placement;
    state->requested = true;
    // A view shown again after being hidden is already listed and must not be added twice.
    const bool known = std::any_of(banners_.begin(), banners_.end(), [&](const auto& w) { return w.lock() == state; });
    if (!known) banners_.push_back(state);
    // A banner already on screen is left as it is, with no second event.
    if (state->object) return;
    if (initialized_) ShowBannerNow(*state);
    else if (!initializing_) KitWarning("ads: banner requested before Init; it shows once the SDK has started");
}

void AdsSdk::ShowBannerNow(BannerView::State& state) {
    // Banners depend on availability and the network only; the fill rate isn't drawn for them.
    const std::string why = WhyNoFill();
    if (!why.empty()) {
        // The request is dropped, so a banner refused for lack of network doesn't appear by itself
        // later; the game has to call ShowBanner again.
        state.requested = false;
        KitInfo("ads: no banner at placement " + std::to_string(state.placement) + ": " + why);
        return;
    }
    const float height = std::max(1.0f, Settings::GetFloat("ads.bannerHeight", kDefaultBannerHeight));
    GameObject* root = OwnCanvas(engine_, "Banner Ad", kBannerSortingOrder);
    // Anchored along the bottom edge, with its pivot there too. At the default height the size is
    // (0, 90): the width comes from the anchors, the height from the setting.
    CreativeView(engine_, root, "Banner", NextCreative(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, height}}, 28, devMode_);
    state.object = root;
    const int placement = state.placement;
    Raise([this, placement] { bannerShown.Raise(placement); });
}

void AdsSdk::HideBanner(BannerView& view) {
    // Withdraws a request still waiting for start-up as well, which would otherwise be shown once
    // the SDK is up.
    view.state_->requested = false;
    Remove(view.state_->object);
}

// ---- Native and icon ads ---------------------------------------------------------------

void AdsSdk::ShowNativeAd(GameObject* slot, int placement) {
    if (!slot) {
        KitError("ads: ShowNativeAd needs a slot object to place the ad in");
        return;
    }
    // A slot holds one native ad; asking again while it is there does nothing and raises no event.
    if (NativeAdIn(slot)) return;
    // There is no load to wait for, so the ad appears or fails at once. A request during start-up
    // fails too and isn't kept for later, unlike a banner.
    std::string why = initialized_ ? WhyNoFill() : NotInitialised();
    if (why.empty() && !DrawFill()) why = "no fill";
    if (!why.empty()) {
        Raise([this, placement, why] { nativeAdFailedToShow.Raise(placement, why); });
        return;
    }
    // Built as a child of the slot, with the default box.
    GameObject* ad = CreativeView(engine_, slot, "NativeAd", NextCreative(), {}, 24, devMode_);
    natives_.push_back({slot, ad, placement});
    Raise([this, placement] { nativeAdShown.Raise(placement); });
}

void AdsSdk::HideNativeAd() {
    for (SlotAd& n : natives_) Remove(n.ad);
    natives_.clear();
}

void AdsSdk::HideNativeAd(GameObject* slot) {
    for (SlotAd& n : natives_)
        if (n.slot == slot) Remove(n.ad);
    // Remove has cleared the references of the matching entries, which is what makes Prune drop
    // them.
    Prune(natives_);
}

GameObject* AdsSdk::NativeAdIn(const GameObject* slot) const {
    // An entry whose ad was destroyed but not yet pruned doesn't count, so its slot can be filled
    // again at once.
    for (const SlotAd& n : natives_)
        if (n.slot.get() == slot && n.ad) return n.ad.get();
    return nullptr;
}

void AdsSdk::ShowIconAd(GameObject* slot, IconAnimationType animation, bool isAnimationInfinite, int placement) {
    if (!slot) {
        KitError("ads: ShowIconAd needs a slot object to place the ad in");
        return;
    }
    if (IconAdIn(slot)) return;
    std::string why = initialized_ ? WhyNoFill() : NotInitialised();
    if (why.empty() && !DrawFill()) why = "no fill";
    if (!why.empty()) {
        // An icon ad that can't be shown is only logged; no event is raised for it.
        KitInfo("ads: no icon ad at placement " + std::to_string(placement) + ": " + why);
        return;
    }
    GameObject* ad = CreativeView(engine_, slot, "IconAd", NextCreative(), {}, 18, devMode_);
    icons_.push_back({slot, ad, placement, animation, isAnimationInfinite});
}

void AdsSdk::DestroyIconAd(GameObject* slot) {
    for (SlotAd& i : icons_)
        if (i.slot == slot) Remove(i.ad);
    Prune(icons_);
}

GameObject* AdsSdk::IconAdIn(const GameObject* slot) const {
    for (const SlotAd& i : icons_)
        if (i.slot.get() == slot && i.ad) return i.ad.get();
    return nullptr;
}

void AdsSdk::AnimateIcon(SlotAd& icon, float dt) {
    if (icon.animation == IconAnimationType::None) return;
    // Tested before the age grows, so the step that crosses the end of the cycle still reaches the
    // reset below.
    if (!icon.infinite && icon.age >= kIconCycleSeconds) return;  // its one cycle is over
    icon.age += dt;
    GameObject* ad = icon.ad.get();
    Transform& t = ad->transform();
    auto* rect = ad->GetComponent<RectTransform>();
    // Without this step a single animation would freeze wherever its last frame left it, such as
    // slightly enlarged or turned.
    if (!icon.infinite && icon.age >= kIconCycleSeconds) {
        // The single cycle is over: back at rest.
        t.SetLocalScale(Vector3{1});
        t.SetLocalEulerAngles(Vector3{0});
        if (rect) rect->anchoredPosition = icon.basePosition;
        return;
    }
    // The position within the current cycle, from 0 up to but not including 1.
    const float phase = std::fmod(icon.age, kIconCycleSeconds) / kIconCycleSeconds;
    switch (icon.animation) {
        case IconAnimationType::Pulse: {
            // A quarter into the cycle the sine is 1 and the scale 1.12; at three quarters it is
            // 0.88.
            const float s = 1 + kPulseAmount * std::sin(kTwoPi * phase);
            t.SetLocalScale(Vector3{s, s, 1});
            break;
        }
        case IconAnimationType::Shake:
            // Uses the age, not the phase, so the rate is 4 swings a second whatever the cycle
            // length. After 0.0625 s the sine is 1 and the icon is 6 units to the side.
            if (rect) rect->anchoredPosition = icon.basePosition + Vector2{kShakeUnits * std::sin(kTwoPi * kShakeCyclesPerSecond * icon.age), 0};
            break;
        // One full turn per cycle: half way through, the angle is 180 degrees.
        case IconAnimationType::Rotate: t.SetLocalEulerAngles(Vector3{0, 0, 360 * phase}); break;
        case IconAnimationType::None: break;
    }
}

// ---- Helpers ---------------------------------------------------------------------------

void AdsSdk::Remove(Ref<GameObject>& object) {
    if (GameObject* go = object.get()) {
        // Switched off first, so the ad is already inactive whenever the destruction takes effect.
        go->SetActive(false);
        go->engine().Destroy(go);
    }
    // Callers rely on the cleared reference: Prune drops the entry, and ShowBanner sees that
    // nothing is on screen. An object already gone is accepted as well.
    object = nullptr;
}

void AdsSdk::Prune(std::vector<SlotAd>& ads) {
    // Only forgets entries and destroys nothing, so an ad to be taken off the screen must go
    // through Remove first.
    ads.erase(std::remove_if(ads.begin(), ads.end(), [](const SlotAd& a) { return !a.ad || !a.slot; }), ads.end());
}

}  // namespace platform

/*
 * Plays typing passes as coroutines. The three hooks and the TypText overloads all lead to
 * Restart, which stops the running pass, lets AutoGet find the element and read its text, then
 * starts TypeIn, TypeOut or RepeatTyping by TypingType. RepeatTyping starts the other two in turn
 * and has no end of its own, so it runs until a Restart or something outside stops it.
 */
#include "cutscenes/AutoTyping.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

std::string Trim(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(space);
    // Text of nothing but white space gives an empty string. Past this test the search from the
    // end must succeed: "  ab " starts at 2, ends at 3 and keeps 2 characters.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

void AutoTyping::Awake() {
    if (typeTextOn == StartTypingOn::OnCreate) TypText();
}

void AutoTyping::Start() {
    if (typeTextOn == StartTypingOn::OnFirstFrame) TypText();
}

void AutoTyping::OnEnable() {
    if (typeTextOn == StartTypingOn::OnActivate) TypText();
}

bool AutoTyping::AutoGet() {
    if (!typingText) typingText = GetComponent<platform::Text>();
    if (!typingText) {
        // The flag is never reset, so the warning is logged once however often typing is
        // restarted.
        if (!warnedNoText_)
            engine().log().Warning("AutoTyping on '" + gameObject()->name + "': no text element to type into; nothing is typed");
        warnedNoText_ = true;
        return false;
    }
    typingMessage = Trim(typingText->text);
    return true;
}

void AutoTyping::TypText() { Restart(nullptr); }

void AutoTyping::TypText(std::string message) { Restart(&message); }

void AutoTyping::TypText(std::string message, TypingTextType typingTextType) {
    // Kept in the field, so later calls that give no type repeat this choice.
    TypingType = typingTextType;
    Restart(&message);
}

void AutoTyping::Restart(const std::string* message) {
    // Without this the old pass would go on writing to the same element as the new one.
    StopAllCoroutines();
    const bool hasText = AutoGet();
    // Must come after AutoGet, which overwrites typingMessage with the element's text.
    if (message) typingMessage = *message;
    if (!hasText || !gameObject()->activeInHierarchy()) return;
    switch (TypingType) {
        case TypingTextType::Backward: StartCoroutine(TypeOut(typingMessage, typingText)); break;
        case TypingTextType::Forward: StartCoroutine(TypeIn(typingMessage, typingText)); break;
        // Both Loop and None end up here.
        default: StartCoroutine(RepeatTyping()); break;
    }
}

platform::Coroutine AutoTyping::TypeIn(std::string msg, platform::Ref<platform::Text> text) {
    text->text.clear();
    if (startDelay > 0) co_await platform::WaitForSeconds{startDelay};
    const std::size_t n = platform::utf8::Length(msg);
    // The bound is inclusive: "abc" shows "", "a", "ab" and "abc", four steps, so a paced pass at
    // 0.03 waits 0.12 seconds in all.
    for (std::size_t i = 0; i <= n; ++i) {
        text->text = platform::utf8::Prefix(msg, i);
        // Only typing clips pace the steps; an unpaced pass shows its message at once.
        if (paced() && typingDelay > 0) co_await platform::WaitForSeconds{typingDelay};
    }
    onTypingComplete.Invoke();
}

platform::Coroutine AutoTyping::TypeOut(std::string msg, platform::Ref<platform::Text> text) {
    text->text.clear();
    if (startDelay > 0) co_await platform::WaitForSeconds{startDelay};
    // The test comes before the decrement, so for "abc" i starts at 4 and the body sees 3, 2, 1,
    // 0. Testing i >= 0 would never end, as the type is unsigned.
    for (std::size_t i = platform::utf8::Length(msg) + 1; i-- > 0;) {
        text->text = platform::utf8::Prefix(msg, i);
        // Only typing clips pace the steps; an unpaced pass shows its message at once.
        if (paced() && typingDelay > 0) co_await platform::WaitForSeconds{typingDelay};
    }
    onTypingComplete.Invoke();
}

platform::Coroutine AutoTyping::RepeatTyping() {
    if (startDelay > 0) co_await platform::WaitForSeconds{startDelay};
    for (;;) {
        // Length and message are read anew each round, so a changed typingMessage is picked up by
        // the next pass.
        const float n = static_cast<float>(platform::utf8::Length(typingMessage));
        StartCoroutine(TypeIn(typingMessage, typingText));
        // Each leg of the loop lasts at least a frame: with no delays set the
        // loop would otherwise never let the frame end.
        const float in = typingDelay * n + repeatDelay * 0.5f;
        if (in > 0) co_await platform::WaitForSeconds{in};
        else co_await platform::NextFrame();
        StartCoroutine(TypeOut(typingMessage, typingText));
        const float out = typingDelay * n + repeatDelay;
        if (out > 0) co_await platform::WaitForSeconds{out};
        else co_await platform::NextFrame();
    }
}

MECHA_COMPONENT(AutoTyping) {
    t.Field("typeTextOn", &AutoTyping::typeTextOn);
    t.Field("TypingType", &AutoTyping::TypingType);
    t.Field("typingText", &AutoTyping::typingText);
    t.Field("typingMessage", &AutoTyping::typingMessage);
    t.Field("typingDelay", &AutoTyping::typingDelay);
    t.Field("repeatDelay", &AutoTyping::repeatDelay);
    t.Field("typingSound", &AutoTyping::typingSound);
    t.Field("startDelay", &AutoTyping::startDelay);
    t.Field("onTypingComplete", &AutoTyping::onTypingComplete);
    // TypText is overloaded, so the casts choose which version each name calls.
    t.Op("TypText", static_cast<void (AutoTyping::*)()>(&AutoTyping::TypText));
    t.Op("TypTextMessage", static_cast<void (AutoTyping::*)(std::string)>(&AutoTyping::TypText));
    t.Op("AutoGet", &AutoTyping::AutoGet);
}

}  // namespace game

#pragma once
// Types a text element in character by character, out from its end, or both
// forever, starting on its own at a moment the scene chooses or when a scene
// binding calls TypText. Each finished pass raises onTypingComplete.
// Characters are whole code points: an accented letter never shows half-typed.
#include "platform/core/EnumNames.h"
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class AudioClip;
class Text;
}  // namespace platform

namespace game {

enum class StartTypingOn { None = 0, OnCreate = 1, OnFirstFrame = 2, OnActivate = 3 };
enum class TypingTextType { None = 0, Forward = 1, Backward = 2, Loop = 3 };

class AutoTyping : public platform::Behaviour {
public:
    StartTypingOn typeTextOn = StartTypingOn::OnActivate;
    TypingTextType TypingType = TypingTextType::Forward;
    platform::Ref<platform::Text> typingText;  // unset: the text on this object
    std::string typingMessage;
    float typingDelay = 0.03f;   // after each step of a pass (only when typing clips are set)
    float repeatDelay = 0.03f;   // extra pause between the loop's passes
    std::vector<platform::Ref<platform::AudioClip>> typingSound;  // only its length matters
    float startDelay = 0;        // at the start of every pass and of the loop
    platform::UiEvent onTypingComplete;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    // Restart with the message the text element shows, with `message`, or with
    // `message` as a pass of `typingTextType`.
    void TypText();
    void TypText(std::string message);
    void TypText(std::string message, TypingTextType typingTextType);
    // Takes the text element (this object's when unset) and reads the message
    // from it, trimmed. False, with one log line, when there is no text element.
    bool AutoGet();

    platform::Coroutine TypeIn(std::string msg, platform::Ref<platform::Text> text);
    platform::Coroutine TypeOut(std::string msg, platform::Ref<platform::Text> text);
    platform::Coroutine RepeatTyping();

private:
    void Restart(const std::string* message);
    bool paced() const { return !typingSound.empty(); }
    bool warnedNoText_ = false;
};

}  // namespace game

// The names scene data may give these fields.
template <>
struct platform::EnumNames<game::StartTypingOn> {
    static constexpr EnumName list[] = {{0, "None"}, {1, "OnCreate"}, {2, "OnFirstFrame"}, {3, "OnActivate"}};
};

template <>
struct platform::EnumNames<game::TypingTextType> {
    static constexpr EnumName list[] = {{0, "None"}, {1, "Forward"}, {2, "Backward"}, {3, "Loop"}};
};

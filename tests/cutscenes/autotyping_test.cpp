// Text typed in and out by AutoTyping: the steps of a pass, their pacing, the
// start moments, the loop, and text counted in whole characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cutscenes/AutoTyping.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Steps AutoTyping through fixed engine frames and compares the strings its text element shows,
// and when it reports completion, with expected lists. Typer builds the component on an inactive
// object, so a test finishes its setup before activating it. Paced adds the typing sounds that set
// the timed tests apart from those finishing at once. Watch then advances frames and collects each
// change of text, while the listener logs completion times in the shared completions list.
constexpr float kFrame = 0.01f;

class AutoTypingTest : public ::testing::Test {
protected:
    // The time scale is set by a static call, so it is put back to 1 here rather than left to
    // whatever ran before.
    AutoTypingTest() : engine(EngineConfig{.echoLog = false}) { Time::SetTimeScale(1); }

    // A typer on an inactive object with a text showing `shown`.
    game::AutoTyping* Typer(const std::string& shown, game::StartTypingOn on = game::StartTypingOn::None) {
        GameObject* go = engine.CreateGameObject("Label");
        // Off before the components are added, so OnActivate cannot fire until the test has set
        // its text and options.
        go->SetActive(false);
        go->AddComponent<Text>()->text = shown;
        auto* typer = go->AddComponent<game::AutoTyping>();
        typer->typeTextOn = on;
        typer->onTypingComplete.AddListener([this] { completions.push_back(Time::time()); });
        return typer;
    }
    void Paced(game::AutoTyping* typer) { typer->typingSound = {&clip, &clip}; }
    // The texts shown frame by frame until `seconds` have passed, without repeats.
    std::vector<std::string> Watch(game::AutoTyping* typer, float seconds) {
        // Starts with the text already there before any frame, so what a call wrote at once counts
        // as the first entry.
        std::vector<std::string> seen{typer->typingText ? typer->typingText->text : ""};
        for (float t = 0; t < seconds; t += kFrame) {
            engine.Step(kFrame);
            // Compared with the last entry only: a text that comes back later, as in a loop, is
            // listed again.
            if (seen.back() != typer->typingText->text) seen.push_back(typer->typingText->text);
        }
        return seen;
    }

    Engine engine;
    AudioClip clip{"tick", 1, 22050, {}};
    std::vector<float> completions;
};

TEST_F(AutoTypingTest, PacedPassTypesOneCharacterPerStepAndTellsWhenDone) {
    auto* typer = Typer("", game::StartTypingOn::OnActivate);
    Paced(typer);
    typer->typingMessage = "ignored";
    // Changed after Typer but before activation: the pass must read the element at activation, not
    // typingMessage.
    typer->gameObject()->GetComponent<Text>()->text = "Hello";
    const float start = Time::time();
    typer->gameObject()->SetActive(true);
    EXPECT_EQ(typer->typingText->text, "") << "the first step shows the empty text";
    const auto seen = Watch(typer, 0.3f);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "H", "He", "Hel", "Hell", "Hello"}));
    ASSERT_EQ(completions.size(), 1u);
    // Five characters plus the empty start make six steps, 6 x 0.03 = 0.18 s; the tolerance is one
    // and a half frames.
    EXPECT_NEAR(completions[0] - start, 0.18f, 0.015f) << "six steps of 0.03 s";
}

TEST_F(AutoTypingTest, UnpacedPassShowsTheWholeMessageInTheSameFrame) {
    auto* typer = Typer("Ready");
    typer->gameObject()->SetActive(true);
    // No frame runs between this call and the checks, so the whole pass must finish inside it.
    typer->TypText();
    EXPECT_EQ(typer->typingText->text, "Ready");
    EXPECT_EQ(completions.size(), 1u);

    // An empty message: one step showing nothing, and the event.
    typer->TypText("");
    EXPECT_EQ(typer->typingText->text, "");
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(AutoTypingTest, AccentedTextIsTypedByWholeCharacters) {
    auto* typer = Typer("");
    Paced(typer);
    typer->gameObject()->SetActive(true);
    const std::string message = "\u00c9cras\u00e9 \u2014 ok";  // 11 characters
    typer->TypText(message);
    const auto seen = Watch(typer, 1.0f);
    // Eleven characters plus the empty start. The message is 15 bytes long, so typing byte by byte
    // would give 16 texts.
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[1], "\u00c9");
    for (const std::string& s : seen) EXPECT_EQ(message.compare(0, s.size(), s), 0) << "a broken prefix: " << s;

    // Bytes that are no UTF-8 still type, one step each, and never crash.
    typer->TypText(std::string("a\xff\xfe", 3));
    // The empty text, then one more for each of the three bytes.
    EXPECT_EQ(Watch(typer, 0.5f).size(), 4u);
}

TEST_F(AutoTypingTest, TypingOutShrinksFromTheEndAndMessagesKeepTheirSpaces) {
    auto* typer = Typer("  ok  ");
    Paced(typer);
    typer->gameObject()->SetActive(true);
    typer->TypText("  ab  ", game::TypingTextType::Backward);
    const auto seen = Watch(typer, 0.5f);
    // Six characters give seven texts. The outer spaces go one at a time like letters, so a
    // trimmed message would fail here.
    EXPECT_EQ(seen, (std::vector<std::string>{"  ab  ", "  ab ", "  ab", "  a", "  ", " ", ""}))
        << "whole after the start pause, then shorter from its end";

    // Without a message it types what the text shows, trimmed.
    typer->typingText->text = "  ok  ";
    typer->TypText("  ok  ", game::TypingTextType::Forward);
    Watch(typer, 0.5f);
    EXPECT_EQ(typer->typingText->text, "  ok  ");
    typer->TypText();
    Watch(typer, 0.5f);
    EXPECT_EQ(typer->typingText->text, "ok");
}

TEST_F(AutoTypingTest, InactiveObjectTypesNothingUntilItsActivationTypesItsText) {
    auto* typer = Typer("On screen", game::StartTypingOn::OnActivate);
    typer->TypText("Passed in");
    EXPECT_EQ(typer->typingMessage, "Passed in");
    EXPECT_EQ(completions.size(), 0u);
    typer->gameObject()->SetActive(true);
    // The message stored by the earlier call is not used: activation types the element's own text.
    EXPECT_EQ(typer->typingText->text, "On screen");
}

TEST_F(AutoTypingTest, LoopTypesInAndOutForeverAndNoneLoopsToo) {
    for (auto type : {game::TypingTextType::Loop, game::TypingTextType::None}) {
        // Both rounds share this list, so it is emptied to count each type alone.
        completions.clear();
        auto* typer = Typer("");
        Paced(typer);
        typer->gameObject()->SetActive(true);
        typer->TypText("abc", type);
        // In and out take about 0.225 s together, so passes end near 0.105, 0.225, 0.33, 0.45 and
        // 0.555 s: five, one more than required.
        const auto seen = Watch(typer, 0.6f);
        // In (0.105 s), out (0.12 s), in again...
        EXPECT_GE(completions.size(), 4u);
        EXPECT_NE(std::find(seen.begin(), seen.end(), "abc"), seen.end());
        typer->gameObject()->SetActive(false);
        const std::size_t stopped = completions.size();
        engine.RunSeconds(0.5f, kFrame);
        EXPECT_EQ(completions.size(), stopped) << "deactivation stops every pass";
    }

    // With no delays at all the loop still lets every frame end.
    auto* fast = Typer("");
    fast->typingDelay = 0;
    fast->repeatDelay = 0;
    fast->gameObject()->SetActive(true);
    fast->TypText("x", game::TypingTextType::Loop);
    // Returning from here is itself a check: a loop that never waited for the next frame would
    // hang inside a step.
    engine.RunFrames(5, kFrame);
    EXPECT_GE(completions.size(), 5u);
}

TEST_F(AutoTypingTest, NoTextElementTypesNothingAndSaysSoOnce) {
    GameObject* go = engine.CreateGameObject("Bare");
    auto* typer = go->AddComponent<game::AutoTyping>();
    typer->TypText("hello");
    typer->TypText();
    // Two calls, one log line: the complaint is not repeated.
    EXPECT_EQ(engine.log().Count("no text element to type into"), 1u);
    engine.RunFrames(3, kFrame);
}

}  // namespace

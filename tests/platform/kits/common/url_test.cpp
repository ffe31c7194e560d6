/*
 * Checks which addresses may be opened, how store links get from settings to the opener, and how
 * an event copes with listeners that change the list or throw. The opener is replaced by one that
 * stores addresses, so no test launches a browser. An address passes the check in Url::Open before
 * it reaches the opener or the recorder, which is why an empty list proves a refusal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KitFixture.h"
#include "platform/kits/KitEvent.h"
#include "platform/kits/StoreLinks.h"
#include "platform/kits/Url.h"

namespace kittest {
namespace {

class UrlTest : public KitTest {
protected:
    std::vector<std::string> opened;
    // The base setup runs first. The opener captures this, so TearDown has to remove it before the
    // fixture is destroyed.
    void SetUp() override {
        KitTest::SetUp();
        Url::SetOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        Url::SetOpener(nullptr);
        KitTest::TearDown();
    }
};

TEST_F(UrlTest, OnlyWebAddressesReachTheOpener) {
    // Plain http passes as well, and the scheme is matched without regard to case.
    for (const char* good : {"https://play.google.com/store/apps/details?id=com.example.game", "http://example.com",
                             "HTTPS://Example.com/Path#top"}) {
        EXPECT_TRUE(Url::Open(good)) << good;
    }
    EXPECT_EQ(opened.size(), 3u);
    opened.clear();
    // Other schemes, a missing host, whitespace or a line break inside, and text or blanks ahead
    // of the scheme are all refused.
    const std::vector<std::string> bad = {"", "file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                                          "ftp://example.com", "https://", "https:///path", "https://exa mple.com",
                                          "https://example.com\n; rm -rf ~", "xdg-open https://example.com",
                                          "  https://example.com"};
    for (const std::string& address : bad) EXPECT_FALSE(Url::Open(address)) << address;
    EXPECT_TRUE(opened.empty());
    // One log line per refusal, the empty address included.
    EXPECT_EQ(engine.log().Count("refused to open"), bad.size());
    EXPECT_TRUE(engine.log().Contains("\\x0a")) << "a control character shows in the log line";
}

TEST_F(UrlTest, RecorderKeepsAddressesInsteadOfOpening) {
    // The recorder takes the place of the fixture's opener. Its list is static, so it is cleared
    // before and after use.
    Url::UseRecorder();
    Url::ClearRecorded();
    EXPECT_TRUE(Url::Open("https://example.com/a"));
    EXPECT_FALSE(Url::Open("mailto:someone@example.com"));
    EXPECT_EQ(Url::recorded(), std::vector<std::string>{"https://example.com/a"});
    Url::ClearRecorded();
}

TEST_F(UrlTest, StoreLinksOpenTheirSettings) {
    WriteData(R"({"links": {"rateUs": "https://store.example/details?id=game", "terms": "file:///tmp/terms",
                            "otherGames": ["https://store.example/a", 5, "https://store.example/b"]}})");
    EXPECT_TRUE(StoreLinks::RateUs());
    EXPECT_FALSE(StoreLinks::Terms());           // refused: not a web address
    EXPECT_FALSE(StoreLinks::PrivacyPolicy());   // no setting
    EXPECT_TRUE(engine.log().Contains("links.privacyPolicy"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/details?id=game"});
    // The entry 5 is skipped and logged, while the strings around it keep their order.
    EXPECT_EQ(StoreLinks::OtherGames(), (std::vector<std::string>{"https://store.example/a", "https://store.example/b"}));
    EXPECT_TRUE(engine.log().Contains("'links.otherGames' holds 5"));
}

TEST_F(KitTest, EventListenersCanLeaveAndJoinWhileItIsRaised) {
    KitEvent<int> event{"probe"};
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; the real token is
    // filled in before the first raise.
    ListenerToken second = 0;
    const ListenerToken first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);                                   // removed before its turn
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });  // next raise
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    // An exception from one listener must not keep the later ones from being called.
    event.Subscribe([&](int) { throw std::runtime_error("boom"); });
    event.Subscribe([&](int v) { calls.push_back("last " + std::to_string(v)); });

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "last 1"}));
    EXPECT_TRUE(engine.log().Contains("event probe: a listener threw: boom"));
    EXPECT_TRUE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(first));
    calls.clear();
    event.Raise(2);
    // "late" was added once, during the first raise. The first listener is gone by now, so it adds
    // no second copy.
    EXPECT_EQ(calls, (std::vector<std::string>{"last 2", "late 2"}));
}

}  // namespace
}  // namespace kittest

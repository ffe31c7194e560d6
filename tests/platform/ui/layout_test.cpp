// Rect layout: anchors, pivots, sizes, canvas scaling; and image fill limits.
#include <cmath>
#include <limits>

#include "UiFixture.h"

using namespace uitest;

namespace {
// Rounds each field to a thousandth, so rects that went through anchor and scale arithmetic can be
// compared with ==; 259.99998 becomes 260.
Rect Round(Rect r) {
    auto f = [](float v) { return std::round(v * 1000) / 1000; };
    return {f(r.x), f(r.y), f(r.width), f(r.height)};
}
}  // namespace

// The anchors pick a box inside the parent, sizeDelta is added to that box's size, and
// anchoredPosition moves the pivot. Second row: the parent's centre (300, 150) plus (10, -20) is
// (310, 130), and half of 100 x 40 back from there gives the corner (260, 110). Row with insets:
// 400 - 20 by 200 - 20 is 380 x 180.
TEST_F(UiTest, RectFollowsAnchorsPivotAndSize) {
    // The parent box: 400 x 200 at (100, 50).
    GameObject* parent = Element("Parent", {100, 50}, {400, 200});
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size, scale;
        Rect expected;
    };
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {1, 1}, {250, 130, 100, 40}},
        {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {1, 1}, {260, 110, 100, 40}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {1, 1}, {445, 225, 50, 20}},
        {"stretched with 10-unit insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {1, 1}, {110, 60, 380, 180}},
        {"stretched across the bottom half", {0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0}, {1, 1}, {100, 50, 400, 100}},
        {"scaled about a bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 40}, {2, 0.5f}, {100, 50, 200, 20}},
    };
    for (const Case& c : cases) {
        GameObject* go = engine.CreateGameObject(c.what);
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        // No engine step lies between writing the fields and this read, so ScreenRect has to
        // follow them at once.
        EXPECT_EQ(Round(r->ScreenRect()), c.expected) << c.what;
    }
}

TEST_F(UiTest, ChildrenOfAScaledElementScaleWithIt) {
    GameObject* parent = Element("Parent", {100, 100}, {200, 100});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = Element("Child", {10, 10}, {20, 20}, parent)->GetComponent<RectTransform>();
    // The parent's scale of 2 applies to the offset as well as the size: 100 + 10 * 2 = 120 and 20
    // * 2 = 40.
    EXPECT_EQ(Round(child->ScreenRect()), (Rect{120, 120, 40, 40}));
    EXPECT_FLOAT_EQ(child->PixelScale(), 2);
    EXPECT_EQ(child->rect(), (Rect{0, 0, 20, 20})) << "its own units are unscaled";
    // The way back from screen to own units: (140 - 120) / 2 = 10 and (130 - 120) / 2 = 5.
    EXPECT_EQ(child->ScreenToLocalPoint({140, 130}), Vector2(10, 5));
}

TEST_F(UiTest, CanvasScalesItsReferenceLayoutToTheScreen) {
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {640, 360};
    auto* full = Element("Full", {0, 0}, {0, 0})->GetComponent<RectTransform>();
    full->anchorMax = {1, 1};
    auto* box = Element("Box", {10, 20}, {100, 50})->GetComponent<RectTransform>();

    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2) << "1280 x 720 is twice 640 x 360";
    EXPECT_EQ(Round(box->ScreenRect()), (Rect{20, 40, 200, 100}));
    EXPECT_EQ(Round(full->ScreenRect()), (Rect{0, 0, 1280, 720})) << "stretched elements fill the screen";
    EXPECT_EQ(Round(full->rect()), (Rect{0, 0, 640, 360}));

    // A wider screen: width ratio 4, height ratio 1; a half-and-half match gives 2.
    engine.System<Screen>().SetSize(2560, 360);
    // The ratios blend as a geometric mean, 4^0.5 * 1^0.5 = 2; a plain average would give 2.5.
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->ScaleFactor(), 2, 1e-5);
    canvas->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->ScaleFactor(), 4, 1e-5);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->ScaleFactor(), 1, 1e-5);
}

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    auto* image = Panel("Overlay", {0, 0}, {10, 10})->GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->fillAmount(), 1) << "a new image is full";
    struct Case {
        float written, read;
    };
    // NaN compares false with both limits, so a clamp written as two comparisons can let it
    // through; here it has to read back as 0.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        image->SetFillAmount(c.written);
        EXPECT_EQ(image->fillAmount(), c.read) << c.written;
    }

    // A cool-down that fills by frame time reaches exactly 1.
    image->SetFillAmount(0);
    // Ten steps reach about 0.999 and the eleventh would be 1.0989, so the limit in SetFillAmount
    // makes the sum land on 1 exactly.
    for (int i = 0; i < 11; ++i) image->SetFillAmount(image->fillAmount() + 0.0999f);
    EXPECT_EQ(image->fillAmount(), 1.0f);

    reader.Read(*image, "fillAmount", 3.5);
    EXPECT_EQ(image->fillAmount(), 1.0f) << "scene data is limited the same way";
}

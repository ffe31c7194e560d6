// The UI drawn offscreen and checked by its pixels (with a tolerance, never
// against a stored image): text inside its box, radial cool-down fills,
// alpha blending, scroll-area clipping, nine-slice corners, shapes, icons,
// raw images and canvas order.
#include "UiGlFixture.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/StatsOverlay.h"
#include "platform/ui/Text.h"

using namespace uitest;

namespace {
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
}  // namespace

TEST_F(UiGlTest, TextDrawsInsideItsBoxAndNowhereElse) {
    const Rect box{40, 60, 200, 120};
    GameObject* go = Element("Label", box.min(), box.size());
    auto* text = go->AddComponent<Text>();
    text->text = "Mission complete! \xC3\x89t\xC3\xA9 \xE2\x82\xAC 1234 and a long line that wraps";
    text->fontSize = 22;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleCenter;
    Draw();
    const int inside = CountNot(box, kBlack, 40);
    EXPECT_GT(inside, 600) << "the text drew too few pixels";
    EXPECT_EQ(CountNot({0, 0, kWidth, kHeight}, kBlack, 40), inside) << "text pixels outside its box";
    // Bold draws more ink than regular.
    text->fontStyle = FontStyle::Bold;
    Draw();
    EXPECT_GT(CountNot(box, kBlack, 40), inside * 11 / 10);
    // A shadow (down-right) adds ink in its colour beside the letters.
    text->fontStyle = FontStyle::Normal;
    text->effect = TextEffect::Shadow;
    text->effectColor = {1, 0, 0, 1};
    text->effectDistance = {2, -2};
    Draw();
    EXPECT_GT(CountLike(box, kRed, 40), 100);
    // An outline surrounds the letters on every side.
    text->effect = TextEffect::Outline;
    Draw();
    EXPECT_GT(CountLike(box, kRed, 40), 300);
}

TEST_F(UiGlTest, RadialFillAtAQuarterCoversTheQuarterItStartsFrom) {
    GameObject* go = Panel("Cooldown", {60, 20}, {200, 200});
    auto* image = go->GetComponent<Image>();
    image->color = {1, 1, 1, 1};
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 2;  // top
    image->fillClockwise = true;
    image->SetFillAmount(0.25f);
    Draw();
    // Quadrants of the 200 x 200 box centred at (160, 120), inset from the edges between them.
    const Rect topRight{164, 124, 92, 92}, topLeft{64, 124, 92, 92}, bottomLeft{64, 24, 92, 92}, bottomRight{164, 24, 92, 92};
    EXPECT_EQ(CountNot(topRight, kWhite, 10), 0);
    EXPECT_EQ(CountNot(topLeft, kBlack, 10), 0);
    EXPECT_EQ(CountNot(bottomLeft, kBlack, 10), 0);
    EXPECT_EQ(CountNot(bottomRight, kBlack, 10), 0);
    // Counter-clockwise the same amount covers the top-left quarter instead.
    image->fillClockwise = false;
    Draw();
    EXPECT_EQ(CountNot(topLeft, kWhite, 10), 0);
    EXPECT_EQ(CountNot(topRight, kBlack, 10), 0);
    // On a round button the sweep is cut to the circle: the box's corner stays empty.
    image->shape = ImageShape::Circle;
    Draw();
    EXPECT_EQ(CountNot({64, 200, 16, 16}, kBlack, 10), 0);
    EXPECT_EQ(CountNot({110, 150, 20, 20}, kWhite, 10), 0);
}

TEST_F(UiGlTest, AlphaPanelBlendsOverWhatIsBelow) {
    Panel("Back", {20, 20}, {200, 200})->GetComponent<Image>()->color = {0, 0, 1, 1};
    Panel("Glass", {100, 100}, {200, 100})->GetComponent<Image>()->color = {1, 0, 0, 0.5f};
    Draw({0, 1, 0, 1});
    const Rgba overBlue = At(150, 150), overGreen = At(260, 150), blue = At(50, 50);
    EXPECT_NEAR(overBlue.r, 128, 4);
    EXPECT_NEAR(overBlue.b, 127, 4);
    EXPECT_NEAR(overGreen.r, 128, 4);
    EXPECT_NEAR(overGreen.g, 127, 4);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);
    // A fully transparent image draws nothing (it can still catch pointers).
    Panel("Invisible", {0, 0}, {320, 240})->GetComponent<Image>()->color = {1, 1, 1, 0};
    Draw({0, 1, 0, 1});
    EXPECT_EQ(At(260, 150).r, overGreen.r);
}

TEST_F(UiGlTest, ScrollAreaClipsItsContent) {
    GameObject* area = Panel("Scroll", {50, 50}, {100, 100});
    area->GetComponent<Image>()->color = {0, 0, 1, 1};
    auto* scroll = area->AddComponent<ScrollRect>();
    GameObject* content = Panel("Content", {-30, 20}, {200, 50}, area);
    content->GetComponent<Image>()->color = {1, 0, 0, 1};
    scroll->content = content->GetComponent<RectTransform>();
    Draw();
    // The content spans x 20..220, y 70..120 on screen; only 50..150 shows.
    EXPECT_EQ(CountNot({50, 70, 100, 50}, kRed, 8), 0);
    EXPECT_EQ(CountNot({20, 70, 30, 50}, kBlack, 8), 0);
    EXPECT_EQ(CountNot({150, 70, 70, 50}, kBlack, 8), 0);
    // A Mask does the same, and can hide its own graphic.
    GameObject* masked = Panel("Masked", {200, 150}, {60, 60});
    masked->AddComponent<Mask>()->showMaskGraphic = false;
    Panel("Child", {-20, 10}, {100, 20}, masked)->GetComponent<Image>()->color = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(CountNot({200, 160, 60, 20}, kGreen, 8), 0);
    EXPECT_EQ(CountNot({180, 160, 20, 20}, kBlack, 8), 0);
    EXPECT_EQ(CountNot({200, 185, 60, 20}, kBlack, 8), 0);  // the mask's own white image is hidden
}

TEST_F(UiGlTest, NineSliceKeepsCornersUnstretched) {
    // 12 x 12: 4-pixel red corners, green edges, blue middle (symmetric, so row order does not matter).
    const int n = 12, b = 4;
    std::vector<unsigned char> rgba;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool edgeX = x < b || x >= n - b, edgeY = y < b || y >= n - b;
            const Rgba c = edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue);
            rgba.insert(rgba.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                     static_cast<unsigned char>(c.b), 255});
        }
    Texture* sprite = MakeTexture("Frame", n, n, rgba);
    GameObject* go = Panel("Frame", {40, 40}, {200, 120});
    auto* image = go->GetComponent<Image>();
    image->sprite = sprite;
    image->type = ImageType::Sliced;
    image->border = {b, b, b, b};
    Draw();
    for (const Rect corner : {Rect{40, 40, 4, 4}, Rect{236, 40, 4, 4}, Rect{40, 156, 4, 4}, Rect{236, 156, 4, 4}})
        EXPECT_EQ(CountNot(corner, kRed, 8), 0) << corner.x << "," << corner.y;
    EXPECT_EQ(CountNot({44, 40, 192, 4}, kGreen, 8), 0);   // bottom edge stretched along
    EXPECT_EQ(CountNot({40, 44, 4, 112}, kGreen, 8), 0);   // left edge
    EXPECT_EQ(CountNot({44, 44, 192, 112}, kBlue, 8), 0);  // middle
    // A simple image of the same sprite stretches its corners with it.
    image->type = ImageType::Simple;
    Draw();
    EXPECT_EQ(CountNot({40, 40, 60, 36}, kRed, 8), 0);
}

TEST_F(UiGlTest, ShapesIconsAndRawImages) {
    GameObject* circle = Panel("Circle", {10, 10}, {100, 100});
    circle->GetComponent<Image>()->shape = ImageShape::Circle;
    GameObject* ring = Panel("Ring", {120, 10}, {100, 100});
    ring->GetComponent<Image>()->shape = ImageShape::Ring;
    ring->GetComponent<Image>()->ringThickness = 10;
    GameObject* rounded = Panel("Rounded", {230, 10}, {80, 100});
    rounded->GetComponent<Image>()->shape = ImageShape::RoundedRectangle;
    rounded->GetComponent<Image>()->cornerRadius = 20;
    GameObject* icon = Panel("Icon", {10, 130}, {100, 100});
    icon->GetComponent<Image>()->icon = "home";
    icon->GetComponent<Image>()->color = {0, 1, 0, 1};
    // A 2 x 2 texture, top row first: blue and white on top, red and green below.
    Texture* tex = MakeTexture("Map", 2, 2, {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255});
    GameObject* raw = Element("MiniMap", {160, 130}, {100, 100});
    raw->AddComponent<RawImage>()->texture = tex;
    Draw();
    // Circle: filled centre, empty corners.
    EXPECT_EQ(CountNot({50, 50, 20, 20}, kWhite, 8), 0);
    EXPECT_EQ(CountNot({10, 10, 12, 12}, kBlack, 8), 0);
    // Ring: hollow centre, solid band.
    EXPECT_EQ(CountNot({150, 40, 40, 40}, kBlack, 8), 0);
    EXPECT_EQ(CountNot({165, 12, 10, 5}, kWhite, 8), 0);
    // Rounded box: corners cut, edges straight.
    EXPECT_EQ(CountNot({230, 10, 5, 5}, kBlack, 8), 0);
    EXPECT_EQ(CountNot({260, 10, 20, 5}, kWhite, 8), 0);
    // The icon draws green ink inside its box only.
    const int ink = CountLike({10, 130, 100, 100}, kGreen, 60);
    EXPECT_GT(ink, 1500);
    EXPECT_EQ(CountLike({0, 120, 120, 120}, kGreen, 60), ink);
    // The raw image shows its texture the right way up.
    EXPECT_EQ(CountNot({165, 135, 40, 40}, kRed, 8), 0);
    EXPECT_EQ(CountNot({215, 135, 40, 40}, kGreen, 8), 0);
    EXPECT_EQ(CountNot({165, 185, 40, 40}, kBlue, 8), 0);
    EXPECT_EQ(CountNot({215, 185, 40, 40}, kWhite, 8), 0);
}

TEST_F(UiGlTest, CanvasesDrawInSortingOrderAndHiddenOnesNot) {
    // The fixture's canvas (order 0) holds a red panel; a second canvas made
    // earlier in the scene but sorted above draws its blue panel on top.
    GameObject* top = engine.CreateGameObject("Top");
    top->AddComponent<RectTransform>();
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    topCanvas->sortingOrder = 5;
    Panel("Blue", {0, 0}, {100, 100}, top)->GetComponent<Image>()->color = {0, 0, 1, 1};
    Panel("Red", {50, 50}, {100, 100})->GetComponent<Image>()->color = {1, 0, 0, 1};
    Draw();
    EXPECT_EQ(CountNot({60, 60, 30, 30}, kBlue, 8), 0);
    EXPECT_EQ(CountNot({110, 110, 30, 30}, kRed, 8), 0);
    topCanvas->sortingOrder = -1;
    Draw();
    EXPECT_EQ(CountNot({60, 60, 30, 30}, kRed, 8), 0);
    // Inactive objects and disabled canvases draw nothing.
    top->SetActive(false);
    canvas->SetEnabled(false);
    Draw();
    EXPECT_EQ(CountNot({0, 0, kWidth, kHeight}, kBlack, 8), 0);
}

TEST_F(UiGlTest, CanvasScalingReachesTheDrawing) {
    // A 640 x 480 reference layout on the 320 x 240 screen draws at half size.
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {640, 480};
    Panel("Half", {100, 100}, {200, 100})->GetComponent<Image>()->color = {1, 0, 0, 1};
    Draw();
    EXPECT_EQ(CountNot({50, 50, 100, 50}, kRed, 8), 0);
    EXPECT_EQ(CountLike({0, 0, kWidth, kHeight}, kRed, 8), 100 * 50);
}

TEST_F(UiGlTest, StatsOverlayShowsItsNumbersAtTheTopLeft) {
    StatsOverlay stats;
    EXPECT_EQ(stats.Text(), "");  // hidden until F3
    stats.Toggle();
    stats.Record({0.010f, 12, 3456, 789});
    stats.Record({0.030f, 14, 4000, 790});
    const std::string text = stats.Text();
    EXPECT_NE(text.find("frame 20.00 ms (50 fps)"), std::string::npos) << text;
    EXPECT_NE(text.find("draw calls 14"), std::string::npos) << text;
    EXPECT_NE(text.find("triangles 4000"), std::string::npos) << text;
    EXPECT_NE(text.find("objects 790"), std::string::npos) << text;
    // Drawn over the canvases: white letters on a dark panel in the top-left corner.
    Panel("Full", {0, 0}, {kWidth, kHeight})->GetComponent<Image>()->color = {0, 0, 1, 1};
    Draw({0, 0, 0, 1}, text);
    const Rect corner{0, kHeight - 90, 150, 90};
    EXPECT_GT(CountLike(corner, kWhite, 60), 150);
    EXPECT_EQ(CountLike({0, 0, kWidth, kHeight - 100}, kWhite, 60), 0);
    EXPECT_EQ(CountNot({200, 20, 100, 100}, kBlue, 8), 0);
}

// What a player sees on the way, drawn offscreen: the bot saves the screen
// before each press (--autoplay-shots), and each picture is checked for what
// must be there: not blank, the pressed button in its own colour with its
// label drawn on it, the panel around it in the panel's colour, and in a
// level the city drawn behind the panels.
#include <stb_image.h>

#include <cmath>
#include <map>
#include <set>

#include "E2eFixture.h"

namespace e2e {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Picture Load(const fs::path& file) {
        Picture p;
        int n = 0;
        stbi_uc* px = stbi_load(file.string().c_str(), &p.width, &p.height, &n, 3);
        if (px) p.rgb.assign(px, px + static_cast<std::size_t>(p.width) * p.height * 3);
        stbi_image_free(px);
        return p;
    }
    // Pixels of a screen rectangle [x, y, w, h] (origin bottom-left, as the
    // bot reports them), shrunk by `inset` on each side.
    std::vector<std::array<int, 3>> In(const json& rect, int inset = 4) const {
        std::vector<std::array<int, 3>> out;
        const int x0 = rect[0].get<int>() + inset, w = rect[2].get<int>() - 2 * inset;
        const int top = height - (rect[1].get<int>() + rect[3].get<int>()) + inset, h = rect[3].get<int>() - 2 * inset;
        for (int y = std::max(0, top); y < std::min(height, top + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                out.push_back({p[0], p[1], p[2]});
            }
        return out;
    }
};

int Distance(const std::array<int, 3>& a, const json& c) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - c[i].get<int>()));
    return d;
}

double Share(const std::vector<std::array<int, 3>>& px, const std::function<bool(const std::array<int, 3>&)>& f) {
    if (px.empty()) return 0;
    return static_cast<double>(std::count_if(px.begin(), px.end(), f)) / static_cast<double>(px.size());
}

// Colours told apart at 16 levels a channel.
std::size_t Colours(const std::vector<std::array<int, 3>>& px) {
    std::set<int> seen;
    for (const auto& p : px) seen.insert((p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16));
    return seen.size();
}

class Screens : public EndToEnd {
protected:
    // Plays `goal` offscreen with a picture before each press; the press steps.
    std::vector<json> Shoot(const std::string& goal, const std::string& more = "") {
        shots_ = dir_ / "shots";
        const Played run = Game("--autoplay " + goal + " --fixed-dt 0.05 --autoplay-shots '" + shots_.string() + "' " + more,
                                "SDL_VIDEODRIVER=offscreen");
        EXPECT_FALSE(run.Did("press").empty()) << run.Describe();
        return run.Did("press");
    }
    // The picture saved before press number `n` (from 1).
    Picture Shot(int n, const std::string& target) {
        std::string name = target.substr(1);
        std::replace(name.begin(), name.end(), '/', '_');
        std::replace(name.begin(), name.end(), ' ', '_');
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%03d-", n);
        return Picture::Load(shots_ / (prefix + name + ".png"));
    }
    // Every check of one press's picture; `world` when a level is drawn behind.
    void Check(const json& press, int n, bool world = false) {
        const std::string target = press["target"];
        SCOPED_TRACE(target);
        const Picture pic = Shot(n, target);
        ASSERT_GT(pic.width, 0) << "no picture before press " << n;
        EXPECT_EQ(pic.width, 1280);
        const json whole = {0, 0, pic.width, pic.height};
        EXPECT_GE(Colours(pic.In(whole, 0)), 8u) << "a blank screen";
        {
            // The button: a face of one colour (its own, or the face a child
            // lays over it) with its label drawn on it.
            const auto button = pic.In(press["rect"]);
            std::map<int, int> counts;
            for (const auto& p : button) ++counts[(p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16)];
            int face = 0, most = 0;
            for (const auto& [key, count] : counts)
                if (count > most) most = count, face = key;
            const json colour = {((face >> 8) & 15) * 16 + 8, ((face >> 4) & 15) * 16 + 8, (face & 15) * 16 + 8};
            EXPECT_GT(Share(button, [&](const auto& p) { return Distance(p, colour) < 24; }), 0.4)
                << "no face of one colour in the button's rectangle";
            EXPECT_GT(Share(button, [&](const auto& p) { return Distance(p, colour) > 80; }), 0.01)
                << "no label drawn on the button";
        }
        if (press.contains("panelColor")) {
            const json colour = press["panelColor"];
            // A see-through panel shows what lies behind it by its transparency.
            const int tolerance = 30 + (255 - colour[3].get<int>());
            EXPECT_GT(Share(pic.In(press["panelRect"]), [&](const auto& p) { return Distance(p, colour) < tolerance; }), 0.3)
                << "the panel " << press["panel"] << " of colour " << colour.dump() << " is not in its rectangle";
        }
        if (world) {
            // The left edge of the screen, clear of the dialogs: the lit, varied city.
            EXPECT_GE(Colours(pic.In(json{0, 120, 300, 480}, 0)), 40u) << "no city drawn behind the HUD";
        }
    }

    fs::path shots_;
};

TEST_F(Screens, TheMenusTheLevelAndItsDefeatDialogAreDrawn) {
    RELEASE_BUILD_ONLY();
    const std::vector<json> presses = Shoot("classic:1,idle,restart", "--seconds 103");
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const std::string target = presses[i]["target"];
        if (seen.count(target)) continue;
        seen[target] = static_cast<int>(i) + 1;
        // A level's objective comes up over the start of the level, where the city is in view.
        Check(presses[i], static_cast<int>(i) + 1, target == "/HUD/LevelInfoPanel/Close");
    }
    for (const char* screen : {"/Consent/Dialog/Box/Yes", "/Canvas/Main/Play", "/Canvas/Modes/Select",
                               "/Canvas/Levels/Play", "/HUD/LevelInfoPanel/Close", "/HUD/LoseDialog/Restart"})
        EXPECT_TRUE(seen.count(screen)) << "no picture before " << screen;
}

TEST_F(Screens, TheVictoryAndTheRewardedVideoDialogsAreDrawn) {
    RELEASE_BUILD_ONLY();
    std::map<std::string, int> seen;
    {
        const std::vector<json> presses = Shoot("classic:1,next");
        for (std::size_t i = 0; i < presses.size(); ++i)
            if (presses[i]["target"] == "/HUD/WinDialog/Next") {
                Check(presses[i], static_cast<int>(i) + 1);
                seen["win"] = 1;
            }
    }
    fs::remove_all(shots_);
    ASSERT_EQ(Exec("prefs reset").code, 0);
    {
        const std::vector<json> presses = Shoot("video");
        for (std::size_t i = 0; i < presses.size(); ++i) {
            const std::string target = presses[i]["target"];
            // The daily-rewards window, wherever the menu keeps it, is closed by its "Close".
            const bool daily = target.find("Daily") != std::string::npos && target.size() > 6 &&
                               target.compare(target.size() - 6, 6, "/Close") == 0;
            if (target == "/Canvas/RewardedVideo/Box/Offer/Watch" || daily || target == "/Rewarded Video/Close") {
                Check(presses[i], static_cast<int>(i) + 1);
                seen[daily ? "daily" : target] = 1;
            }
        }
    }
    EXPECT_EQ(seen.size(), 4u) << "the victory, the daily rewards, the video offer and the video itself";
}

}  // namespace
}  // namespace e2e

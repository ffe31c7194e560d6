#pragma once
// The autoplay bot: `mechapolis --autoplay GOAL` plays the game from its first
// scene as a player would, until the goal is reached or lost.
//
// Goals (numbers count from 1, as the menus show them):
//   classic:N   win classic level N
//   task:N      win open-world task N (the menu plays the task the profile is
//               at; the bot plays the tasks before N on its way)
//   free[:S]    survive free mode for S seconds of play (without S: to its end)
//   buy:N       buy robot N in the robot bay (robot 1 is owned from the start)
//   daily       claim the day's daily reward
//   video       watch a rewarded video to its end and collect its coins
//   settings    in the main menu's settings strip: the music slider tapped at a
//               quarter, mute pressed, the lowest quality chosen
//   menu        reach the main menu and report what its settings strip shows
// and after a comma, any of:
//   idle        in a level, never move or attack (to lose it on the clock)
//   unarmed     in a level, go up to the enemies but never attack (to lose it)
//   restart     after a lost level, press RESTART once and play on (armed)
//   next        after the win, press NEXT and end when the next level starts;
//               after a purchase, play classic level 1 with the robot and end
//               once it is in play
// e.g. `classic:1,next`, `classic:1,idle,restart`.
//
// Between two frames, from the application loop, the bot looks at the scene
// (which objects are active, the UI elements' screen rectangles, texts, where
// the player, the camera and the enemies are) and queues input for the next
// frame through the input system, as the window's events would: a pointer
// press and release at a button's screen rectangle, the "Horizontal" and
// "Vertical" axes relative to the camera, the attack keys. It never calls a
// game operation or writes a field.
//
// Each step it takes is one JSON line on its output:
//   {"step":3,"frame":120,"time":2.0,"scene":"MainMenu","do":"press","target":"/Canvas/Main/Play",
//    "rect":[x,y,w,h],"panel":"/Canvas/Main","panelRect":[x,y,w,h]}
//   {"step":9,...,"do":"steer","toward":"/EnemyRobot","distance":31.5}
//   {"step":10,...,"do":"attack","key":"Alpha2","toward":"/EnemyRobot","distance":2.1}
//   {"step":11,...,"do":"lost","reason":"death"}          (a level lost; with `restart` it plays on)
//   {"step":12,...,"do":"reached","goal":"classic:1","coins":"150"}   or
//   {"step":12,...,"do":"failed","goal":"classic:1","reason":"time limit: 1800 s"}
// Rectangles are screen pixels, origin at the bottom-left corner.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace app {

struct AutoplayGoal {
    enum class Kind { Classic, Task, Free, Buy, Daily, Video, Settings, Menu };
    Kind kind = Kind::Classic;
    int number = 0;  // level, task or robot from 1; free mode: seconds (0: to its end)
    bool idle = false;
    bool restart = false;
    bool next = false;
    bool unarmed = false;
    std::string text;  // as written
};

// Reads a goal; false with `error` naming what is wrong.
bool ParseAutoplayGoal(const std::string& text, AutoplayGoal& goal, std::string& error);

class Autoplay {
public:
    Autoplay(platform::Engine& engine, AutoplayGoal goal, std::ostream& out);
    ~Autoplay();

    // Looks at the scene and queues the input of the next frame.
    void BeforeFrame();
    // Ends the run as failed (e.g. the time limit), unless it already ended.
    void Fail(const std::string& reason);

    bool finished() const { return finished_; }
    int exitCode() const { return reached_ ? 0 : 1; }
    // Whether the last step was a press (the frame about to be drawn shows
    // the screen the bot just decided on).
    bool pressedThisFrame() const { return pressedThisFrame_; }
    const std::string& lastTarget() const { return lastTarget_; }
    int steps() const { return steps_; }

private:
    struct Fields;  // the extra keys of a step line
    void Emit(const std::string& action, const Fields& fields);
    void Reached(const Fields& fields);

    // One decision per screen; each returns true when it took the frame.
    bool Ads();
    bool Consent();
    bool Menu();
    bool MenuPlay();
    bool RobotBay();
    bool Settings();
    bool Level();
    void Fight();

    // Whether the button at `path` can be pressed now: on screen,
    // interactable, held still for a few frames and not covered.
    enum class Readiness { Absent, Waiting, Ready };
    Readiness Ready(const std::string& path);
    // Presses the button at `path` once it is ready; true when it did (or is
    // waiting for it), false when there is no such button on screen.
    bool Press(const std::string& path);
    bool Shown(const std::string& path) const;
    std::string TextAt(const std::string& path) const;
    platform::GameObject* At(const std::string& path) const;

    // Steering: the axes toward a world point, along the nav-mesh.
    void SteerToward(const platform::Vector3& from, const platform::Vector3& to, float magnitude);

    platform::Engine& engine_;
    AutoplayGoal goal_;
    std::ostream& out_;

    int steps_ = 0;
    bool finished_ = false;
    bool reached_ = false;
    bool pressedThisFrame_ = false;
    std::string lastTarget_;

    // A press in flight: released before the next frame, then a short settle.
    std::optional<platform::Vector2> releaseAt_;
    double settleUntil_ = 0;
    // The candidate button and its rectangle, to press only once it holds still.
    std::string candidate_;
    platform::Vector2 candidateCentre_{0};
    int candidateFrames_ = 0;
    double coveredSince_ = -1;

    // Menu and level progress.
    bool claimed_ = false;
    bool bought_ = false;
    bool watched_ = false;
    int restarts_ = 0;
    bool wonWaitingNext_ = false;
    double winShownAt_ = -1;      // unscaled time the victory dialog was first seen
    bool lostReported_ = false;
    int settingsStep_ = 0;
    bool reachAtPlay_ = false;
    std::string coinsBefore_;
    double playStarted_ = -1;     // scaled time the level's play began
    double lastSteerLine_ = -100;
    std::string steerTarget_;
    double pathAt_ = -100;
    platform::Vector3 pathGoal_{0};
    std::vector<platform::Vector3> path_;
    std::size_t pathIndex_ = 1;
    double attackAt_ = -100;
    int attackTurn_ = 0;
    std::vector<std::string> heldKeys_;
    bool sprinting_ = false;
    platform::Vector3 lastPos_{0};
    double stuckCheckAt_ = -100;
    float unstickSide_ = 1;
    bool steering_ = false;
    double unstickUntil_ = -1;
};

}  // namespace app

#pragma once
// The running application as game code sees it: quitting, and the frame-rate
// wish of the window loop.
namespace platform {

class Application {
public:
    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool isQuitRequested();
    // Frames per second the window loop aims for; 0 or less means as fast as
    // the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace platform

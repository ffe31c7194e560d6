/*
 * Polls the back key each frame and shows an exit dialogue, which starts hidden.
 */
#include "menus/ExitScreen.h"

#include "platform/core/Application.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"

namespace game {

void ExitScreen::Start() { SetShown(exitGameDialague, false); }

void ExitScreen::Update() {
    // The check runs through faults_ here, while the registered op calls ExitGameDialogue
    // directly.
    faults_.Run(*this, "Update", [&] { ExitGameDialogue(); });
}

void ExitScreen::ExitGameDialogue() {
    // True just in the frame of the press. Pressing again while the dialogue is open leaves it
    // open; ExitNo closes it.
    if (platform::Input::GetKeyDown(platform::KeyCode::Escape)) SetShown(exitGameDialague, true);
}

void ExitScreen::ExitYes() { platform::Application::Quit(); }

void ExitScreen::ExitNo() { SetShown(exitGameDialague, false); }

MECHA_COMPONENT(ExitScreen) {
    t.Field("exitGameDialague", &ExitScreen::exitGameDialague);
    t.Op("ExitGameDialogue", &ExitScreen::ExitGameDialogue);
    t.Op("ExitYes", &ExitScreen::ExitYes);
    t.Op("ExitNo", &ExitScreen::ExitNo);
}

}  // namespace game

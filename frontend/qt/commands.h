// The front end's own commands (front_end_keys.h) that are no window's business, from every
// window: F1 and F2 step the computer for player 1 or 2 through off, easy, normal and hard,
// Pause, F5 and F6 work the game's clock, F3 shows or hides the training view, Ctrl+M turns
// match mode on or off, Enter and Escape choose on a match's winner's banner, F12 opens the
// players' controls (where the program gave a way to: open_controls), and F7 to F10 save and
// restore the fight and work the dummy (training_keys.h). The game never
// sees these keys; with none of them pressed it runs exactly as without them.
#pragma once

#include <functional>

#include "frontend/qt/front_end_keys.h"
#include "frontend/qt/pacer.h"
#include "frontend/qt/training_keys.h"
#include "frontend/qt/windows.h"
#include "frontend/session/session.h"

namespace frontend {

class Commands {
public:
    Commands(session::Session& session, Pacer& pacer, Windows& windows, TrainingKeys& training)
        : session_(session), pacer_(pacer), windows_(windows), training_(training) {}

    void run(Command command);
    // F1 (player 1) and F2 (player 2): the computer for that player goes to its next level,
    // and the fighter's tag says so.
    void cycle_computer(fighters::PlayerNo player);
    // Ctrl+M: match mode on or off, at the present moment of the game.
    void toggle_match_mode();
    // F12: the controls dialog, where the program has one.
    std::function<void()> open_controls;
    // Ctrl+O: the online dialog, where the program has one.
    std::function<void()> open_online;
    // Whether a command is refused now (online, what would change one side's game alone);
    // the refuser says why to the player.
    std::function<bool(Command)> refuses;

private:
    session::Session& session_;
    Pacer& pacer_;
    Windows& windows_;
    TrainingKeys& training_;
};

}  // namespace frontend

// The program: the runtime, the selection values and both screens, wired together. Start-up
// opens the battle screen, whose activation sets up the first fight, at time 0.
#pragma once

#include "fighters/battle_form.h"
#include "runtime/runtime.h"
#include "screens/select_form.h"

namespace screens {

class Program {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    runtime::Runtime runtime;
    fighters::Module1 module{runtime.changes()};
    fighters::BattleForm battle{runtime, module};
    SelectForm select{runtime, module};

    // Runs every tick due at or before `t` on the virtual clock.
    void run_until(runtime::Ms t) { runtime.scheduler().run_until(t); }
    // A player's key pressed into the battle screen's key box whichever control has the
    // focus, as a pad's button or the computer presses it: the key box's key-down and the
    // typed character, exactly as from the keyboard. Nothing while the battle screen is hidden.
    void press_into_key_box(const runtime::KeyEvent& key) {
        battle.press_key_into(battle.KeyDownText, key);
    }
    runtime::Screen* shown_screen() const { return runtime.shown_screen(); }
};

}  // namespace screens

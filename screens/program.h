// The program: the runtime, the selection values and both screens, wired together. Start-up
// opens the battle screen, whose activation sets up the first fight, at time 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "fighters/battle_form.h"
#include "runtime/runtime.h"
#include "runtime/snapshot.h"
#include "screens/select_form.h"

namespace screens {

// A variable of either screen or of the program, by the name scripts use.
struct NamedVariable {
    std::string_view name;
    runtime::Variable* variable;
};
inline constexpr std::size_t kVariableCount = 16;

// The program's state (runtime/snapshot.h): the runtime's and every variable's value.
struct ProgramSnapshot {
    runtime::RuntimeSnapshot runtime;
    std::array<std::int16_t, kVariableCount> variables{};

    std::size_t bytes() const { return runtime.bytes() + sizeof(variables); }
};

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
    // What "Done" does: the select screen repainted, the battle screen shown (its activation
    // sets up a new fight with the chosen pair), the select screen hidden. Match mode starts
    // its rounds by the same steps.
    void start_fight() {
        select.refresh();
        battle.show();
        select.hide();
    }

    // Every variable, the selection values first, then the battle screen's and the select
    // screen's: the one list that scripts and snapshots read.
    std::span<const NamedVariable> variables() const { return variables_; }

    // Snapshots. save reuses the buffers `into` has; restore puts the runtime and every
    // variable back and tells the screens' observers; describe tells the runtime's fields,
    // then each variable by its name; describe_clockwork the runtime's clockwork alone.
    void save(ProgramSnapshot& into) const;
    void restore(const ProgramSnapshot& snapshot);
    void describe(runtime::StateVisitor& visitor) const;
    void describe_clockwork(runtime::StateVisitor& visitor) const {
        runtime.describe_clockwork(visitor);
    }

private:
    std::array<NamedVariable, kVariableCount> variables_;
};

}  // namespace screens

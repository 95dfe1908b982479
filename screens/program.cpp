/*
 * Builds the program and wires both screens. The constructor lists every variable by name, gives
 * the battle screen's timers, key box and activation their rules, wires the buttons between the
 * screens and then shows the battle screen. Saving, restoring and describing all walk the runtime
 * first and then the variable list in its fixed order, so each slot of ProgramSnapshot::variables
 * always belongs to the same variable.
 */
#include "screens/program.h"

#include "combat/attack.h"
#include "combat/falling.h"
#include "combat/health_bars.h"
#include "combat/hurt.h"
#include "fighters/fight_setup.h"
#include "fighters/rules.h"
#include "movement/blocking.h"
#include "movement/facing.h"
#include "movement/idle.h"
#include "movement/keyboard.h"
#include "movement/standing.h"
#include "movement/walking.h"

namespace screens {

using namespace fighters;

namespace {

// Every handler of the battle screen, by the element or timer that fires it. Each player's
// timers come from the one timer list through the player's Side.
void wire_battle(Program& program) {
    BattleForm& b = program.battle;
    // The same rule functions serve both players: each handler calls its rule with the form and
    // the player it was wired for.
    for (PlayerNo p : {PlayerNo::One, PlayerNo::Two}) {
        Side& me = b.side(p);
        // The handlers keep references to the form, which stay valid because Program can be
        // neither copied nor moved.
        auto on = [&b, p](runtime::Timer& timer, auto rule) {
            timer.on_tick = [&b, p, rule] { rule(b, p); };
        };
        on(me.stand_check, movement::StandCheck);
        on(me.direction_check, movement::DirectionCheck);
        on(me.walk_left,
           [](BattleForm& f, PlayerNo q) { movement::WalkTick(f, q, movement::Way::Left); });
        on(me.walk_right,
           [](BattleForm& f, PlayerNo q) { movement::WalkTick(f, q, movement::Way::Right); });
        on(me.block_timer, movement::EndBlock);
        on(me.punch, [](BattleForm& f, PlayerNo q) { combat::AttackTick(f, q, Attack::Punch); });
        on(me.kick, [](BattleForm& f, PlayerNo q) { combat::AttackTick(f, q, Attack::Kick); });
        on(me.high_hurt,
           [](BattleForm& f, PlayerNo q) { combat::HurtTick(f, q, combat::Hurt::High); });
        on(me.low_hurt,
           [](BattleForm& f, PlayerNo q) { combat::HurtTick(f, q, combat::Hurt::Low); });
        on(me.fall_timer, combat::FallTick);
        // Each character has its own idle timer, found by the character's index, and its handler
        // is told that character.
        for (Character c : kAllCharacters)
            me.idle[std::size_t(c)]->on_tick = [&b, p, c] { movement::IdleTick(b, p, c); };
    }
    // These two timers take only the form, with no player, and are wired once rather than once per
    // side.
    b.list_timer(TimerJob::Indicators, std::nullopt).on_tick = [&b] { movement::testtimer(b); };
    b.list_timer(TimerJob::HealthBars, std::nullopt).on_tick = [&b] {
        combat::HealthBarUpdater(b);
    };

    b.KeyDownText.on_key_down = [&b](const runtime::KeyEvent& k) {
        movement::KeyDownText_KeyDown(b, k.code, k.shift);
    };
    b.on_activate = [&b] { SetUpFight(b); };
}

// The way between the two screens, and the battle screen's Command3.
void wire_screen_flow(Program& program) {
    BattleForm& battle = program.battle;
    SelectForm& select = program.select;
    // Hiding the battle screen comes before showing the select screen; the select screen's
    // activation then clears both ready flags.
    battle.Command1.on_click = [&battle, &select] {  // "Back"
        battle.refresh();
        battle.hide();
        select.show();
    };
    select.GoCommandButton.on_click = [&program] { program.start_fight(); };  // "Done"
    // Moves player 1 across the stage and nothing else; the facing checks turn both fighters.
    battle.Command3.on_click = [&battle] { battle.Player1.set_left(kCommand3Left); };
}

}  // namespace

// The order of this list is the order of the saved values and of the described lines. Reordering
// it changes every digest, and older snapshots would then restore into the wrong variables.
Program::Program()
    : variables_{{{"P1Character", &module.P1Character},
                  {"P2Character", &module.P2Character},
                  {"P1Direction", &battle.P1Direction},
                  {"P2Direction", &battle.P2Direction},
                  {"P1Stand", &battle.P1Stand},
                  {"P2Stand", &battle.P2Stand},
                  {"P1HealthInt", &battle.P1HealthInt},
                  {"P2HealthInt", &battle.P2HealthInt},
                  {"P1BlockBool", &battle.P1BlockBool},
                  {"P2BlockBool", &battle.P2BlockBool},
                  {"P1LowBlock", &battle.P1LowBlock},
                  {"P2LowBlock", &battle.P2LowBlock},
                  {"P1FallBool", &battle.P1FallBool},
                  {"P2FallBool", &battle.P2FallBool},
                  {"P1Ready", &select.P1Ready},
                  {"P2Ready", &select.P2Ready}}} {
    wire_battle(*this);
    wire_screen_flow(*this);
    // Showing the battle screen activates it, and that sets up the first fight.
    battle.show();
}

void Program::save(ProgramSnapshot& into) const {
    runtime.save(into.runtime);
    // Only each variable's value is saved, as a 16-bit number in the variable's slot.
    for (std::size_t i = 0; i < kVariableCount; ++i)
        into.variables[i] = variables_[i].variable->value();
}

void Program::restore(const ProgramSnapshot& snapshot) {
    // The runtime first: it checks that the snapshot fits before it changes anything.
    runtime.restore(snapshot.runtime);
    for (std::size_t i = 0; i < kVariableCount; ++i)
        variables_[i].variable->restore(snapshot.variables[i]);
}

void Program::describe(runtime::StateVisitor& visitor) const {
    runtime.describe(visitor);
    // The field is left empty, so a variable's line is its name alone, such as "P1Ready -1".
    for (const NamedVariable& v : variables_) visitor.number(v.name, {}, v.variable->value());
}

}  // namespace screens

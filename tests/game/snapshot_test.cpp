// Snapshots of the whole game: a snapshot restores into any program built alike, fingerprint
// and all; restoring runs no handler and tells the windows everything; a screen not loaded
// when the snapshot was taken is out of the clock again; a snapshot of another build is
// refused before anything changes; the clockwork is told alone as it is within the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/computer/game_snapshot.h"
#include "runtime/keys.h"
#include "runtime/state_digest.h"

namespace {

using runtime::Ms;

// Game holds one program and the computer built over it; the computer is declared after the
// program, so it is constructed with a reference to a program that already exists.
struct Game {
    screens::Program program;
    computer::Computer computer{program};

    // The lines come from computer::describe writing the program's and computer's state into a
    // StateLines that is built over the runtime's pictures, so comparing two games' lines compares
    // their whole states.
    runtime::StateLines::Lines lines() const {
        runtime::StateLines lines(&program.runtime.pictures());
        computer::describe(program, computer, lines);
        return lines.take();
    }
    // The parsed key is used without a check, so a name must be one that runtime::parse_key
    // accepts.
    void key(const char* name) { program.shown_screen()->press_key(*runtime::parse_key(name)); }
    void click(runtime::Element& element) { element.screen().click(element); }
    // A fight with everything in it: typing, blows, a trip to the select screen (loading it)
    // and back, the computer playing player 2.
    void play_a_while() {
        // A fixed seed makes two games fed the same input play the same, which the first test
        // relies on after restoring.
        computer.set_seed(42);
        computer.set_level(fighters::PlayerNo::Two, computer::Level::Hard);
        for (const char* k : {"Right", "Right", "K", "I", "Shift+K", "Q", "7"}) {
            // Each key comes 90 ms after the clock reaches the time of the previous one.
            computer.run_until(program.runtime.now() + 90);
            key(k);
        }
        click(program.battle.Command1);
        // The long wait gives the select screen time for the computer to make player 2's pick.
        computer.run_until(program.runtime.now() + 2'500);  // the computer picks player 2
        click(*program.select.player1_portraits[3]);
        computer.run_until(program.runtime.now() + 300);
        click(program.select.GoCommandButton);
        computer.run_until(program.runtime.now() + 700);
        key("K");
        computer.run_until(program.runtime.now() + 40);
    }
    void save(computer::GameSnapshot& into) const { computer::save(program, computer, into); }
    void restore(const computer::GameSnapshot& s) { computer::restore(program, computer, s); }
};

TEST(Snapshot, RestoresIntoAnotherProgramBuiltAlikeAndPlaysOnAlike) {
    Game played;
    played.play_a_while();
    ASSERT_EQ(played.program.shown_screen(), &played.program.battle);
    ASSERT_TRUE(played.program.select.loaded());
    computer::GameSnapshot snapshot;
    played.save(snapshot);

    Game fresh;
    fresh.restore(snapshot);
    // Equal lines, the fingerprint included, mean that the restored state names things by key and
    // not by where they happen to sit in memory.
    EXPECT_EQ(fresh.lines(), played.lines()) << "the fingerprint too: keys are not addresses";
    EXPECT_EQ(fresh.program.battle.KeyDownText.text(), played.program.battle.KeyDownText.text());

    // Both games get the same key and the same 3 seconds, so any difference left after the restore
    // would show in the second comparison.
    for (Game* g : {&played, &fresh}) {
        g->key("A");
        g->computer.run_until(g->program.runtime.now() + 3'000);
    }
    EXPECT_EQ(fresh.lines(), played.lines());
}

// Writes down what a window would be told.
struct Window : runtime::ScreenObserver {
    // Entries are kept in the order they were told, so front() is the first thing a window heard.
    std::vector<std::string> told;
    void visibility_changed(runtime::Screen& s) override {
        told.push_back("visibility " + s.name());
    }
    void focus_changed(runtime::Screen& s) override { told.push_back("focus " + s.name()); }
    void element_changed(runtime::Element& e) override { told.push_back(e.name()); }
};

TEST(Snapshot, RestoringRunsNoHandlerAndTellsTheWindowsEverything) {
    Game game;
    computer::GameSnapshot on_the_battle_screen;
    game.key("K");
    game.save(on_the_battle_screen);
    // The battle screen's state is saved before the trip to the select screen and the portrait
    // click that the restore must undo.
    game.click(game.program.battle.Command1);  // to the select screen
    game.program.run_until(500);
    game.click(*game.program.select.player2_portraits[1]);

    Window battle, select;
    game.program.battle.set_observer(&battle);
    game.program.select.set_observer(&select);
    // Taking the damage here clears what is already pending, so only the restore's damage is read
    // in the loop below.
    game.program.battle.take_damage();
    game.program.select.take_damage();
    // Each handler adds to one counter, so any activation or click handler run during the restore
    // would make it nonzero.
    int handlers = 0;
    game.program.battle.on_activate = [&handlers] { ++handlers; };
    game.program.select.on_activate = [&handlers] { ++handlers; };
    game.program.battle.Command1.on_click = [&handlers] { ++handlers; };
    // The restore counts as exactly one edit of the key box, as the last check expects.
    std::uint64_t edits = game.program.battle.KeyDownText.edits();

    game.restore(on_the_battle_screen);
    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(game.program.shown_screen(), &game.program.battle);
    EXPECT_EQ(game.program.battle.focus(), &game.program.battle.KeyDownText);
    // The caption goes back to its state in the snapshot, which was taken before the portrait
    // click.
    EXPECT_EQ(game.program.select.Player2Text.caption(), "Player 2:");
    for (auto [screen, window] :
         {std::pair<runtime::Screen*, Window*>{&game.program.battle, &battle},
          std::pair<runtime::Screen*, Window*>{&game.program.select, &select}}) {
        SCOPED_TRACE(screen->name());
        // Each window hears its screen's visibility first, then each element exactly once.
        EXPECT_EQ(window->told.front(), "visibility " + screen->name());
        for (const auto& e : screen->elements())
            EXPECT_EQ(std::count(window->told.begin(), window->told.end(), e->name()), 1)
                << e->name();
        std::vector<runtime::Rect> damage = screen->take_damage();
        ASSERT_FALSE(damage.empty());
        runtime::Rect all{0, 0, screen->design().outer.width, screen->design().outer.height};
        // The first rect is unchanged when it is united with the whole screen, so it already
        // covers all of it.
        EXPECT_EQ(damage.front().united(all), damage.front()) << "the whole screen is repainted";
    }
    EXPECT_EQ(std::count(battle.told.begin(), battle.told.end(), "focus BattleForm"), 1);
    EXPECT_EQ(game.program.battle.KeyDownText.edits(), edits + 1);
}

TEST(Snapshot, PutsAScreenNotYetLoadedOutOfTheClockAgain) {
    Game game;
    computer::GameSnapshot at_start;
    game.save(at_start);
    game.click(game.program.battle.Command1);  // loads the select screen, its ready check ticking
    game.program.run_until(1'000);
    // Loading the select screen puts its ready check on the clock.
    ASSERT_NE(game.program.select.ReadyCheckTimer.due(), runtime::Timer::kNotDue);

    game.restore(at_start);
    EXPECT_FALSE(game.program.select.loaded());
    EXPECT_EQ(game.program.select.ReadyCheckTimer.due(), runtime::Timer::kNotDue);
    game.program.run_until(1'000);
    game.click(game.program.battle.Command1);  // loaded again, counting from now
    // The screen is loaded again at 1'000 and the check is due at 1'100, so its due time counts
    // from this load and not from the first one.
    EXPECT_EQ(game.program.select.ReadyCheckTimer.due(), 1'100);
}

TEST(Snapshot, OfAnotherBuildIsRefusedBeforeAnythingChanges) {
    Game game;
    game.key("K");
    computer::GameSnapshot snapshot;
    game.save(snapshot);
    // The clock moves past the snapshot, so a restore that changed anything before it refused
    // would change these lines.
    game.program.run_until(300);
    const runtime::StateLines::Lines before = game.lines();

    // Each lambda changes the snapshot's shape in one way: a screen fewer, an element fewer, an
    // extra timer, a focus index of 99, or shown_last set to 2.
    std::vector<void (*)(computer::GameSnapshot&)> builds = {
        [](computer::GameSnapshot& s) { s.program.runtime.screens.pop_back(); },
        [](computer::GameSnapshot& s) { s.program.runtime.screens[0].elements.pop_back(); },
        [](computer::GameSnapshot& s) { s.program.runtime.screens[1].timers.emplace_back(); },
        [](computer::GameSnapshot& s) { s.program.runtime.screens[0].focus = 99; },
        [](computer::GameSnapshot& s) { s.program.runtime.shown_last = 2; },
    };
    for (auto other_build : builds) {
        // Each change works on a fresh copy, so it is tried alone on the intact snapshot.
        computer::GameSnapshot other = snapshot;
        other_build(other);
        EXPECT_THROW(game.restore(other), std::invalid_argument);
        EXPECT_EQ(game.lines(), before);
    }
}

// Writes down the names a visitor is told, the clockwork's apart.
struct Names : runtime::StateVisitor {
    std::vector<std::string> all, clockwork_told;
    void number(std::string_view o, std::string_view f, std::int64_t) override { add(o, f); }
    void text(std::string_view o, std::string_view f, std::string_view) override { add(o, f); }
    void clockwork(std::string_view o, std::string_view f, std::int64_t) override {
        add(o, f);
        // all.back() is the name that add has just pushed, so clockwork names are kept in both
        // lists.
        clockwork_told.push_back(all.back());
    }
    void add(std::string_view o, std::string_view f) {
        all.push_back(std::string(o) + "." + std::string(f));
    }
};

TEST(Snapshot, TellsTheClockworkAloneAsWithinTheWhole) {
    Game game;
    Names whole, alone;
    computer::describe(game.program, game.computer, whole);
    computer::describe_clockwork(game.program, game.computer, alone);
    // The clockwork told alone gives the same names, in the same order, as the clockwork entries
    // within the whole description.
    EXPECT_EQ(alone.all, whole.clockwork_told);
    // Told alone, every name comes through clockwork and none through number or text.
    EXPECT_EQ(alone.all, alone.clockwork_told);
    EXPECT_NE(std::find(alone.all.begin(), alone.all.end(), "P1Kick.Due"), alone.all.end());
    EXPECT_NE(std::find(alone.all.begin(), alone.all.end(), "Clock.Now"), alone.all.end());
}

}  // namespace

// The game as one session, without a window: a held key repeats on its own clock after the
// ticks of its millisecond and types where the key box's caret is; the pads play through the
// game's own keys and clicks; nothing of a person reaches a fighter the computer plays; and
// every input is told to the listeners in the scripts' words, so that a recording of a session
// plays the same game again.
#include "frontend/session/session.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/scenario/names.h"
#include "frontend/scenario/recording.h"
#include "frontend/scenario/script.h"
#include "frontend/session/snapshot.h"
#include "runtime/state_digest.h"

namespace {

using fighters::Character;
using fighters::PlayerNo;
using runtime::Ms;
using session::KeyOrigin;
using session::Session;

runtime::KeyEvent letter(char upper) {
    return {upper, false, runtime::typed_character(upper, false)};
}

constexpr session::RepeatTiming kTiming{.delay_ms = 500, .per_second = 30};

// What a listener hears, one "TIME WHAT" line an input.
class Heard : public session::Listener {
public:
    explicit Heard(Session& session) : session_(session) { session.listen(*this); }
    ~Heard() override { session_.leave(*this); }

    void key(const runtime::KeyEvent& key) override { add("key " + name(key)); }
    void key_down(const runtime::TextBox&, const runtime::KeyEvent& key) override {
        add("keydown " + name(key));
    }
    void edit(const runtime::TextBox& box, std::size_t at, std::size_t count,
              std::string_view with) override {
        add("edit " + box.name() + " " + std::to_string(at) + " " + std::to_string(count) + " " +
            std::string(with));
    }
    void press(const runtime::KeyEvent& key) override { add("press " + name(key)); }
    void click(const runtime::Element& element) override { add("click " + element.name()); }
    void focus(const runtime::Screen& screen) override {
        add("focus " + (screen.focus() ? screen.focus()->name() : std::string("none")));
    }
    void focus_next() override { add("focus next"); }
    void computer_level(PlayerNo player, computer::Level level) override {
        add("computer " + std::to_string(int(player) + 1) + " " + std::to_string(int(level)));
    }
    void computer_seed(std::int64_t seed) override { add("seed " + std::to_string(seed)); }

    std::vector<std::string> lines;

private:
    static std::string name(const runtime::KeyEvent& key) {
        return runtime::key_name(key.code, key.shift);
    }
    void add(const std::string& what) {
        lines.push_back(std::to_string(session_.now()) + " " + what);
    }
    Session& session_;
};

// The moments at which the key box's key-down fired, and whether the standing check (a timer of
// every millisecond) had ticked at that moment already.
struct KeyDowns {
    explicit KeyDowns(Session& session) {
        fighters::BattleForm& b = session.program().battle;
        runtime::Timer& check = b.list_timer(fighters::TimerJob::StandCheck, PlayerNo::One);
        check.on_tick = [this, &session, tick = std::move(check.on_tick)] {
            checked = session.now();
            tick();
        };
        b.KeyDownText.on_key_down =
            [this, &session, key_down = b.KeyDownText.on_key_down](const runtime::KeyEvent& key) {
                moments.push_back(session.now());
                codes.push_back(key.code);
                after_check.push_back(checked == session.now());
                key_down(key);
            };
    }
    std::vector<Ms> moments;
    std::vector<int> codes;
    std::vector<bool> after_check;
    Ms checked = -1;
};

TEST(HeldKeys, RepeatOnTheirOwnClockAfterTheTicksOfTheirMillisecondUntilLetGo) {
    Session s{kTiming};
    runtime::TextBox& box = s.program().battle.KeyDownText;
    KeyDowns downs(s);
    s.run_until(100);
    ASSERT_TRUE(s.keyboard_key_down(box, letter('A'), KeyOrigin::Press));
    s.edit(box, 0, 0, "a");  // the box's edit types the press
    s.run_until(1000);
    // The first repeat half a second after the press, then 30 a second, counted from the press.
    EXPECT_EQ(downs.moments, (std::vector<Ms>{100, 600, 633, 667, 700, 733, 767, 800, 833, 867, 900,
                                              933, 967, 1000}));
    EXPECT_EQ(downs.after_check, std::vector<bool>(downs.moments.size(), true));
    EXPECT_EQ(box.text(), std::string(14, 'a'));

    // The keyboard's own repeats of the held key do not reach the game; a key that is no
    // game's repeats as the keyboard repeats it.
    EXPECT_FALSE(s.takes(letter('A'), KeyOrigin::KeyboardRepeat));
    EXPECT_FALSE(s.keyboard_key_down(box, letter('A'), KeyOrigin::KeyboardRepeat));
    EXPECT_TRUE(s.keyboard_key_down(box, letter('B'), KeyOrigin::KeyboardRepeat));
    EXPECT_EQ(downs.moments.size(), 15u);

    s.keyboard_key_up('A');
    EXPECT_FALSE(s.keyboard_holds('A'));
    s.run_until(3000);
    EXPECT_EQ(downs.moments.size(), 15u) << "the key repeats after its release";
}

// A held key types where the key box's caret was last told to be, over a selection, as a held
// key types into an edit box; once the game has changed the text by itself, at its end.
TEST(HeldKeys, TypeWhereTheCaretIsUntilTheGameChangesTheText) {
    Session s{kTiming};
    runtime::TextBox& box = s.program().battle.KeyDownText;
    Heard heard(s);
    s.run_until(10);
    s.edit(box, 0, 0, "xyz");  // a paste
    ASSERT_TRUE(s.keyboard_key_down(box, letter('D'), KeyOrigin::Press));
    s.edit(box, 3, 0, "d");
    s.caret_moved(box, 1, 1);  // the caret after the x
    s.run_until(510);
    EXPECT_EQ(box.text(), "xdyzd");
    s.run_until(543);
    EXPECT_EQ(box.text(), "xddyzd");
    s.caret_moved(box, 5, 3);  // "yz" selected from its end back
    s.run_until(577);
    EXPECT_EQ(box.text(), "xdddd");
    EXPECT_EQ(s.caret_of(box).caret, 4u);
    s.press(letter('I'));  // a pad's key, at the end: the caret goes with the game's text
    s.run_until(610);
    EXPECT_EQ(box.text(), "xddddid");
    EXPECT_EQ(std::vector<std::string>(heard.lines.begin() + 3, heard.lines.end()),
              (std::vector<std::string>{"510 keydown D", "510 edit KeyDownText 1 0 d",     //
                                        "543 keydown D", "543 edit KeyDownText 2 0 d",     //
                                        "577 keydown D", "577 edit KeyDownText 3 2 d",     //
                                        "577 press I",                                     //
                                        "610 keydown D", "610 edit KeyDownText 6 0 d"}));  //
}

// Within one millisecond the computer's moves come before the repeats of held keys.
TEST(HeldKeys, RepeatAfterTheComputersMovesOfTheirMillisecond) {
    Session s{kTiming};
    KeyDowns downs(s);
    s.set_computer_seed(5);
    s.set_computer(PlayerNo::One, computer::Level::Hard);
    s.run_until(100);
    s.keyboard_key_down(s.program().battle.KeyDownText, letter('A'), KeyOrigin::Press);
    s.run_until(60'000);
    int together = 0;
    for (std::size_t i = 1; i < downs.moments.size(); ++i) {
        if (downs.moments[i] != downs.moments[i - 1]) continue;
        ++together;
        EXPECT_NE(downs.codes[i - 1], 'A')
            << "a repeat came before the computer's key at " << downs.moments[i];
    }
    EXPECT_GT(together, 0) << "no millisecond held both";
}

TEST(Pads, PlayThroughTheGamesOwnKeysAndClicks) {
    Session s{kTiming};
    Heard heard(s);
    fighters::BattleForm& b = s.program().battle;
    screens::SelectForm& select = s.program().select;
    const pads::Device one = pads::Device::pad(3), two = pads::Device::pad(4);
    auto push = [&s](PlayerNo player, pads::Action action, pads::Device device) {
        session::Session::PadAsk ask = s.player_input({player, action, pads::Edge::Press, device});
        s.player_input({player, action, pads::Edge::Release, device});
        return ask;
    };
    s.run_until(100);
    s.pad(PlayerNo::One, true);
    EXPECT_TRUE(s.pad_connected(PlayerNo::One));
    b.Command3.screen().set_focus(&b.Command3);  // a pad's key goes in whatever has the focus
    push(PlayerNo::One, pads::Action::Punch, one);
    EXPECT_TRUE(b.timer_named("P1Punch").enabled());
    EXPECT_EQ(b.KeyDownText.text(), "i");
    EXPECT_EQ(push(PlayerNo::Two, pads::Action::Start, two), Session::PadAsk::Pause);

    // Back, a highlight each from the player's fighter, picks, Done.
    s.program().module.P2Character = int(Character::Girl);
    push(PlayerNo::Two, pads::Action::Back, two);
    ASSERT_EQ(s.program().shown_screen(), &select);
    EXPECT_EQ(s.highlight().at(PlayerNo::Two), Character::Girl);
    push(PlayerNo::One, pads::Action::WalkLeft, one);  // round the row's end
    EXPECT_EQ(s.highlight().at(PlayerNo::One), Character::Slime);
    push(PlayerNo::One, pads::Action::Kick, one);
    push(PlayerNo::Two, pads::Action::WalkRight, two);
    push(PlayerNo::Two, pads::Action::Kick, two);
    EXPECT_EQ(s.program().module.P1Character, int(Character::Slime));
    EXPECT_EQ(s.program().module.P2Character, int(Character::Rox));
    EXPECT_EQ(push(PlayerNo::One, pads::Action::Start, one), Session::PadAsk::Nothing);
    s.run_until(300);  // the ready check enables "Done"
    push(PlayerNo::Two, pads::Action::Start, two);
    EXPECT_EQ(s.program().shown_screen(), &b);
    // The next visit starts on the fighters picked.
    push(PlayerNo::One, pads::Action::Back, one);
    EXPECT_EQ(s.highlight().at(PlayerNo::One), Character::Slime);
    EXPECT_EQ(s.highlight().at(PlayerNo::Two), Character::Rox);

    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"100 press I", "100 click Command1", "100 click SlimeImage",
                                        "100 click RoxImage2", "100 click GoCommandButton",
                                        "300 click GoCommandButton", "300 click Command1"}));
}

TEST(Pads, AHeldWalkRepeatsIntoTheKeyBoxUntilItsRelease) {
    Session s{kTiming};
    auto typed = [&s] { return s.program().battle.KeyDownText.text(); };
    const pads::PlayerInput left{PlayerNo::Two, pads::Action::WalkLeft, pads::Edge::Press,
                                 pads::Device::pad(9)};
    s.run_until(100);
    s.player_input(left);
    s.run_until(700);
    EXPECT_EQ(typed(), "aaaaa");  // the press, and repeats at 600, 633, 667 and 700
    pads::PlayerInput released = left;
    released.edge = pads::Edge::Release;
    s.player_input(released);
    s.run_until(2000);
    EXPECT_EQ(typed(), "aaaaa");
    // A walk held across a visit to the select screen types nothing there and goes on in the
    // new fight.
    screens::SelectForm& select = s.program().select;
    s.player_input(left);
    s.click(s.program().battle.Command1);
    s.run_until(2600);
    EXPECT_EQ(typed(), "aaaaaa");
    s.click(*select.player1_portraits[0]);
    s.click(*select.player2_portraits[0]);
    s.run_until(2700);  // the ready check enables "Done"
    s.click(select.GoCommandButton);
    ASSERT_EQ(s.program().shown_screen(), &s.program().battle);
    EXPECT_EQ(typed(), "");
    s.run_until(2800);
    EXPECT_EQ(typed(), "aaa");  // at 2733, 2767 and 2800
}

// Once the computer plays a fighter, the person's keys and pad for it do nothing, and whatever
// the person held for it is let go; the other fighter stays the person's.
TEST(Computer, TakesAFighterAndWhatItsPersonHeld) {
    Session s{kTiming};
    runtime::TextBox& box = s.program().battle.KeyDownText;
    Heard heard(s);
    KeyDowns downs(s);
    s.run_until(100);
    ASSERT_TRUE(s.keyboard_key_down(box, letter('A'), KeyOrigin::Press));
    s.player_input(
        {PlayerNo::Two, pads::Action::WalkRight, pads::Edge::Press, pads::Device::pad(2)});
    s.player_input(
        {PlayerNo::One, pads::Action::WalkRight, pads::Edge::Press, pads::Device::pad(1)});
    s.run_until(200);
    s.set_computer(PlayerNo::Two, computer::Level::Easy);
    EXPECT_FALSE(s.held().holding(pads::Device::keyboard(), 'A'));
    EXPECT_FALSE(s.held().holding(pads::Device::pad(2), 'D'));
    EXPECT_TRUE(s.held().holding(pads::Device::pad(1), runtime::key::Right));

    EXPECT_FALSE(s.takes(letter('T'), KeyOrigin::Press));
    EXPECT_FALSE(s.keyboard_key_down(box, letter('T'), KeyOrigin::Press));
    s.key(letter('G'));
    s.press(letter('Y'));
    s.player_input({PlayerNo::Two, pads::Action::Punch, pads::Edge::Press, pads::Device::pad(2)});
    EXPECT_TRUE(s.keyboard_key_down(box, letter('I'), KeyOrigin::Press));
    EXPECT_EQ(downs.codes, (std::vector<int>{'A', 'D', runtime::key::Right, 'I'}));
    EXPECT_EQ(box.text(), "d");  // a pad types its key; the keyboard's edit types its own
    s.run_until(1000);
    int player1_walks = 0;
    for (const std::string& line : heard.lines) {
        if (line.starts_with("100 ")) continue;
        EXPECT_EQ(line.find("keydown A"), std::string::npos) << "the held A went on";
        EXPECT_EQ(line.find("press D"), std::string::npos) << "the pad's walk went on";
        if (line.ends_with("press Right")) ++player1_walks;
    }
    EXPECT_GE(player1_walks, 10) << "player 1's walk stopped too";
}

// Every input of a session reaches its listeners in the scripts' words: recorded, a session
// played with held keys, pads, a moved caret, the focus, the computer and a script's lines
// plays the same game again, to the last name `dump` lists.
TEST(Listeners, HearEveryInputSoThatARecordingPlaysTheSameGame) {
    Session s{kTiming};
    std::ostringstream recorded;
    scenario::Recording recording(s, recorded);
    Heard heard(s);  // a second listener hears the same
    fighters::BattleForm& b = s.program().battle;
    runtime::TextBox& box = b.KeyDownText;
    s.set_computer_seed(11);
    std::istringstream opening(
        "0 key Q\n5 keydown K\n5 edit KeyDownText 0 0 k\n"
        "20 set Computer1 2\n30 set Focus Command3\n40 key Space\n"
        "50 set Focus KeyDownText\n");
    std::ostringstream report;
    scenario::Outcome opened = scenario::run_script_on(s, opening, "opening.scn", report);
    ASSERT_FALSE(opened.malformed) << report.str();

    s.run_until(300);
    s.keyboard_key_down(box, letter('A'), KeyOrigin::Press);
    s.edit(box, box.text().size(), 0, "a");
    s.caret_moved(box, 1, 1);
    s.player_input({PlayerNo::Two, pads::Action::Block, pads::Edge::Press, pads::Device::pad(7)});
    s.run_until(1500);
    s.keyboard_key_up('A');
    s.focus_next(b);
    s.set_focus(b, &box);
    s.set_computer(PlayerNo::One, computer::Level::Person);
    s.run_until(1800);
    s.player_input({PlayerNo::Two, pads::Action::Back, pads::Edge::Press, pads::Device::pad(7)});
    s.player_input({PlayerNo::One, pads::Action::Kick, pads::Edge::Press, pads::Device::pad(6)});
    s.run_until(4000);
    recording.finish();
    EXPECT_GT(heard.lines.size(), 30u);

    Session again;
    std::istringstream script(recorded.str());
    std::ostringstream replayed;
    scenario::Outcome outcome = scenario::run_script_on(again, script, "recorded.scn", replayed);
    EXPECT_FALSE(outcome.malformed) << replayed.str();
    EXPECT_EQ(outcome.failed, 0) << replayed.str() << recorded.str();
    EXPECT_EQ(scenario::Names(again).dump(), scenario::Names(s).dump());

    s.leave(heard);
    std::size_t heard_before = heard.lines.size();
    s.key(letter('Q'));
    EXPECT_EQ(heard.lines.size(), heard_before) << "a listener that left still hears";
}

}  // namespace

// ---- Snapshots ----------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> state_of(const Session& s) {
    runtime::StateLines lines(&s.program().runtime.pictures());
    s.describe(lines);
    return lines.take();
}

// A session with its own state busy: a walk held on the keyboard and one on a pad, the caret
// moved into the typed text with a selection, player 2's pad connected.
void busy(Session& s) {
    runtime::TextBox& box = s.program().battle.KeyDownText;
    s.run_until(100);
    ASSERT_TRUE(s.keyboard_key_down(box, letter('A'), KeyOrigin::Press));
    s.edit(box, box.text().size(), 0, "a");
    s.pad(PlayerNo::Two, true);
    s.player_input(
        {PlayerNo::Two, pads::Action::WalkLeft, pads::Edge::Press, pads::Device::pad(3)});
    s.run_until(1'234);
    s.caret_moved(box, 0, 1);
}

TEST(Snapshots, RestoreTheWholeSessionAndItsFutureInAnySessionBuiltAlike) {
    Session s(kTiming);
    busy(s);
    session::Snapshot snapshot;
    s.save(snapshot);
    const auto at_save = state_of(s);
    s.run_until(3'000);  // the held keys repeat on, typing where the caret was
    const auto straight = state_of(s);
    ASSERT_NE(straight, at_save);

    // Back in the same session, and in a fresh one that never played: the same state, and
    // with no input the same future, held keys' repeats included.
    Session other(kTiming);
    for (Session* into : {&s, &other}) {
        Heard heard(*into);
        into->restore(snapshot);
        EXPECT_TRUE(heard.lines.empty()) << "restoring tells no listener: " << heard.lines[0];
        EXPECT_EQ(state_of(*into), at_save);
        EXPECT_TRUE(into->keyboard_holds('A'));
        EXPECT_TRUE(into->pad_connected(PlayerNo::Two));
        EXPECT_EQ(into->caret_of(into->program().battle.KeyDownText).anchor, 1u);
        into->run_until(3'000);
        EXPECT_EQ(state_of(*into), straight);
    }
}

TEST(Snapshots, TellTheSessionsOwnFieldsAfterTheGames) {
    Session s(kTiming);
    busy(s);
    std::map<std::string, std::string> fields;
    for (const auto& [name, value] : state_of(s)) fields.emplace(name, value);
    EXPECT_EQ(fields["HeldKeys.Count"], "2");
    EXPECT_EQ(fields["HeldKey.Code"], "65");
    EXPECT_EQ(fields["HeldKey.Device #2"], "3");
    EXPECT_EQ(fields["Session.Caret.Box"], "KeyDownText");
    EXPECT_EQ(fields["Session.Caret.Anchor"], "1");
    EXPECT_EQ(fields["Session.Pad2.Connected"], "1");
    EXPECT_EQ(fields["Session.Shown"], "BattleForm");
    // Once the game changes the text itself the caret mark lapses, and says so.
    s.program().battle.KeyDownText.set_text("x");
    fields.clear();
    for (const auto& [name, value] : state_of(s)) fields.emplace(name, value);
    EXPECT_EQ(fields["Session.Caret.Box"], "none");
}

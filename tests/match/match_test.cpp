// Match mode on its own and in a session: which runs-out make a KO and for whom, the holds on
// the players' keys, the pads on the winner's banner, the computer playing whole matches, and
// a recording of a match that plays back to the same state.
#include "frontend/match/match.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "frontend/scenario/recording.h"
#include "frontend/scenario/script.h"
#include "frontend/session/session.h"
#include "movement/keyboard.h"

namespace {

using fighters::PlayerNo;
using match::Phase;

runtime::KeyEvent key_of(int code) {
    return {code, false, runtime::typed_character(code, false)};
}

// A health run out, after a millisecond's ticks: who takes the round, and when it is a draw.
TEST(Knockout, GoesToThePlayerStillStandingAndIsADrawWhenBothRanOut) {
    struct Case {
        int p1, p2;
        Phase phase;
        int round_winner;  // 0: none
        bool draw;
        int wins1, wins2;
    };
    const Case cases[] = {
        {5000, 5000, Phase::Fighting, 0, false, 0, 0},  {50, 50, Phase::Fighting, 0, false, 0, 0},
        {5000, 0, Phase::Knockout, 1, false, 1, 0},     {-150, 200, Phase::Knockout, 2, false, 0, 1},
        {0, 0, Phase::Knockout, 0, true, 0, 0},         {-100, -150, Phase::Knockout, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p1) + " against " + std::to_string(c.p2));
        screens::Program program;
        match::Match m(program);
        m.set_on(true);
        program.battle.P1HealthInt = c.p1;
        program.battle.P2HealthInt = c.p2;
        program.run_until(1);
        m.look(1);
        EXPECT_EQ(m.phase(), c.phase);
        EXPECT_EQ(m.round_winner() ? int(*m.round_winner()) + 1 : 0, c.round_winner);
        EXPECT_EQ(m.draw(), c.draw);
        EXPECT_EQ(m.wins(PlayerNo::One), c.wins1);
        EXPECT_EQ(m.wins(PlayerNo::Two), c.wins2);
        EXPECT_EQ(m.holds(), c.phase != Phase::Fighting);
    }
}

// Off, the match looks at nothing and wakes nobody: the endless fight, an empty bar and all.
TEST(Knockout, NeverComesWithMatchModeOff) {
    session::Session session;
    EXPECT_FALSE(session.match().next_look());
    session.program().battle.P2HealthInt = 0;
    session.run_until(10'000);
    EXPECT_EQ(session.match().phase(), Phase::Fighting);
    EXPECT_FALSE(session.match().holds());
    EXPECT_TRUE(session.takes(key_of('I'), session::KeyOrigin::Press));
}

class MatchSession : public testing::Test {
protected:
    MatchSession() { session.set_match_mode(true); }
    // Player `loser`'s health runs out at the next millisecond.
    void knock_out(PlayerNo loser) {
        (loser == PlayerNo::One ? battle().P1HealthInt : battle().P2HealthInt) = 0;
        session.run_until(session.now() + 1);
    }
    fighters::BattleForm& battle() { return session.program().battle; }

    session::Session session;
};

// While the match holds the fight, no game key of either player reaches it from any path, and
// a key still held repeats into nothing; other keys still type. The next round takes them again.
TEST_F(MatchSession, HoldsEveryGameKeyAndOnlyThem) {
    knock_out(PlayerNo::Two);
    ASSERT_EQ(session.match().phase(), Phase::Knockout);
    for (const movement::Binding& binding : movement::kGameKeys)
        EXPECT_FALSE(session.takes(key_of(binding.code), session::KeyOrigin::Press))
            << binding.code;
    EXPECT_TRUE(session.takes(key_of('Z'), session::KeyOrigin::Press));
    session.press(key_of('I'));
    session.key(key_of('G'));
    session.key(key_of('Z'));
    EXPECT_FALSE(battle().side(PlayerNo::One).punch.enabled());
    EXPECT_FALSE(battle().side(PlayerNo::Two).kick.enabled());
    EXPECT_EQ(battle().KeyDownText.text(), "z");

    session.run_until(session.now() + match::kKnockoutHoldMs);
    ASSERT_EQ(session.match().phase(), Phase::Fighting);
    EXPECT_EQ(session.match().round(), 2);
    session.press(key_of('I'));
    EXPECT_TRUE(battle().side(PlayerNo::One).punch.enabled());
}

// On the winner's banner a pad's Start is a rematch and Back the select screen; before it, Start
// pauses as ever.
TEST_F(MatchSession, PadsChooseOnTheWinnersBanner) {
    auto pad = [&](pads::Action action) {
        return session.player_input(
            {PlayerNo::One, action, pads::Edge::Press, pads::Device::pad(1)});
    };
    EXPECT_EQ(pad(pads::Action::Start), session::Session::PadAsk::Pause);
    for (int round = 0; round < 2; ++round) {
        knock_out(PlayerNo::Two);
        session.run_until(session.now() + match::kKnockoutHoldMs);
    }
    ASSERT_EQ(session.match().phase(), Phase::Over);
    EXPECT_EQ(pad(pads::Action::Start), session::Session::PadAsk::Nothing);
    EXPECT_EQ(session.match().phase(), Phase::Fighting);
    EXPECT_EQ(session.match().wins(PlayerNo::One), 0);
    EXPECT_EQ(battle().P2HealthInt, 5000);

    for (int round = 0; round < 2; ++round) {
        knock_out(PlayerNo::One);
        session.run_until(session.now() + match::kKnockoutHoldMs);
    }
    ASSERT_EQ(session.match().winner(), PlayerNo::Two);
    pad(pads::Action::Back);
    EXPECT_EQ(session.program().shown_screen(), &session.program().select);
}

// A demo in match mode: the computers fight whole matches to the banner, leave it for the
// select screen after a while and pick a new pair, and their fighters never act while the match
// holds the fight.
TEST(MatchDemo, TheComputerPlaysWholeMatches) {
    session::Session session;
    session.set_computer(PlayerNo::One, computer::Level::Hard);
    session.set_computer(PlayerNo::Two, computer::Level::Easy);
    session.set_match_mode(true);
    std::set<Phase> seen;
    int matches_left_for_select = 0;
    bool was_over = false;
    std::optional<std::optional<runtime::Ms>> input_as_hold_began;
    const auto& m = session.match();
    for (runtime::Ms t = 10; t <= 8 * 60'000 && matches_left_for_select < 2; t += 10) {
        session.run_until(t);
        seen.insert(m.phase());
        bool over = m.phase() == Phase::Over;
        if (was_over && !over) {
            EXPECT_EQ(session.program().shown_screen(), &session.program().select);
            ++matches_left_for_select;
        }
        was_over = over;
        if (m.phase() == Phase::Over) {
            ASSERT_TRUE(m.winner());
            EXPECT_EQ(m.wins(*m.winner()), match::kRoundsToWin);
        }
        // The computer presses nothing while the match holds the fight.
        if (!m.holds())
            input_as_hold_began.reset();
        else if (!input_as_hold_began)
            input_as_hold_began = session.computer().last_input();
        else
            EXPECT_EQ(session.computer().last_input(), *input_as_hold_began) << "at " << t;
    }
    EXPECT_TRUE(seen.contains(Phase::Knockout));
    EXPECT_TRUE(seen.contains(Phase::Over));
    EXPECT_EQ(matches_left_for_select, 2);
}

// A recording of a match (the computer fighting, match mode on from the start, a person's
// rematch on the banner) plays back in the scenario runner to the same state.
TEST(MatchRecording, PlaysBackToTheSameMatch) {
    std::ostringstream script;
    {
        session::Session session;
        session.set_match_mode(true);
        scenario::Recording recording(session, script);
        session.set_computer(PlayerNo::One, computer::Level::Hard);
        session.set_computer(PlayerNo::Two, computer::Level::Normal);
        runtime::Ms t = 0;
        // Both computers fight to the banner; player 1's person then takes over and asks
        // for a rematch before the demo's own wait is over.
        while (session.match().phase() != Phase::Over && t < 10 * 60'000)
            session.run_until(t += 50);
        ASSERT_EQ(session.match().phase(), Phase::Over);
        session.set_computer(PlayerNo::One, computer::Level::Person);
        ASSERT_TRUE(session.choose(match::Choice::Rematch));
        session.run_until(t + 5000);
        recording.finish();
    }
    const std::string text = script.str();
    EXPECT_NE(text.find("0 set MatchMode 1\n"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find(" choose Rematch\n"), std::string::npos);
    EXPECT_NE(text.find(" expect MatchScore1 0\n"), std::string::npos);

    session::Session replayed;
    std::istringstream in(text);
    std::ostringstream report;
    scenario::Outcome outcome = scenario::run_script_on(replayed, in, "match.scn", report);
    EXPECT_FALSE(outcome.malformed) << report.str();
    EXPECT_EQ(outcome.failed, 0) << report.str();
    EXPECT_GT(outcome.passed, 0);
}

// The match's names: MatchMode is set and read, the others only read; a wrong value or a
// choice of no kind is a malformed line.
TEST(MatchNames, SetOnlyTheModeAndChooseOnlyWhatTheBannerOffers) {
    const std::pair<std::string, bool> lines[] = {
        {"0 set MatchMode 1\n0 expect MatchState Fighting\n", false},
        {"0 set MatchMode 2\n", true},
        {"0 set MatchScore1 1\n", true},
        {"0 set MatchMode 1\n0 expect MatchState Won\n", true},
        {"0 choose Rematch\n0 expect Screen BattleForm\n", false},
        {"0 choose Again\n", true},
        {"0 choose\n", true},
    };
    for (const auto& [text, malformed] : lines) {
        SCOPED_TRACE(text);
        session::Session session;
        std::istringstream in(text);
        std::ostringstream report;
        scenario::Outcome outcome = scenario::run_script_on(session, in, "names.scn", report);
        EXPECT_EQ(outcome.malformed, malformed) << report.str();
    }
}

}  // namespace

// What the training view reads of a fighter: its countdown to the hit frame and its reach come
// from the frame table and the rules, and the countdown is what the game then does.
#include "frontend/training/reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/rules.h"
#include "movement/keyboard.h"
#include "screens/program.h"

namespace {

using fighters::Attack;
using fighters::Character;
using fighters::PlayerNo;

struct KickCase {
    Character character;
    PlayerNo player;
};

class AKick : public testing::TestWithParam<KickCase> {
protected:
    void SetUp() override {
        auto [character, player] = GetParam();
        (player == PlayerNo::One ? program.module.P1Character : program.module.P2Character) =
            int(character);
        b.show();               // a new fight with the character
        program.run_until(40);  // player 2 has turned to face player 1
    }
    training::FighterReading read() {
        return training::read_fighter(b, GetParam().player, program.runtime.now());
    }
    const fighters::AttackFrames& kick_frames() { return b.frames(GetParam().player).kick; }
    bool shows_hit_frame() {
        const PlayerNo player = GetParam().player;
        return fighters::ShowsFrame(b.side(player).fighter, b.own_sheet(player),
                                    kick_frames().hit_frame());
    }
    int kick_ms() {
        return fighters::info(GetParam().character).attack_ms(Attack::Kick, GetParam().player);
    }

    screens::Program program;
    fighters::BattleForm& b = program.battle;
};

// The kick key's press, every tick of the kick and the moments between: the countdown to the
// hit frame is one kick interval for each frame up to the hit frame the frame table names,
// less the time gone by; and the hit frame comes exactly then.
TEST_P(AKick, CountsDownToItsHitFrameByTheFrameTable) {
    const PlayerNo player = GetParam().player;
    const int frames = kick_frames().size(), hit = kick_frames().hit, interval = kick_ms();
    const runtime::Ms pressed = program.runtime.now();
    program.press_into_key_box({movement::key_for(player, movement::Action::Kick), false, 0});

    training::FighterReading at_press = read();
    ASSERT_NE(at_press.timer, nullptr);
    EXPECT_EQ(at_press.timer, &b.side(player).kick);
    EXPECT_EQ(at_press.timer->interval(), interval);
    EXPECT_EQ(at_press.hit_frame_in, runtime::Ms(hit + 1) * interval);
    EXPECT_EQ(at_press.next_tick_in, interval);

    const runtime::Ms hit_at = pressed + *at_press.hit_frame_in;
    for (runtime::Ms t = pressed + 1; t < hit_at; t += interval / 2 + 3) {
        program.run_until(t);
        EXPECT_EQ(read().hit_frame_in, hit_at - t) << "at " << t;
        EXPECT_FALSE(shows_hit_frame()) << "the hit frame came early, at " << t;
    }
    program.run_until(hit_at);
    EXPECT_TRUE(shows_hit_frame());
    EXPECT_EQ(read().hit_frame_in, 0);
    EXPECT_EQ(read().next_tick_in, interval);  // then the fighter stands again
    EXPECT_EQ(training::pose_text(read().frame),
              "Kick " + std::to_string(hit + 1) + " of " + std::to_string(frames));
}

// The reach is the rules' reach, from the attacker's middle in its facing; the opponent is
// inside exactly when the reach gap is below it.
TEST_P(AKick, ReachesAsFarAsTheRulesSay) {
    const PlayerNo player = GetParam().player;
    runtime::Image& attacker = b.side(player).fighter;
    runtime::Image& defender = b.opponent(player).fighter;
    const int toward = player == PlayerNo::One ? 1 : -1;  // both face each other
    for (int gap : {fighters::kReach + 50, fighters::kReach, fighters::kReach - 50, -300}) {
        defender.set_left(attacker.left() + toward * gap);
        training::Reach reach = read().reach;
        EXPECT_EQ(reach.to - reach.from, toward * fighters::kReach);
        EXPECT_EQ(reach.from, attacker.left() + attacker.width() / 2);
        EXPECT_EQ(reach.opponent, defender.left() + attacker.width() / 2);
        EXPECT_EQ(reach.gap, gap);
        EXPECT_EQ(reach.opponent_inside, gap < fighters::kReach) << "gap " << gap;
    }
}

std::vector<KickCase> every_kick() {
    std::vector<KickCase> cases;
    for (Character c : fighters::kAllCharacters)
        for (PlayerNo p : {PlayerNo::One, PlayerNo::Two}) cases.push_back({c, p});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCharacterEitherPlayer, AKick, testing::ValuesIn(every_kick()),
                         [](const auto& info) {
                             return std::string(fighters::info(info.param.character).name) +
                                    (info.param.player == PlayerNo::One ? "1" : "2");
                         });

// Which timer moves a fighter on from each kind of frame, and when it ticks.
struct TimerCase {
    const char* what;
    std::vector<char> player1_keys, player2_keys;  // pressed at 50 ms
    runtime::Ms look_at;
    const char* timer;
};

class TheTimerThatMovesAFighterOn : public testing::TestWithParam<TimerCase> {};

TEST_P(TheTimerThatMovesAFighterOn, IsTheOneOfItsFrame) {
    const TimerCase& c = GetParam();
    screens::Program program;
    fighters::BattleForm& b = program.battle;
    b.Player1.set_left(6400);  // within player 2's reach
    program.run_until(50);
    for (char key : c.player1_keys) program.press_into_key_box({key, false, 0});
    for (char key : c.player2_keys) program.press_into_key_box({key, false, 0});
    program.run_until(c.look_at);
    training::FighterReading reading = training::read_fighter(b, PlayerNo::One, c.look_at);
    ASSERT_NE(reading.timer, nullptr) << training::pose_text(reading.frame);
    EXPECT_EQ(reading.timer->name(), c.timer) << training::pose_text(reading.frame);
    EXPECT_EQ(reading.next_tick_in, reading.timer->due() - c.look_at);
    EXPECT_EQ(reading.hit_frame_in.has_value(), std::string(c.timer) == "P1Kick");
}

// Man against Man: player 2's punch lands at 450 ms and hurts, its kick at 650 ms and knocks
// down; player 1's walk shows its first step at 125 ms.
INSTANTIATE_TEST_SUITE_P(Reading, TheTimerThatMovesAFighterOn,
                         testing::Values(TimerCase{"standing", {}, {}, 60, "ManHobble"},
                                         TimerCase{"guard", {'O'}, {}, 60, "P1Block"},
                                         TimerCase{"walking", {37}, {}, 130, "P1WalkLeft"},
                                         TimerCase{"kick_on_its_way", {'K'}, {}, 60, "P1Kick"},
                                         TimerCase{"hurt", {}, {'T'}, 460, "P1HighHurt"},
                                         TimerCase{"knocked_down", {}, {'G'}, 700, "P1Fall"},
                                         TimerCase{"lying", {}, {'G'}, 1500, "P1Fall"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

// The same moments in a player's words: what the fighter does, when it moves on, and what a
// blow landing on it now does.
struct WordsCase {
    const char* what;
    std::vector<int> player1_keys;
    std::vector<int> player2_keys;
    runtime::Ms look_at;
    const char* doing;  // the start of the line
    const char* next;   // the start of the line
    const char* takes;
};

class APlayersWords : public testing::TestWithParam<WordsCase> {};

TEST_P(APlayersWords, SayWhatTheFighterDoes) {
    const WordsCase& c = GetParam();
    screens::Program program;
    fighters::BattleForm& b = program.battle;
    b.Player1.set_left(6400);  // within player 2's reach
    program.run_until(50);
    for (int key : c.player1_keys) program.press_into_key_box({key, false, 0});
    for (int key : c.player2_keys) program.press_into_key_box({key, false, 0});
    program.run_until(c.look_at);
    training::FighterReading reading = training::read_fighter(b, PlayerNo::One, c.look_at);
    std::string doing = training::doing_words(reading), next = training::next_words(reading);
    EXPECT_EQ(doing.rfind(c.doing, 0), 0u) << doing;
    EXPECT_EQ(next.rfind(c.next, 0), 0u) << next;
    EXPECT_EQ(training::takes_words(reading.takes), c.takes);
    if (reading.fall_ends_in) {
        EXPECT_EQ(next, "up again in " + std::to_string(*reading.fall_ends_in) + " ms");
    } else if (reading.next_tick_in) {
        EXPECT_EQ(next, "next frame in " + std::to_string(*reading.next_tick_in) + " ms");
    }
    if (reading.hit_frame_in && *reading.hit_frame_in > 0) {
        EXPECT_NE(doing.find(", hits in " + std::to_string(*reading.hit_frame_in) + " ms"),
                  std::string::npos)
            << doing;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reading, APlayersWords,
    testing::Values(
        WordsCase{"guard", {'O'}, {}, 60, "Blocking", "next frame in", "a blow now is blocked"},
        WordsCase{"walking", {37}, {}, 130, "Walking", "next frame in", "a blow now hurts"},
        WordsCase{"kick_keyed",
                  {'K'},
                  {},
                  60,
                  "Kick: starting, hits in",
                  "next frame in",
                  "a blow now hurts"},
        WordsCase{"kick_winding_up",
                  {'K'},
                  {},
                  400,
                  "Kick: wind-up 1 of 1, hits in",
                  "next frame in",
                  "a blow now hurts"},
        WordsCase{"hurt", {}, {'T'}, 460, "Hurt", "next frame in", "a blow now hurts"},
        WordsCase{"knocked_down",
                  {},
                  {'G'},
                  700,
                  "Knocked down",
                  "up again in",
                  "a blow now does nothing"},
        WordsCase{"lying", {}, {'G'}, 1500, "Falling ", "up again in", "a blow now does nothing"}),
    [](const auto& info) { return std::string(info.param.what); });

// The reach as a gap and a verdict; a blow lands while the gap is below the reach.
TEST(ReachWords, GiveTheGapAndTheVerdict) {
    struct Case {
        int gap;
        bool inside;
        const char* words;
    };
    for (const Case& c : {Case{650, true, "gap 650 (reach 800): in reach"},
                          Case{799, true, "gap 799 (reach 800): in reach"},
                          Case{800, false, "gap 800 (reach 800): out of reach by 1"},
                          Case{1050, false, "gap 1050 (reach 800): out of reach by 251"},
                          Case{-300, true, "opponent behind: in reach"}}) {
        training::Reach reach{.from = 1000, .to = 1000 + fighters::kReach, .gap = c.gap};
        reach.opponent_inside = c.inside;
        EXPECT_EQ(training::reach_words(reach), c.words);
        EXPECT_EQ(fighters::in_reach(c.gap), c.inside) << c.gap;
    }
}

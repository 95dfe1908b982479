// The training view's watch: the judgement of every blow read from what the blow changed, the
// keys and actions it records on the game's clock, and a game that plays exactly the same
// while it watches.
#include "frontend/training/watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fighters/rules.h"
#include "frontend/computer/computer.h"
#include "frontend/scenario/names.h"

namespace {

using fighters::PlayerNo;
using training::Result;

constexpr runtime::Ms kPressed = 50;
constexpr runtime::Ms kHitFrame = kPressed + 600;  // Man's kick: two frames, 300 ms each

struct BlowCase {
    const char* what;
    int gap;  // player 2's left edge less player 1's when the kick's first frame shows
    bool guard = false;
    int health = fighters::kFullHealth;
    bool falling = false;
    Result result;
    int damage;
};

class ABlow : public testing::TestWithParam<BlowCase> {};

// Player 1 (Man) kicks; player 2 stands where the case puts it, guards, has run out of health
// or lies on the floor.
TEST_P(ABlow, IsJudgedAtItsHitFrameByWhatItChanged) {
    const BlowCase& c = GetParam();
    screens::Program program;
    fighters::BattleForm& b = program.battle;
    training::Watch watch(program, nullptr);
    program.run_until(kPressed);
    if (c.guard) program.press_into_key_box({'Y', false, 0});
    program.press_into_key_box({'K', false, 0});
    program.run_until(kPressed + 350);  // the first kick frame shows: player 1 faces right
    b.Player2.set_left(b.Player1.left() + c.gap);
    b.P2HealthInt = c.health;
    if (c.falling) b.P2FallBool = -1;
    const int middle = b.Player1.width() / 2;
    program.run_until(kHitFrame - 1);
    EXPECT_TRUE(watch.judgements().empty());

    program.run_until(kHitFrame + 100);
    ASSERT_EQ(watch.judgements().size(), 1u);
    const training::Judgement& j = watch.judgements().front();
    EXPECT_EQ(j.at, kHitFrame);
    EXPECT_EQ(j.attacker, PlayerNo::One);
    EXPECT_EQ(j.attack, fighters::Attack::Kick);
    EXPECT_EQ(training::result_name(j.result), training::result_name(c.result));
    EXPECT_EQ(j.damage, c.damage);
    // Where it was judged: on the defender, or at the end of the reach for a miss.
    int expected_x = c.result == Result::Miss ? b.Player1.left() + middle + fighters::kReach
                                              : b.Player1.left() + c.gap + middle;
    EXPECT_EQ(j.x, expected_x);
}

INSTANTIATE_TEST_SUITE_P(
    Watch, ABlow,
    testing::Values(
        BlowCase{.what = "clean", .gap = 750, .result = Result::Hit, .damage = 200},
        BlowCase{.what = "just_out_of_reach", .gap = 800, .result = Result::Miss, .damage = 0},
        BlowCase{
            .what = "guarded", .gap = 750, .guard = true, .result = Result::Blocked, .damage = 50},
        BlowCase{.what = "guarded_without_health",
                 .gap = 750,
                 .guard = true,
                 .health = 0,
                 .result = Result::Blocked,
                 .damage = 0},
        BlowCase{.what = "without_health",
                 .gap = 750,
                 .health = -100,
                 .result = Result::Hit,
                 .damage = 0},
        BlowCase{.what = "from_behind", .gap = -3000, .result = Result::Hit, .damage = 200},
        BlowCase{.what = "on_the_floor",
                 .gap = 750,
                 .falling = true,
                 .result = Result::Miss,
                 .damage = 0}),
    [](const auto& info) { return std::string(info.param.what); });

// Keys as they reached the game, a held key's repeats marked, and what each fighter did, each
// at its millisecond; whatever lies further back than three seconds is forgotten.
TEST(Watch, RecordsKeysAndActionsOnTheGamesClock) {
    screens::Program program;
    fighters::BattleForm& b = program.battle;
    bool repeating = false;
    training::Watch watch(program, [&repeating] { return repeating; });
    program.run_until(100);
    program.press_into_key_box({'K', false, 0});  // player 1 kicks: frames at 400 and 700
    program.run_until(133);
    repeating = true;
    program.press_into_key_box({'K', false, 0});  // the held key's repeat
    repeating = false;
    program.run_until(200);
    b.focus_next();  // the key box loses the focus: a key pressed on the keyboard now...
    b.press_key({'T', false, 't'});  // ...does not reach the game
    b.set_focus(&b.KeyDownText);
    program.run_until(1100);

    ASSERT_EQ(watch.presses().size(), 2u);
    EXPECT_EQ(watch.presses()[0].at, 100);
    EXPECT_EQ(watch.presses()[0].action, movement::Action::Kick);
    EXPECT_FALSE(watch.presses()[0].repeat);
    EXPECT_EQ(watch.presses()[1].at, 133);
    EXPECT_TRUE(watch.presses()[1].repeat);

    const auto& kick = watch.stretches(PlayerNo::One);
    ASSERT_EQ(kick.size(), 1u);
    EXPECT_EQ(training::activity_name(kick[0].activity), std::string("Kick"));
    EXPECT_EQ(kick[0].from, 400);
    EXPECT_EQ(kick[0].to, 1000);  // standing again at the tick after the hit frame
    EXPECT_TRUE(watch.stretches(PlayerNo::Two).empty());
    ASSERT_EQ(watch.judgements().size(), 1u);  // the miss from afar
    EXPECT_EQ(watch.judgements()[0].at, 700);

    program.run_until(4050);
    watch.look(4050);
    EXPECT_TRUE(watch.presses().empty());
    EXPECT_TRUE(watch.stretches(PlayerNo::One).empty());
    EXPECT_TRUE(watch.judgements().empty());
}

// Online, the game goes back to a moment and plays on from there again: the watch takes back
// what it recorded from that moment on, and what was going on then goes on.
TEST(Watch, ForgetsFromTheMomentTheGameWentBackTo) {
    screens::Program program;
    training::Watch watch(program, [] { return false; });
    program.run_until(100);
    program.press_into_key_box({'K', false, 0});  // player 1 kicks: frames at 400 and 700
    program.run_until(1100);
    ASSERT_EQ(watch.judgements().size(), 1u);
    ASSERT_EQ(watch.stretches(PlayerNo::One).size(), 1u);
    const std::uint64_t version = watch.version();

    watch.forget_from(700);
    EXPECT_GT(watch.version(), version);
    ASSERT_EQ(watch.presses().size(), 1u);  // the key at 100 stays
    EXPECT_TRUE(watch.judgements().empty()) << "the blow judged at 700 is taken back";
    const auto& kick = watch.stretches(PlayerNo::One);
    ASSERT_EQ(kick.size(), 1u);
    EXPECT_EQ(kick[0].from, 400);
    EXPECT_FALSE(kick[0].to) << "the kick that ended at 1000 goes on again";

    watch.forget_from(400);
    EXPECT_TRUE(watch.stretches(PlayerNo::One).empty());
    watch.forget_from(0);
    EXPECT_TRUE(watch.presses().empty());
}

// A fight played with the watch on and the same fight without it end in the same state, at
// every tenth of a second, and the watch hands the game its own handlers back.
TEST(Watch, ChangesNothingInTheGame) {
    struct Side {
        screens::Program program;
        computer::Computer computer{program};
        scenario::Names names{program, computer};
        std::optional<training::Watch> watch;
    };
    Side watched, alone;
    watched.watch.emplace(watched.program, nullptr);
    const std::vector<std::pair<runtime::Ms, char>> keys = {
        {40, 39},    {120, 39},   {200, 39},   {280, 39},   {360, 39},   {440, 39},   {520, 39},
        {600, 39},   {680, 39},   {760, 39},   {840, 39},   {920, 39},   {1000, 39},  {1080, 39},
        {1160, 39},  {1240, 39},  {1320, 39},  {1400, 'Y'}, {1420, 'K'}, {2500, 'T'}, {2600, 'O'},
        {3400, 'I'}, {3450, 'G'}, {4300, 'A'}, {4380, 'K'}, {6000, 'Y'}};
    std::size_t next = 0;
    bool judged = false;
    for (runtime::Ms t = 100; t <= 8000; t += 100) {
        for (Side* side : {&watched, &alone}) {
            for (std::size_t k = next; k < keys.size() && keys[k].first <= t; ++k) {
                side->program.run_until(keys[k].first);
                side->program.press_into_key_box({keys[k].second, false, 0});
            }
            side->program.run_until(t);
        }
        while (next < keys.size() && keys[next].first <= t) ++next;
        ASSERT_EQ(watched.names.dump(), alone.names.dump()) << "at " << t;
        ASSERT_EQ(watched.program.runtime.scheduler().ticks_run(),
                  alone.program.runtime.scheduler().ticks_run());
        judged = judged || !watched.watch->judgements().empty();
    }
    EXPECT_TRUE(judged) << "no blow was judged";
    watched.watch.reset();
    for (const auto& timer : watched.program.battle.timers()) {
        for (const auto& same : alone.program.battle.timers()) {
            if (same->name() != timer->name()) continue;
            EXPECT_EQ(timer->on_tick.target_type() == same->on_tick.target_type(), true)
                << timer->name() << " kept a handler of the watch's";
        }
    }
}

}  // namespace

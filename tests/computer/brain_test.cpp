// How a level answers what it sees, on a fight written down by hand: the other fighter's
// frames follow a script, this fighter is busy (a step, or a hurt) for a while, then stands (or
// raises the guard it presses), and every key the brain presses is noted with its millisecond.
#include "frontend/computer/brain.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "tests/case_names.h"

namespace {

using computer::Brain;
using computer::FighterSeen;
using computer::Level;
using fighters::Character;
using fighters::Facing;
using fighters::PlayerNo;
using fighters::Pose;
using movement::Action;
using runtime::Ms;

FighterSeen fighter(Character who, int left, Facing facing, Pose pose, int step = 0,
                    int length = 1) {
    FighterSeen f;
    f.known = true;
    f.who = who;
    f.left = left;
    f.bar = fighters::kFullHealth;
    f.frame = fighters::FrameMeaning{pose, facing, step, length};
    return f;
}

struct Press {
    Ms at;
    Action action;
};

// Player 2 is the computer; player 1 follows `other`. Player 2 shows `busy` until `busy_until`,
// then stands where it is, showing the guard once it raised it.
struct Bout {
    Character mine = Character::Man;
    int my_left = 3600;
    Ms busy_until = 0;
    std::function<FighterSeen(Ms)> other;
    Pose busy = Pose::Step;

    std::vector<Press> play(Level level, std::uint64_t seed, Ms from, Ms until) const {
        Brain brain(PlayerNo::Two, computer::style_of(level));
        computer::Chance chance(seed);
        std::vector<Press> presses;
        bool guard = false;
        Ms now = from;
        computer::Hands hands = [&](Action a) {
            presses.push_back({now, a});
            if (a == Action::Block) guard = !guard;
        };
        brain.restart(from);
        for (now = from + 1; now <= until; ++now) {
            if (brain.next_due() > now) continue;
            Pose pose = now < busy_until ? busy : guard ? Pose::Block : Pose::Stand;
            computer::Scene scene{now, {other(now), fighter(mine, my_left, Facing::Left, pose)}};
            brain.act(scene, chance, hands);
        }
        return presses;
    }
};

// Rox (player 1, facing right) starts a punch at 100 ms: its first frame until 600, the hit
// frame from 600 (when the blow is judged) to 1100, then it stands.
std::function<FighterSeen(Ms)> rox_punch_at(int left) {
    return [left](Ms t) {
        if (t < 100 || t >= 1100) return fighter(Character::Rox, left, Facing::Right, Pose::Stand);
        return fighter(Character::Rox, left, Facing::Right, Pose::Punch, t < 600 ? 0 : 1, 2);
    };
}

std::optional<Press> first(const std::vector<Press>& presses) {
    if (presses.empty()) return std::nullopt;
    return presses.front();
}

// Player 2 ends a step at 300 ms, 200 ms into Rox's punch, which it sees only after its
// reaction time; its own blows are too slow to land first.
struct Answer {
    const char* what;
    Character mine;
    int my_left;      // Rox stands at 3000
    Action expected;  // hard's first key
};

void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.what;
}

class HardAnswersABlowItSees : public testing::TestWithParam<Answer> {};

TEST_P(HardAnswersABlowItSees, AtOnceAndTheRightWay) {
    const Answer& a = GetParam();
    Bout bout{.mine = a.mine, .my_left = a.my_left, .busy_until = 300, .other = rox_punch_at(3000)};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        auto press = first(bout.play(Level::Hard, seed, 0, 2000));
        ASSERT_TRUE(press) << "seed " << seed;
        EXPECT_EQ(int(press->action), int(a.expected)) << "seed " << seed;
        // It was free at 300 and saw the blow coming long before: it answers at once.
        EXPECT_GE(press->at, 300);
        EXPECT_LE(press->at, 302) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blows, HardAnswersABlowItSees,
    testing::Values(
        // Man's punch (400 ms for player 2) would land after Rox's; a step back leaves it at
        // 800, still in reach: only the guard helps.
        Answer{"guards", Character::Man, 3600, Action::Block},
        // 50 twips further, two walk ticks take it out of reach before the blow is judged.
        Answer{"steps out of reach", Character::Man, 3650, Action::WalkRight},
        // Girl's punch lands 150 ms after the key, before Rox's.
        Answer{"strikes into it", Character::Girl, 3600, Action::Punch}),
    NameEachCase());

TEST(Levels, EasyAndNormalAnswerTheSameBlowLaterAndGuardLessOften) {
    Bout bout{
        .mine = Character::Man, .my_left = 3600, .busy_until = 300, .other = rox_punch_at(3000)};
    for (Level level : {Level::Easy, Level::Normal}) {
        int guarded_in_time = 0;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            for (const Press& p : bout.play(level, seed, 0, 2000)) {
                // Nothing it does comes from seeing the blow before its reaction time.
                if (p.action == Action::Block && p.at < 600) {
                    EXPECT_GE(p.at, 100 + computer::style_of(level).reaction_ms);
                    ++guarded_in_time;
                    break;
                }
            }
        }
        EXPECT_LT(guarded_in_time, 40 * 3 / 4) << computer::level_name(level);
    }
}

// Back on its feet after a blow (it reeled for 1.3 s, watching), with the other fighter close
// and standing: hard raises its guard at once, before it could see a blow the other started
// meanwhile; easy and normal as often as they defend.
TEST(Levels, GetUpFromABlowBehindTheGuardAsOftenAsTheyDefend) {
    Bout bout{.mine = Character::Man,
              .my_left = 3600,
              .busy_until = 1300,
              .other = [](Ms) { return fighter(Character::Man, 3000, Facing::Right, Pose::Stand); },
              .busy = Pose::HighHurt};
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        int guarded = 0;
        constexpr int kSeeds = 60;
        for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
            auto press = first(bout.play(level, seed, 0, 2000));
            // At its first look at itself standing again.
            Ms first_look = 1300 + computer::style_of(level).look_ms + 2;
            if (press && press->action == Action::Block && press->at <= first_look) ++guarded;
        }
        int expected = computer::style_of(level).defend_percent * kSeeds / 100;
        EXPECT_NEAR(guarded, expected, kSeeds / 6) << computer::level_name(level);
    }
}

// A fighter that has just been put in its player's hands, the other standing in reach: no
// level answers before it has seen as much as its reaction time, and hard not much later.
TEST(Levels, NoneActsBeforeItsReactionTime) {
    Bout bout{.mine = Character::Man, .my_left = 3600, .busy_until = 0, .other = [](Ms) {
                  return fighter(Character::Man, 3000, Facing::Right, Pose::Stand);
              }};
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        const computer::Style& style = computer::style_of(level);
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            auto press = first(bout.play(level, seed, 1000, 4000));
            ASSERT_TRUE(press) << computer::level_name(level) << " never acted";
            EXPECT_GT(press->at, 1000 + style.reaction_ms) << computer::level_name(level);
            if (level == Level::Hard) {
                EXPECT_LE(press->at, 1001 + style.reaction_ms + style.look_ms);
            }
        }
    }
}

// Rox's punch misses from 850 twips; hard sees the hit frame and steps in while Rox is bound to
// its blow.
TEST(Hard, StepsInOnAMissedBlow) {
    Bout bout{.mine = Character::Girl, .my_left = 3850, .busy_until = 0, .other = [](Ms t) {
                  Ms s = t - 400;  // the punch's key came at 400
                  if (s < 500 || s >= 1500)
                      return fighter(Character::Rox, 3000, Facing::Right, Pose::Stand);
                  return fighter(Character::Rox, 3000, Facing::Right, Pose::Punch, s < 1000 ? 0 : 1,
                                 2);
              }};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        // Switched on with the punch under way: what it sees first has no known start.
        auto presses = bout.play(Level::Hard, seed, 950, 2500);
        ASSERT_FALSE(presses.empty());
        EXPECT_EQ(int(presses.front().action), int(Action::WalkLeft)) << "seed " << seed;
        EXPECT_GE(presses.front().at, 1400 + computer::style_of(Level::Hard).reaction_ms);
        EXPECT_LT(presses.front().at, 1900) << "too late to land before Rox stands";
    }
}

}  // namespace

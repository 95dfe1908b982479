// brawlbo2-computer-match: plays the computer's levels against each other headless, on the
// game's virtual clock, and prints how much damage the stronger side dealt for each point of
// damage the weaker side dealt, for every pair of characters.
//
//   brawlbo2-computer-match [--minutes M] [--seeds N] [--first-seed S]
//                           [--pairing hard:normal|normal:easy|easy:masher]
//
// Each match is M simulated minutes (10) with one seed; the seeds S..S+N-1 (1..8) alternate
// which player the stronger side plays, since player 1's Man and It punch faster than player
// 2's. A round ends when a health bar runs out: the match then clicks "Back", picks the same
// pair and clicks "Done", as a person would, so damage keeps counting. The masher is a person
// pressing its player's five keys at random, one every 80 to 320 ms (five a second).
//
// Two tables per pairing: the stronger side's fighter against the weaker side's, and each pair
// of fighters played both ways round (the stronger side as either fighter), which takes the
// fighters' own strengths out. The goal, each level dealing half as much damage again as the
// level below it, is judged on the second. Besides the tables it checks that a computer's
// fighter never stands idle for long (the longest stretch without a step, blow or guard of its
// own, hurt, knocked down or away from the fight not counted) and that a match played twice
// ends in the same state. Exit status 0 when both hold and the goal is met.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/computer/computer.h"
#include "frontend/computer/liveliness.h"
#include "frontend/outside/complaints.h"
#include "frontend/outside/escaped_text.h"
#include "frontend/outside/numbers.h"
#include "frontend/random_play/state_hash.h"

namespace {

using computer::Level;
using fighters::Character;
using fighters::PlayerNo;
using runtime::Ms;

// One side of a match: the computer at a level, or the masher.
struct Side {
    std::optional<Level> level;  // nullopt: the masher
    std::string_view name;
};

constexpr Side kHard{Level::Hard, "hard"};
constexpr Side kNormal{Level::Normal, "normal"};
constexpr Side kEasy{Level::Easy, "easy"};
constexpr Side kMasher{std::nullopt, "masher"};

struct Pairing {
    Side upper, lower;
};
constexpr std::array<Pairing, 3> kPairings = {
    {{kHard, kNormal}, {kNormal, kEasy}, {kEasy, kMasher}}};

struct Outcome {
    long damage[2] = {0, 0};  // dealt by player 1, player 2
    Ms longest_idle = 0;      // of the computer's fighters
    std::uint64_t state = 0;  // the hash of every name's value at the end
};

class Match {
public:
    Match(Side one, Side two, Character c1, Character c2, std::int64_t seed)
        : computer_(program_),
          masher_chance_(computer::stream_seed(std::uint64_t(seed), 7)),
          characters_{c1, c2} {
        computer_.set_seed(seed);
        sides_ = {one, two};
        choose_pair();
        for (PlayerNo p : fighters::kPlayers)
            if (sides_[std::size_t(p)].level) computer_.set_level(p, *sides_[std::size_t(p)].level);
        next_mash_ = program_.runtime.now() + 1;
    }

    Outcome play(Ms length) {
        computer::Sight sight(program_);
        std::array<computer::Liveliness, 2> watch;
        std::array<int, 2> health = {fighters::kFullHealth, fighters::kFullHealth};
        Outcome out;
        Ms end = program_.runtime.now() + length;
        for (Ms t = program_.runtime.now() + 10; t <= end; t += 10) {
            advance(t);
            bool battle = program_.shown_screen() == &program_.battle;
            for (PlayerNo p : fighters::kPlayers)
                if (computer_.plays(p)) watch[std::size_t(p)].look(t, battle, sight.look_at(p));
            auto& b = program_.battle;
            std::array<int, 2> now = {b.P1HealthInt.value(), b.P2HealthInt.value()};
            for (int p : {0, 1}) {
                if (now[p] < health[p]) out.damage[1 - p] += health[p] - now[p];
                health[p] = now[p];
            }
            if (health[0] <= 0 || health[1] <= 0) {
                choose_pair();
                health = {fighters::kFullHealth, fighters::kFullHealth};
                for (auto& w : watch) w.restart();
            }
        }
        for (auto& w : watch) out.longest_idle = std::max(out.longest_idle, w.longest());
        out.state = reliability::state_hash(program_, computer_);
        return out;
    }

private:
    // Runs the game and both sides up to `t`: the computer and the masher at their moments.
    void advance(Ms t) {
        while (next_mash_ <= t && masher_plays()) {
            computer_.run_until(next_mash_);
            mash();
            next_mash_ += masher_chance_.between(80, 320);
        }
        computer_.run_until(t);
    }

    bool masher_plays() const { return !sides_[0].level || !sides_[1].level; }

    void mash() {
        PlayerNo p = sides_[0].level ? PlayerNo::Two : PlayerNo::One;
        const auto& actions = movement::kActions;
        int code = movement::key_for(p, actions[masher_chance_.below(actions.size())]);
        program_.press_into_key_box({code, false, runtime::typed_character(code, false)});
    }

    // "Back", the two portraits and "Done", as a person clicks them.
    void choose_pair() {
        auto& battle = program_.battle;
        auto& select = program_.select;
        if (program_.shown_screen() == &battle) battle.click(battle.Command1);
        select.click(*select.player1_portraits[std::size_t(characters_[0])]);
        select.click(*select.player2_portraits[std::size_t(characters_[1])]);
        Ms now = program_.runtime.now();
        while (!select.GoCommandButton.enabled()) computer_.run_until(++now);
        select.click(select.GoCommandButton);
    }

    screens::Program program_;
    computer::Computer computer_;
    computer::Chance masher_chance_;
    std::array<Character, 2> characters_;
    std::array<Side, 2> sides_{};
    Ms next_mash_ = 0;
};

struct Options {
    double minutes = 10;
    int seeds = 8;
    std::int64_t first_seed = 1;
    std::optional<std::string> pairing;
};

// Reads the command line; says in one line what is wrong with it, if anything.
std::optional<Options> parse_options(int argc, char** argv) {
    const outside::Complaints say("brawlbo2-computer-match");
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            say.say(outside::quoted(flag) + " takes a value, or is no option");
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        auto took = [&](const auto& checked) {
            if (!checked) say.say(std::string(flag) + " " + checked.why());
            return bool(checked);
        };
        if (flag == "--minutes") {
            auto minutes = outside::decimal_number(value, 0.0001, 100000);
            if (!took(minutes)) return std::nullopt;
            o.minutes = *minutes;
        } else if (flag == "--seeds") {
            auto seeds = outside::whole_number(value, 1, 1'000'000);
            if (!took(seeds)) return std::nullopt;
            o.seeds = int(*seeds);
        } else if (flag == "--first-seed") {
            // Room for every seed after it.
            auto first = outside::whole_number(value, outside::kLowestWhole,
                                               outside::kHighestWhole - 1'000'000);
            if (!took(first)) return std::nullopt;
            o.first_seed = *first;
        } else if (flag == "--pairing") {
            bool known = false;
            std::string names;
            for (const Pairing& pairing : kPairings) {
                std::string name =
                    std::string(pairing.upper.name) + ":" + std::string(pairing.lower.name);
                known = known || name == value;
                names += (names.empty() ? "" : ", ") + name;
            }
            if (!known) {
                say.say("--pairing takes " + names + ", not " + outside::quoted(value));
                return std::nullopt;
            }
            o.pairing = std::string(value);
        } else {
            say.say("unknown option " + outside::quoted(flag));
            return std::nullopt;
        }
    }
    return o;
}

// Damage dealt by the stronger and the weaker side, by the stronger side's fighter and the
// weaker side's.
struct Damage {
    long upper = 0, lower = 0;
    double ratio() const { return double(upper) / double(std::max(lower, 1L)); }
};
using Grid = std::array<std::array<Damage, fighters::kCharacterCount>, fighters::kCharacterCount>;

std::string name_of(Character c) {
    return std::string(fighters::info(c).name);
}

void print_table(const Grid& grid) {
    std::printf("| | Man | Girl | Rox | It | Slime |\n| --- | --- | --- | --- | --- | --- |\n");
    for (Character cu : fighters::kAllCharacters) {
        std::printf("| %s |", name_of(cu).c_str());
        for (Character cl : fighters::kAllCharacters) {
            // A side that dealt next to nothing makes a ratio of no use beyond "a lot".
            double ratio = grid[std::size_t(cu)][std::size_t(cl)].ratio();
            if (ratio >= 1000)
                std::printf(" > 999 |");
            else
                std::printf(" %.2f |", ratio);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: brawlbo2-computer-match [--minutes M] [--seeds N] [--first-seed S] "
                     "[--pairing hard:normal|normal:easy|easy:masher]\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    Ms length = Ms(options->minutes * 60'000);
    bool goal_met = true;
    Ms longest_idle = 0;
    bool repeats = true;
    for (const Pairing& pairing : kPairings) {
        std::string upper_name(pairing.upper.name), lower_name(pairing.lower.name);
        std::string name = upper_name + ":" + lower_name;
        if (options->pairing && *options->pairing != name) continue;
        Grid grid{};
        for (Character cu : fighters::kAllCharacters) {
            for (Character cl : fighters::kAllCharacters) {
                Damage& d = grid[std::size_t(cu)][std::size_t(cl)];
                for (int s = 0; s < options->seeds; ++s) {
                    std::int64_t seed = options->first_seed + s;
                    bool upper_first = s % 2 == 0;
                    auto match = [&] {
                        return Match(upper_first ? pairing.upper : pairing.lower,
                                     upper_first ? pairing.lower : pairing.upper,
                                     upper_first ? cu : cl, upper_first ? cl : cu, seed);
                    };
                    Outcome o = match().play(length);
                    d.upper += o.damage[upper_first ? 0 : 1];
                    d.lower += o.damage[upper_first ? 1 : 0];
                    longest_idle = std::max(longest_idle, o.longest_idle);
                    if (s == 0 && cu == cl)
                        repeats = repeats && match().play(length).state == o.state;
                }
            }
        }
        std::printf(
            "\n%s: damage dealt by %s per point dealt by %s, %g simulated minutes x %d "
            "seeds a cell; rows: %s's fighter, columns: %s's\n\n",
            name.c_str(), upper_name.c_str(), lower_name.c_str(), options->minutes, options->seeds,
            upper_name.c_str(), lower_name.c_str());
        print_table(grid);
        std::printf("\n%s, each pair of fighters both ways round:\n\n", name.c_str());
        double lowest = 1e9;
        std::printf("| | Man | Girl | Rox | It | Slime |\n| --- | --- | --- | --- | --- | --- |\n");
        for (Character a : fighters::kAllCharacters) {
            std::printf("| %s |", name_of(a).c_str());
            for (Character b : fighters::kAllCharacters) {
                if (int(b) < int(a)) {
                    std::printf(" |");
                    continue;
                }
                const Damage& ab = grid[std::size_t(a)][std::size_t(b)];
                const Damage& ba = grid[std::size_t(b)][std::size_t(a)];
                Damage both{ab.upper + (a == b ? 0 : ba.upper), ab.lower + (a == b ? 0 : ba.lower)};
                lowest = std::min(lowest, both.ratio());
                std::printf(" %.2f |", both.ratio());
            }
            std::printf("\n");
        }
        std::printf("\nlowest both ways round: %.2f (goal: at least 1.5)\n", lowest);
        std::fflush(stdout);
        goal_met = goal_met && lowest >= 1.5;
    }
    double wall_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\nlongest a computer's fighter stood idle: %.1f s\n", double(longest_idle) / 1000);
    std::printf("a match played twice ends in the same state: %s\n", repeats ? "yes" : "NO");
    std::printf("wall time %.1f s\n", wall_s);
    return goal_met && repeats && longest_idle < 5000 ? 0 : 1;
}

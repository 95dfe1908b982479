// The scheduler's rules, each as a small timeline: which timer ticks at which millisecond.
#include "runtime/scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "tests/case_names.h"

namespace {

using runtime::Ms;
using runtime::Timer;

struct TimerSetup {
    std::string name;
    int interval;
    bool enabled;
    int rank;
};

// A clock with a few timers that write "time:name" into a log when they tick.
class Clock {
public:
    explicit Clock(const std::vector<TimerSetup>& setups) {
        for (const TimerSetup& s : setups) {
            auto t = std::make_unique<Timer>(s.name, s.interval, s.enabled, s.rank);
            t->on_tick = [this, name = s.name] {
                log.push_back(std::to_string(scheduler.now()) + ":" + name);
                if (auto it = on_tick.find(name); it != on_tick.end()) it->second(*this);
            };
            timers[s.name] = std::move(t);
        }
        for (const TimerSetup& s : setups) scheduler.adopt(*timers[s.name]);
    }
    Timer& operator[](const std::string& name) { return *timers[name]; }

    runtime::ChangeCounter changes;
    runtime::Scheduler scheduler{changes};
    std::map<std::string, std::unique_ptr<Timer>> timers;
    std::map<std::string, std::function<void(Clock&)>> on_tick;
    std::vector<std::string> log;
};

struct Step {
    Ms at;  // the step runs after every tick due at `at` or earlier
    std::function<void(Clock&)> act;
};

struct RuleCase {
    const char* rule;
    std::vector<TimerSetup> timers;
    std::vector<Step> steps;
    std::map<std::string, std::function<void(Clock&)>> on_tick;
    Ms run_to;
    std::vector<std::string> expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.rule;
}

class SchedulerRules : public testing::TestWithParam<RuleCase> {};

TEST_P(SchedulerRules, TicksAtExactlyTheseMilliseconds) {
    const RuleCase& c = GetParam();
    Clock clock(c.timers);
    clock.on_tick = c.on_tick;
    for (const Step& step : c.steps) {
        clock.scheduler.run_until(step.at);
        step.act(clock);
    }
    clock.scheduler.run_until(c.run_to);
    EXPECT_EQ(clock.log, c.expected);
}

auto on(const char* name) {
    return [name](Clock& c) { c[name].set_enabled(true); };
}
auto off(const char* name) {
    return [name](Clock& c) { c[name].set_enabled(false); };
}
auto interval(const char* name, int ms) {
    return [name, ms](Clock& c) { c[name].set_interval(ms); };
}

INSTANTIATE_TEST_SUITE_P(
    Timeline, SchedulerRules,
    testing::Values(
        RuleCase{"enabled at start: first tick one interval after time 0",
                 {{"a", 3, true, 0}},
                 {},
                 {},
                 10,
                 {"3:a", "6:a", "9:a"}},
        RuleCase{"switched on at t: first tick at t + interval",
                 {{"a", 4, false, 0}},
                 {{5, on("a")}},
                 {},
                 14,
                 {"9:a", "13:a"}},
        RuleCase{"switching on a running timer keeps its countdown",
                 {{"a", 10, false, 0}},
                 {{0, on("a")}, {4, on("a")}, {8, on("a")}},
                 {},
                 20,
                 {"10:a", "20:a"}},
        RuleCase{"switched off, it stops at once; on again, it counts afresh",
                 {{"a", 5, true, 0}},
                 {{7, off("a")}, {9, on("a")}},
                 {},
                 20,
                 {"5:a", "14:a", "19:a"}},
        RuleCase{"a new interval on a running timer counts from that moment",
                 {{"a", 10, true, 0}},
                 {{4, interval("a", 3)}},
                 {},
                 12,
                 {"7:a", "10:a"}},
        RuleCase{"the same interval written again restarts the countdown",
                 {{"a", 10, true, 0}},
                 {{6, interval("a", 10)}},
                 {},
                 20,
                 {"16:a"}},
        RuleCase{"a new interval set inside the timer's own tick counts from that tick",
                 {{"a", 2, true, 0}},
                 {},
                 {{"a", interval("a", 5)}},
                 14,
                 {"2:a", "7:a", "12:a"}},
        RuleCase{"an interval set while off is only stored",
                 {{"a", 2, false, 0}},
                 {{3, interval("a", 6)}, {5, on("a")}},
                 {},
                 12,
                 {"11:a"}},
        RuleCase{"ties run in rank order, whatever order the timers came in",
                 {{"late", 5, true, 2}, {"early", 5, true, 0}, {"middle", 5, true, 1}},
                 {},
                 {},
                 5,
                 {"5:early", "5:middle", "5:late"}},
        RuleCase{"a timer switched off earlier in the same millisecond does not tick",
                 {{"first", 5, true, 0}, {"second", 5, true, 1}},
                 {},
                 {{"first", off("second")}},
                 10,
                 {"5:first", "10:first"}},
        RuleCase{
            "a timer switched off by a later-ranked one in the same millisecond has ticked already",
            {{"first", 5, true, 0}, {"second", 5, true, 1}},
            {},
            {{"second", off("first")}},
            10,
            {"5:first", "5:second", "10:second"}},
        RuleCase{"a timer switched off and on in its own tick starts afresh from that tick",
                 {{"a", 4, true, 0}},
                 {},
                 {{"a",
                   [](Clock& c) {
                       c["a"].set_enabled(false);
                       c["a"].set_enabled(true);
                   }}},
                 12,
                 {"4:a", "8:a", "12:a"}},
        RuleCase{"an interval below one millisecond means every millisecond",
                 {{"a", 0, true, 0}},
                 {},
                 {},
                 3,
                 {"1:a", "2:a", "3:a"}},
        RuleCase{"intervals longer than a turn of the wheel tick on their own lap",
                 {{"long", 5000, true, 1}, {"short", 4096, true, 0}},
                 {},
                 {},
                 10000,
                 {"4096:short", "5000:long", "8192:short", "10000:long"}},
        RuleCase{"input at T comes after the ticks due at T",
                 {{"a", 5, true, 0}, {"b", 3, false, 1}},
                 {{5, on("b")}},
                 {},
                 9,
                 {"5:a", "8:b"}}),
    NameEachCase());

TEST(Scheduler, NextDueAndTheQuietTimersTheLiveGameSleepsThrough) {
    runtime::ChangeCounter changes;
    runtime::Scheduler scheduler(changes);
    Timer busy("busy", 1, true, 0);  // ticks every ms and changes nothing
    Timer sway("sway", 400, true, 1);
    sway.on_tick = [&] { changes.bump(); };
    scheduler.adopt(busy);
    scheduler.adopt(sway);

    EXPECT_EQ(scheduler.next_due(), 1);
    EXPECT_EQ(scheduler.next_eventful_due(), 1);  // nothing known yet
    scheduler.run_until(10);
    EXPECT_EQ(scheduler.next_due(), 11);
    EXPECT_EQ(scheduler.next_eventful_due(), 400);  // the quiet 1 ms timer is passed over
    scheduler.run_until(400);  // the sway changed something: every timer may act again
    EXPECT_EQ(scheduler.next_eventful_due(), 401);
    scheduler.run_until(401);
    EXPECT_EQ(scheduler.next_eventful_due(), 800);
    changes.bump();  // input changed something
    EXPECT_EQ(scheduler.next_eventful_due(), 402);
}

// An idle fight swings between two states; the quiet check of each is remembered, whether
// the two fingerprints fall far apart in the scheduler's memory or in the same place.
void expect_both_states_remembered(bool same_place) {
    runtime::ChangeCounter changes;
    runtime::Scheduler scheduler(changes);
    runtime::Variable frame(changes);
    // The other frame the sway shows: one whose state's fingerprint agrees with the first's in
    // its low bits (where the memory is picked), or one that does not.
    const std::uint64_t first = changes.state();
    int other = 1;
    for (;; ++other) {
        frame = other;
        bool agrees = (changes.state() ^ first) % 64 == 0;
        frame = 0;
        if (agrees == same_place) break;
    }
    Timer check("check", 1, true, 0);  // reads the frame and changes nothing
    Timer sway("sway", 400, true, 1);  // flips between two frames, as an idle fighter does
    int seen = 0;
    check.on_tick = [&] { seen = frame; };
    sway.on_tick = [&] { frame = frame == 0 ? other : 0; };
    scheduler.adopt(check);
    scheduler.adopt(sway);

    scheduler.run_until(10);
    EXPECT_EQ(scheduler.next_eventful_due(), 400);
    scheduler.run_until(400);  // a frame not seen before: the check may act
    EXPECT_EQ(scheduler.next_eventful_due(), 401);
    scheduler.run_until(401);
    EXPECT_EQ(scheduler.next_eventful_due(), 800);
    scheduler.run_until(800);  // back to the first frame, whose quiet check is remembered
    EXPECT_EQ(scheduler.next_eventful_due(), 1200);
    scheduler.run_until(1200);
    EXPECT_EQ(scheduler.next_eventful_due(), 1600);
    EXPECT_EQ(scheduler.ticks_run(), 1203u) << "every tick still runs";
    EXPECT_EQ(seen, 0);  // at 1200 the check ran before the sway
}

TEST(Scheduler, AStateSeenBeforeKeepsWhatItsQuietTimersDid) {
    {
        SCOPED_TRACE("two states apart");
        expect_both_states_remembered(false);
    }
    {
        SCOPED_TRACE("two states in the same place");
        expect_both_states_remembered(true);
    }
}

TEST(Scheduler, TextNoTickReadsLeavesTheQuietTimersQuiet) {
    runtime::Runtime runtime;
    runtime::Screen screen(runtime, "Screen",
                           {.caption = "", .outer = {1500, 1500}, .background = std::nullopt});
    runtime::TextBox& box = screen.add<runtime::TextBox>("Box", runtime::Rect{0, 0, 150, 150});
    Timer& check = screen.add_timer("check", 1, true, 0);
    bool read_text = false;
    std::size_t length = 0;
    check.on_tick = [&] {
        if (read_text) length = box.text().size();
    };
    screen.show();
    runtime::Scheduler& scheduler = runtime.scheduler();

    scheduler.run_until(5);
    box.set_text("typed");  // typing changes the game, but nothing any tick has read
    EXPECT_EQ(scheduler.next_eventful_due(), std::nullopt);
    read_text = true;  // from now on a tick reads the text...
    scheduler.run_until(6);
    EXPECT_EQ(length, 5u);
    box.set_text("typed more");  // ...so a change of text may matter to it
    EXPECT_EQ(scheduler.next_eventful_due(), 7);
}

TEST(Scheduler, NothingDueWhenEveryTimerIsOff) {
    runtime::ChangeCounter changes;
    runtime::Scheduler scheduler(changes);
    Timer a("a", 5, false, 0);
    scheduler.adopt(a);
    EXPECT_EQ(scheduler.next_due(), std::nullopt);
    a.set_interval(70000);
    a.set_enabled(true);
    EXPECT_EQ(scheduler.next_due(), 70000);
}

}  // namespace

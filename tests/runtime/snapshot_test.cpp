// Snapshots of the runtime: timers put back tick at their saved moments, whether the clock
// went back or on, near or a wheel's turn and more away; a text is shared by its snapshots
// until the box is edited, and a restore counts as an edit from the start.
#include "runtime/snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace {

using runtime::Ms;

// A screen with a few timers of every kind, each writing down its ticks.
struct Clockwork {
    runtime::Runtime runtime;
    runtime::Screen screen{
        runtime, "Screen", {.caption = "", .outer = {1500, 1500}, .background = std::nullopt}};
    runtime::TextBox& box = screen.add<runtime::TextBox>("Box", runtime::Rect{0, 0, 150, 150});
    std::vector<std::string> ticks;

    Clockwork() {
        struct Row {
            const char* name;
            int interval;
            bool enabled;
        };
        // Every millisecond; one that a tick of another switches; one due only every few
        // turns of the scheduler's wheel (4096 ms); one off.
        const Row rows[] = {{"every", 1, true},
                            {"walk", 75, false},
                            {"sway", 400, true},
                            {"long", 10'000, true},
                            {"off", 5, false}};
        int rank = 0;
        for (const Row& row : rows) {
            runtime::Timer& t = screen.add_timer(row.name, row.interval, row.enabled, rank++);
            t.on_tick = [this, &t] {
                if (t.name() != "every") ticks.push_back(std::to_string(now()) + ":" + t.name());
            };
        }
        // The sway starts and stops the walk, as a key would.
        runtime::Timer& walk = *screen.timer("walk");
        screen.timer("sway")->on_tick = [this, &walk] {
            ticks.push_back(std::to_string(now()) + ":sway");
            walk.set_enabled(!walk.enabled());
        };
        screen.show();
    }
    Ms now() const { return runtime.now(); }
};

TEST(RestoredTimers, TickAtTheirSavedMomentsWhereverTheClockWas) {
    struct Case {
        const char* what;
        Ms saved_at;
        Ms run_to_before_restoring;
    };
    const Case cases[] = {
        {"back a little", 5'000, 5'300},
        {"back past the long timer's tick", 5'000, 12'000},
        {"back over whole turns of the wheel", 1'000, 25'000},
        {"to the start", 0, 3'000},
        {"on again: a snapshot of the future", 9'000, 9'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clockwork first;
        first.runtime.scheduler().run_until(c.saved_at);
        runtime::RuntimeSnapshot snapshot;
        first.runtime.save(snapshot);
        first.ticks.clear();
        first.runtime.scheduler().run_until(30'000);
        const std::vector<std::string> as_it_went = first.ticks;

        Clockwork again;
        again.runtime.scheduler().run_until(c.run_to_before_restoring);
        again.runtime.restore(snapshot);
        EXPECT_EQ(again.now(), c.saved_at);
        again.ticks.clear();
        again.runtime.scheduler().run_until(30'000);
        EXPECT_EQ(again.ticks, as_it_went);
        EXPECT_EQ(again.runtime.changes().state(), first.runtime.changes().state());
    }
}

TEST(RestoredText, IsSharedUntilTheBoxIsEdited) {
    Clockwork game;
    game.box.set_text(std::string(1000, 'k'));
    runtime::RuntimeSnapshot one, two;
    game.runtime.save(one);
    game.runtime.save(two);
    const runtime::SharedText& kept = one.screens[0].elements[0].text;
    EXPECT_TRUE(kept.shares_with(two.screens[0].elements[0].text)) << "one copy for both";
    EXPECT_EQ(one.bytes() - two.bytes(), 0u);

    game.box.type({'X', false, 'x'});  // the box takes a copy of its own
    EXPECT_EQ(kept.str(), std::string(1000, 'k'));
    EXPECT_EQ(game.box.text().size(), 1001u);

    std::uint64_t edits = game.box.edits();
    game.runtime.restore(one);
    EXPECT_EQ(game.box.text(), std::string(1000, 'k'));
    EXPECT_EQ(game.box.edits(), edits + 1) << "a front end following the text takes it afresh";
    EXPECT_EQ(game.box.last_edit_at(), 0u);
    game.box.type({8, false, 0});  // Backspace
    EXPECT_EQ(kept.size(), 1000u) << "the snapshot keeps its text";
    EXPECT_EQ(game.box.text().size(), 999u);
}

TEST(SharedText, CopiesOnlyWhenShared) {
    runtime::SharedText a("kick");
    runtime::SharedText b = a;
    EXPECT_TRUE(a.shares_with(b));
    b.edit() += "s";
    EXPECT_FALSE(a.shares_with(b));
    EXPECT_EQ(a.str(), "kick");
    EXPECT_EQ(b.str(), "kicks");
    const std::string* alone = &b.str();
    b.edit() += "!";
    EXPECT_EQ(&b.str(), alone) << "a text nobody shares is edited in place";
    runtime::SharedText empty;
    EXPECT_EQ(empty.str(), "");
    EXPECT_EQ(empty.bytes(), 0u);
}

}  // namespace

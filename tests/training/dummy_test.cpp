// The training dummy: player 2's keys recorded whoever presses them, and played back into a
// game of its own they make the same fight, millisecond for millisecond; once or in a loop.
#include "frontend/training/dummy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/session/session.h"

namespace {

using fighters::PlayerNo;
using movement::Action;
using training::Dummy;

// The recording runs from 100 ms to 3100 ms, so its length must come out as 3000 ms.
constexpr runtime::Ms kRecordFrom = 100;
constexpr runtime::Ms kRecordTo = 3100;

// Builds the event the window would hand over for the player's key for `action`, with both flags
// false and the character the runtime types for that code.
runtime::KeyEvent key_of(PlayerNo player, Action action) {
    int code = movement::key_for(player, action);
    return {code, false, runtime::typed_character(code, false)};
}

// What decides the fight at one moment: both fighters' places, pictures and health.
std::string fight(session::Session& s) {
    // Each fighter adds its left edge, the index of the picture it shows and its health, player 1
    // first, each ending in "; ", so two equal strings mean the same fight at that moment.
    fighters::BattleForm& b = s.program().battle;
    std::string out;
    for (PlayerNo p : {PlayerNo::One, PlayerNo::Two}) {
        const fighters::Side& side = b.side(p);
        out += std::to_string(side.fighter.left()) + " " +
               std::to_string(b.shown(side.fighter.picture()).index) + " " +
               std::to_string(side.health) + "; ";
    }
    return out;
}

// Who plays player 2 while the dummy records: `plays_two` is called at every tenth
// millisecond from kRecordFrom on, after that millisecond has run.
struct Source {
    const char* what;
    std::function<void(session::Session&, runtime::Ms)> plays_two;
};

class ADummy : public testing::TestWithParam<Source> {};

// Samples the fight every 10 ms up to kRecordTo, running it with `run`.
// Player 1 punches at 1200 in both fights, and the dummy records none of it.
std::vector<std::string> sampled(session::Session& s, const std::function<void(runtime::Ms)>& run,
                                 const Source* two) {
    std::vector<std::string> out;
    // 301 samples: 100, 110, …, 3100. Each step runs to `t` first, then presses keys, then
    // samples, so a key pressed at `t` shows up from the next sample on.
    for (runtime::Ms t = kRecordFrom; t <= kRecordTo; t += 10) {
        run(t);
        // Player 1's punch goes into every fight, the `without` one too, so any difference between
        // fights comes from player 2 alone.
        if (t == 1200) s.press(key_of(PlayerNo::One, Action::Punch));
        if (two) two->plays_two(s, t);
        out.push_back(std::to_string(t) + ": " + fight(s));
    }
    return out;
}

TEST_P(ADummy, PlaysBackPlayer2sKeysIntoTheSameFight) {
    session::Session recorded;
    Dummy recorder(recorded.program());
    // Recording starts at kRecordFrom, and each recorded input's `after` counts from that moment.
    recorded.run_until(kRecordFrom);
    recorder.record(recorded.now());
    EXPECT_EQ(recorder.caption(), "Recording player 2");
    std::vector<std::string> first = sampled(
        recorded, [&](runtime::Ms t) { recorded.run_until(t); }, &GetParam());
    // Stopping at 3100 gives the length 3000 checked below.
    recorder.stop_recording(recorded.now());
    EXPECT_EQ(recorder.state(), Dummy::State::Idle);
    const Dummy::Recording& recording = recorder.recording();
    ASSERT_FALSE(recording.inputs.empty());
    EXPECT_EQ(recording.length, kRecordTo - kRecordFrom);
    // Only player 2's game keys are kept; player 1's punch at 1200 is left out even though the
    // dummy hears the key box.
    for (const Dummy::Input& in : recording.inputs)
        EXPECT_EQ(movement::game_key(in.key.code)->player, PlayerNo::Two);

    // Another game from the same start, player 2 the dummy's.
    session::Session played;
    Dummy dummy(played.program());
    dummy.load(recording);
    // Playback starts at the same moment the recording did, so each input falls on the millisecond
    // it was first pressed.
    played.run_until(kRecordFrom);
    dummy.play(played.now(), false);
    EXPECT_EQ(dummy.caption(), "Dummy: playing");
    std::vector<std::string> again = sampled(
        played, [&](runtime::Ms t) { EXPECT_TRUE(dummy.run_until(played, t)); }, nullptr);
    EXPECT_EQ(again, first);
    // And player 2's keys made a difference: without them the fight goes otherwise.
    session::Session without;
    without.run_until(kRecordFrom);
    EXPECT_NE(sampled(
                  without, [&](runtime::Ms t) { without.run_until(t); }, nullptr),
              first);
    // The round ends with the recording's length: played once, the dummy stops.
    EXPECT_EQ(dummy.state(), Dummy::State::Idle);
    EXPECT_EQ(dummy.caption(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Dummy, ADummy,
    testing::Values(Source{"computer",
                           [](session::Session& s, runtime::Ms t) {
                               // Only at the first sample: from then on the computer plays player
                               // 2 at Hard with a fixed seed, and the dummy records the keys it
                               // sends. The playback game has no computer.
                               if (t != kRecordFrom) return;
                               s.set_computer_seed(7);
                               s.set_computer(PlayerNo::Two, computer::Level::Hard);
                           }},
                    Source{"held_keys",
                           [](session::Session& s, runtime::Ms t) {
                               runtime::TextBox& box = s.program().battle.KeyDownText;
                               runtime::KeyEvent walk = key_of(PlayerNo::Two, Action::WalkLeft);
                               runtime::KeyEvent kick = key_of(PlayerNo::Two, Action::Kick);
                               // The walk key is held from 300 to 900 ms; the kick goes down and
                               // up within the one millisecond at 1500.
                               if (t == 300)
                                   s.keyboard_key_down(box, walk, session::KeyOrigin::Press);
                               if (t == 900) s.keyboard_key_up(walk.code);
                               if (t == 1500) {
                                   s.keyboard_key_down(box, kick, session::KeyOrigin::Press);
                                   s.keyboard_key_up(kick.code);
                               }
                           }},
                    Source{
                        "pad",
                        [](session::Session& s, runtime::Ms t) {
                            auto input = [&](pads::Action action, pads::Edge edge) {
                                s.player_input({PlayerNo::Two, action, edge, pads::Device::pad(0)});
                            };
                            // Player 2 is switched to a pad. Its presses must still be recorded as
                            // player 2's game keys.
                            if (t == kRecordFrom) s.pad(PlayerNo::Two, true);
                            if (t == 300) input(pads::Action::WalkLeft, pads::Edge::Press);
                            if (t == 700) input(pads::Action::WalkLeft, pads::Edge::Release);
                            if (t == 1000) {
                                input(pads::Action::Punch, pads::Edge::Press);
                                input(pads::Action::Punch, pads::Edge::Release);
                            }
                        }}),
    [](const testing::TestParamInfo<Source>& info) { return std::string(info.param.what); });

TEST(ADummysLoop, AsksForTheSavedStateAtTheEndOfEachRound) {
    session::Session s;
    Dummy dummy(s.program());
    dummy.play(s.now(), true);
    // Nothing is loaded yet, so asking it to play leaves it idle.
    EXPECT_EQ(dummy.state(), Dummy::State::Idle) << "nothing recorded, nothing to play";

    // One guard key 100 ms into a 500 ms round.
    dummy.load(
        {.inputs = {{.after = 100, .key = key_of(PlayerNo::Two, Action::Block)}}, .length = 500});
    s.run_until(1000);
    dummy.play(s.now(), true);
    EXPECT_EQ(dummy.caption(), "Dummy: playing, loop");
    // Started at 1000, the guard key is due at 1000 + 100.
    EXPECT_EQ(dummy.next_due(), 1100);
    EXPECT_TRUE(dummy.run_until(s, 1200));
    EXPECT_NE(s.program().battle.side(PlayerNo::Two).block, 0) << "the dummy's guard is up";
    // With the only input played, the next thing due is the round's end, 1000 + 500.
    EXPECT_EQ(dummy.next_due(), 1500);
    // Asked to run past the round's end, it stops the session at 1500 and returns false, but it
    // keeps looping.
    EXPECT_FALSE(dummy.run_until(s, 1700));
    EXPECT_EQ(s.now(), 1500) << "the round stops at its end";
    EXPECT_TRUE(dummy.looping());

    // Again from the start (the front end puts the saved state back first).
    dummy.play(s.now(), true);
    // Played again from 1500, the guard key is due at 1500 + 100.
    EXPECT_EQ(dummy.next_due(), 1600);
    dummy.stop();
    EXPECT_EQ(dummy.state(), Dummy::State::Idle);
    EXPECT_EQ(dummy.next_due(), std::nullopt);
    EXPECT_EQ(dummy.recording().inputs.size(), 1u) << "stopping keeps the recording";
}

TEST(ADummysRecording, HearsTheKeyBoxOnlyWhileItRecordsAndPutsItsHandlerBack) {
    session::Session s;
    // The key box's handler before the dummy exists, to check that the dummy's destruction at the
    // end of the block puts it back.
    auto handler = s.program().battle.KeyDownText.on_key_down;
    {
        Dummy dummy(s.program());
        // Pressed before recording starts, so it is not kept.
        s.press(key_of(PlayerNo::Two, Action::Punch));
        dummy.record(s.now());
        s.run_until(400);
        s.press(key_of(PlayerNo::Two, Action::Block));
        s.run_until(600);
        dummy.stop_recording(s.now());
        // Pressed after recording stops, so it is not kept either. Only the guard key at 400
        // remains, counted from recording's start at the session's start.
        s.press(key_of(PlayerNo::Two, Action::Kick));
        ASSERT_EQ(dummy.recording().inputs.size(), 1u);
        EXPECT_EQ(dummy.recording().inputs[0].after, 400);
        EXPECT_EQ(dummy.recording().inputs[0].key.code,
                  movement::key_for(PlayerNo::Two, Action::Block));
    }
    // The handler is compared by its callable's type, which must be the original's again once the
    // dummy is gone.
    EXPECT_EQ(s.program().battle.KeyDownText.on_key_down.target_type(), handler.target_type());
}

}  // namespace

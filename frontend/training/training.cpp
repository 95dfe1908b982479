/*
 * Turns the player's save, restore, record and play commands into calls on one SaveSlot and one
 * Dummy, returning an Outcome with the message to show and whether the saved state was put back.
 * Every return to the saved fight goes through back_to_saved, which calls before_going_back first;
 * start_playing hands player 2 to a person before the dummy plays. run_until drives the dummy and
 * restarts a looping round from the saved fight.
 */
#include "frontend/training/training.h"

#include <cstdio>

namespace training {

namespace {

constexpr const char* kNoState = "No state saved: F7 saves one";

}  // namespace

std::string seconds_text(runtime::Ms ms) {
    // Tenths of a second, rounded: "1.0 s", "0.3 s".
    const long long tenths = (static_cast<long long>(ms) + 50) / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%lld s", tenths / 10, tenths % 10);
    return text;
}

Training::Outcome Training::save(session::Session& session) {
    slot_.save(session);
    return {"State saved"};
}

Training::Outcome Training::restore(session::Session& session) {
    // Ends a recording under way at the current time, before the clock goes back.
    if (dummy_.state() == Dummy::State::Recording) dummy_.stop_recording(session.now());
    if (!back_to_saved(session)) return {kNoState};
    if (dummy_.state() == Dummy::State::Playing) start_playing(session, dummy_.looping());
    return {"State restored", true};
}

Training::Outcome Training::record(session::Session& session) {
    if (dummy_.state() == Dummy::State::Recording) {
        dummy_.stop_recording(session.now());
        return {"Recorded " + seconds_text(dummy_.recording().length) + " of player 2"};
    }
    dummy_.stop();
    dummy_.record(session.now());
    return {};
}

Training::Outcome Training::play(session::Session& session, bool loop) {
    if (dummy_.state() == Dummy::State::Playing) {
        dummy_.stop();
        return {"Dummy stopped"};
    }
    if (dummy_.state() == Dummy::State::Recording) dummy_.stop_recording(session.now());
    // Checked before going back, so with nothing recorded the saved state is not restored.
    if (dummy_.recording().empty()) return {"Nothing recorded: F9 records player 2"};
    if (!back_to_saved(session)) return {kNoState};
    start_playing(session, loop);
    return {{}, true};
}

bool Training::run_until(session::Session& session, runtime::Ms t) {
    if (dummy_.run_until(session, t)) return false;
    // A round of the loop is over: again from the saved fight (there is one: playing began
    // with it).
    if (back_to_saved(session)) start_playing(session, true);
    return true;
}

bool Training::back_to_saved(session::Session& session) {
    if (slot_.empty()) return false;
    if (before_going_back) before_going_back();
    slot_.restore(session);
    return true;
}

void Training::start_playing(session::Session& session, bool loop) {
    if (session.computer().level(fighters::PlayerNo::Two) != computer::Level::Person)
        session.set_computer(fighters::PlayerNo::Two, computer::Level::Person);
    dummy_.play(session.now(), loop);
}

}  // namespace training

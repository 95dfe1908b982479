// A recording of live play as a scenario script: every input that reached the game, at its
// millisecond on the game's clock, in the order it came, and at the end the state the game was
// in, as an `expect` line for every name `dump` lists. Played by the scenario runner, the script
// plays the same game and checks that it ends the same way.
//
// The recording listens to a session (session/listener.h), which tells it each input right
// after it reached the game, at the session's present moment: the moment the input came in, or
// the moment a held key's repeat was due. What it is told becomes the script's lines:
//   - a key-down on the focused text box, and the edit the text box then made of its text
//     (where its caret was, over a selection); the two become one `key` line when the edit is
//     the one the runner's `key` makes (the character added at the end, Backspace taking the
//     last), and a `keydown` and an `edit` line otherwise;
//   - any other edit of the text (a paste, a selection deleted with the mouse, an undo);
//   - a key pressed straight into the key box (a pad's): `press`;
//   - clicks, focus moves (`set Focus`, and Tab's `key Tab`), who plays each fighter and the
//     computer's seed;
//   - match mode turned on or off (`set MatchMode`) and the winner's banner's choice
//     (`choose`); the match's rounds follow from the play, as they do live.
// The computer's own keys and clicks are not written: the script sets the same seed and the
// computer plays them again.
//
// Each input is handed on to the stream as soon as it is written (the stream is flushed), so
// a file holds the game up to its last input whatever ends the program; only the state at the
// end waits for finish(). A live game writes to a file through outside::StreamingFile, which
// never waits for the file and says once what went wrong with it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "frontend/session/session.h"

namespace scenario {

class Recording : public session::Listener {
public:
    // Writes the script's head: the computer's seed, the players it plays already and match
    // mode if it is on; from
    // then on every input of the session is written as it comes. The recording leaves the
    // session when it goes.
    Recording(session::Session& session, std::ostream& out);
    ~Recording() override;
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // What the session tells (listener.h).
    void key(const runtime::KeyEvent& key) override;
    void key_down(const runtime::TextBox& box, const runtime::KeyEvent& key) override;
    void edit(const runtime::TextBox& box, std::size_t at, std::size_t count,
              std::string_view with) override;
    void press(const runtime::KeyEvent& key) override;
    void click(const runtime::Element& element) override;
    void focus(const runtime::Screen& screen) override;
    void focus_next() override;
    void computer_level(fighters::PlayerNo player, computer::Level level) override;
    void computer_seed(std::int64_t seed) override;
    void match_mode(bool on) override;
    void match_choice(match::Choice choice) override;

    // Expects every name `dump` lists to hold its present value, at the time the game has come
    // to.
    void check_state();
    // Hands on a key-down whose edit can no longer come (the game is past its millisecond)
    // and flushes the stream; for the moments a live game hands on what it has (a screen
    // change).
    void flush();
    // Writes a key-down that waits for its edit at once, as a `keydown` line (its edit, if it
    // comes, follows as an `edit` line): the recording up to now is then all written.
    void settle();
    // The end of play: the state checked one last time. Nothing is written after it.
    void finish();
    bool finished() const { return finished_; }

private:
    struct Effect {
        std::size_t at = 0, count = 0;
        std::string with;
        bool operator==(const Effect&) const = default;
    };
    struct PendingKey {
        runtime::Ms at;
        const runtime::TextBox* box;
        runtime::KeyEvent key;
        std::optional<Effect> typing;  // what the runner's `key` would type after the key-down
    };
    runtime::Ms now() const { return session_.now(); }
    std::ostream& line();
    // Writes the key-down that waits for its edit as a `keydown` line.
    void settle_key();

    session::Session& session_;
    std::ostream& out_;
    std::optional<PendingKey> pending_;
    bool finished_ = false;
};

}  // namespace scenario

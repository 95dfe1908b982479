// The game as one session: the program on its virtual clock, the computer players, and
// everything else that decides what the game does next: the keys the players hold and their
// repeats, where the key box's caret is (where a held key types), and where each pad points on
// the select screen. The whole game's future is a function of a session's state and the inputs
// given to it after; the front ends keep nothing that decides it. No Qt, no SDL.
//
// Time. run_until(t) runs everything due by t in the game's order: within one millisecond the
// ticks first, then the computer's moves (player 1's first), then the repeats of held keys in
// the order the keys were pressed; input given after run_until(t) comes after all of them, as a
// script's line at t does. An input is applied at the session's present moment (now()): the
// caller runs the session up to the input's moment first.
//
// Input comes in two kinds. Inputs in the words of the scenario scripts' verbs (key, keydown,
// edit, press, click, set Focus, set ComputerN, ComputerSeed) reach the game as they are. A
// person's keyboard and pads come in as they happen (a key held and let go, a pad's button),
// and the session turns them into the game's own inputs: a game key held on the keyboard
// repeats on its own clock while the keyboard's own repeats of it are dropped, a pad's action
// is its player's key pressed into the key box or a click, and nothing of a person reaches a
// fighter the computer plays. Every input that reaches the game is told to the listeners in
// the scripts' words (listener.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/computer/computer.h"
#include "frontend/match/match.h"
#include "frontend/pads/player_input.h"
#include "frontend/pads/select_highlight.h"
#include "frontend/session/key_repeater.h"
#include "frontend/session/listener.h"
#include "screens/program.h"

namespace session {

// Where a keyboard's key-down came from: a press, or the keyboard's own repeat of a held key.
enum class KeyOrigin : std::uint8_t { Press, KeyboardRepeat };

struct Snapshot;  // snapshot.h

class Session {
public:
    explicit Session(RepeatTiming repeat_timing = {});
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    screens::Program& program() { return program_; }
    const screens::Program& program() const { return program_; }
    computer::Computer& computer() { return computer_; }
    const computer::Computer& computer() const { return computer_; }
    const match::Match& match() const { return match_; }

    // ---- Time -------------------------------------------------------------------------------

    // The session's present moment: the game's clock.
    runtime::Ms now() const { return program_.runtime.now(); }
    // Every tick, move of the computer and repeat of a held key due by `t`, in order.
    void run_until(runtime::Ms t);
    // When something is next due: a tick, a move of the computer, a held key's repeat.
    std::optional<runtime::Ms> next_due();
    // The same, passing over ticks that changed nothing the last time the game was in the
    // same state (the scheduler's next_eventful_due): when a live game need wake next.
    std::optional<runtime::Ms> next_eventful_due();

    // ---- Snapshots (snapshot.h) -------------------------------------------------------------

    // The whole session: the game and the session's own state. save reuses the buffers `into`
    // has. restore puts the session back as saved and tells no listener: only the screens'
    // observers hear of it, to show the state. It throws std::invalid_argument for a snapshot
    // of a session built otherwise, before changing anything.
    void save(Snapshot& into) const;
    void restore(const Snapshot& snapshot);
    // The game's fields (computer::describe), then the session's own: the held keys, the
    // caret mark (Session.Caret), each pad's highlight and connection and the screen seen
    // shown last (Session.Shown). describe_clockwork tells the clockwork alone: the game's and
    // the held keys' repeats.
    void describe(runtime::StateVisitor& visitor) const;
    void describe_clockwork(runtime::StateVisitor& visitor) const;

    // ---- Listeners --------------------------------------------------------------------------

    // From now on `listener` is told every input that reaches the game, after those attached
    // before it. It must outlive the session or leave first.
    void listen(Listener& listener);
    void leave(Listener& listener);

    // ---- Input in the scripts' words --------------------------------------------------------

    // `key`: one key pressed on the shown screen. Nothing for a game key of a fighter the
    // computer plays.
    void key(const runtime::KeyEvent& key);
    // `keydown`: the key-down event of the shown screen's focused text box alone. Returns
    // whether the box still has the focus after it, so that the key may type. Nothing for a
    // game key of a fighter the computer plays.
    bool key_down(const runtime::KeyEvent& key);
    // `edit`: `count` bytes of the box's text from byte `at` give way to `with`, as far as the
    // box has room. Nothing while the box's screen is hidden. Returns whether the edit reached
    // the game.
    bool edit(runtime::TextBox& box, std::size_t at, std::size_t count, std::string_view with);
    // `press`: a player's key pressed straight into the key box, whichever control has the
    // focus. Nothing for a fighter the computer plays, or while the battle screen is hidden.
    void press(const runtime::KeyEvent& key);
    // `click`: a click on an element of a shown screen.
    void click(runtime::Element& element);
    // `set Focus`: the focus of a shown screen to `element` (or to none).
    void set_focus(runtime::Screen& screen, runtime::Element* element);
    // Tab on a shown screen's control: the focus moves on.
    void focus_next(runtime::Screen& screen);
    // `set ComputerN`: who plays a fighter. A person's keys held for that fighter, on the
    // keyboard or a pad, are let go: the fighter is no longer theirs to hold.
    void set_computer(fighters::PlayerNo player, computer::Level level);
    // `set ComputerSeed`.
    void set_computer_seed(std::int64_t seed);
    // `set MatchMode`: match mode on or off (frontend/match/match.h). Off by default; on, a
    // match starts from a fresh fight if the battle screen shows.
    void set_match_mode(bool on);
    // `choose`: the winner's banner's choice once a match is over, a rematch or back to the
    // select screen. Returns whether it reached the game (nothing before the match is over).
    bool choose(match::Choice choice);

    // ---- A person's keyboard ----------------------------------------------------------------

    // Whether a key-down of the keyboard reaches the game at all: not a game key of a fighter
    // the computer plays, and not the keyboard's own repeat of a game key (the session repeats
    // every held game key itself). Asking is free; keyboard_key_down asks it too.
    bool takes(const runtime::KeyEvent& key, KeyOrigin origin) const;
    // A key pressed (or repeated by the keyboard) in the text box `box`: its key-down fires if
    // the box has the focus, and a game key pressed there is held until its release, repeating
    // on the game's clock. Returns whether the box still has the focus, so that its edit may
    // type the key (the typing then comes as an edit).
    bool keyboard_key_down(runtime::TextBox& box, const runtime::KeyEvent& key, KeyOrigin origin);
    // The keyboard let go of a key; and whether it holds one now.
    void keyboard_key_up(int code);
    bool keyboard_holds(int code) const { return held_.holding(pads::Device::keyboard(), code); }
    // The keyboard's releases will not come (the key box lost the focus): its keys are let go.
    void keyboard_lost();
    bool keyboard_holds_any() const { return held_.holding_any(pads::Device::keyboard()); }
    // Where the caret of a text box's edit stands, and the other end of its selection (the
    // caret again without one), in bytes of the box's text: a held key's repeat types there, as
    // a held key types into a real edit box. Until the box's edit says so after the box's text
    // last changed, the caret stands at the end of the text, where the game itself types.
    void caret_moved(const runtime::TextBox& box, std::size_t caret, std::size_t anchor);
    struct Caret {
        std::size_t caret = 0, anchor = 0;
    };
    Caret caret_of(const runtime::TextBox& box) const;

    // ---- A person's pads --------------------------------------------------------------------

    // What a pad's input asks of the front end rather than of the game.
    enum class PadAsk : std::uint8_t { Nothing, Pause };
    // A player's input from a pad (or anything else that plays for a person). On the battle
    // screen a game action is the player's key pressed into the key box, whichever control has
    // the focus (a held walk repeats as a held key does, until its release; from the keyboard,
    // a player's bound key, every held action repeats as the game's own keys do), and Back clicks
    // "Back"; Start asks the front end to pause. On a match's winner's banner Start chooses a
    // rematch and Back the select screen. On the select screen the walks move the
    // player's highlight, Kick picks the highlighted portrait and Start clicks "Done". Nothing
    // of a press reaches a fighter the computer plays; a release always does.
    PadAsk player_input(const pads::PlayerInput& input);
    // A player's pad came or went. A pad that goes lets go of what it held first (its release
    // inputs come before).
    void pad(fighters::PlayerNo player, bool connected);
    bool pad_connected(fighters::PlayerNo player) const {
        return pads_connected_[std::size_t(player)];
    }
    // Where each player's pad points on the select screen. Each visit to the select screen
    // starts on the players' current characters.
    const pads::SelectHighlight& highlight() const { return highlight_; }
    // A character's portrait in the player's row.
    runtime::Image& portrait(fighters::PlayerNo player, fighters::Character character) const;

    // Whether a held key's repeat is on its way to the game now (the training view tells
    // them apart from presses).
    bool repeating() const { return repeating_; }
    // The keys held now, by the keyboard and the pads.
    const KeyRepeater& held() const { return held_; }

private:
    // Whether a key a person pressed is kept from the game: a game key of a fighter the
    // computer plays, or any game key while the match holds the fight.
    bool keeps_out(int code) const;
    // Each visit to the select screen starts the highlights on the players' characters.
    void notice_screen();
    void repeat(const KeyRepeater::Repeat& repeat);
    void repeat_typing(runtime::TextBox& box, const runtime::KeyEvent& key);
    // The key-down of a focused box, told; whether the box still has the focus after it.
    bool fire_key_down(runtime::TextBox& box, const runtime::KeyEvent& key);
    void battle_press(const pads::PlayerInput& input);
    void select_press(const pads::PlayerInput& input);
    template <typename Tell>
    void tell(Tell&& tell) {
        for (Listener* listener : listeners_) tell(*listener);
    }

    screens::Program program_;
    match::Match match_{program_};
    computer::Computer computer_{program_};
    KeyRepeater held_;
    struct CaretMark {
        const runtime::TextBox* box = nullptr;
        Caret at;
        std::uint64_t edits = 0;  // the box's text as the caret was told
    };
    CaretMark caret_;
    pads::SelectHighlight highlight_;
    std::array<bool, 2> pads_connected_{};
    const runtime::Screen* shown_ = nullptr;  // the screen shown at the last look
    bool repeating_ = false;
    std::vector<Listener*> listeners_;
};

}  // namespace session

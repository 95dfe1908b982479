#include "frontend/session/session.h"

#include <algorithm>
#include <utility>

#include "frontend/session/snapshot.h"
#include "movement/keyboard.h"

namespace session {

using fighters::Character;
using fighters::PlayerNo;

namespace {

// A player's key for a game action, pressed as a pad presses it: without Shift, typing its
// lower-case letter.
runtime::KeyEvent key_of(PlayerNo player, movement::Action action) {
    int code = movement::key_for(player, action);
    return {code, false, runtime::typed_character(code, false)};
}

// The earlier of two moments, either of which may be missing.
std::optional<runtime::Ms> earlier(std::optional<runtime::Ms> a, std::optional<runtime::Ms> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

}  // namespace

Session::Session(RepeatTiming repeat_timing) : held_(repeat_timing) {
    shown_ = program_.shown_screen();
    computer_.follow(&match_);
}

bool Session::keeps_out(int code) const {
    return computer_.locks_out(code) || (match_.holds() && movement::is_game_key(code));
}

// ---- Time -----------------------------------------------------------------------------------

void Session::run_until(runtime::Ms t) {
    // Every tick due by then runs, none skipped; the match's look, the computer's moves and a
    // held key's repeats come in between at their own moments, after the ticks of their
    // millisecond, in that order. In match mode the match looks after every millisecond.
    for (;;) {
        std::optional<runtime::Ms> look_due = match_.next_look();
        std::optional<runtime::Ms> computer_due = computer_.next_due();
        std::optional<runtime::Ms> repeat_due = held_.next_due();
        std::optional<runtime::Ms> due = earlier(earlier(look_due, computer_due), repeat_due);
        if (!due || *due > t) break;
        runtime::Ms at = std::max(*due, now());
        program_.run_until(at);
        if (look_due && *look_due <= at) {
            match_.look(at);
            notice_screen();
        }
        if (computer_due && *computer_due <= at) {
            computer_.act(at);
            notice_screen();
        }
        if (repeat_due && *repeat_due <= at)
            for (const KeyRepeater::Repeat& r : held_.take_due(at)) repeat(r);
    }
    program_.run_until(t);
}

std::optional<runtime::Ms> Session::next_due() {
    return earlier(earlier(program_.runtime.scheduler().next_due(), computer_.next_due()),
                   held_.next_due());
}

std::optional<runtime::Ms> Session::next_eventful_due() {
    // The match's looks need no wake-up of their own: a health runs out only at a tick, and
    // running up to any moment looks at every millisecond on the way. A KO's hold ends by
    // itself.
    return earlier(earlier(earlier(program_.runtime.scheduler().next_eventful_due(),
                                   held_.next_due()),
                           computer_.next_due()),
                   match_.next_due());
}

void Session::notice_screen() {
    const runtime::Screen* shown = program_.shown_screen();
    if (shown == shown_) return;
    shown_ = shown;
    if (shown != &program_.select) return;
    highlight_.start(PlayerNo::One, program_.module.P1Character);
    highlight_.start(PlayerNo::Two, program_.module.P2Character);
}

// ---- Snapshots ------------------------------------------------------------------------------

void Session::save(Snapshot& into) const {
    computer::save(program_, computer_, into.game);
    const runtime::Runtime& runtime = program_.runtime;
    held_.save(runtime, into.held);
    // The mark counts only while its box's text is the one it was told for; a restore counts
    // as an edit of the box, so the snapshot keeps whether it holds, not the count.
    const bool holds = caret_.box && caret_.edits == caret_.box->edits();
    into.caret = {holds ? place_of(runtime, caret_.box) : ElementPlace{}, caret_.at.caret,
                  caret_.at.anchor};
    for (PlayerNo player : {PlayerNo::One, PlayerNo::Two}) {
        into.highlight[std::size_t(player)] = int(highlight_.at(player));
        into.pads_connected[std::size_t(player)] = pads_connected_[std::size_t(player)];
    }
    into.shown = runtime.place_of(shown_);
}

void Session::restore(const Snapshot& snapshot) {
    computer::restore(program_, computer_, snapshot.game);  // throws for another build
    const runtime::Runtime& runtime = program_.runtime;
    held_.restore(runtime, snapshot.held);
    const runtime::TextBox* box = text_box_at(runtime, snapshot.caret.box);
    caret_ = box ? CaretMark{box, {snapshot.caret.caret, snapshot.caret.anchor}, box->edits()}
                 : CaretMark{};
    for (PlayerNo player : {PlayerNo::One, PlayerNo::Two}) {
        highlight_.start(player, snapshot.highlight[std::size_t(player)]);
        pads_connected_[std::size_t(player)] = snapshot.pads_connected[std::size_t(player)];
    }
    const auto& screens = runtime.screens();
    shown_ = snapshot.shown >= 0 && std::size_t(snapshot.shown) < screens.size()
                 ? screens[std::size_t(snapshot.shown)]
                 : nullptr;
    repeating_ = false;
}

void Session::describe(runtime::StateVisitor& visitor) const {
    computer::describe(program_, computer_, visitor);
    held_.describe(visitor);
    const bool holds = caret_.box && caret_.edits == caret_.box->edits();
    visitor.text("Session.Caret", "Box", holds ? std::string_view(caret_.box->name()) : "none");
    visitor.number("Session.Caret", "At", holds ? std::int64_t(caret_.at.caret) : -1);
    visitor.number("Session.Caret", "Anchor", holds ? std::int64_t(caret_.at.anchor) : -1);
    static constexpr std::array<std::string_view, 2> kPads = {"Session.Pad1", "Session.Pad2"};
    for (PlayerNo player : {PlayerNo::One, PlayerNo::Two}) {
        visitor.number(kPads[std::size_t(player)], "Highlight", int(highlight_.at(player)));
        visitor.flag(kPads[std::size_t(player)], "Connected", pads_connected_[std::size_t(player)]);
    }
    visitor.text("Session", "Shown", shown_ ? std::string_view(shown_->name()) : "none");
}

void Session::describe_clockwork(runtime::StateVisitor& visitor) const {
    computer::describe_clockwork(program_, computer_, visitor);
    held_.describe_clockwork(visitor);
}

// ---- Listeners ------------------------------------------------------------------------------

void Session::listen(Listener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void Session::leave(Listener& listener) {
    std::erase(listeners_, &listener);
}

// ---- Input in the scripts' words ------------------------------------------------------------

void Session::key(const runtime::KeyEvent& key) {
    if (keeps_out(key.code)) return;
    runtime::Screen* shown = program_.shown_screen();
    if (!shown) return;
    shown->press_key(key);
    tell([&](Listener& l) { l.key(key); });
    notice_screen();
}

bool Session::key_down(const runtime::KeyEvent& key) {
    if (keeps_out(key.code)) return false;
    runtime::Screen* shown = program_.shown_screen();
    runtime::Element* focus = shown ? shown->focus() : nullptr;
    if (!focus || focus->kind() != runtime::ElementKind::TextBox) return false;
    return fire_key_down(static_cast<runtime::TextBox&>(*focus), key);
}

bool Session::fire_key_down(runtime::TextBox& box, const runtime::KeyEvent& key) {
    // The key-down event fires only while the box has the focus, as on the desktop.
    runtime::Screen& screen = box.screen();
    if (screen.focus() != &box) return false;
    if (box.on_key_down) box.on_key_down(key);
    tell([&](Listener& l) { l.key_down(box, key); });
    return screen.focus() == &box;
}

bool Session::edit(runtime::TextBox& box, std::size_t at, std::size_t count,
                   std::string_view with) {
    if (!box.screen().visible()) return false;
    const std::uint64_t edits = box.edits();
    box.replace(at, count, with);
    if (box.edits() != edits) tell([&](Listener& l) { l.edit(box, at, count, with); });
    return true;
}

void Session::press(const runtime::KeyEvent& key) {
    if (keeps_out(key.code)) return;
    // Nothing reaches the game while the battle screen is hidden.
    if (!program_.battle.visible()) return;
    program_.press_into_key_box(key);
    tell([&](Listener& l) { l.press(key); });
}

void Session::click(runtime::Element& element) {
    runtime::Screen& screen = element.screen();
    if (!screen.visible()) return;
    screen.click(element);
    tell([&](Listener& l) { l.click(element); });
    notice_screen();
}

void Session::set_focus(runtime::Screen& screen, runtime::Element* element) {
    if (!screen.visible()) return;
    screen.set_focus(element);
    tell([&](Listener& l) { l.focus(screen); });
}

void Session::focus_next(runtime::Screen& screen) {
    if (!screen.visible()) return;
    screen.focus_next();
    tell([](Listener& l) { l.focus_next(); });
}

void Session::set_computer(PlayerNo player, computer::Level level) {
    computer_.set_level(player, level);
    tell([&](Listener& l) { l.computer_level(player, level); });
    // A key of that player the person still holds, on the keyboard or a pad, stops repeating.
    for (const movement::Binding& binding : movement::kGameKeys)
        if (binding.player == player) held_.release_key(binding.code);
}

void Session::set_computer_seed(std::int64_t seed) {
    computer_.set_seed(seed);
    tell([&](Listener& l) { l.computer_seed(seed); });
}

void Session::set_match_mode(bool on) {
    if (on == match_.on()) return;
    match_.set_on(on);
    tell([&](Listener& l) { l.match_mode(on); });
    notice_screen();
}

bool Session::choose(match::Choice choice) {
    if (!match_.choose(choice)) return false;
    tell([&](Listener& l) { l.match_choice(choice); });
    notice_screen();
    return true;
}

// ---- A person's keyboard --------------------------------------------------------------------

bool Session::takes(const runtime::KeyEvent& key, KeyOrigin origin) const {
    // The person's own keys for a fighter the computer plays do nothing, not even type; nor
    // does any game key while a match holds the fight.
    if (keeps_out(key.code)) return false;
    // The keyboard repeats only the key pressed last; the session repeats every held game key.
    return !(origin == KeyOrigin::KeyboardRepeat && movement::is_game_key(key.code));
}

bool Session::keyboard_key_down(runtime::TextBox& box, const runtime::KeyEvent& key,
                                KeyOrigin origin) {
    if (!takes(key, origin)) return false;
    runtime::Screen& screen = box.screen();
    if (!screen.visible()) return false;  // a window still on its way out
    if (movement::is_game_key(key.code) && screen.focus() == &box)
        held_.press(pads::Device::keyboard(), box, key, now());
    return fire_key_down(box, key);
}

void Session::keyboard_key_up(int code) {
    held_.release(pads::Device::keyboard(), code);
}

void Session::keyboard_lost() {
    held_.release_all(pads::Device::keyboard());
}

void Session::caret_moved(const runtime::TextBox& box, std::size_t caret, std::size_t anchor) {
    caret_ = {&box, {caret, anchor}, box.edits()};
}

Session::Caret Session::caret_of(const runtime::TextBox& box) const {
    const std::size_t length = box.text().size();
    if (caret_.box != &box || caret_.edits != box.edits()) return {length, length};
    return {std::min(caret_.at.caret, length), std::min(caret_.at.anchor, length)};
}

void Session::repeat(const KeyRepeater::Repeat& r) {
    // A key still held while a match holds the fight repeats into nothing; once the next
    // round starts it reaches the game again.
    if (keeps_out(r.key.code)) return;
    const bool before = std::exchange(repeating_, true);
    if (r.device.is_keyboard())
        repeat_typing(*r.box, r.key);
    else
        press(r.key);  // a pad's held walk: its key into the key box
    repeating_ = before;
}

void Session::repeat_typing(runtime::TextBox& box, const runtime::KeyEvent& key) {
    // A key held on the keyboard: its key-down, and its character typed where the box's caret
    // is, over a selection, as a held key types into an edit box.
    if (!box.screen().visible()) return;
    if (!fire_key_down(box, key) || !key.typed) return;
    Caret caret = caret_of(box);
    const std::size_t low = std::min(caret.caret, caret.anchor);
    const std::size_t high = std::max(caret.caret, caret.anchor);
    const std::uint64_t edits = box.edits();
    edit(box, low, high - low, std::string_view(&key.typed, 1));
    if (box.edits() != edits) caret_ = {&box, {low + 1, low + 1}, box.edits()};
}

// ---- A person's pads ------------------------------------------------------------------------

Session::PadAsk Session::player_input(const pads::PlayerInput& input) {
    const bool release = input.edge == pads::Edge::Release;
    if (!release && computer_.plays(input.player)) return PadAsk::Nothing;
    // A held direction is held whatever the screen; its repeats go into the key box, which
    // takes them while the battle screen shows. A key of the keyboard bound to an action is
    // held as the game's own keys are, whatever its action.
    auto action = pads::game_action(input.action);
    if (action && (pads::is_walk(input.action) || input.device.is_keyboard())) {
        runtime::KeyEvent key = key_of(input.player, *action);
        if (release)
            held_.release(input.device, key.code);
        else
            held_.press(input.device, program_.battle.KeyDownText, key, now());
    }
    if (release) return PadAsk::Nothing;
    if (program_.shown_screen() == &program_.select) {
        select_press(input);
        return PadAsk::Nothing;
    }
    // On a match's winner's banner, Start asks for a rematch and Back for the select screen.
    if (match_.phase() == match::Phase::Over && match_.on()) {
        if (input.action == pads::Action::Start) choose(match::Choice::Rematch);
        if (input.action == pads::Action::Back) choose(match::Choice::Select);
        return PadAsk::Nothing;
    }
    // A pad's Start pauses a fight, as in most games: the front end's clock, not the game's.
    if (input.action == pads::Action::Start) return PadAsk::Pause;
    battle_press(input);
    return PadAsk::Nothing;
}

void Session::battle_press(const pads::PlayerInput& input) {
    if (auto action = pads::game_action(input.action))
        press(key_of(input.player, *action));
    else if (input.action == pads::Action::Back)
        click(program_.battle.Command1);
}

void Session::select_press(const pads::PlayerInput& input) {
    switch (input.action) {
        case pads::Action::WalkLeft:
        case pads::Action::WalkRight:
            highlight_.step(input.player, input.action);
            break;
        case pads::Action::Kick:
            click(portrait(input.player, highlight_.at(input.player)));
            break;
        case pads::Action::Start:
            click(program_.select.GoCommandButton);
            break;
        default:
            break;
    }
}

runtime::Image& Session::portrait(PlayerNo player, Character character) const {
    const screens::SelectForm& select = program_.select;
    const auto& row = player == PlayerNo::One ? select.player1_portraits : select.player2_portraits;
    return *row[std::size_t(character)];
}

void Session::pad(PlayerNo player, bool connected) {
    pads_connected_[std::size_t(player)] = connected;
}

}  // namespace session

/*
 * Turns what a session reports into scenario script lines, each starting with the session's
 * present millisecond and flushed at once. A key-down on a focused text box waits in pending_ for
 * the edit it predicts. When that edit comes in the same millisecond, the two become one `key`
 * line. Any other report, and flush() once the clock has moved on, first writes the waiting
 * key-down as a `keydown` line. After finish() writes the closing `expect` lines, every report
 * returns without writing.
 */
#include "frontend/scenario/recording.h"

#include "frontend/outside/escaped_text.h"
#include "frontend/scenario/names.h"
#include "runtime/characters.h"

namespace scenario {

namespace {

// PlayerNo::One gives Computer1 and any other player gives Computer2, the names the script's `set`
// lines take.
const char* player_name(fighters::PlayerNo player) {
    return player == fighters::PlayerNo::One ? "Computer1" : "Computer2";
}

}  // namespace

Recording::Recording(session::Session& session, std::ostream& out) : session_(session), out_(out) {
    out_ << "# Brawlbo 2, played live and recorded: every input at its millisecond, then the\n"
            "# state the game ended in. brawlbo2-scenario FILE plays it again and checks it.\n";
    const computer::Computer& computer = session.computer();
    // The head goes through the same listener methods, so its lines carry the time at
    // construction.
    computer_seed(computer.seed());
    for (fighters::PlayerNo player : fighters::kPlayers)
        if (computer.plays(player)) computer_level(player, computer.level(player));
    if (session.match().on()) match_mode(true);
    // Registered only after the head is written, so the session's reports always follow the seed
    // and levels.
    session.listen(*this);
}

Recording::~Recording() {
    session_.leave(*this);
}

std::ostream& Recording::line() {
    // A line such as "1500 key ..." starts with the millisecond and one blank.
    return out_ << now() << ' ';
}

void Recording::key(const runtime::KeyEvent& key) {
    if (finished_) return;
    // A waiting key-down came earlier, so it is written first to keep the lines in time order.
    settle_key();
    line() << "key " << runtime::key_name(key.code, key.shift) << '\n';
    out_.flush();
}

void Recording::key_down(const runtime::TextBox& box, const runtime::KeyEvent& key) {
    if (finished_) return;
    settle_key();
    // What the runner's `key` types after the key-down, as the game's text box types a key.
    PendingKey pending{now(), &box, key, std::nullopt};
    // Naming the key and parsing the name back gives the key as the runner will read it, so
    // `typed` is what the script's `key` will type.
    runtime::KeyEvent named = *runtime::parse_key(runtime::key_name(key.code, key.shift));
    const std::size_t length = box.text().size();
    if (box.screen().focus() != &box) {
        // The handler took the focus away: `key` types nothing either.
    } else if (named.code == runtime::key::Backspace) {
        // For the text "ab", Backspace predicts Effect{1, 1, ""}, dropping the last character's
        // bytes; an empty text predicts nothing.
        std::size_t last = runtime::last_character_size(box.text());
        if (length > 0) pending.typing = Effect{length - last, last, {}};
    } else if (named.typed && length < runtime::TextBox::kMaxLength) {
        // A typed 'x' on "ab" predicts Effect{2, 0, "x"}, added at the end; a full box predicts
        // nothing.
        pending.typing = Effect{length, 0, std::string(1, named.typed)};
    }
    pending_ = pending;
    // A key that types nothing is written at once; one that types waits for its edit.
    if (!pending_->typing) {
        line() << "key " << runtime::key_name(key.code, key.shift) << '\n';
        pending_.reset();
    }
    out_.flush();
}

void Recording::settle_key() {
    if (!pending_) return;
    out_ << pending_->at << " keydown "
         << runtime::key_name(pending_->key.code, pending_->key.shift) << '\n';
    pending_.reset();
}

void Recording::edit(const runtime::TextBox& box, std::size_t at, std::size_t count,
                     std::string_view with) {
    if (finished_) return;
    // The pair collapses only for the same box, the same millisecond and exactly the predicted
    // edit. Anything else writes `keydown` and then `edit`.
    if (pending_ && pending_->box == &box && pending_->at == now() &&
        pending_->typing == Effect{at, count, std::string(with)}) {
        line() << "key " << runtime::key_name(pending_->key.code, pending_->key.shift) << '\n';
        pending_.reset();
        out_.flush();
        return;
    }
    settle_key();
    line() << "edit " << box.name() << ' ' << at << ' ' << count;
    // An empty replacement writes no text field. Otherwise the text is escaped so that it stays
    // one field on one line.
    if (!with.empty()) out_ << ' ' << outside::escape_text(with);
    out_ << '\n';
    out_.flush();
}

void Recording::press(const runtime::KeyEvent& key) {
    if (finished_) return;
    settle_key();
    line() << "press " << runtime::key_name(key.code, key.shift) << '\n';
    out_.flush();
}

void Recording::click(const runtime::Element& element) {
    if (finished_) return;
    settle_key();
    line() << "click " << element.name() << '\n';
    out_.flush();
}

void Recording::focus(const runtime::Screen& screen) {
    if (finished_) return;
    settle_key();
    const runtime::Element* focus = screen.focus();
    // With no focused element the line says "none".
    line() << "set Focus " << (focus ? focus->name() : std::string("none")) << '\n';
    out_.flush();
}

void Recording::focus_next() {
    if (finished_) return;
    settle_key();
    // A focus move by Tab is written as the key, which the runner's `key Tab` plays again.
    line() << "key Tab\n";
    out_.flush();
}

void Recording::computer_level(fighters::PlayerNo player, computer::Level level) {
    if (finished_) return;
    settle_key();
    // The level is written as its number.
    line() << "set " << player_name(player) << ' ' << int(level) << '\n';
    out_.flush();
}

void Recording::computer_seed(std::int64_t seed) {
    if (finished_) return;
    settle_key();
    line() << "set ComputerSeed " << seed << '\n';
    out_.flush();
}

void Recording::match_mode(bool on) {
    if (finished_) return;
    settle_key();
    line() << "set MatchMode " << (on ? 1 : 0) << '\n';
    out_.flush();
}

void Recording::match_choice(match::Choice choice) {
    if (finished_) return;
    settle_key();
    line() << "choose " << match::choice_name(choice) << '\n';
    out_.flush();
}

void Recording::check_state() {
    if (finished_) return;
    settle_key();
    Names names(session_);
    const runtime::Ms at = now();
    // Every expect line shares the one time taken above. The stream is not flushed here; finish()
    // flushes it.
    for (const auto& [name, value] : names.dump())
        out_ << at << " expect " << name << ' ' << value << '\n';
}

void Recording::flush() {
    if (finished_) return;
    // A key-down waits for the edit of its own millisecond; once the game is past it, none
    // can come.
    if (pending_ && pending_->at < now()) settle_key();
    out_.flush();
}

void Recording::settle() {
    if (finished_) return;
    settle_key();
    out_.flush();
}

void Recording::finish() {
    if (finished_) return;
    // check_state runs before finished_ is set, because it writes nothing once the recording is
    // finished. A second finish() writes nothing.
    check_state();
    finished_ = true;
    out_.flush();
}

}  // namespace scenario

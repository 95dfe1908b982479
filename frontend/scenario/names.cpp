/*
 * Turns a name from a scenario script into an Accessor of three functions: get writes the current
 * value as text, set applies a text or says why it cannot, and read rewrites a text in get's
 * spelling so that `expect` compares values. find tries Screen and Focus first, then the computer
 * and match names, then the program's variables, and last OBJECT.PROPERTY, split at the final dot
 * and handed to find_property for timers, sheet pictures and elements. With a session, changes to
 * the focus, the computer players and match mode go through the session; without one they are made
 * directly. dump lists every name in a fixed order, and as_line renames a text box's Text to
 * EscapedText when a value cannot sit on a line verbatim.
 */
#include "frontend/scenario/names.h"

#include <algorithm>
#include <limits>

#include "frontend/outside/escaped_text.h"

namespace scenario {

namespace {

using outside::Checked;
using outside::quoted;

// The one spelling of a bool, shared by get and read so that both write the same text.
std::string boolean(bool b) {
    return b ? "true" : "false";
}

using Setter = std::function<std::optional<std::string>(std::string_view)>;
using Reader = std::function<Checked<std::string>(std::string_view)>;

// A setter that reads the text with `read` and applies what it reads.
template <typename Read, typename Apply>
Setter setter_of(Read read, Apply apply) {
    // When the text does not read, the reader's message is returned unchanged and apply is never
    // called, so a bad value changes nothing.
    return [=](std::string_view text) -> std::optional<std::string> {
        auto value = read(text);
        if (!value) return value.why();
        apply(*value);
        return std::nullopt;
    };
}

// A whole number from `lowest` to `highest`, as a name's value (the name leads the message).
auto integer_reader(std::string name, std::int64_t lowest, std::int64_t highest) {
    // The name leads the range message, so a bad Computer1 value gives "Computer1 " followed by
    // whole_number's reason.
    return [=](std::string_view text) -> Checked<std::int64_t> {
        auto v = outside::whole_number(text, lowest, highest);
        if (!v) return Checked<std::int64_t>::wrong(name + " " + v.why());
        return v;
    };
}

// set and read share one reader, so they take the same texts and the same range; read writes the
// number back with std::to_string, which is also how get writes it.
template <typename Get, typename Apply>
Names::Accessor integer_accessor(std::string name, std::int64_t lowest, std::int64_t highest,
                                 Get get, Apply apply) {
    auto read = integer_reader(name, lowest, highest);
    return Names::Accessor{ValueForm::Field, [get] { return std::to_string(get()); },
                           setter_of(read, apply),
                           [read](std::string_view text) -> Checked<std::string> {
                               auto v = read(text);
                               if (!v) return Checked<std::string>::wrong(v.why());
                               return std::to_string(*v);
                           }};
}

// Only the exact words are taken, case included: "True" or "1" is refused with the name in the
// message.
auto boolean_reader(std::string name) {
    return [=](std::string_view text) -> Checked<bool> {
        if (text == "true") return true;
        if (text == "false") return false;
        return Checked<bool>::wrong(name + " takes true or false, not " + quoted(text));
    };
}

template <typename Get, typename Apply>
Names::Accessor boolean_accessor(std::string name, Get get, Apply apply) {
    // As integer_accessor, but read writes the value back through boolean(), the spelling get
    // uses.
    auto read = boolean_reader(name);
    return Names::Accessor{ValueForm::Field, [get] { return boolean(get()); },
                           setter_of(read, apply),
                           [read](std::string_view text) -> Checked<std::string> {
                               auto v = read(text);
                               if (!v) return Checked<std::string>::wrong(v.why());
                               return boolean(*v);
                           }};
}

// Any text stands for itself.
Checked<std::string> verbatim(std::string_view text) {
    // Never fails: captions and texts take any text at all.
    return std::string(text);
}

// Bounds Left, Top, Width and Height to -1,000,000 through 1,000,000.
constexpr std::int64_t kTwipsLimit = 1'000'000;

// The caption of a label or a button: the rest of the line, verbatim.
template <typename WithCaption>
Names::Accessor caption_of(WithCaption* element) {
    // RestOfLine, because a caption's inner blanks count; set accepts any text and never fails.
    return Names::Accessor{ValueForm::RestOfLine, [element] { return element->caption(); },
                           [element](std::string_view v) -> std::optional<std::string> {
                               element->set_caption(std::string(v));
                               return std::nullopt;
                           },
                           verbatim};
}

}  // namespace

// Linear search of the program's variables; the first with the name wins, and nullptr means none
// has it.
runtime::Variable* Names::find_variable(std::string_view name) const {
    for (const screens::NamedVariable& v : program_.variables())
        if (v.name == name) return v.variable;
    return nullptr;
}

runtime::Element* Names::find_element(std::string_view name) const {
    // The battle screen is searched before the select screen, so a name on both resolves to the
    // battle screen's element.
    if (auto* e = program_.battle.element(name)) return e;
    return program_.select.element(name);
}

runtime::Timer* Names::find_timer(std::string_view name) const {
    // Same order as find_element: a battle timer shadows a select timer of the same name.
    if (auto* t = program_.battle.timer(name)) return t;
    return program_.select.timer(name);
}

// Order decides precedence: Screen and Focus win over any variable of those names, and the
// computer and match names are tried before the variables.
std::optional<Names::Accessor> Names::find(std::string_view name, std::string* error) const {
    runtime::Runtime& rt = program_.runtime;
    // Screen can be read and compared, but set always refuses it.
    if (name == "Screen") {
        return Accessor{ValueForm::Field,
                        [&rt] {
                            runtime::Screen* s = rt.shown_screen();
                            return s ? s->name() : std::string("none");
                        },
                        [](std::string_view) -> std::optional<std::string> {
                            return "Screen cannot be set; click Back or Done instead";
                        },
                        [&rt](std::string_view v) -> Checked<std::string> {
                            // read takes any screen's name or "none"; the loop also builds the
                            // list for the message, e.g. screens A and B give "Screen is A, B, or
                            // none, not ...".
                            std::string names;
                            for (runtime::Screen* s : rt.screens()) {
                                if (s->name() == v) return std::string(v);
                                names += s->name() + ", ";
                            }
                            if (v == "none") return std::string(v);
                            return Checked<std::string>::wrong("Screen is " + names +
                                                               "or none, not " + quoted(v));
                        }};
    }
    if (name == "Focus") {
        return Accessor{
            ValueForm::Field,
            [&rt] {
                runtime::Screen* s = rt.shown_screen();
                // "none" when no screen is shown or the shown screen has no focused element.
                return s && s->focus() ? s->focus()->name() : std::string("none");
            },
            [&rt, session = session_](std::string_view v) -> std::optional<std::string> {
                runtime::Screen* s = rt.shown_screen();
                if (!s) return "no screen is shown";
                // "none" clears the focus (nullptr); any other name must be an element of the
                // shown screen for which can_take_focus holds.
                runtime::Element* e = v == "none" ? nullptr : s->element(v);
                if (v != "none" && (!e || !e->can_take_focus()))
                    return quoted(v) +
                           " is no button or text box of the shown screen that can take the focus";
                // Through the session when there is one, so its listeners hear the change;
                // otherwise the screen is set directly.
                if (session)
                    session->set_focus(*s, e);
                else
                    s->set_focus(e);
                return std::nullopt;
            },
            [&rt](std::string_view v) -> Checked<std::string> {
                // read checks the name against controls on every screen with is_control, not only
                // the shown one, and so does not repeat set's can_take_focus test.
                if (v == "none") return std::string(v);
                for (runtime::Screen* s : rt.screens())
                    if (runtime::Element* e = s->element(v); e && e->is_control())
                        return std::string(v);
                return Checked<std::string>::wrong(
                    "Focus is a button or a text box, or none, not " + quoted(v));
            }};
    }
    if (auto computer = find_computer(name)) return computer;
    if (auto match = find_match(name)) return match;
    if (runtime::Variable* v = find_variable(name)) {
        // P1Character and P2Character are ranged 0 through kCharacterCount-1; every other variable
        // takes the int16 range, -32768 through 32767.
        bool character = name == "P1Character" || name == "P2Character";
        std::int64_t lowest = character ? 0 : std::numeric_limits<std::int16_t>::min();
        std::int64_t highest =
            character ? fighters::kCharacterCount - 1 : std::numeric_limits<std::int16_t>::max();
        return integer_accessor(
            std::string(name), lowest, highest, [v] { return v->value(); },
            [v](std::int64_t x) { *v = int(x); });
    }
    // The last dot splits the name: "A.B.C" gives object "A.B" and property "C"; a name with no
    // dot that nothing above matched is unknown.
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        *error = "unknown name " + quoted(name);
        return std::nullopt;
    }
    return find_property(name.substr(0, dot), name.substr(dot + 1), error);
}

// Computer1 and Computer2 (who plays each fighter: 0 a person, 1 to 3 the computer at easy,
// normal or hard) and ComputerSeed (the seed of the computer's random choices).
std::optional<Names::Accessor> Names::find_computer(std::string_view name) const {
    // c is captured by reference and session as a pointer; both must outlive the accessor
    // returned.
    computer::Computer& c = computer_;
    session::Session* session = session_;
    for (fighters::PlayerNo p : {fighters::PlayerNo::One, fighters::PlayerNo::Two}) {
        // Each pass matches the name to one player; levels run 0 through computer::kHighestLevel.
        if (name != (p == fighters::PlayerNo::One ? "Computer1" : "Computer2")) continue;
        return integer_accessor(
            std::string(name), 0, computer::kHighestLevel, [&c, p] { return int(c.level(p)); },
            [&c, session, p](std::int64_t v) {
                if (session)
                    session->set_computer(p, computer::Level(v));
                else
                    c.set_level(p, computer::Level(v));
            });
    }
    // The seed takes outside's full whole-number range.
    if (name != "ComputerSeed") return std::nullopt;
    return integer_accessor(
        "ComputerSeed", outside::kLowestWhole, outside::kHighestWhole, [&c] { return c.seed(); },
        [&c, session](std::int64_t v) {
            if (session)
                session->set_computer_seed(v);
            else
                c.set_seed(v);
        });
}

// Match mode: MatchMode (0 off, 1 on; set and read) and, read only, MatchRound, MatchScore1,
// MatchScore2, MatchRoundWinner (who won the round that ended last: 1, 2, or 0 for a draw or
// none yet), MatchWinner (who won the match once it is over, else 0) and MatchState
// (Fighting, KO or Over).
std::optional<Names::Accessor> Names::find_match(std::string_view name) const {
    // Returning nullopt here, for a name without the prefix or with no match, lets find go on to
    // the variables.
    if (!name.starts_with("Match") || !match_) return std::nullopt;
    const match::Match& m = *match_;
    if (name == "MatchMode") {
        return integer_accessor(
            "MatchMode", 0, 1, [&m] { return m.on() ? 1 : 0; },
            [session = session_, loose = loose_match_](std::int64_t v) {
                if (session)
                    session->set_match_mode(v != 0);
                else if (loose)
                    loose->set_on(v != 0);
            });
    }
    // An empty player becomes 0 and any other becomes int(p)+1, matching the 1, 2, or 0 above.
    auto player_number = [](std::optional<fighters::PlayerNo> p) {
        return p ? int(*p) + 1 : 0;
    };
    std::function<int()> get;
    if (name == "MatchRound") get = [&m] { return m.round(); };
    if (name == "MatchScore1") get = [&m] { return m.wins(fighters::PlayerNo::One); };
    if (name == "MatchScore2") get = [&m] { return m.wins(fighters::PlayerNo::Two); };
    if (name == "MatchRoundWinner")
        get = [&m, player_number] { return player_number(m.round_winner()); };
    if (name == "MatchWinner") get = [&m, player_number] { return player_number(m.winner()); };
    std::string full(name);
    auto read_only = [full](std::string_view) -> std::optional<std::string> {
        return full + " cannot be set; the match keeps it";
    };
    // Built with a no-op apply so that read still checks 0 through kHighestWhole; set is then
    // replaced with the read-only refusal.
    if (get) {
        Accessor a = integer_accessor(full, 0, outside::kHighestWhole, get, [](std::int64_t) {});
        a.set = read_only;
        return a;
    }
    // Any other Match-prefixed name falls back to find, which tries the variables next.
    if (name != "MatchState") return std::nullopt;
    return Accessor{ValueForm::Field, [&m] { return std::string(match::phase_name(m.phase())); },
                    read_only, [](std::string_view v) -> Checked<std::string> {
                        // read takes exactly the three phase names as phase_name spells them.
                        for (match::Phase p :
                             {match::Phase::Fighting, match::Phase::Knockout, match::Phase::Over})
                            if (v == match::phase_name(p)) return std::string(v);
                        return Checked<std::string>::wrong(
                            "MatchState is Fighting, KO or Over, not " + quoted(v));
                    }};
}

std::optional<Names::Accessor> Names::find_property(std::string_view object,
                                                    std::string_view property,
                                                    std::string* error) const {
    // full both names the accessor in messages and leads every error below.
    std::string full = std::string(object) + "." + std::string(property);
    const runtime::PictureBook& book = program_.runtime.pictures();

    // Timers are searched before elements, so a timer shadows an element of the same name; only
    // Enabled and Interval (0 through 65535) exist.
    if (runtime::Timer* t = find_timer(object)) {
        if (property == "Enabled")
            return boolean_accessor(
                full, [t] { return t->enabled(); }, [t](bool b) { t->set_enabled(b); });
        if (property == "Interval")
            return integer_accessor(
                full, 0, 65535, [t] { return t->interval(); },
                [t](std::int64_t v) { t->set_interval(int(v)); });
        *error = "timer " + std::string(object) + " has no " + quoted(property) +
                 " (only Enabled and Interval)";
        return std::nullopt;
    }

    // A picture named as SHEET(INDEX), or none.
    Reader picture_reader = [&book, full](std::string_view v) -> Checked<std::string> {
        auto p = book.parse(v);
        if (!p)
            return Checked<std::string>::wrong(full + " takes SHEET(INDEX) or none, not " +
                                               quoted(v));
        return book.describe(*p);
    };

    // A picture of a sheet, as SHEET(INDEX).Picture: readable, never set.
    if (auto p = book.parse(object); p && !p->empty() && property == "Picture") {
        runtime::Picture picture = *p;
        return Accessor{ValueForm::Field, [&book, picture] { return book.describe(picture); },
                        [full](std::string_view) -> std::optional<std::string> {
                            return full + " cannot be set";
                        },
                        picture_reader};
    }

    // Looked up in the same battle-then-select order as find_element.
    runtime::Element* e = find_element(object);
    if (!e) {
        *error = "unknown element or timer " + quoted(object);
        return std::nullopt;
    }
    using runtime::ElementKind;
    // Records the error and returns nothing, for a property the element's kind lacks.
    auto no_such = [&]() -> std::optional<Accessor> {
        *error = std::string(object) + " has no " + quoted(property);
        return std::nullopt;
    };
    // Left, Top, Width and Height share one range, ±kTwipsLimit, and read through the element's
    // own getters.
    auto position = [&](auto get, auto set) -> std::optional<Accessor> {
        return integer_accessor(
            full, -kTwipsLimit, kTwipsLimit, [e, get] { return get(*e); },
            [e, set](std::int64_t v) { set(*e, int(v)); });
    };
    if (property == "Left")
        return position([](runtime::Element& x) { return x.left(); },
                        [](runtime::Element& x, int v) { x.set_left(v); });
    if (property == "Top")
        return position([](runtime::Element& x) { return x.top(); },
                        [](runtime::Element& x, int v) { x.set_top(v); });
    if (property == "Width")
        return position([](runtime::Element& x) { return x.width(); },
                        [](runtime::Element& x, int v) { x.set_width(v); });
    if (property == "Height")
        return position([](runtime::Element& x) { return x.height(); },
                        [](runtime::Element& x, int v) { x.set_height(v); });
    if (property == "Visible")
        return boolean_accessor(
            full, [e] { return e->visible(); }, [e](bool b) { e->set_visible(b); });
    // Enabled exists only on controls; asking a label for it is an error.
    if (property == "Enabled") {
        if (!e->is_control()) return no_such();
        return boolean_accessor(
            full, [e] { return e->enabled(); }, [e](bool b) { e->set_enabled(b); });
    }
    // Only labels and buttons have captions; kind() is checked before each static_cast.
    if (property == "Caption") {
        if (e->kind() == ElementKind::Label) return caption_of(static_cast<runtime::Label*>(e));
        if (e->kind() == ElementKind::Button) return caption_of(static_cast<runtime::Button*>(e));
        return no_such();
    }
    if (property == "Text") {
        // Text exists only on text boxes.
        if (e->kind() != ElementKind::TextBox) return no_such();
        auto* box = static_cast<runtime::TextBox*>(e);
        return Accessor{ValueForm::RestOfLine, [box] { return box->text(); },
                        [box](std::string_view v) -> std::optional<std::string> {
                            box->set_text(std::string(v));
                            return std::nullopt;
                        },
                        verbatim};
    }
    if (property == "EscapedText") {
        // The text as escape_text writes it, for a text that holds what a line cannot hold
        // verbatim. Values are compared, not spellings: "%20a" and "%20%61" are one text.
        if (e->kind() != ElementKind::TextBox) return no_such();
        auto* box = static_cast<runtime::TextBox*>(e);
        // set stores the unescaped text; the accessor's read escapes it again, so the spelling it
        // gives is the one get writes.
        auto read = [full](std::string_view v) -> Checked<std::string> {
            auto text = outside::unescape_text(v);
            if (!text)
                return Checked<std::string>::wrong(
                    full + " takes %XX escapes of two hexadecimal digits, not " + quoted(v));
            return std::move(*text);
        };
        return Accessor{
            ValueForm::RestOfLine, [box] { return outside::escape_text(box->text()); },
            setter_of(read, [box](std::string text) { box->set_text(std::move(text)); }),
            [read](std::string_view v) -> Checked<std::string> {
                auto text = read(v);
                if (!text) return text;
                return outside::escape_text(*text);
            }};
    }
    if (property == "Picture") {
        if (e->kind() != ElementKind::Image) return no_such();
        auto* img = static_cast<runtime::Image*>(e);
        // set refuses a bad text with the same message picture_reader gives, and leaves the
        // picture unchanged.
        return Accessor{ValueForm::Field, [img, &book] { return book.describe(img->picture()); },
                        [img, &book, full](std::string_view v) -> std::optional<std::string> {
                            auto p = book.parse(v);
                            if (!p) return full + " takes SHEET(INDEX) or none, not " + quoted(v);
                            img->set_picture(*p);
                            return std::nullopt;
                        },
                        picture_reader};
    }
    return no_such();
}

// Order: Screen, Focus, variables, computer names, match names, then each screen's element
// properties and timers, battle before select.
std::vector<std::pair<std::string, std::string>> Names::dump() const {
    std::vector<std::pair<std::string, std::string>> out;
    // find's error is not used: dump asks only for names it builds from the program itself.
    std::string unused;
    auto add = [&](const std::string& name) { out.emplace_back(name, find(name, &unused)->get()); };
    add("Screen");
    add("Focus");
    for (const screens::NamedVariable& v : program_.variables()) add(std::string(v.name));
    for (const char* name : {"Computer1", "Computer2", "ComputerSeed"}) add(name);
    // Match mode's names only while it is on: off, the game is the game without it.
    if (match_ && match_->on())
        for (const char* name : {"MatchMode", "MatchState", "MatchRound", "MatchScore1",
                                 "MatchScore2", "MatchRoundWinner", "MatchWinner"})
            add(name);
    // For each element, every property is tried and those find refuses (Caption on an image, Text
    // on a label) are skipped.
    for (runtime::Screen* screen : {static_cast<runtime::Screen*>(&program_.battle),
                                    static_cast<runtime::Screen*>(&program_.select)}) {
        for (auto& e : screen->elements()) {
            for (const char* p : {"Left", "Top", "Width", "Height", "Visible", "Enabled", "Caption",
                                  "Text", "Picture"}) {
                std::string name = e->name() + "." + p;
                auto a = find(name, &unused);
                if (!a) continue;
                std::string value = a->get();
                // as_line may escape the value in place and rename Text to EscapedText, so the
                // pair holds a name and value a line can carry.
                std::string shown = as_line(name, {&value});
                out.emplace_back(std::move(shown), std::move(value));
            }
        }
        // Every timer gives exactly two names, Enabled and Interval.
        for (auto& t : screen->timers()) {
            add(t->name() + ".Enabled");
            add(t->name() + ".Interval");
        }
    }
    return out;
}

// Verbatim exactly when escape_text leaves the value as it is.
bool holds_verbatim(std::string_view value) {
    return outside::escape_text(value) == value;
}

std::string as_line(std::string name, std::initializer_list<std::string*> values) {
    constexpr std::string_view kText = ".Text";
    // A name is kept unless it ends in ".Text" and at least one value cannot be held verbatim;
    // then every value is escaped, so they all share one spelling, e.g. "Box.Text" with a value
    // holding a line break becomes "Box.EscapedText".
    if (!name.ends_with(kText) || std::all_of(values.begin(), values.end(),
                                              [](std::string* v) { return holds_verbatim(*v); }))
        return name;
    for (std::string* value : values) *value = outside::escape_text(*value);
    name.replace(name.size() - kText.size(), kText.size(), ".EscapedText");
    return name;
}

}  // namespace scenario

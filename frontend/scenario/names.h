// The names a scenario script reads and writes: the program's variables, element properties,
// timers, the shown screen and the focus, and who plays each fighter, each with its value as
// text.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/computer/computer.h"
#include "frontend/outside/numbers.h"
#include "frontend/session/session.h"
#include "screens/program.h"

namespace scenario {

// How a value is written after the name: one field, or the rest of the line (captions and
// texts, whose inner blanks count).
enum class ValueForm { Field, RestOfLine };

class Names {
public:
    // The names of a game without a session; the match's names only with a match.
    Names(screens::Program& program, computer::Computer& computer, match::Match* match = nullptr)
        : program_(program), computer_(computer), match_(match), loose_match_(match) {}
    // The names of a session's game. Setting the focus, the computer players or match mode is
    // then an input of the session, which its listeners hear.
    explicit Names(session::Session& session)
        : program_(session.program()),
          computer_(session.computer()),
          session_(&session),
          match_(&session.match()) {}

    struct Accessor {
        ValueForm form = ValueForm::Field;
        std::function<std::string()> get;
        // Returns an error in plain English, or nothing when the value was set.
        std::function<std::optional<std::string>(std::string_view)> set;
        // The value a script's text names, written as `get` writes it, so that `expect`
        // compares values, not spellings; or what is wrong with a text that names no value of
        // the name's kind (the same values `set` takes).
        std::function<outside::Checked<std::string>(std::string_view)> read;
    };

    // The accessor of a name, or an error saying why the name is unknown.
    std::optional<Accessor> find(std::string_view name, std::string* error) const;

    // Every name with its value, in a fixed order, as a line can hold it (as_line).
    std::vector<std::pair<std::string, std::string>> dump() const;

private:
    std::optional<Accessor> find_property(std::string_view object, std::string_view property,
                                          std::string* error) const;
    runtime::Element* find_element(std::string_view name) const;
    runtime::Timer* find_timer(std::string_view name) const;
    runtime::Variable* find_variable(std::string_view name) const;
    std::optional<Accessor> find_computer(std::string_view name) const;
    std::optional<Accessor> find_match(std::string_view name) const;

    screens::Program& program_;
    computer::Computer& computer_;
    session::Session* session_ = nullptr;
    const match::Match* match_ = nullptr;
    match::Match* loose_match_ = nullptr;  // set straight, without a session
};

// The name under which a line holds `values` of `name`: a text box's text that a line cannot
// hold verbatim (a line break, a '#' after a blank, a blank at its end, a letter outside
// ASCII) is written as the box's EscapedText, the values escaped in place; any other name and
// value stay as they are.
std::string as_line(std::string name, std::initializer_list<std::string*> values);
// Whether `value` is written as it is.
bool holds_verbatim(std::string_view value);

}  // namespace scenario

// The names a scenario script reads and writes: the program's variables, element properties,
// timers, the shown screen and the focus, and who plays each fighter, each with its value as
// text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/computer/computer.h"
#include "screens/program.h"

namespace scenario {

// How a value is written after the name: one field, or the rest of the line (captions and
// texts, whose inner blanks count).
enum class ValueForm { Field, RestOfLine };

class Names {
public:
    Names(screens::Program& program, computer::Computer& computer)
        : program_(program), computer_(computer) {}

    struct Accessor {
        ValueForm form = ValueForm::Field;
        std::function<std::string()> get;
        // Returns an error in plain English, or nothing when the value was set.
        std::function<std::optional<std::string>(std::string_view)> set;
    };

    // The accessor of a name, or an error saying why the name is unknown.
    std::optional<Accessor> find(std::string_view name, std::string* error) const;

    // Every name with its value, in a fixed order.
    std::vector<std::pair<std::string, std::string>> dump() const;

private:
    std::optional<Accessor> find_property(std::string_view object, std::string_view property,
                                          std::string* error) const;
    runtime::Element* find_element(std::string_view name) const;
    runtime::Timer* find_timer(std::string_view name) const;
    runtime::Variable* find_variable(std::string_view name) const;
    std::optional<Accessor> find_computer(std::string_view name) const;

    screens::Program& program_;
    computer::Computer& computer_;
};

}  // namespace scenario

#include "frontend/scenario/script.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "frontend/outside/escaped_text.h"
#include "frontend/outside/lines.h"
#include "frontend/scenario/names.h"

namespace scenario {

namespace {

using outside::quoted;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The last millisecond a script may name: the largest time a 32-bit clock can hold.
constexpr runtime::Ms kLastTime = 2147483647;

// A line cut into fields; `rest` keeps where each field starts, for verbatim values.
struct Fields {
    std::vector<std::string_view> words;
    std::vector<std::size_t> starts;
};

// Splits a line into blank-separated fields, dropping everything from a field that starts
// with '#'.
std::string_view strip_comment(std::string_view line, Fields& fields) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') {
            line = line.substr(0, i);
            while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
            break;
        }
        std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        fields.words.push_back(line.substr(start, i - start));
        fields.starts.push_back(start);
    }
    return line;
}

class Interpreter {
public:
    Interpreter(session::Session& session, const std::string& file, std::ostream& out,
                const ShotWriter& shot)
        : session_(session),
          program_(session.program()),
          computer_(session.computer()),
          names_(session),
          file_(file),
          out_(out),
          shot_(shot) {}

    // Returns false when the line is malformed (the file stops).
    bool run_line(std::string_view raw, int number) {
        line_ = number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Fields f;
        std::string_view line = strip_comment(raw, f);
        if (f.words.empty()) return true;
        if (f.words.size() < 2) return malformed("a line needs a time and a verb");

        std::string_view when = f.words[0];
        if (!std::all_of(when.begin(), when.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return malformed(quoted(when) + " is not a time in whole milliseconds");
        runtime::Ms time = 0;
        auto [end, err] = std::from_chars(when.data(), when.data() + when.size(), time);
        if (err != std::errc() || time > kLastTime)
            return malformed("time " + quoted(when) + " is past " + std::to_string(kLastTime) +
                             ", the last time a script may name");
        if (time < program_.runtime.now())
            return malformed("time " + std::to_string(time) + " comes before the previous line's " +
                             std::to_string(program_.runtime.now()));
        // The ticks up to the line's time, with the computer players' input at its moments.
        session_.run_until(time);

        std::string_view verb = f.words[1];
        auto arg_count = f.words.size() - 2;
        if (verb == "key") {
            if (arg_count != 1) return malformed("key takes one key name or code");
            auto key = runtime::parse_key(f.words[2]);
            if (!key) return malformed("unknown key " + quoted(f.words[2]));
            // A person's key for a fighter the computer plays does nothing.
            session_.key(*key);
            return true;
        }
        if (verb == "keydown" || verb == "press") {
            if (arg_count != 1) return malformed(std::string(verb) + " takes one key name or code");
            auto key = runtime::parse_key(f.words[2]);
            if (!key) return malformed("unknown key " + quoted(f.words[2]));
            // Nothing for a game key of a fighter the computer plays.
            if (verb == "press")
                session_.press(*key);
            else
                session_.key_down(*key);  // the typing, if any, is a line of its own
            return true;
        }
        if (verb == "edit") return edit(line, f);
        if (verb == "click") {
            if (arg_count != 1) return malformed("click takes one element name");
            return click(f.words[2]);
        }
        if (verb == "set" || verb == "expect") {
            if (arg_count < 1) return malformed(std::string(verb) + " takes a name and a value");
            std::string error;
            auto accessor = names_.find(f.words[2], &error);
            if (!accessor) return malformed(error);
            std::string value = value_of(*accessor, line, f);
            if (accessor->form == ValueForm::Field && arg_count != 2)
                return malformed(std::string(verb) + " " + std::string(f.words[2]) +
                                 " takes one value");
            return verb == "set" ? set(*accessor, value) : expect(*accessor, f.words[2], value);
        }
        if (verb == "choose") {
            if (arg_count != 1) return malformed("choose takes Rematch or Select");
            auto choice = match::choice_named(f.words[2]);
            if (!choice) return malformed("choose takes Rematch or Select, not " + quoted(f.words[2]));
            // Nothing happens unless a match is over and its banner shows.
            session_.choose(*choice);
            return true;
        }
        if (verb == "dump") {
            if (arg_count != 0) return malformed("dump takes nothing");
            for (auto& [name, value] : names_.dump()) out_ << name << ' ' << value << '\n';
            return true;
        }
        if (verb == "shot") {
            if (arg_count != 1) return malformed("shot takes one file path");
            if (!shot_) return malformed("this runner cannot draw pictures");
            if (auto error = shot_(program_, computer_, std::string(f.words[2])))
                return malformed(*error);
            return true;
        }
        return malformed("unknown verb " + quoted(verb));
    }

    Outcome outcome() const { return outcome_; }

    void too_long(int number) {
        line_ = number;
        malformed("the line is longer than " + std::to_string(kLongestLine) +
                  " bytes, the longest a script may hold");
    }

private:
    static std::string value_of(const Names::Accessor& a, std::string_view line, const Fields& f) {
        if (a.form == ValueForm::Field)
            return f.words.size() > 3 ? std::string(f.words[3]) : std::string();
        // The rest of the line after the one blank that ends the name, verbatim.
        std::size_t after_name = f.starts[2] + f.words[2].size();
        if (after_name + 1 > line.size()) return {};
        return std::string(line.substr(after_name + 1));
    }

    bool click(std::string_view name) {
        runtime::Screen* shown = program_.shown_screen();
        if (shown) {
            if (runtime::Element* e = shown->element(name)) {
                session_.click(*e);
                return true;
            }
        }
        // An element of a screen that is not shown cannot be clicked: nothing happens.
        for (runtime::Screen* s : program_.runtime.screens())
            if (s->element(name)) return true;
        return malformed("unknown element " + quoted(name));
    }

    // edit BOX AT COUNT [TEXT]: the COUNT bytes of the box's text from byte AT give way to
    // TEXT (escaped), as the platform's text box edits where its caret or selection is.
    bool edit(std::string_view line, const Fields& f) {
        if (f.words.size() < 5)
            return malformed("edit takes a text box, a place, a count and a text");
        std::string_view name = f.words[2];
        runtime::Element* element = nullptr;
        bool shown = false;
        for (runtime::Screen* s : program_.runtime.screens()) {
            if (runtime::Element* e = s->element(name)) {
                element = e;
                shown = s == program_.shown_screen();
            }
        }
        if (!element) return malformed("unknown element " + quoted(name));
        if (element->kind() != runtime::ElementKind::TextBox)
            return malformed(quoted(name) + " is no text box");
        std::size_t numbers[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            std::string_view word = f.words[3 + std::size_t(i)];
            auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), numbers[i]);
            if (err != std::errc() || end != word.data() + word.size())
                return malformed("edit takes a place and a count in whole bytes, not " +
                                 quoted(word));
        }
        std::size_t after_count = f.starts[4] + f.words[4].size();
        std::string_view rest =
            after_count + 1 > line.size() ? std::string_view() : line.substr(after_count + 1);
        auto text = outside::unescape_text(rest);
        if (!text)
            return malformed("the text of edit takes %XX escapes of two hexadecimal digits, not " +
                             quoted(rest));
        // A text box of a screen that is not shown cannot be edited: nothing happens.
        if (shown)
            session_.edit(static_cast<runtime::TextBox&>(*element), numbers[0], numbers[1], *text);
        return true;
    }

    bool set(const Names::Accessor& a, const std::string& value) {
        if (auto error = a.set(value)) return malformed(*error);
        return true;
    }

    // Compares values, not spellings: the line's value is read as the name's kind (a value of
    // another kind is malformed) and written as the name writes it.
    bool expect(const Names::Accessor& a, std::string_view name, const std::string& text) {
        if (a.form == ValueForm::Field && text.empty())
            return malformed("expect " + std::string(name) + " takes a value");
        auto wanted = a.read(text);
        if (!wanted) return malformed(wanted.why());
        std::string actual = a.get();
        if (actual == *wanted) {
            ++outcome_.passed;
            return true;
        }
        ++outcome_.failed;
        // A miss line is one line, whatever the texts hold.
        std::string want = *wanted;
        std::string shown = as_line(std::string(name), {&want, &actual});
        out_ << file_ << ':' << line_ << ": expected " << shown << ' ' << want << ", got " << actual
             << '\n';
        return true;
    }

    bool malformed(const std::string& reason) {
        outcome_.malformed = true;
        out_ << file_ << ':' << line_ << ": " << reason << '\n';
        return false;
    }

    session::Session& session_;
    screens::Program& program_;
    computer::Computer& computer_;
    Names names_;
    const std::string& file_;
    std::ostream& out_;
    const ShotWriter& shot_;
    int line_ = 0;
    Outcome outcome_;
};

}  // namespace

Outcome run_script_on(session::Session& session, std::istream& script, const std::string& file_name,
                      std::ostream& out, const ShotWriter& shot) {
    Interpreter interpreter(session, file_name, out, shot);
    std::streambuf* bytes = script.rdbuf();
    std::string line;
    int number = 0;
    bool cut_short = false;
    while (bytes) {
        outside::LineEnd end = outside::read_line(*bytes, line, kLongestLine);
        if (end == outside::LineEnd::EndOfInput && line.empty()) break;
        ++number;
        if (end == outside::LineEnd::TooLong) {
            interpreter.too_long(number);
            break;
        }
        if (!interpreter.run_line(line, number)) break;
        if (end == outside::LineEnd::EndOfInput) {
            cut_short = true;
            break;
        }
    }
    Outcome outcome = interpreter.outcome();
    outcome.lines = number;
    outcome.cut_short = cut_short;
    return outcome;
}

Outcome run_script(std::istream& script, const std::string& file_name, std::ostream& out,
                   const ShotWriter& shot) {
    session::Session session;
    return run_script_on(session, script, file_name, out, shot);
}

}  // namespace scenario

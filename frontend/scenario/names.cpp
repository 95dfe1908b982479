#include "frontend/scenario/names.h"

#include <charconv>
#include <limits>

#include "frontend/scenario/escaped_text.h"

namespace scenario {

namespace {

std::optional<long> parse_integer(std::string_view text) {
    long value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> parse_boolean(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::string boolean(bool b) {
    return b ? "true" : "false";
}

using Setter = std::function<std::optional<std::string>(std::string_view)>;

Setter integer_setter(std::string name, long lowest, long highest, std::function<void(int)> apply) {
    return [=](std::string_view text) -> std::optional<std::string> {
        auto v = parse_integer(text);
        if (!v) return name + " takes a whole number, not '" + std::string(text) + "'";
        if (*v < lowest || *v > highest)
            return name + " takes " + std::to_string(lowest) + " to " + std::to_string(highest) +
                   ", not " + std::string(text);
        apply(int(*v));
        return std::nullopt;
    };
}

Setter boolean_setter(std::string name, std::function<void(bool)> apply) {
    return [=](std::string_view text) -> std::optional<std::string> {
        auto v = parse_boolean(text);
        if (!v) return name + " takes true or false, not '" + std::string(text) + "'";
        apply(*v);
        return std::nullopt;
    };
}

constexpr long kTwipsLimit = 1'000'000;

// The caption of a label or a button: the rest of the line, verbatim.
template <typename WithCaption>
Names::Accessor caption_of(WithCaption* element) {
    return Names::Accessor{ValueForm::RestOfLine, [element] { return element->caption(); },
                           [element](std::string_view v) -> std::optional<std::string> {
                               element->set_caption(std::string(v));
                               return std::nullopt;
                           }};
}

}  // namespace

runtime::Variable* Names::find_variable(std::string_view name) const {
    for (const screens::NamedVariable& v : program_.variables())
        if (v.name == name) return v.variable;
    return nullptr;
}

runtime::Element* Names::find_element(std::string_view name) const {
    if (auto* e = program_.battle.element(name)) return e;
    return program_.select.element(name);
}

runtime::Timer* Names::find_timer(std::string_view name) const {
    if (auto* t = program_.battle.timer(name)) return t;
    return program_.select.timer(name);
}

std::optional<Names::Accessor> Names::find(std::string_view name, std::string* error) const {
    runtime::Runtime& rt = program_.runtime;
    if (name == "Screen") {
        return Accessor{ValueForm::Field,
                        [&rt] {
                            runtime::Screen* s = rt.shown_screen();
                            return s ? s->name() : std::string("none");
                        },
                        [](std::string_view) -> std::optional<std::string> {
                            return "Screen cannot be set; click Back or Done instead";
                        }};
    }
    if (name == "Focus") {
        return Accessor{
            ValueForm::Field,
            [&rt] {
                runtime::Screen* s = rt.shown_screen();
                return s && s->focus() ? s->focus()->name() : std::string("none");
            },
            [&rt](std::string_view v) -> std::optional<std::string> {
                runtime::Screen* s = rt.shown_screen();
                if (!s) return "no screen is shown";
                if (v == "none") {
                    s->set_focus(nullptr);
                    return std::nullopt;
                }
                runtime::Element* e = s->element(v);
                if (!e || !e->can_take_focus())
                    return std::string(v) +
                           " is no button or text box of the shown screen that can take the focus";
                s->set_focus(e);
                return std::nullopt;
            }};
    }
    if (auto computer = find_computer(name)) return computer;
    if (runtime::Variable* v = find_variable(name)) {
        bool character = name == "P1Character" || name == "P2Character";
        long lowest = character ? 0 : std::numeric_limits<std::int16_t>::min();
        long highest =
            character ? fighters::kCharacterCount - 1 : std::numeric_limits<std::int16_t>::max();
        return Accessor{ValueForm::Field, [v] { return std::to_string(v->value()); },
                        integer_setter(std::string(name), lowest, highest, [v](int x) { *v = x; })};
    }
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        *error = "unknown name '" + std::string(name) + "'";
        return std::nullopt;
    }
    return find_property(name.substr(0, dot), name.substr(dot + 1), error);
}

// Computer1 and Computer2 (who plays each fighter: 0 a person, 1 to 3 the computer at easy,
// normal or hard) and ComputerSeed (the seed of the computer's random choices).
std::optional<Names::Accessor> Names::find_computer(std::string_view name) const {
    computer::Computer& c = computer_;
    for (fighters::PlayerNo p : {fighters::PlayerNo::One, fighters::PlayerNo::Two}) {
        if (name != (p == fighters::PlayerNo::One ? "Computer1" : "Computer2")) continue;
        return Accessor{ValueForm::Field, [&c, p] { return std::to_string(int(c.level(p))); },
                        integer_setter(std::string(name), 0, computer::kHighestLevel,
                                       [&c, p](int v) { c.set_level(p, computer::Level(v)); })};
    }
    if (name != "ComputerSeed") return std::nullopt;
    return Accessor{
        ValueForm::Field, [&c] { return std::to_string(c.seed()); },
        [&c](std::string_view text) -> std::optional<std::string> {
            std::int64_t seed = 0;
            auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (text.empty() || err != std::errc() || end != text.data() + text.size())
                return "ComputerSeed takes a whole number, not '" + std::string(text) + "'";
            c.set_seed(seed);
            return std::nullopt;
        }};
}

std::optional<Names::Accessor> Names::find_property(std::string_view object,
                                                    std::string_view property,
                                                    std::string* error) const {
    std::string full = std::string(object) + "." + std::string(property);
    const runtime::PictureBook& book = program_.runtime.pictures();

    if (runtime::Timer* t = find_timer(object)) {
        if (property == "Enabled")
            return Accessor{ValueForm::Field, [t] { return boolean(t->enabled()); },
                            boolean_setter(full, [t](bool b) { t->set_enabled(b); })};
        if (property == "Interval")
            return Accessor{ValueForm::Field, [t] { return std::to_string(t->interval()); },
                            integer_setter(full, 0, 65535, [t](int v) { t->set_interval(v); })};
        *error = "timer " + std::string(object) + " has no " + std::string(property) +
                 " (only Enabled and Interval)";
        return std::nullopt;
    }

    // A picture of a sheet, as SHEET(INDEX).Picture: readable, never set.
    if (auto p = book.parse(object); p && !p->empty() && property == "Picture") {
        runtime::Picture picture = *p;
        return Accessor{ValueForm::Field, [&book, picture] { return book.describe(picture); },
                        [full](std::string_view) -> std::optional<std::string> {
                            return full + " cannot be set";
                        }};
    }

    runtime::Element* e = find_element(object);
    if (!e) {
        *error = "unknown element or timer '" + std::string(object) + "'";
        return std::nullopt;
    }
    using runtime::ElementKind;
    auto no_such = [&]() -> std::optional<Accessor> {
        *error = std::string(object) + " has no " + std::string(property);
        return std::nullopt;
    };
    auto position = [&](auto get, auto set) -> std::optional<Accessor> {
        return Accessor{
            ValueForm::Field, [e, get] { return std::to_string(get(*e)); },
            integer_setter(full, -kTwipsLimit, kTwipsLimit, [e, set](int v) { set(*e, v); })};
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
        return Accessor{ValueForm::Field, [e] { return boolean(e->visible()); },
                        boolean_setter(full, [e](bool b) { e->set_visible(b); })};
    if (property == "Enabled") {
        if (!e->is_control()) return no_such();
        return Accessor{ValueForm::Field, [e] { return boolean(e->enabled()); },
                        boolean_setter(full, [e](bool b) { e->set_enabled(b); })};
    }
    if (property == "Caption") {
        if (e->kind() == ElementKind::Label) return caption_of(static_cast<runtime::Label*>(e));
        if (e->kind() == ElementKind::Button) return caption_of(static_cast<runtime::Button*>(e));
        return no_such();
    }
    if (property == "Text") {
        if (e->kind() != ElementKind::TextBox) return no_such();
        auto* box = static_cast<runtime::TextBox*>(e);
        return Accessor{ValueForm::RestOfLine, [box] { return box->text(); },
                        [box](std::string_view v) -> std::optional<std::string> {
                            box->set_text(std::string(v));
                            return std::nullopt;
                        }};
    }
    if (property == "EscapedText") {
        // The text as escape_text writes it: for a text that holds what a line cannot say
        // verbatim (a '#' after a blank, a blank at the end, a control character).
        if (e->kind() != ElementKind::TextBox) return no_such();
        auto* box = static_cast<runtime::TextBox*>(e);
        return Accessor{ValueForm::RestOfLine, [box] { return escape_text(box->text()); },
                        [box, full](std::string_view v) -> std::optional<std::string> {
                            auto text = unescape_text(v);
                            if (!text) return full + " takes %XX escapes of two hexadecimal digits";
                            box->set_text(std::move(*text));
                            return std::nullopt;
                        }};
    }
    if (property == "Picture") {
        if (e->kind() != ElementKind::Image) return no_such();
        auto* img = static_cast<runtime::Image*>(e);
        return Accessor{ValueForm::Field, [img, &book] { return book.describe(img->picture()); },
                        [img, &book, full](std::string_view v) -> std::optional<std::string> {
                            auto p = book.parse(v);
                            if (!p)
                                return full + " takes SHEET(INDEX) or none, not '" +
                                       std::string(v) + "'";
                            img->set_picture(*p);
                            return std::nullopt;
                        }};
    }
    return no_such();
}

std::vector<std::pair<std::string, std::string>> Names::dump() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::string unused;
    auto add = [&](const std::string& name) { out.emplace_back(name, find(name, &unused)->get()); };
    add("Screen");
    add("Focus");
    for (const screens::NamedVariable& v : program_.variables()) add(std::string(v.name));
    for (const char* name : {"Computer1", "Computer2", "ComputerSeed"}) add(name);
    for (runtime::Screen* screen : {static_cast<runtime::Screen*>(&program_.battle),
                                    static_cast<runtime::Screen*>(&program_.select)}) {
        for (auto& e : screen->elements()) {
            for (const char* p : {"Left", "Top", "Width", "Height", "Visible", "Enabled", "Caption",
                                  "Text", "Picture"}) {
                std::string name = e->name() + "." + p;
                if (auto a = find(name, &unused)) out.emplace_back(name, a->get());
            }
        }
        for (auto& t : screen->timers()) {
            add(t->name() + ".Enabled");
            add(t->name() + ".Interval");
        }
    }
    return out;
}

}  // namespace scenario

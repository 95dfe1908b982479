/*
 * Plugs SDL virtual joysticks in and out and sets their buttons and left stick, either through
 * direct calls or through run(), which parses one command line. Each attached pad is kept as its
 * number and the SDL joystick opened for it, and every call finds the pad by that number. Numbers
 * come from a counter that only grows, so a detached pad's number is never handed out again. run()
 * splits the line into blank-separated words, then checks the verb, the pad number and the
 * argument in that order, and returns the first complaint or an empty string.
 */
#include "frontend/pads/virtual_pads.h"

#include <algorithm>
#include <string>

#include "frontend/outside/escaped_text.h"
#include "frontend/outside/numbers.h"

namespace pads {

// Detaches from the back until nothing is left; each detach erases its own entry, so the loop
// ends.
VirtualPads::~VirtualPads() {
    while (!attached_.empty()) detach(attached_.back().number);
}

int VirtualPads::attach(std::string name) {
    // The number is taken before SDL is asked, so a failed attach still uses one up: if the first
    // attach fails, the next pad is number 2. Numbers start at 1, which leaves 0 free to mean
    // failure.
    int number = ++attached_ever_;
    if (name.empty()) name = "Virtual pad " + std::to_string(number);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // As many axes and buttons as a standard game controller, so every SDL_GameControllerButton
    // and the left stick's axis exist on the pad.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // name lives until attach returns, which is after the attach call below.
    desc.name = name.c_str();
    int index = SDL_JoystickAttachVirtualEx(&desc);
    // A negative index means SDL refused the pad; opening it is what makes its buttons and axis
    // settable.
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick) return 0;
    attached_.push_back({number, joystick});
    return number;
}

void VirtualPads::detach(int pad) {
    Virtual* v = find(pad);
    if (!v) return;
    // The instance id is read while the handle is still open.
    SDL_JoystickID instance = SDL_JoystickInstanceID(v->joystick);
    SDL_JoystickClose(v->joystick);
    attached_.erase(attached_.begin() + (v - attached_.data()));
    // SDL detaches by device index, and indices shift as devices come and go, so the pad's present
    // index is found by its instance id.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            SDL_JoystickDetachVirtual(index);
            return;
        }
    }
}

void VirtualPads::set_button(int pad, SDL_GameControllerButton button, bool down) {
    if (Virtual* v = find(pad)) SDL_JoystickSetVirtualButton(v->joystick, button, down ? 1 : 0);
}

void VirtualPads::set_stick(int pad, int x) {
    // Keeps x inside Sint16, so the cast cannot wrap: 40000 becomes 32767.
    x = std::clamp(x, int(SDL_JOYSTICK_AXIS_MIN), int(SDL_JOYSTICK_AXIS_MAX));
    if (Virtual* v = find(pad))
        SDL_JoystickSetVirtualAxis(v->joystick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
}

std::string VirtualPads::run(std::string_view line) {
    std::vector<std::string_view> words;
    // Runs of blanks make no empty words: "down  1\ta" gives down, 1 and a.
    for (std::size_t at = 0; at < line.size();) {
        std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it; find_first_of then gives npos, which min turns into
        // the line's end.
        std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    // A blank line does nothing and draws no complaint.
    if (words.empty()) return "";
    std::string_view verb = words[0];
    if (verb == "attach") {
        // The name is the rest of the line, inner blanks and all.
        std::string_view name =
            words.size() > 1 ? line.substr(std::size_t(words[1].data() - line.data())) : "";
        while (name.ends_with(' ') || name.ends_with('\t')) name.remove_suffix(1);
        // Trailing blanks are cut above, so "attach Pad " and "attach Pad" name the same pad; a
        // zero number means SDL refused, and SDL's message is passed on.
        return attach(std::string(name)) ? "" : std::string("no virtual pad: ") + SDL_GetError();
    }
    if (verb != "detach" && verb != "down" && verb != "up" && verb != "stick")
        return "no command " + outside::quoted(verb);
    if (words.size() < 2) return outside::quoted(verb) + " needs a pad number";
    // The number must lie between 1 and the highest number handed out so far; find then turns away
    // one that was detached.
    auto pad = outside::whole_number(words[1], 1, attached_ever_);
    if (!pad || !find(int(*pad))) return "no pad " + outside::quoted(words[1]);
    if (verb == "detach") {
        detach(int(*pad));
        return "";
    }
    // detach has already returned, so only down, up and stick get this far, and each needs a third
    // word.
    if (words.size() < 3)
        return outside::quoted(verb) + " needs a " + (verb == "stick" ? "position" : "button");
    if (verb == "stick") {
        // The position is checked here against the axis range, so set_stick's clamp leaves it
        // unchanged.
        auto x = outside::whole_number(words[2], SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX);
        if (!x) return "stick " + x.why();
        set_stick(int(*pad), int(*x));
        return "";
    }
    // Copied to a std::string because a string_view need not end in a NUL; names are SDL's own,
    // such as "a" or "dpleft".
    auto b = SDL_GameControllerGetButtonFromString(std::string(words[2]).c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return "no button " + outside::quoted(words[2]);
    set_button(int(*pad), b, verb == "down");
    return "";
}

// Linear search by number; null for a number never attached or already detached.
VirtualPads::Virtual* VirtualPads::find(int pad) {
    auto it = std::find_if(attached_.begin(), attached_.end(),
                           [pad](const Virtual& v) { return v.number == pad; });
    return it == attached_.end() ? nullptr : &*it;
}

}  // namespace pads

#include "frontend/pads/virtual_pads.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace pads {

VirtualPads::~VirtualPads() {
    while (!attached_.empty()) detach(attached_.back().number);
}

int VirtualPads::attach(std::string name) {
    int number = ++attached_ever_;
    if (name.empty()) name = "Virtual pad " + std::to_string(number);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick) return 0;
    attached_.push_back({number, joystick});
    return number;
}

void VirtualPads::detach(int pad) {
    Virtual* v = find(pad);
    if (!v) return;
    SDL_JoystickID instance = SDL_JoystickInstanceID(v->joystick);
    SDL_JoystickClose(v->joystick);
    attached_.erase(attached_.begin() + (v - attached_.data()));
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
    x = std::clamp(x, int(SDL_JOYSTICK_AXIS_MIN), int(SDL_JOYSTICK_AXIS_MAX));
    if (Virtual* v = find(pad))
        SDL_JoystickSetVirtualAxis(v->joystick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
}

std::string VirtualPads::run(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string verb, button;
    int pad = 0;
    in >> verb;
    if (verb == "attach") {
        std::string name;
        std::getline(in >> std::ws, name);
        return attach(name) ? "" : std::string("no virtual pad: ") + SDL_GetError();
    }
    if (!(in >> pad) || !find(pad)) return "no pad " + std::to_string(pad);
    if (verb == "detach") {
        detach(pad);
    } else if (verb == "down" || verb == "up") {
        in >> button;
        auto b = SDL_GameControllerGetButtonFromString(button.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID) return "no button " + button;
        set_button(pad, b, verb == "down");
    } else if (verb == "stick") {
        int x = 0;
        if (!(in >> x)) return "stick needs a position";
        set_stick(pad, x);
    } else {
        return "no command " + verb;
    }
    return "";
}

VirtualPads::Virtual* VirtualPads::find(int pad) {
    auto it = std::find_if(attached_.begin(), attached_.end(),
                           [pad](const Virtual& v) { return v.number == pad; });
    return it == attached_.end() ? nullptr : &*it;
}

}  // namespace pads

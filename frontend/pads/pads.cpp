#include "frontend/pads/pads.h"

#include <algorithm>

#include "frontend/pads/pad_mapping.h"

namespace pads {

namespace {

std::size_t way_index(Action way) {
    return way == Action::WalkLeft ? 0 : 1;
}

// The same pad gives the same identity when it comes back: its model (SDL's GUID) and, where
// the pad tells it, its serial number, which sets two pads of one model apart.
std::string identity_of(SDL_GameController* controller) {
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid,
                              sizeof guid);
    std::string identity = guid;
    if (const char* serial = SDL_GameControllerGetSerial(controller); serial && *serial)
        identity += std::string("/") + serial;
    return identity;
}

}  // namespace

Pads::~Pads() {
    if (!started_) return;
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<std::string> Pads::start() {
    if (started_) return std::nullopt;
    // Ctrl+C and a kill end the game as before; SDL would turn them into quit events that
    // nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Pads are read from the kernel's input devices, which speak only when something moved.
    // SDL's own drivers for some pads read their raw reports instead, and those stream on
    // (hundreds a second) while the pad lies untouched.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    // Buttons by position: south kicks on every pad, also where Nintendo prints B on it.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return std::string(SDL_GetError());
    started_ = true;
    return std::nullopt;
}

void Pads::pump() {
    if (!started_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                added(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                removed(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                button(event.cbutton.which, event.cbutton.button,
                       event.type == SDL_CONTROLLERBUTTONDOWN ? Edge::Press : Edge::Release);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    stick_moved(event.caxis.which, event.caxis.value);
                break;
            default:
                break;
        }
    }
}

void Pads::added(int device_index) {
    if (find(SDL_JoystickGetDeviceInstanceID(device_index))) return;  // known already
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    const char* file = SDL_GameControllerPath(controller);
    Pad pad{.controller = controller,
            .id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)),
            .identity = identity_of(controller),
            .file = file ? file : ""};
    pads_.push_back(pad);
    if (auto player = slots_.connect(pad.id, pad.identity); player && on_pad) on_pad(*player, true);
}

void Pads::removed(int instance) {
    Pad* pad = find(instance);
    if (!pad) return;
    // No fighter walks on for a pad that is gone.
    for (Action way : {Action::WalkLeft, Action::WalkRight}) {
        steer(*pad, &Pad::dpad, way, false);
        steer(*pad, &Pad::stick, way, false);
    }
    auto player = slots_.disconnect(instance);
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
    if (player && on_pad) on_pad(*player, false);
}

void Pads::set_buttons(fighters::PlayerNo player, const ButtonMap& map) {
    // A walk held by a button lets go first: its release would ask for something else now.
    for (Pad& pad : pads_)
        if (slots_.player_of(pad.id) == player)
            for (Action way : {Action::WalkLeft, Action::WalkRight})
                steer(pad, &Pad::dpad, way, false);
    maps_[std::size_t(player)] = map;
}

void Pads::button(int instance, int button, Edge edge) {
    Pad* pad = find(instance);
    if (!pad || button < 0 || button >= kButtonCount) return;
    auto player = slots_.player_of(pad->id);
    if (on_button && on_button(player, Button(button), edge)) return;
    static constexpr ButtonMap kDefaults = default_button_map();
    const ButtonMap& map = player ? maps_[std::size_t(*player)] : kDefaults;
    auto action = map[std::size_t(button)];
    if (!action) return;
    if (is_walk(*action))
        steer(*pad, &Pad::dpad, *action, edge == Edge::Press);
    else
        tell(*pad, *action, edge);
}

void Pads::stick_moved(int instance, int x) {
    Pad* pad = find(instance);
    if (!pad) return;
    std::array<bool, 2> leans{};
    for (Action way : {Action::WalkLeft, Action::WalkRight})
        leans[way_index(way)] = stick_leans(x, way, pad->stick[way_index(way)]);
    // A stick flung from one side to the other lets go of the one way before it takes the
    // other, as a thumb on the d-pad does.
    for (bool on : {false, true})
        for (Action way : {Action::WalkLeft, Action::WalkRight})
            if (leans[way_index(way)] == on) steer(*pad, &Pad::stick, way, on);
}

void Pads::steer(Pad& pad, std::array<bool, 2> Pad::*part, Action way, bool on) {
    std::size_t i = way_index(way);
    bool held_before = pad.dpad[i] || pad.stick[i];
    (pad.*part)[i] = on;
    bool held = pad.dpad[i] || pad.stick[i];
    if (held != held_before) tell(pad, way, held ? Edge::Press : Edge::Release);
}

void Pads::tell(Pad& pad, Action action, Edge edge) {
    auto player = slots_.player_of(pad.id);
    if (!player && edge == Edge::Press) {
        // A waiting pad that is used takes a free player, if there is one.
        player = slots_.claim(pad.id, pad.identity);
        if (player && on_pad) on_pad(*player, true);
    }
    if (player && on_input) on_input({*player, action, edge, Device::pad(pad.id)});
}

std::vector<std::string> Pads::device_files() const {
    std::vector<std::string> files;
    for (const Pad& pad : pads_)
        if (!pad.file.empty() && slots_.player_of(pad.id)) files.push_back(pad.file);
    return files;
}

Pads::Pad* Pads::find(int instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [instance](const Pad& p) { return p.id == instance; });
    return it == pads_.end() ? nullptr : &*it;
}

}  // namespace pads

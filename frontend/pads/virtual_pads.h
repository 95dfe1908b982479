// SDL's virtual pads, laid out as a standard game controller: stand-ins for real pads where
// there are none (the tests, and the measuring scripts on a machine without input devices).
// They go the real way: SDL reports them like plugged-in pads, and each change reaches the
// game at the next pump. Pads::start() must have run.
//
// Driven by calls or by command lines, pads numbered from 1 in the order attached:
//   attach [NAME]     a new pad; the same name makes the same pad, plugged in again
//   detach N          unplugs pad N
//   down N BUTTON     presses a button, named as SDL names them: a b x y back start
//   up N BUTTON         leftshoulder rightshoulder dpleft dpright dpup dpdown ...
//   stick N X         moves the left stick across, X from -32768 (left) to 32767 (right)
// Words are separated by blanks; numbers are plain decimal.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace pads {

class VirtualPads {
public:
    VirtualPads() = default;
    ~VirtualPads();
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;

    // A pad plugged in; its number. Pads of one name are the same pad to the game; without a
    // name every pad is a pad of its own.
    int attach(std::string name = {});
    void detach(int pad);
    void set_button(int pad, SDL_GameControllerButton button, bool down);
    void set_stick(int pad, int x);

    // Runs one command line; says what was wrong with it, if anything.
    std::string run(std::string_view line);

private:
    struct Virtual {
        int number;
        SDL_Joystick* joystick;
    };
    Virtual* find(int pad);

    std::vector<Virtual> attached_;
    int attached_ever_ = 0;
};

}  // namespace pads

// A developer switch for machines without pads, off by default: with
// BRAWLBO2_VIRTUAL_PADS=FIFO in the environment the game reads VirtualPads command lines
// ("attach", "down 1 x", ...) from the named pipe FIFO. The pipe wakes the pads' watch the way
// a pad's device file does, and the commands move SDL's virtual pads, so a press takes the
// real way from SDL to the game. SDL hears each line on its own, as a device's events: a
// press and its release in one write are a press and a release. The measuring scripts use it.
//
// A line may end in "@SECONDS", the writer's wall clock (seconds since 1970, as bash's
// EPOCHREALTIME gives it) when it pressed. When the next key-down reaches the key box after
// such a line, standard output gets "pad_press_to_key_down_us N M": the microseconds from the
// press to the key-down, and of those the game's own part, from reading the line on.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "frontend/pads/virtual_pads.h"
#include "frontend/qt/pad_watch.h"
#include "screens/program.h"

namespace frontend {

class VirtualPadFeed {
public:
    // Opens the pipe and starts reading it; the watch must have started.
    VirtualPadFeed(PadWatch& watch, screens::Program& program, const std::string& fifo);
    ~VirtualPadFeed();
    VirtualPadFeed(const VirtualPadFeed&) = delete;
    VirtualPadFeed& operator=(const VirtualPadFeed&) = delete;

    bool open() const { return fd_ >= 0; }

private:
    bool read_commands(int fd);
    void run(std::string line);

    PadWatch& watch_;
    pads::VirtualPads pads_;
    int fd_ = -1;
    std::string partial_;  // the start of a line still on its way
    // The last stamped press not yet delivered: its stamp and when the game read it.
    struct Stamp {
        double pressed;
        double read;
    };
    std::optional<Stamp> stamp_;
};

}  // namespace frontend

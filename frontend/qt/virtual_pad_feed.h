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
//
// It fails as cleanly as a player's feature: what is not a named pipe (a regular file, a
// device such as /dev/zero) is refused with one line on standard error, a line is at most
// kLongestLine bytes (a longer one is dropped, and said), and one wake-up reads at most
// kMostPerWake bytes, so that a writer that never stops cannot keep the game from its windows
// or its signals.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "frontend/outside/complaints.h"
#include "frontend/outside/lines.h"
#include "frontend/pads/virtual_pads.h"
#include "frontend/qt/pad_watch.h"
#include "screens/program.h"

namespace frontend {

class VirtualPadFeed {
public:
    // Opens the pipe and starts reading it; the watch must have started. What is wrong with
    // the pipe or a line is said through `complaints`.
    VirtualPadFeed(PadWatch& watch, screens::Program& program, const std::string& fifo,
                   outside::Complaints complaints = outside::Complaints());
    ~VirtualPadFeed();
    VirtualPadFeed(const VirtualPadFeed&) = delete;
    VirtualPadFeed& operator=(const VirtualPadFeed&) = delete;

    bool open() const { return fd_ >= 0; }

    static constexpr std::size_t kLongestLine = 1024;
    static constexpr std::size_t kMostPerWake = 64 * 1024;

private:
    bool read_commands(int fd);
    void run(std::string_view line);

    PadWatch& watch_;
    outside::Complaints complaints_;
    pads::VirtualPads pads_;
    int fd_ = -1;
    outside::LineSplitter lines_{kLongestLine};
    bool said_too_long_ = false;
    // The last stamped press not yet delivered: its stamp and when the game read it. Shared
    // with the key box's handler, which may outlive the feed.
    struct Stamp {
        double pressed;
        double read;
    };
    std::shared_ptr<std::optional<Stamp>> stamp_ = std::make_shared<std::optional<Stamp>>();
};

}  // namespace frontend

// BRAWLBO2_CLOCK_LOG=FILE: one line to FILE at every paint of a game window: the wall clock
// and the game's clock at that paint, how often Player1StandCheck (a 1 ms timer) has ticked,
// and how often the live game has woken, each line handed to the file as it is written. The
// file is opened without waiting (a named pipe that nothing reads is refused) and never waited
// on; what goes wrong with it is said once on stderr. Without the switch nothing is counted or
// written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frontend/outside/complaints.h"
#include "frontend/outside/files.h"
#include "frontend/qt/clock.h"
#include "screens/program.h"

namespace frontend {

class ClockLog {
public:
    // How often the live game has woken.
    using Wakes = std::function<std::uint64_t()>;
    // A log to the file the switch names, or nothing when it names none or the file cannot be
    // written (which is said on stderr).
    static std::unique_ptr<ClockLog> from_switch(
        screens::Program& program, const Clock& wall, Wakes wakes, double refresh_ms,
        const outside::Complaints& complaints = outside::Complaints());
    ~ClockLog();
    ClockLog(const ClockLog&) = delete;
    ClockLog& operator=(const ClockLog&) = delete;

    void painted();

private:
    ClockLog(std::unique_ptr<outside::StreamingFile> file, screens::Program& program,
             const Clock& wall, Wakes wakes);

    std::unique_ptr<outside::StreamingFile> file_;
    screens::Program& program_;
    const Clock& wall_;
    Wakes wakes_;
    std::uint64_t stand_check_ticks_ = 0;
};

}  // namespace frontend

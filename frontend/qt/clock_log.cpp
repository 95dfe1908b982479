#include "frontend/qt/clock_log.h"

#include <utility>

#include "frontend/qt/switches.h"

namespace frontend {

std::unique_ptr<ClockLog> ClockLog::from_switch(screens::Program& program, const Clock& wall,
                                                Wakes wakes, double refresh_ms) {
    const std::string path = clock_log_switch();
    if (path.empty()) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "brawlbo2: cannot write the clock log %s\n", path.c_str());
        return nullptr;
    }
    std::setvbuf(file, nullptr, _IOLBF, 0);  // whole lines, also when the game is killed
    std::fprintf(file,
                 "# refresh_ms %.3f\n# wall_ms game_ms stand_check_ticks wakes, at each paint\n",
                 refresh_ms);
    return std::unique_ptr<ClockLog>(new ClockLog(file, program, wall, std::move(wakes)));
}

ClockLog::ClockLog(std::FILE* file, screens::Program& program, const Clock& wall, Wakes wakes)
    : file_(file), program_(program), wall_(wall), wakes_(std::move(wakes)) {
    runtime::Timer& stand_check =
        program.battle.list_timer(fighters::TimerJob::StandCheck, fighters::PlayerNo::One);
    stand_check.on_tick = [this, tick = std::move(stand_check.on_tick)] {
        ++stand_check_ticks_;
        if (tick) tick();
    };
}

ClockLog::~ClockLog() {
    std::fclose(file_);
}

void ClockLog::painted() {
    std::fprintf(file_, "%lld %lld %llu %llu\n", static_cast<long long>(wall_.now()),
                 static_cast<long long>(program_.runtime.now()),
                 static_cast<unsigned long long>(stand_check_ticks_),
                 static_cast<unsigned long long>(wakes_()));
}

}  // namespace frontend

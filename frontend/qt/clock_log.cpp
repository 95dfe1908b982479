/*
 * Writes the clock log. from_switch opens the file the switch names and writes a header with the
 * refresh period and the column names. The constructor wraps the battle screen's player-one
 * StandCheck timer so that each tick is counted. painted() then writes one line per paint.
 */
#include "frontend/qt/clock_log.h"

#include <cstdio>
#include <utility>

#include "frontend/outside/switches.h"

namespace frontend {

std::unique_ptr<ClockLog> ClockLog::from_switch(screens::Program& program, const Clock& wall,
                                                Wakes wakes, double refresh_ms,
                                                const outside::Complaints& complaints) {
    auto path = outside::Switches(complaints).clock_log();
    if (!path) return nullptr;
    auto file = outside::StreamingFile::open(*path, "the clock log", complaints);
    if (!file) return nullptr;
    char head[64];
    // "%.3f" turns a refresh_ms of 16.6667 into "# refresh_ms 16.667".
    std::snprintf(head, sizeof head, "# refresh_ms %.3f\n", refresh_ms);
    file->stream() << head << "# wall_ms game_ms stand_check_ticks wakes, at each paint\n";
    file->flush();
    // new rather than make_unique, because the constructor is private.
    return std::unique_ptr<ClockLog>(
        new ClockLog(std::move(file), program, wall, std::move(wakes)));
}

ClockLog::ClockLog(std::unique_ptr<outside::StreamingFile> file, screens::Program& program,
                   const Clock& wall, Wakes wakes)
    : file_(std::move(file)), program_(program), wall_(wall), wakes_(std::move(wakes)) {
    runtime::Timer& stand_check =
        program.battle.list_timer(fighters::TimerJob::StandCheck, fighters::PlayerNo::One);
    // The timer's former tick moves into the lambda and still runs after the count, so the game's
    // own stand check goes on as before.
    stand_check.on_tick = [this, tick = std::move(stand_check.on_tick)] {
        ++stand_check_ticks_;
        if (tick) tick();
    };
}

ClockLog::~ClockLog() {
    file_->close();
}

void ClockLog::painted() {
    // Whole lines, handed on at once, so a game that is killed leaves every paint's line.
    file_->stream() << wall_.now() << ' ' << program_.runtime.now() << ' ' << stand_check_ticks_
                    << ' ' << wakes_() << '\n';
    // Flushed at each line, so a reader of the file sees every paint's line as it is written.
    file_->flush();
}

}  // namespace frontend

// Scenario scripts: plain-text timelines that play the game without a window on its virtual
// clock and check values at exact times. One command a line: TIME VERB ARGS...
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/computer/computer.h"
#include "frontend/session/session.h"
#include "screens/program.h"

namespace scenario {

// Writes a PNG of the shown screen; returns an error in plain English, or nothing.
// The computer players are passed too: the window shows which fighters they play.
using ShotWriter = std::function<std::optional<std::string>(
    screens::Program&, const computer::Computer&, const std::string& path)>;

struct Outcome {
    int passed = 0;
    int failed = 0;
    bool malformed = false;  // a line could not be understood (or the file not read)
    int lines = 0;           // the lines read, blank and comment lines too
    bool cut_short = false;  // the last line had no line end
};

// The longest line a script may hold, in bytes: room for a full key box's text written
// escaped (three bytes a byte) after its time, verb and name, as a recording writes it. A
// longer line is malformed, so a file that never ends a line costs no more than this.
inline constexpr std::size_t kLongestLine = std::size_t(128) << 10;
static_assert(kLongestLine > 3 * runtime::TextBox::kMaxLength + 100);

// Runs one script on a fresh session. Failed expectations and malformed lines are reported
// on `out` as FILE:LINE: ...; the closing "FILE: N passed, N failed" line is the caller's.
Outcome run_script(std::istream& script, const std::string& file_name, std::ostream& out,
                   const ShotWriter& shot = {});

// A script run a line at a time on a session, as run_script_on runs it: for a player that
// reads the lines itself and goes back and forth along them (a replay). Failed expectations
// and malformed lines are reported on `out` as run_script_on reports them.
class LineRunner {
public:
    LineRunner(session::Session& session, const std::string& file_name, std::ostream& out,
               const ShotWriter& shot = {});
    ~LineRunner();
    LineRunner(const LineRunner&) = delete;
    LineRunner& operator=(const LineRunner&) = delete;

    // Runs the session up to the line's time and does what the line says. False when the line
    // is malformed: nothing more may be run.
    bool run_line(std::string_view line, int number);
    // The line is longer than kLongestLine: malformed.
    void too_long(int number);
    // The expectations held and missed so far, and whether a line was malformed.
    Outcome outcome() const;

private:
    class Lines;
    std::unique_ptr<Lines> lines_;
};

// Runs one script on the given session, which must be fresh: at time 0, nobody played by the
// computer, the first seed. Every line's input goes through the session, which tells its
// listeners.
Outcome run_script_on(session::Session& session, std::istream& script, const std::string& file_name,
                      std::ostream& out, const ShotWriter& shot = {});

}  // namespace scenario

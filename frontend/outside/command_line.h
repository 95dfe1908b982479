// The live game's command line, one row an option: its name, what it takes, its line of help
// and the handler that checks what it was given and writes it into the `GameRequest`. `--help`
// prints the rows, the manual page lists them (a test holds the two together), and a new option
// is one more row. Qt's own options (-platform NAME, -style NAME, ...) are let through for Qt,
// with one dash or two, as Qt takes them.
//
// An option whose feature this build has not got is still read and checked, so that a wrong
// value is said as it would be once it is built; then the game says it is "not in this build"
// and exits with status 2.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/outside/escaped_text.h"
#include "frontend/outside/numbers.h"

namespace outside {

// What the command line asks of the game.
struct GameRequest {
    bool help = false;
    bool version = false;
    bool host = false;                     // --host: wait for a friend to join
    std::optional<int> host_port;          // its PORT, when given
    std::optional<std::string> join_host;  // --join: the address to join
    std::optional<int> join_port;          // its PORT, when given
    std::optional<int> delay_ms;           // --delay: the online input delay
    std::optional<std::string> replay;     // --replay FILE, or FILE alone
    bool match = false;                    // --match: a match instead of an endless fight
    std::vector<std::string> qt;           // Qt's own options, for QApplication
    // The options given whose feature this build has not got, as written ("--host").
    std::vector<std::string> not_built;
};

// How an option takes its argument.
enum class Takes { Nothing, Optional, Required };

struct GameOption {
    std::string_view name;      // "--host"
    std::string_view argument;  // "PORT", or empty for none
    Takes takes;
    std::string_view help;  // one line for --help and the manual page
    // Checks `argument` (nothing when none was given) and writes it into the request; what is
    // wrong in words that follow the option's name, or nothing.
    std::optional<std::string> (*handle)(GameRequest& request,
                                         std::optional<std::string_view> argument);
    bool built;  // whether this build does what the option asks
};

// The options, in the order --help lists them.
extern const std::array<GameOption, 8> kGameOptions;

inline constexpr int kLowestPort = 1, kHighestPort = 65535;
inline constexpr int kLeastDelayMs = 1, kMostDelayMs = 200;  // as online play takes it
inline constexpr std::size_t kLongestAddress = 255;  // a host name's most, and room for IPv6

// Reads the command line after the program's name. What is wrong, in one line that names the
// option ("unknown option '--frobnicate'", "--host takes a port from 1 to 65535, not 'x'").
Checked<GameRequest> read_command_line(const std::vector<std::string>& words);

// The text of --help: usage, one line an option, and where Qt's options and the switches are.
std::string help_text(std::string_view program);

}  // namespace outside

/*
 * Turns the words after the program's name into a GameRequest in one pass, left to right, and
 * writes the --help text from the same kGameOptions rows. Each word is taken, in this order, as a
 * file, as "--" itself, as one of Qt's options kept with its value for Qt, or as a game option
 * looked up by name. A game option's argument is found by its row's Takes and handed to the row's
 * handler. The handlers write the request's own fields, and the first message any of them gives
 * ends the reading.
 */
#include "frontend/outside/command_line.h"

#include <algorithm>
#include <cctype>

#include "frontend/outside/escaped_text.h"

namespace outside {

namespace {

using Why = std::optional<std::string>;

// Keeps whole_number's message from its word "from" on, behind "takes a port"; the caller puts the
// option's name in front.
Why port_into(std::optional<int>& port, std::string_view text) {
    auto number = whole_number(text, kLowestPort, kHighestPort);
    if (!number) return "takes a port " + number.why().substr(number.why().find("from"));
    port = static_cast<int>(*number);
    return std::nullopt;
}

// A Takes::Nothing row is never given an argument, so this handler and the one for --version only
// set their flag.
Why help(GameRequest& request, std::optional<std::string_view>) {
    request.help = true;
    return std::nullopt;
}

Why version(GameRequest& request, std::optional<std::string_view>) {
    request.version = true;
    return std::nullopt;
}

// The port may be left out: "--host" alone leaves host_port empty, while "--host 7000" or
// "--host=7000" writes 7000.
Why host(GameRequest& request, std::optional<std::string_view> port) {
    request.host = true;
    if (!port) return std::nullopt;
    return port_into(request.host_port, *port);
}

// ADDRESS[:PORT]: a host name, an IPv4 address, or an IPv6 address in brackets when a port
// follows it ([::1]:7000); a bare IPv6 address (two colons or more) has no port.
Why join(GameRequest& request, std::optional<std::string_view> given) {
    // The --join row is Takes::Required, so read_command_line always passes a value.
    const std::string_view text = given.value_or("");
    const std::string wants = "takes ADDRESS or ADDRESS:PORT, not " + quoted(text);
    std::string_view address = text, port;
    // A bracketed address: "[::1]:7000" gives address "::1" and port "7000", and "[::1]" alone
    // gives no port; "[::1]7000", "[::1]:" and a missing "]" are refused.
    if (text.starts_with('[')) {
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) return wants;
        address = text.substr(1, close - 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) return wants;
            port = rest.substr(1);
            if (port.empty()) return wants;
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        address = text.substr(0, text.find(':'));
        port = text.substr(text.find(':') + 1);
        if (port.empty()) return wants;
    }
    // Checked after the split, so the length limit and the allowed characters apply to the address
    // alone; ':' and '%' stay allowed for bare IPv6 addresses.
    if (address.empty() || address.size() > kLongestAddress) return wants;
    for (char c : address)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' &&
            c != '%' && c != '_')
            return wants;
    request.join_host = std::string(address);
    if (port.empty()) return std::nullopt;
    return port_into(request.join_port, port);
}

Why delay(GameRequest& request, std::optional<std::string_view> text) {
    auto ms = whole_number(text.value_or(""), kLeastDelayMs, kMostDelayMs);
    if (!ms) return "takes milliseconds " + ms.why().substr(ms.why().find("from"));
    request.delay_ms = static_cast<int>(*ms);
    return std::nullopt;
}

// Both --replay FILE and every bare word come here. Two files in any mix ("a.rep b.rep", or
// "--replay a.rep b.rep") are therefore refused, and the message names the first.
Why replay(GameRequest& request, std::optional<std::string_view> given) {
    const std::string_view path = given.value_or("");
    if (path.empty()) return std::string("takes a file, not ''");
    if (path.size() > kLongestPath) return "takes a file, not " + quoted(path);
    if (request.replay)
        return "takes one file, and " + quoted_path(*request.replay) + " came first";
    request.replay = std::string(path);
    return std::nullopt;
}

Why match(GameRequest& request, std::optional<std::string_view>) {
    request.match = true;
    return std::nullopt;
}

// Qt's own options (QGuiApplication and QApplication), and whether each takes a value.
struct QtOption {
    std::string_view name;
    bool takes_value;
};
// Only these names reach Qt. Any other dashed word must be a game option, or it is refused as
// unknown.
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"session", true},
    {"name", true},
    {"title", true},
    {"reverse", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"widgetcount", false},
    {"testability", false},
};

// One dash or two is stripped, so "-style" and "--style" both match. No '=' is split off here, so
// "--style=x" is looked up as a game option and refused.
const QtOption* qt_option(std::string_view word) {
    if (!word.starts_with('-')) return nullptr;
    word.remove_prefix(word.starts_with("--") ? 2 : 1);
    for (const QtOption& option : kQtOptions)
        if (option.name == word) return &option;
    return nullptr;
}

// "-h" is the one short name and is looked up as its long row. The "--" row is found too; the
// caller refuses it.
const GameOption* game_option(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const GameOption& option : kGameOptions)
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

// clang-format off
const std::array<GameOption, 8> kGameOptions = {{
    {"--help", "", Takes::Nothing, "this help, then exit", help, true},
    {"--version", "", Takes::Nothing, "the game's version, then exit", version, true},
    {"--host", "PORT", Takes::Optional,
     "play online: wait for a friend to join", host, true},
    {"--join", "ADDRESS[:PORT]", Takes::Required,
     "play online: join a friend's game", join, true},
    {"--delay", "MS", Takes::Required,
     "online: the input delay, 1 to 200 ms (else by the round trip)", delay, true},
    {"--replay", "FILE", Takes::Required,
     "watch a replay (as FILE alone does)", replay, true},
    {"--match", "", Takes::Nothing,
     "play a match of rounds to a winner", match, true},
    {"--", "", Takes::Nothing, "what follows is a FILE, even one that begins with -", nullptr,
     true},
}};
// clang-format on

Checked<GameRequest> read_command_line(const std::vector<std::string>& words) {
    GameRequest request;
    // Every option goes through here. A handler's message gets the option's name in front
    // ("--delay takes milliseconds ..."). An option whose row is not built is recorded in
    // not_built once, however often it is given, and only after its value passed the check.
    auto use = [&request](const GameOption& option,
                          std::optional<std::string_view> argument) -> Why {
        if (auto why = option.handle(request, argument))
            return std::string(option.name) + " " + *why;
        if (!option.built && std::find(request.not_built.begin(), request.not_built.end(),
                                       option.name) == request.not_built.end())
            request.not_built.emplace_back(option.name);
        return std::nullopt;
    };
    // Bare words are handed to the --replay row, so a FILE alone is checked exactly as --replay
    // FILE is.
    const GameOption& replay_row = *game_option("--replay");
    bool files_only = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        // "-" alone is a file word, not an option. After "--", every word is a file, "-x"
        // included.
        if (files_only || word == "-" || !word.starts_with('-')) {
            if (auto why = use(replay_row, word)) return Checked<GameRequest>::wrong(*why);
            continue;
        }
        if (word == "--") {
            files_only = true;
            continue;
        }
        // Qt's options are tried before the game's. A Qt option that takes a value takes the next
        // word whatever it is, as in "-platform offscreen", and one at the very end is refused.
        if (const QtOption* qt = qt_option(word)) {
            request.qt.emplace_back(word);
            if (qt->takes_value) {
                if (i + 1 == words.size())
                    return Checked<GameRequest>::wrong(std::string(word) + " takes a value");
                request.qt.push_back(words[++i]);
            }
            continue;
        }
        std::string_view name = word;
        std::optional<std::string_view> argument;
        bool attached = false;
        // Only a long option splits, at its first '=': "--join=host:7000" gives name "--join" and
        // argument "host:7000". "--host=" passes an empty argument on to the handler.
        if (std::size_t equals = word.find('='); word.starts_with("--") && equals != word.npos) {
            name = word.substr(0, equals);
            argument = word.substr(equals + 1);
            attached = true;
        }
        const GameOption* option = game_option(name);
        if (!option || option->name == "--")
            return Checked<GameRequest>::wrong("unknown option " + quoted(name) +
                                               " (--help lists them)");
        switch (option->takes) {
            case Takes::Nothing:
                // "--help=1" is refused here, whereas "--help 1" would leave "1" to be read as a
                // replay file.
                if (attached)
                    return Checked<GameRequest>::wrong(std::string(option->name) +
                                                       " takes no value");
                break;
            // "--host 7000" takes the port. "--host game.rep" leaves "game.rep" to be read next as
            // a file.
            case Takes::Optional:
                // A separate word is its argument when it is no option and no file: a number.
                if (!attached && i + 1 < words.size() && !words[i + 1].empty() &&
                    std::all_of(words[i + 1].begin(), words[i + 1].end(),
                                [](char c) { return c >= '0' && c <= '9'; }))
                    argument = words[++i];
                break;
            case Takes::Required:
                // A Required option takes the next word whatever it is, so "--delay -5" passes
                // "-5" to the handler. At the end of the words the message says what the option
                // takes ("--join takes ADDRESS[:PORT]").
                if (!attached) {
                    if (i + 1 == words.size())
                        return Checked<GameRequest>::wrong(std::string(option->name) + " takes " +
                                                           std::string(option->argument));
                    argument = words[++i];
                }
                break;
        }
        if (auto why = use(*option, argument)) return Checked<GameRequest>::wrong(*why);
    }
    // Reading does not stop at --help or --version, so a wrong word after them still makes the
    // whole result wrong.
    return request;
}

std::string help_text(std::string_view program) {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) of a text put before a
    // temporary string, where nothing overlaps.
    std::string text = "usage: ";
    text.append(program).append(" [OPTION]... [FILE]\n");
    text +=
        "Brawlbo 2, a fighting game for two players on one keyboard.\n"
        "FILE is a replay to watch, as with --replay FILE.\n\n";
    for (const GameOption& option : kGameOptions) {
        // Only --help shows a short name. Every other row is indented by the same six columns, so
        // the long names line up.
        std::string left = option.name == "--help" ? "  -h, " : "      ";
        left += option.name;
        if (option.takes == Takes::Optional)
            left.append(" [").append(option.argument).append("]");
        else if (option.takes == Takes::Required)
            left.append(" ").append(option.argument);
        // Pads to column 30, or to two blanks past a longer left side. "  -h, --help" (12) and "
        // --join ADDRESS[:PORT]" (27) both become 30 wide.
        left.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
        text.append(left).append(option.help);
        if (!option.built) text += " (not in this build)";
        text += '\n';
    }
    text +=
        "\nQt's own options (-platform NAME, -style NAME, -reverse, ...) are passed on to Qt.\n"
        "The environment switches BRAWLBO2_... are for developers; the manual page lists them.\n";
    return text;
}

}  // namespace outside

// The live game's command line: each option read and checked from its one row, a wrong word
// said in one line, and the manual page listing exactly the options --help lists.
#include "frontend/outside/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/case_names.h"

namespace {

using outside::GameRequest;
using outside::kGameOptions;
using outside::read_command_line;

// One row of the table: the words given after the program's name and the single line the reader
// must say of them.
struct Wrong {
    std::vector<std::string> words;
    std::string says;
};

// GoogleTest calls this to name a failing parameter; each word is cut to its first 20 characters
// so an overlong value keeps the line short.
void PrintTo(const Wrong& wrong, std::ostream* os) {
    for (const std::string& word : wrong.words) *os << word.substr(0, 20) << ' ';
}

class AWrongCommandLine : public testing::TestWithParam<Wrong> {};

// A refused command line gives no request, and why() holds the complaint, compared here word for
// word.
TEST_P(AWrongCommandLine, IsSaidInOneLineNamingTheOption) {
    auto request = read_command_line(GetParam().words);
    ASSERT_FALSE(request);
    EXPECT_EQ(request.why(), GetParam().says);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, AWrongCommandLine, testing::Values(
    Wrong{{"--frobnicate"}, "unknown option '--frobnicate' (--help lists them)"},
    Wrong{{"-v"}, "unknown option '-v' (--help lists them)"},
    Wrong{{"--help=me"}, "--help takes no value"},
    Wrong{{"--host", "0"}, "--host takes a port from 1 to 65535, not '0'"},
    Wrong{{"--host=65536"}, "--host takes a port from 1 to 65535, not '65536'"},
    Wrong{{"--host="}, "--host takes a port from 1 to 65535, not ''"},
    Wrong{{"--join"}, "--join takes ADDRESS[:PORT]"},
    Wrong{{"--join", ""}, "--join takes ADDRESS or ADDRESS:PORT, not ''"},
    Wrong{{"--join", "host:"}, "--join takes ADDRESS or ADDRESS:PORT, not 'host:'"},
    Wrong{{"--join", "[::1"}, "--join takes ADDRESS or ADDRESS:PORT, not '[::1'"},
    Wrong{{"--join", "[::1]7000"}, "--join takes ADDRESS or ADDRESS:PORT, not '[::1]7000'"},
    Wrong{{"--join", "a b"}, "--join takes ADDRESS or ADDRESS:PORT, not 'a b'"},
    Wrong{{"--join", "host:0x10"}, "--join takes a port from 1 to 65535, not '0x10'"},
    Wrong{{"--delay", "1e3"}, "--delay takes milliseconds from 1 to 200, not '1e3'"},
    Wrong{{"--delay", "201"}, "--delay takes milliseconds from 1 to 200, not '201'"},
    Wrong{{"--delay"}, "--delay takes MS"},
    Wrong{{"--replay"}, "--replay takes FILE"},
    Wrong{{"--replay", ""}, "--replay takes a file, not ''"},
    Wrong{{"a.scn", "b.scn"}, "--replay takes one file, and 'a.scn' came first"},
    Wrong{{"-platform"}, "-platform takes a value"}),
    NameEachCase());
// clang-format on

TEST(CommandLine, TakesEachOptionsValueInEitherSpelling) {
    // `--host 7000` gives its value as the next word and `--delay=80` after an equals sign;
    // `--match` takes none.
    auto request = read_command_line({"--host", "7000", "--delay=80", "--match"});
    ASSERT_TRUE(request) << request.why();
    EXPECT_TRUE(request->host);
    EXPECT_EQ(request->host_port, 7000);
    EXPECT_EQ(request->delay_ms, 80);
    EXPECT_TRUE(request->match);

    // --host's port is optional: a word that is no number after it is the replay file.
    request = read_command_line({"--host", "fight.scn"});
    ASSERT_TRUE(request) << request.why();
    EXPECT_TRUE(request->host);
    EXPECT_FALSE(request->host_port);
    EXPECT_EQ(request->replay, "fight.scn");

    // A bare name, an IPv4 address with a port, a bare IPv6 address whose colons are not taken for
    // a port, and a bracketed IPv6 address with a zone and a port; where no port is read, value_or
    // yields the expected 0.
    for (auto [address, host, port] :
         {std::tuple{"example.org", "example.org", 0},
          std::tuple{"192.0.2.7:7001", "192.0.2.7", 7001}, std::tuple{"::1", "::1", 0},
          std::tuple{"[fe80::1%eth0]:9", "fe80::1%eth0", 9}}) {
        request = read_command_line({"--join", address});
        ASSERT_TRUE(request) << address << ": " << request.why();
        EXPECT_EQ(request->join_host, host);
        EXPECT_EQ(request->join_port.value_or(0), port) << address;
    }

    // The short `-h` sets the same flag as `--help`.
    request = read_command_line({"-h"});
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->help);
}

// After `--` every word is a file, even `--match`, which then sets nothing; a lone `-` is read as
// a file too.
TEST(CommandLine, AFileAloneIsAReplayAndAfterTwoDashesEvenOneThatLooksLikeAnOption) {
    auto request = read_command_line({"--", "--match"});
    ASSERT_TRUE(request) << request.why();
    EXPECT_EQ(request->replay, "--match");
    EXPECT_FALSE(request->match);
    request = read_command_line({"-"});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->replay, "-");
}

// Qt's options keep their order and values: `-platform` and `--style` take the next word,
// `-reverse` none, and no value is mistaken for a replay file.
TEST(CommandLine, LetsQtsOwnOptionsThroughWithTheirValues) {
    auto request = read_command_line({"-platform", "offscreen", "--style", "Fusion", "-reverse"});
    ASSERT_TRUE(request) << request.why();
    EXPECT_EQ(request->qt, (std::vector<std::string>{"-platform", "offscreen", "--style", "Fusion",
                                                     "-reverse"}));
    EXPECT_FALSE(request->replay);
}

// Every option of the table is given alone; one that needs a value gets a word it accepts, an
// address for `--join` and 1 for the rest, so only the build decides whether the option lands in
// not_built.
TEST(CommandLine, NamesEachOptionGivenWhoseFeatureThisBuildHasNot) {
    for (const outside::GameOption& option : kGameOptions) {
        // `--` is skipped here, as it ends the options rather than naming a feature.
        if (option.name == "--") continue;
        std::vector<std::string> words = {std::string(option.name)};
        if (option.takes == outside::Takes::Required)
            words.emplace_back(option.name == "--join" ? "localhost" : "1");
        auto request = read_command_line(words);
        ASSERT_TRUE(request) << option.name << ": " << request.why();
        EXPECT_EQ(request->not_built.empty(), option.built) << option.name;
    }
}

TEST(CommandLine, HelpListsEveryOptionOnALineOfItsOwn) {
    const std::string help = outside::help_text("brawlbo2");
    EXPECT_TRUE(help.starts_with("usage: brawlbo2 [OPTION]... [FILE]\n"));
    std::istringstream lines(help);
    // No line of the help may be longer than 100 characters.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
    for (const outside::GameOption& option : kGameOptions) {
        // `--help` is shown after `-h, ` and every other option is indented six blanks to line up
        // with it; the blank appended after the name keeps a name from matching only the start of
        // a longer one.
        std::string head = option.name == "--help" ? "\n  -h, " : "\n      ";
        head.append(option.name).append(" ");
        EXPECT_NE(help.find(head), std::string::npos) << option.name;
    }
}

// The manual page's OPTIONS section: the first long option (`\-\-name`) of each entry's head.
TEST(CommandLine, TheManualPageListsExactlyTheOptionsOfTheTable) {
    // The macro holds the path of the manual page to read.
    std::ifstream page(BRAWLBO2_MANUAL_PAGE);
    ASSERT_TRUE(page) << BRAWLBO2_MANUAL_PAGE;
    std::set<std::string> listed;
    bool in_options = false;
    // An entry's head: ".B", ".BI" or ".BR", then the option with its dashes escaped.
    auto first_long_option = [](const std::string& line) -> std::string {
        // Only the bold macros `.B`, `.BI` and `.BR` open an entry's head; any other line gives no
        // name.
        if (!(line.starts_with(".B ") || line.starts_with(".BI ") || line.starts_with(".BR ")))
            return "";
        std::size_t at = line.find("\\-\\-");
        if (at == std::string::npos) return "";
        std::string name = "--";
        // The name takes lowercase letters only and ends at the first other character, so a head
        // of a bare `\-\-` reads as `--` and matches that row of the table.
        for (at += 4; at < line.size() && line[at] >= 'a' && line[at] <= 'z'; ++at)
            name += line[at];
        return name;
    };
    // `previous` holds the line read before, since an entry's head is the line right after `.TP`.
    for (std::string line, previous; std::getline(page, line); previous = line) {
        // Each `.SH` starts a new section, and only the one titled OPTIONS is read.
        if (line.starts_with(".SH")) in_options = line == ".SH OPTIONS";
        if (!in_options || previous != ".TP") continue;
        if (std::string name = first_long_option(line); !name.empty()) listed.insert(name);
    }
    std::set<std::string> table;
    for (const outside::GameOption& option : kGameOptions) table.emplace(option.name);
    // As sets, order and repeats do not count, but an option on one side alone fails the test.
    EXPECT_EQ(listed, table);
}

}  // namespace

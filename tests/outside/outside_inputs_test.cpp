// Every input the programs take from outside, with the values people and machines get wrong:
// each row runs the real program (the scenario runner, the live game on Qt's offscreen
// platform, a tool) and checks the one clear line it says, the exit status it documents, and
// that it stays within bounds of time and memory. A row is one line of the table below; a new
// input (a replay file, the controls' settings, an online option) is a row with the way it
// reaches its program, and a new way is a case of `Way`.
//
// An input is a switch of the environment, an option or a file (a script, a picture's path).
// A value of several words is a command line, each word made first if it names a thing.
// A value may name a thing the test makes first: @DIR@ a folder, @EMPTY@ an empty file,
// @FIFO@ a named pipe that nobody writes or reads, @LOCKED@ a file its reader may not open,
// @GARBAGE@ a file of bytes that are no script, @ENDLESS@ a file of one 10 MB line, @HUGE@ a
// 100,000-byte word.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/case_names.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How an input reaches its program.
enum class Way {
    RunnerFile,     // brawlbo2-scenario VALUE
    RunnerStdin,    // brawlbo2-scenario - < VALUE
    RunnerOption,   // brawlbo2-scenario VALUE x.scn
    ShotPath,       // a script's `shot VALUE`
    RunnerSwitch,   // NAME=VALUE brawlbo2-scenario, with a script that takes a shot
    GameSwitch,     // NAME=VALUE brawlbo2, ended by SIGTERM once it has said its line
    GameOption,     // brawlbo2 VALUE
    RandomPlay,     // brawlbo2-random-play VALUE
    ComputerMatch,  // brawlbo2-computer-match VALUE
};

// The status of a program that the test ended with SIGTERM, as a shell reports it.
constexpr int kEndedBySigterm = 128 + SIGTERM;

struct Row {
    Way way;
    std::string_view name;  // the switch, for RunnerSwitch and GameSwitch
    std::string_view value;
    std::string_view says;  // a part of what the program writes (either stream)
    int status;
};

void PrintTo(const Row& row, std::ostream* os) {
    constexpr const char* kWays[] = {"RunnerFile", "RunnerStdin",  "RunnerOption",
                                     "ShotPath",   "RunnerSwitch", "GameSwitch",
                                     "GameOption", "RandomPlay",   "ComputerMatch"};
    std::string_view name = row.name;
    if (name.starts_with("BRAWLBO2_")) name.remove_prefix(9);
    *os << kWays[static_cast<int>(row.way)] << ' ' << name << ' ' << row.value.substr(0, 30);
}

// clang-format off
using enum Way;
const Row kRows[] = {
    // Scripts named on the command line.
    {RunnerFile, "", "@EMPTY@", "the script is empty: nothing was played", 0},
    {RunnerFile, "", "@DIR@", ":0: cannot be read: it is a directory", 2},
    {RunnerFile, "", "/dev/zero", ":1: the line is longer than 131072 bytes", 2},
    {RunnerFile, "", "/dev/full", ":1: the line is longer than 131072 bytes", 2},
    {RunnerFile, "", "@ENDLESS@", ":1: the line is longer than 131072 bytes", 2},
    {RunnerFile, "", "@GARBAGE@", ":1: '%01%FE%FFgarbage' is not a time", 2},
    {RunnerFile, "", "/proc/self/mem", "could not be read to the end: Input/output", 2},
    {RunnerFile, "", "@LOCKED@", ":0: cannot be read: Permission denied", 2},
    {RunnerFile, "", "/nonexistent/play.scn", ":0: cannot be read: No such file", 2},
    {RunnerFile, "", "@FIFO@", "waiting for a program to write to the pipe", kEndedBySigterm},
    // A script on standard input.
    {RunnerStdin, "", "@EMPTY@", "-: the script is empty", 0},
    {RunnerStdin, "", "/dev/zero", "-:1: the line is longer than 131072 bytes", 2},
    {RunnerStdin, "", "@DIR@", "-:0: could not be read to the end: it is", 2},
    {RunnerStdin, "", "@FIFO@", "-: the script is empty", 0},
    // The runner's command line.
    {RunnerOption, "", "-x", "brawlbo2-scenario: unknown option '-x'", 2},
    {RunnerOption, "", "--help", "usage: brawlbo2-scenario FILE...", 0},
    {RunnerOption, "", "@HUGE@", "cannot be read: File name too long", 2},
    // The path of a picture.
    {ShotPath, "", "@DIR@", "cannot write the picture to '", 2},
    {ShotPath, "", "/dev/full", "': No space left on device", 2},
    {ShotPath, "", "@FIFO@", "': nothing reads the named pipe", 2},
    {ShotPath, "", "/nonexistent/shot.png", "': No such file or directory", 2},
    {ShotPath, "", "@HUGE@", "(100000 bytes): File name too long", 2},
    // The runner's switch.
    {RunnerSwitch, "BRAWLBO2_SHOT_DPR", "", "SHOT_DPR takes a number from 0.25 to 8, not ''", 0},
    {RunnerSwitch, "BRAWLBO2_SHOT_DPR", "two", "not 'two'; pictures are drawn at one pixel", 0},
    {RunnerSwitch, "BRAWLBO2_SHOT_DPR", "1000", "not '1000'", 0},
    {RunnerSwitch, "BRAWLBO2_SHOT_DPR", "-2", "not '-2'", 0},
    {RunnerSwitch, "BRAWLBO2_SHOT_DPR", "@HUGE@", "(100000 bytes)", 0},
    // The live game's switches.
    {GameSwitch, "BRAWLBO2_STOP_COUNTS_AS", "", "from 1 to 31622400, not ''", 0},
    {GameSwitch, "BRAWLBO2_STOP_COUNTS_AS", "abc", "not 'abc'; a stop counts for as long as it", 0},
    {GameSwitch, "BRAWLBO2_STOP_COUNTS_AS", "-5", "not '-5'", 0},
    {GameSwitch, "BRAWLBO2_STOP_COUNTS_AS", "9300000000000000", "not '9300000000000000'", 0},
    {GameSwitch, "BRAWLBO2_STOP_COUNTS_AS", "@HUGE@", "(100000 bytes)", 0},
    {GameSwitch, "BRAWLBO2_VIRTUAL_PADS", "@DIR@", "is no named pipe (make one with mkfifo)", 0},
    {GameSwitch, "BRAWLBO2_VIRTUAL_PADS", "@EMPTY@", "which is no named pipe", 0},
    {GameSwitch, "BRAWLBO2_VIRTUAL_PADS", "/dev/full", "which is no named pipe", 0},
    {GameSwitch, "BRAWLBO2_VIRTUAL_PADS", "/dev/zero", "which is no named pipe", 0},
    {GameSwitch, "BRAWLBO2_VIRTUAL_PADS", "/nonexistent", "which cannot be read: No such file", 0},
    {GameSwitch, "BRAWLBO2_VIRTUAL_PADS", "", "_PADS is set but names no file", 0},
    {GameSwitch, "BRAWLBO2_COMPUTER_SEED", "", "_SEED takes a whole number from", 0},
    {GameSwitch, "BRAWLBO2_COMPUTER_SEED", "abc", "not 'abc'; the seed comes from", 0},
    {GameSwitch, "BRAWLBO2_COMPUTER_SEED", "1e3", "not '1e3'", 0},
    {GameSwitch, "BRAWLBO2_COMPUTER_SEED", "0x10", "not '0x10'", 0},
    {GameSwitch, "BRAWLBO2_COMPUTER_SEED", "99999999999999999999", "not '9999999999", 0},
    {GameSwitch, "BRAWLBO2_RECORD", "", "_RECORD is set but names no file; nothing is", 0},
    {GameSwitch, "BRAWLBO2_RECORD", "@DIR@", "cannot write the recording '", 0},
    {GameSwitch, "BRAWLBO2_RECORD", "@FIFO@", "': nothing reads the named pipe", 0},
    {GameSwitch, "BRAWLBO2_RECORD", "/dev/full", "recording '/dev/full': No space left", 0},
    {GameSwitch, "BRAWLBO2_RECORD", "/proc/version", "the recording '/proc/version': ", 0},
    {GameSwitch, "BRAWLBO2_CLOCK_LOG", "", "_LOG is set but names no file", 0},
    {GameSwitch, "BRAWLBO2_CLOCK_LOG", "@FIFO@", "': nothing reads the named pipe", 0},
    {GameSwitch, "BRAWLBO2_CLOCK_LOG", "/dev/full", "No space left on device", 0},
    {GameSwitch, "BRAWLBO2_RECROD", "x.scn", "'BRAWLBO2_RECROD' is no switch", 0},
    // The live game's command line: its own options, a replay file and Qt's options.
    {GameOption, "", "-platform nowhere", "brawlbo2: cannot open a window", 1},
    {GameOption, "", "--help", "usage: brawlbo2 [OPTION]... [FILE]", 0},
    {GameOption, "", "--version", "Brawlbo 2 ", 0},
    {GameOption, "", "--frobnicate", "brawlbo2: unknown option '--frobnicate' (--help", 2},
    {GameOption, "", "-x", "brawlbo2: unknown option '-x'", 2},
    {GameOption, "", "--match=yes", "brawlbo2: --match takes no value", 2},
    {GameOption, "", "--host 0", "--host takes a port from 1 to 65535, not '0'", 2},
    {GameOption, "", "--join", "brawlbo2: --join takes ADDRESS[:PORT]", 2},
    {GameOption, "", "--join host:99999", "--join takes a port from 1 to 65535", 2},
    {GameOption, "", "--join a;b", "--join takes ADDRESS or ADDRESS:PORT, not 'a;b'", 2},
    {GameOption, "", "--delay -1", "--delay takes milliseconds from 1 to 200, not '-1'", 2},
    {GameOption, "", "--delay @HUGE@", "(100000 bytes)", 2},
    {GameOption, "", "@HUGE@", "--replay takes a file, not 'xxx", 2},
    {GameOption, "", "@EMPTY@ @EMPTY@", "--replay takes one file, and '", 2},
    {GameOption, "", "--join ::1", "brawlbo2: --join: the address '::1' is an IPv6 address", 2},
    {GameOption, "", "--join [::1]:7817", ", speaks IPv4 only: give an IPv4 address or a name", 2},
    {GameOption, "", "--host --join localhost", "brawlbo2: --host or --join, not both", 2},
    {GameOption, "", "--join localhost --match",
     "brawlbo2: --match with --join: the host chooses whether both sides play a match", 2},
    {GameOption, "", "@EMPTY@", ": the replay holds no line of play", 2},
    {GameOption, "", "--replay @DIR@", "cannot read the replay: ", 2},
    {GameOption, "", "--replay @GARBAGE@", ":1: ", 2},
    {GameOption, "", "--replay @GARBAGE@ --host",
     "brawlbo2: a replay is watched here alone: not with --host or --join", 2},
    // The tools' command lines, and the files they read and write.
    {RandomPlay, "", "--hours inf", "--hours takes a number from 0.0001 to 100000", 2},
    {RandomPlay, "", "--seed -1", "--seed takes a whole number from 0 to", 2},
    {RandomPlay, "", "--computer2 4", "--computer2 takes a whole number from 0 to 3", 2},
    {RandomPlay, "", "--frobnicate 1", "unknown option '--frobnicate'", 2},
    {RandomPlay, "", "--from-fuzz-input @DIR@", "cannot read the fuzz input '", 2},
    {RandomPlay, "", "--from-fuzz-input /dev/zero", "faults            0", 0},
    {RandomPlay, "", "--from-fuzz-input @EMPTY@ --write-scenario /dev/full", "No space left", 2},
    {RandomPlay, "", "--from-fuzz-input @EMPTY@ --write-scenario @FIFO@", "nothing reads", 2},
    {ComputerMatch, "", "--minutes nan", "--minutes takes a number from 0.0001 to", 2},
    {ComputerMatch, "", "--seeds 0", "--seeds takes a whole number from 1 to 1000000", 2},
    {ComputerMatch, "", "--first-seed 9223372036854775807", "--first-seed takes", 2},
    {ComputerMatch, "", "--pairing hard:easy", "--pairing takes hard:normal, normal:easy", 2},
};
// clang-format on

// Bounds within which every row must end (or say its line, for a program the test ends).
constexpr auto kLongestRun = std::chrono::seconds(30);
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMostMemoryKb = 2L << 20;  // the sanitizer's shadow memory counts too
#else
constexpr long kMostMemoryKb = 400L << 10;
#endif

struct Finished {
    std::string output;  // standard output and standard error, as they came
    int status = -1;     // the exit status, or 128 + the signal that ended it
    long max_rss_kb = 0;
    bool in_time = true;
};

// Whether the process has its own handler for `signal` (the live game's, once it is up).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Runs `argv` with `env`, standard input from `stdin_path` (or nothing), until it exits. With
// `end_when_said`, sends SIGTERM once the output holds that text (and, `when_caught`, once the
// program has its handler for it).
Finished run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& stdin_path, std::string_view end_when_said,
             bool when_caught = false) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A pipe without a writer is opened without waiting, as a shell's `<` would wait for one.
    if (!stdin_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdin_path.c_str(),
                                         O_RDONLY | O_NONBLOCK, 0);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    std::vector<char*> args, envs;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envs.push_back(const_cast<char*>(e.c_str()));
    envs.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envs.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Finished result;
    if (spawned != 0) {
        ::close(out[0]);
        result.output = "cannot start " + argv[0];
        return result;
    }
    const auto deadline = Clock::now() + kLongestRun;
    bool ended = false;
    for (char buffer[4096];;) {
        bool to_end = !ended && !end_when_said.empty() &&
                      result.output.find(end_when_said) != std::string::npos;
        if (to_end && (!when_caught || catches(pid, SIGTERM))) {
            ::kill(pid, SIGTERM);
            ended = to_end = true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.in_time = false;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd watched{out[0], POLLIN, 0};
        // While an ending waits for the handler, look again soon.
        if (::poll(&watched, 1, to_end && !ended ? 20 : int(left.count())) == 0) continue;
        ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (result.output.size() < (1 << 20)) result.output.append(buffer, std::size_t(got));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.max_rss_kb = usage.ru_maxrss;
    return result;
}

class OutsideInput : public testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        dir =
            fs::path(testing::TempDir()) / ("outside-inputs-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The value with what it names made first.
    std::string made(std::string_view value) {
        auto file = [this](const char* name, std::string_view bytes) {
            std::string path = (dir / name).string();
            std::ofstream(path, std::ios::binary) << bytes;
            return path;
        };
        if (value == "@DIR@") return dir.string();
        if (value == "@EMPTY@") return file("empty", "");
        if (value == "@GARBAGE@") return file("garbage", "\x01\xFE\xFFgarbage 7 \x7F\n5 key K\n");
        if (value == "@ENDLESS@") return file("endless", std::string(10 << 20, '7'));
        if (value == "@HUGE@") return std::string(100'000, 'x');
        if (value == "@LOCKED@") {
            std::string path = file("locked.scn", "0 expect P1Stand -1\n");
            fs::permissions(path, fs::perms::none);
            return path;
        }
        if (value == "@FIFO@") {
            std::string path = (dir / "pipe").string();
            ::mkfifo(path.c_str(), 0600);
            return path;
        }
        return std::string(value);
    }

    fs::path dir;
};

TEST_P(OutsideInput, SaysWhatIsWrongInOneLineExitsAsDocumentedAndStaysInBounds) {
    const Row& row = GetParam();
    if (row.value == "@LOCKED@" && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string value = made(row.value);

    const fs::path runtime_dir = dir / "runtime";
    fs::create_directory(runtime_dir);
    fs::permissions(runtime_dir, fs::perms::owner_all);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + dir.string(),
                                    "XDG_RUNTIME_DIR=" + runtime_dir.string()};
    for (char** entry = environ; *entry; ++entry) {
        std::string_view e(*entry);
        if (e.starts_with("PATH=") || e.starts_with("LANG=") || e.starts_with("ASAN_OPTIONS=") ||
            e.starts_with("UBSAN_OPTIONS="))
            env.emplace_back(e);
    }
    std::vector<std::string> argv;
    std::string stdin_path, end_when_said;
    auto script = [this](const std::string& text) {
        std::string path = (dir / "play.scn").string();
        std::ofstream(path) << text;
        return path;
    };
    switch (row.way) {
        case Way::RunnerFile:
            argv = {BRAWLBO2_SCENARIO_RUNNER, value};
            if (row.status == kEndedBySigterm) end_when_said = row.says;
            break;
        case Way::RunnerStdin:
            argv = {BRAWLBO2_SCENARIO_RUNNER, "-"};
            stdin_path = value;
            break;
        case Way::RunnerOption:
            argv = {BRAWLBO2_SCENARIO_RUNNER, value, script("0 expect P1Stand -1\n")};
            break;
        case Way::ShotPath:
            argv = {BRAWLBO2_SCENARIO_RUNNER,
                    script("0 shot " + value + "\n0 expect Screen BattleForm\n")};
            break;
        case Way::RunnerSwitch:
            env.push_back(std::string(row.name) + "=" + value);
            argv = {BRAWLBO2_SCENARIO_RUNNER, script("0 shot " + (dir / "shot.png").string() +
                                                     "\n0 expect Screen BattleForm\n")};
            break;
        case Way::GameSwitch:
            env.push_back(std::string(row.name) + "=" + value);
            argv = {BRAWLBO2_GAME};
            end_when_said = row.says;
            break;
        case Way::GameOption:
            argv = {BRAWLBO2_GAME};
            break;
        case Way::RandomPlay:
            argv = {BRAWLBO2_RANDOM_PLAY};
            break;
        case Way::ComputerMatch:
            argv = {BRAWLBO2_COMPUTER_MATCH};
            break;
    }
    if (argv.size() == 1 && row.way != Way::GameSwitch) {
        // The words of the value, as a shell splits them, each made first if it names a thing
        // (a switch's value is the switch's alone, not the program's words).
        std::string_view words = row.value;
        for (std::size_t at = 0; at < words.size();) {
            std::size_t end = std::min(words.find(' ', at), words.size());
            argv.push_back(made(words.substr(at, end - at)));
            at = end + 1;
        }
    }
    Finished r = run(argv, env, stdin_path, end_when_said, row.way == Way::GameSwitch);

    EXPECT_TRUE(r.in_time) << "still running after " << kLongestRun.count() << " s:\n"
                           << r.output.substr(0, 2000);
    EXPECT_EQ(r.status, row.status) << r.output.substr(0, 2000);
    EXPECT_LE(r.max_rss_kb, kMostMemoryKb);
    std::size_t at = r.output.find(row.says);
    ASSERT_NE(at, std::string::npos) << r.output.substr(0, 2000);
    // The line that says it is one short line.
    std::size_t begin = r.output.rfind('\n', at), end = r.output.find('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    ASSERT_NE(end, std::string::npos) << "the line has no end";
    EXPECT_LE(end - begin, 300u) << r.output.substr(begin, 400);
    for (char c : r.output.substr(begin, end - begin))
        EXPECT_TRUE(c == '\t' || static_cast<unsigned char>(c) >= 0x20) << "a control byte";
}

INSTANTIATE_TEST_SUITE_P(Table, OutsideInput, testing::ValuesIn(kRows), NameEachCase());

// Nothing the user asked to keep is lost: a file that is read stays as it was, whatever the
// runner made of it.
TEST(OutsideInput, AScriptThatCannotBeRunIsLeftAsItWas) {
    const fs::path path = fs::path(testing::TempDir()) / "kept.scn";
    const std::string text = "0 expect P1Stand -1\n0 frobnicate\n";
    std::ofstream(path) << text;
    Finished r =
        run({BRAWLBO2_SCENARIO_RUNNER, path.string()}, {"QT_QPA_PLATFORM=offscreen"}, "", "");
    EXPECT_EQ(r.status, 2);
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, text);
    fs::remove(path);
}

}  // namespace

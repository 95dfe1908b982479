#include "frontend/scenario/runner.h"

#include <algorithm>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>

#include "frontend/outside/complaints.h"
#include "frontend/outside/escaped_text.h"
#include "frontend/outside/files.h"

namespace scenario {

namespace {

constexpr std::string_view kUsage =
    "usage: brawlbo2-scenario FILE...   (or - to read one script from standard input)\n";

// What the closing count alone would not say: a script that played or checked nothing, or
// one that ends in the middle of a line, as a file cut short does.
void note(const std::string& name, const Outcome& outcome, const outside::Complaints& say) {
    if (outcome.malformed) return;
    if (outcome.lines == 0)
        say.say(name + ": the script is empty: nothing was played or checked");
    else if (outcome.passed + outcome.failed == 0)
        say.say(name + ": no expect line ran: nothing was checked");
    if (outcome.cut_short)
        say.say(name + ":" + std::to_string(outcome.lines) +
                ": the last line has no line end: the script may have been cut short");
}

// A file's name as the runner's lines show it: as it was given, unless it would break a line
// (a line break in it) or be no name at all (past the longest path), then quoted and escaped.
std::string shown_name(std::string_view name) {
    bool plain = name.size() <= outside::kLongestPath &&
                 std::none_of(name.begin(), name.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return plain ? std::string(name) : outside::quoted_path(name);
}

}  // namespace

int run_files(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err,
              const ShotWriter& shot) {
    const outside::Complaints say("brawlbo2-scenario", &err);
    if (argc < 2) {
        err << kUsage;
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            out << kUsage;
            return 0;
        }
        if (arg.size() > 1 && arg.starts_with('-')) {
            say.say("unknown option " + outside::quoted(arg) +
                    " (for a file of that name, write ./ before it)");
            err << kUsage;
            return 2;
        }
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i], name = shown_name(path);
        // A file read to its end; a read error is said rather than taken for the script's end.
        auto run_input = [&](outside::InputFile& input) {
            std::istream script(&input.bytes());
            Outcome outcome = run_script(script, name, out, shot);
            if (input.error()) {
                out << name << ":0: could not be read to the end: " << *input.error() << '\n';
                outcome.malformed = true;
            }
            return outcome;
        };
        Outcome outcome;
        if (path == "-" && &in != &std::cin) {
            outcome = run_script(in, name, out, shot);
        } else if (path == "-") {
            outcome = run_input(*outside::InputFile::standard_input());
        } else {
            std::string why;
            auto file = outside::InputFile::open(path, &why, [&] {
                say.say("waiting for a program to write to the pipe " + outside::quoted_path(path));
            });
            if (file) {
                outcome = run_input(*file);
            } else {
                out << name << ":0: cannot be read: " << why << '\n';
                outcome.malformed = true;
            }
        }
        out << name << ": " << outcome.passed << " passed, " << outcome.failed << " failed\n";
        out.flush();
        note(name, outcome, say);
        if (outcome.malformed)
            status = 2;
        else if (outcome.failed && status == 0)
            status = 1;
    }
    return status;
}

}  // namespace scenario

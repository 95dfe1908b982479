#include "frontend/scenario/runner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace scenario {

int run_files(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err,
              const ShotWriter& shot) {
    if (argc < 2) {
        err << "usage: brawlbo2-scenario FILE...   (or - to read one script from standard input)\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        Outcome outcome;
        if (name == "-") {
            outcome = run_script(in, name, out, shot);
        } else {
            std::error_code error;
            bool directory = std::filesystem::is_directory(name, error);
            std::ifstream file;
            if (!directory) file.open(name);
            if (directory || !file) {
                out << name << ":0: cannot be read: "
                    << (directory ? "it is a directory, not a script file" : std::strerror(errno))
                    << '\n';
                outcome.malformed = true;
            } else {
                outcome = run_script(file, name, out, shot);
                if (file.bad()) {
                    out << name << ":0: could not be read to the end\n";
                    outcome.malformed = true;
                }
            }
        }
        out << name << ": " << outcome.passed << " passed, " << outcome.failed << " failed\n";
        if (outcome.malformed)
            status = 2;
        else if (outcome.failed && status == 0)
            status = 1;
    }
    return status;
}

}  // namespace scenario

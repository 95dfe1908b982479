#include "frontend/scenario/runner.h"

#include <fstream>
#include <iostream>

namespace scenario {

int run_files(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err, const ShotWriter& shot) {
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
            std::ifstream file(name);
            if (!file) {
                out << name << ":0: cannot be read\n";
                outcome.malformed = true;
            } else {
                outcome = run_script(file, name, out, shot);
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

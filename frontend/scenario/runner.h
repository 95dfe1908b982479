// The scenario runner's command line: brawlbo2-scenario FILE... or brawlbo2-scenario -.
#pragma once

#include <iosfwd>

#include "frontend/scenario/script.h"

namespace scenario {

// Runs every file named in argv (or standard input for "-"), printing each file's failures
// and its closing count. Returns 0 when every expectation held, 1 when one failed, 2 when a
// file was malformed or could not be read (or an option is unknown; -h and --help print the
// usage). On `err`: a script that was empty or checked nothing, or whose last line has no
// line end (a file cut short), and a named pipe that has kept the runner waiting for its
// writer.
int run_files(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err,
              const ShotWriter& shot = {});

}  // namespace scenario

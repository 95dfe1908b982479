// The scenario runner's command line: brawlbo2-scenario FILE... or brawlbo2-scenario -.
#pragma once

#include <iosfwd>

#include "frontend/scenario/script.h"

namespace scenario {

// Runs every file named in argv (or standard input for "-"), printing each file's failures
// and its closing count. Returns 0 when every expectation held, 1 when one failed, 2 when a
// file was malformed or could not be read.
int run_files(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err,
              const ShotWriter& shot = {});

}  // namespace scenario

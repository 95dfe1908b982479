// brawlbo2-scenario without pictures: used only where the Qt front end is not built.
#include <iostream>

#include "shell/scenario/runner.h"

int main(int argc, char** argv) { return scenario::run_files(argc, argv, std::cin, std::cout, std::cerr); }

// brawlbo2-scenario with pictures: scripts may take shots of the shown screen.
#include <iostream>

#include "frontend/qt/shot_studio.h"
#include "frontend/scenario/runner.h"

int main(int argc, char** argv) {
    frontend::ShotStudio studio;
    return scenario::run_files(argc, argv, std::cin, std::cout, std::cerr, studio.writer());
}

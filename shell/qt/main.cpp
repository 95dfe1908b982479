// The game: both screens in windows on the wall clock.
#include <QApplication>
#include <cstdio>
#include <optional>

#include "assets/art.h"
#include "shell/program.h"
#include "shell/qt/clock.h"
#include "shell/qt/display_check.h"
#include "shell/qt/live_driver.h"

int main(int argc, char** argv) {
    if (auto problem = frontend::why_no_window()) {
        std::fprintf(stderr, "brawlbo2: cannot open a window: %s\n", problem->c_str());
        return 1;
    }
    std::optional<QApplication> application;
    {
        frontend::FatalMessagesEndQuietly guard("brawlbo2");
        application.emplace(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);  // the driver quits when either window closes
    QApplication::setWindowIcon(assets::window_icon());

    shell::Program program;
    frontend::WallClock clock;
    frontend::LiveDriver driver(program, clock);
    driver.start();
    return application->exec();
}

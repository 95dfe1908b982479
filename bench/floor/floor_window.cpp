// An empty window the size of the battle screen: how long Qt takes to put a window on screen.
#include <QApplication>
#include <QWidget>

#include "bench/floor/floor_settings.h"

int main(int argc, char** argv) {
    floor_programs::set_up_qt_as_the_game_does();
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Qt floor: empty window");
    window.setFixedSize(floor_programs::kWidth, floor_programs::kHeight);
    window.show();
    return application.exec();
}

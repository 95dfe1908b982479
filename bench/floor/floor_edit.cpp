// A bare window with one edit box where the game's key box is, focused: what Qt costs for the
// keys the players type, with nothing of the game around it.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "bench/floor/floor_settings.h"

int main(int argc, char** argv) {
    floor_programs::set_up_qt_as_the_game_does();
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Qt floor: one edit box");
    window.setFixedSize(floor_programs::kWidth, floor_programs::kHeight);
    QLineEdit edit(&window);
    edit.setGeometry(304, 472, 105, 73);  // the key box's place and size
    window.show();
    edit.setFocus();
    return application.exec();
}

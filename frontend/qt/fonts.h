// The faces the screens ask for are not free to ship, so the game carries close, freely
// licensed stand-ins compiled into the program and uses them on every machine: the screens
// look the same everywhere.
#pragma once

#include <QFont>

#include "runtime/element.h"

namespace frontend {

// The bundled face standing in for a family a screen asks for, at the asked size. Sizes are
// points of a 96-dpi screen turned into device-independent pixels, as the screens were laid
// out for.
QFont font_for(const runtime::Font& font);

// Buttons and the text box: the plain sans at 8 points, the desktop's old default.
QFont control_font();

}  // namespace frontend

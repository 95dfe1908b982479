// A pixel a picture of the game must have: where, which colour, and what it shows.
#pragma once

#include <QColor>
#include <QPoint>

struct Sample {
    const char* what;
    QPoint at;
    QColor colour;
};

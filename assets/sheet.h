// The drawing behind the art API, without its caches: what the benchmarks time and the
// tests and tools inspect.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "assets/description.h"
#include "fighters/roster.h"

namespace assets {

// The fighters' descriptions, read from the embedded text the first time they are needed.
const Descriptions& fighter_descriptions();

// The description name of the pose a sheet index shows ("stand", "punch.hit", "fall.2", ...).
std::string pose_name_of(fighters::Character character, int index);

// Draw one battle frame, or one portrait, from scratch (no cache).
QImage paint_frame(fighters::Character character, int index, qreal dpr,
                   Colours colours = Colours::First);
QImage paint_portrait(fighters::Character character, bool mirrored, qreal dpr,
                      Colours colours = Colours::First);

// The part of a hit frame that lands the blow (the forearm and fist of a punch, the shin and
// foot of a kick) painted alone where the frame has it, on a transparent frame; a blank frame
// for any frame that is no hit frame.
QImage paint_striking_limb(fighters::Character character, int index, qreal dpr);

// Empties the caches of draw_frame() and draw_portrait(), so that the next calls draw
// afresh (for timing a cold start).
void forget_pictures();

}  // namespace assets

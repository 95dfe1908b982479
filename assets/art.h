// Every picture of the game: the fighters' battle frames, their portraits on the select
// screen and the window icon. All of it is drawn by code from the text descriptions in
// assets/descriptions/, at whatever device pixel ratio the screen asks for.
#pragma once

#include <QIcon>
#include <QImage>

#include "assets/description.h"
#include "fighters/roster.h"

namespace assets {

inline constexpr int kFrameSize = 97;  // battle frames are 97 x 97 px at 1x
inline constexpr int kPortraitWidth = 52, kPortraitHeight = 97;

// One battle frame of a character's sheet (index 0 .. frame_count-1), drawn at device
// pixel ratio dpr in one of the character's colour sets: a transparent
// ARGB32_Premultiplied image of 97*dpr square whose devicePixelRatio() is dpr. The second
// set is player 2's when both players picked the same fighter; the frame is the same frame,
// only its colours differ.
QImage draw_frame(fighters::Character character, int index, qreal dpr,
                  Colours colours = Colours::First);

// The character standing, facing right (mirrored = false) or mirrored to face left, 52 x 97 at 1x.
QImage draw_portrait(fighters::Character character, bool mirrored, qreal dpr,
                     Colours colours = Colours::First);

// The frames and portraits above are kept once drawn, for each ratio and colour set asked
// for; the second set only once a picture is asked for in it. This lets go of those drawn
// at `dpr` (a window that was resized no longer shows them).
void forget_pictures(qreal dpr);

// The game's window icon at size x size pixels: two fighters squaring up on a burst.
QImage draw_icon(int size);
QIcon window_icon();  // all the usual sizes (16..256)

}  // namespace assets

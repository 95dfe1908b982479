// A fighter as a posed skeleton, and the painting of it in the game's cartoon style.
// Everything is laid out for the right-facing figure; left-facing frames are mirrors.
#pragma once

#include <QPainter>
#include <QRectF>

#include "assets/description.h"
#include "fighters/roster.h"

namespace assets {

// Frame geometry, in pixels of a 1x battle frame.
inline constexpr double kFrameCentreX = 48.5;  // the middle of the 97 px wide frame
inline constexpr double kBaseline = 94;        // the soles of every standing frame end here

struct Limb {
    QPointF root, middle, end;    // shoulder/elbow/wrist or hip/knee/ankle
    double upper = 0, lower = 0;  // limb angles in degrees (0 down, 90 ahead)
};

struct Skeleton {
    QPointF hips, chest, neck_top, head;
    double spine = 0;       // degrees from upright, + ahead
    double head_angle = 0;  // the head's own "up", same measure
    Limb near_arm, far_arm, near_leg, far_leg;
    double near_foot = 90, far_foot = 90;  // the direction each foot points, as a limb angle

    void translate(QPointF by);
};

// The pose's joints for this character's proportions, with the hips at 0,0.
Skeleton posed(const Style& style, const PoseDescription& pose);

// Moves a posed skeleton to its place in the frame: standing, the soles on the baseline
// and the hips `pose.shift` from `centre_x`; off the feet, the body's lowest point
// `lift` above the baseline and its middle `pose.shift` from `centre_x`.
void place_in_frame(Skeleton& skeleton, const Style& style, const PoseDescription& pose,
                    double centre_x);

// The lowest point of the soles, and the box around everything that will be painted.
double sole_bottom(const Style& style, const Skeleton& skeleton);
QRectF figure_extent(const Style& style, const Skeleton& skeleton);

// Paints the figure (and its motion lines and drips) with the painter's current transform.
void paint_figure(QPainter& painter, const Style& style, const PoseDescription& pose,
                  const Skeleton& skeleton);

// Paints only what lands a blow: the near forearm and fist of a punch, or the near shin and
// foot of a kick, each with its outline, exactly where paint_figure() puts them.
void paint_striking_part(QPainter& painter, const Style& style, const Skeleton& skeleton,
                         fighters::Attack attack);

// Paints a pose's loose shapes: Slime's splashes, drops, puddle rings and flying pieces.
void paint_loose_shapes(QPainter& painter, const Style& style, const PoseDescription& pose);

// Paints one head on its own, hair and all, facing right (the window icon uses it).
void paint_head(QPainter& painter, const Style& style, QPointF centre, double tilt, Face face);

}  // namespace assets

// Posing a skeleton and painting a fighter over it. The look is a flat cartoon: every
// body part has a dark outline, the far arm and leg are a shade darker than the near
// ones, and a few light strokes catch the light.
#include "assets/figure.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

// Degrees to radians; every angle in the descriptions is in degrees, and std::sin and std::cos
// want radians.
constexpr double kDegree = std::numbers::pi / 180;

// A limb angle as a direction: 0 points down, 90 ahead (+x), 180 up.
QPointF limb_direction(double degrees) {
    // Screen y grows downwards, so 0 gives (0, 1), straight down; 90 gives (1, 0), ahead; 180
    // gives (0, -1), up; -90 gives (-1, 0), back.
    return {std::sin(degrees * kDegree), std::cos(degrees * kDegree)};
}

// A spine angle as a direction: 0 points up, + leans ahead.
QPointF up_direction(double degrees) {
    // The same as limb_direction(180 - degrees): 0 gives (0, -1), and 90 gives (1, 0), so a spine
    // at 90 lies flat and points ahead.
    return {std::sin(degrees * kDegree), -std::cos(degrees * kDegree)};
}

// What is "ahead" for a body part whose up is `degrees`.
QPointF ahead_of(double degrees) {
    // Always a quarter turn from up_direction(degrees). At 0 it is (1, 0). At a spine of 90, where
    // up is (1, 0), ahead becomes (0, 1), so the chest faces the floor.
    return {std::cos(degrees * kDegree), std::sin(degrees * kDegree)};
}

// A zero-length vector gives (1, 0) instead of dividing by zero, so a limb whose two joints
// coincide still gets a direction.
QPointF normalised(QPointF v) {
    double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

// Turns a vector a quarter turn clockwise on screen. For example, (1, 0) ahead becomes (0, 1)
// down, and (0, 1) down becomes (-1, 0) back.
QPointF perpendicular(QPointF v) {
    return {-v.y(), v.x()};
}

// Scales red, green and blue but keeps alpha, so a factor below 1 darkens the colour without
// making it more transparent. A factor of 0.72 leaves 72% of each channel.
QColor shaded(QColor c, double factor) {
    return QColor::fromRgbF(float(c.redF() * factor), float(c.greenF() * factor),
                            float(c.blueF() * factor), c.alphaF());
}

// Linear blend of all four channels: t = 0 gives a and t = 1 gives b. With Qt::white and t = 0.35,
// each channel moves 35% of the way to full.
QColor mixed(QColor a, QColor b, double t) {
    auto mix = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

// A head's own frame: points in head radii, x ahead of the face and y down the chin.
struct HeadFrame {
    // The head's centre in frame pixels. Every at() point is measured from here.
    QPointF centre;
    double radius;
    // Unit vectors of the head's two axes. They turn together with the head's angle.
    QPointF ahead, down;

    // down is the opposite of the head's up. At angle 0, ahead is (1, 0) and down is (0, 1), so
    // head coordinates map straight onto the screen, scaled by the radius.
    HeadFrame(QPointF c, double r, double angle)
        : centre(c), radius(r), ahead(ahead_of(angle)), down(-up_direction(angle)) {}
    // For example, at(0.98, 0.12) on a radius of 7.5 lies about 7.35 px ahead of the centre and
    // 0.9 px below it, which is where the nose goes.
    QPointF at(double x, double y) const { return centre + (ahead * x + down * y) * radius; }
    QPointF at(QPointF p) const { return at(p.x(), p.y()); }
};

// The torso's own frame: v ahead of the chest, u up the spine from the hips.
struct TorsoFrame {
    QPointF hips, ahead, up;
    // v and u are in pixels, not in proportions. For example, at(cw, top - 4) lies half the chest
    // width ahead and 4 px below the top of the torso.
    QPointF at(double v, double u) const { return hips + ahead * v + up * u; }
};

// Both axes follow the spine angle, so torso details lean with the body.
TorsoFrame torso_frame(const Skeleton& s) {
    return {s.hips, ahead_of(s.spine), up_direction(s.spine)};
}

// A closed, smooth curve through the points (Catmull-Rom turned into Bezier pieces).
QPainterPath smooth_closed_path(const std::vector<QPointF>& points) {
    // The path returned for fewer than 3 points is empty and draws nothing.
    QPainterPath path;
    const std::size_t n = points.size();
    if (n < 3) return path;
    // Indices wrap modulo n, which closes the curve back on its first point.
    auto p = [&](std::size_t i) { return points[i % n]; };
    path.moveTo(p(0));
    for (std::size_t i = 0; i < n; ++i) {
        // i + n - 1 stands for i - 1 without unsigned underflow at i = 0.
        QPointF p0 = p(i + n - 1), p1 = p(i), p2 = p(i + 1), p3 = p(i + 2);
        // These are the Catmull-Rom tangents divided by 3, as Bezier control points. Each piece
        // ends exactly on the next input point, so the curve passes through every point.
        path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
    }
    path.closeSubpath();
    return path;
}

// Turns an outline given in head radii into frame pixels, so hair and caps move and tilt with the
// head.
std::vector<QPointF> in_head(const HeadFrame& head, const std::vector<QPointF>& outline) {
    std::vector<QPointF> points;
    points.reserve(outline.size());
    for (QPointF p : outline) points.push_back(head.at(p));
    return points;
}

// A drop of slime: a round end with a tail pointing along `tail_angle` (a limb angle).
QPainterPath teardrop(QPointF centre, double r, double tail_angle) {
    // The tail tip sits 2.3 radii from the centre of the round end. The shape is first built with
    // the tail pointing up from the origin.
    const double tail = r * 2.3;
    QPainterPath drop;
    drop.moveTo(0, -tail);
    drop.cubicTo(r * 0.35, -tail * 0.55, r, -r * 0.75, r, 0);
    drop.cubicTo(r, r * 0.56, r * 0.56, r, 0, r);
    drop.cubicTo(-r * 0.56, r, -r, r * 0.56, -r, 0);
    drop.cubicTo(-r, -r * 0.75, -r * 0.35, -tail * 0.55, 0, -tail);
    drop.closeSubpath();
    QTransform place;
    place.translate(centre.x(), centre.y());
    // Qt rotates clockwise on screen. A tail angle of 180 means no turn, so the tail stays up; 0
    // means a half turn, so the tail hangs down; 90 turns the tail ahead. This matches limb
    // angles.
    place.rotate(180 - tail_angle);
    return place.map(drop);
}

// The ellipse is built around the origin and then moved, so its rotation turns it about the blob's
// own centre.
QPainterPath ellipse_path(const Blob& b) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), b.rx, b.ry);
    QTransform place;
    place.translate(b.centre.x(), b.centre.y());
    place.rotate(b.angle);
    return place.map(path);
}

// Shapes painted together: every outline first, then every fill, so touching shapes
// read as one piece with one outline around the whole.
class Group {
public:
    void circle(QPointF centre, double radius, QColor fill) {
        m_shapes.push_back({Kind::Circle, centre, {}, radius, {}, fill});
    }
    void capsule(QPointF from, QPointF to, double width, QColor fill) {
        m_shapes.push_back({Kind::Capsule, from, to, width, {}, fill});
    }
    void path(QPainterPath path, QColor fill) {
        m_shapes.push_back({Kind::Path, {}, {}, 0, std::move(path), fill});
    }

    // First every shape is drawn in the outline colour, grown by outline_width. Then every shape
    // is drawn in its fill colour at its true size. Because all fills come after all outlines, the
    // outline of one shape never shows across another shape in the same group.
    void paint(QPainter& painter, QColor outline, double outline_width) const {
        for (const auto& shape : m_shapes) paint_shape(painter, shape, outline, outline_width);
        for (const auto& shape : m_shapes) paint_shape(painter, shape, shape.fill, 0);
    }

private:
    enum class Kind { Circle, Capsule, Path };
    // For a circle, size is the radius. For a capsule it is the full stroke width, and a and b are
    // its ends. A path ignores a, b and size.
    struct Shape {
        Kind kind;
        QPointF a, b;
        double size;
        QPainterPath path;
        QColor fill;
    };

    // `grow` widens the shape on every side: the outline pass is the same shape, grown.
    static void paint_shape(QPainter& painter, const Shape& shape, QColor colour, double grow) {
        // Each kind grows differently. A circle adds grow to its radius. A capsule adds it on both
        // sides of its width. A path is stroked 2 * grow wide, and half of that stroke lies
        // outside the fill.
        switch (shape.kind) {
            case Kind::Circle:
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawEllipse(shape.a, shape.size + grow, shape.size + grow);
                break;
            case Kind::Capsule:
                // Round caps make the line a capsule: each end bulges half the width past its
                // endpoint.
                painter.setPen(QPen(colour, shape.size + 2 * grow, Qt::SolidLine, Qt::RoundCap,
                                    Qt::RoundJoin));
                painter.drawLine(shape.a, shape.b);
                break;
            case Kind::Path:
                // The fill pass uses grow = 0 and no pen, so only the outline pass adds the
                // stroke.
                if (grow > 0)
                    painter.setPen(
                        QPen(colour, 2 * grow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                else
                    painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawPath(shape.path);
                break;
        }
    }

    std::vector<Shape> m_shapes;
};

struct Shoe {
    QPointF heel, toe;
};

// The heel sits 1 px past the ankle, down the shin, and half a pixel back along the foot. The toe
// lies foot - shoe_width/2 further on, never less than 0, because the round caps add half the shoe
// width at each end. With the defaults (7 and 4.5) the toe lies 4.75 px from the heel.
Shoe shoe_of(const Style& style, const Limb& leg, double foot_angle) {
    QPointF along = limb_direction(foot_angle);
    QPointF shin = normalised(leg.end - leg.middle);
    QPointF heel = leg.end + shin * 1.0 - along * 0.5;
    QPointF toe = heel + along * std::max(0.0, style.foot - style.shoe_width * 0.5);
    return {heel, toe};
}

QPointF hand_of(const Style& style, const Limb& arm) {
    // The fist's centre sits 0.45 hand radii beyond the wrist along the forearm. With the default
    // radius of 2.8, that is 1.26 px, so the fist covers the end of the sleeve.
    return arm.end + normalised(arm.end - arm.middle) * (style.hand * 0.45);
}

// Ten points go round the body: positive v is the front and negative v the back. Front and back
// are not mirror images (waist height 0.4 against 0.42, chest top-4 against shoulder blade top-5).
// The hem sits 4 px below the hips so that the legs' tops are covered.
QPainterPath torso_path(const Style& style, const Skeleton& s) {
    TorsoFrame t = torso_frame(s);
    const double top = style.torso, cw = style.chest_width / 2, ww = style.waist_width / 2,
                 hw = style.hip_width / 2;
    return smooth_closed_path({
        t.at(cw * 0.45, top + 1.5),  // the front of the neck hole
        t.at(cw, top - 4),           // chest
        t.at(ww, top * 0.4),         // waist
        t.at(hw, -1),                // hip
        t.at(hw * 0.55, -4),         // the hem
        t.at(-hw * 0.55, -4),
        t.at(-hw, -1),
        t.at(-ww, top * 0.42),  // the small of the back
        t.at(-cw, top - 5),     // shoulder blade
        t.at(-cw * 0.5, top + 1.5),
    });
}

// ---- The parts of a person, back to front ----

void paint_leg(QPainter& painter, const Style& style, const Limb& leg, double foot_angle,
               double tone) {
    Group group;
    // The thigh, shin and shoe share one group, so the knee and ankle joins show a single outline.
    Shoe shoe = shoe_of(style, leg, foot_angle);
    group.capsule(leg.root, leg.middle, style.thigh_width, shaded(style.trousers, tone));
    group.capsule(leg.middle, leg.end, style.shin_width, shaded(style.trousers, tone));
    group.capsule(shoe.heel, shoe.toe, style.shoe_width, shaded(style.shoes, tone));
    group.paint(painter, style.outline, style.outline_width);
    // Only the near leg, drawn at tone 1, gets the highlight. A far leg, drawn at style.shade,
    // stops here.
    if (tone < 1) return;
    // A light edge down the front of the near leg.
    QPointF thigh_front =
        perpendicular(normalised(leg.middle - leg.root)) * -(style.thigh_width * 0.25);
    painter.setPen(QPen(mixed(style.trousers, Qt::white, 0.35), style.thigh_width * 0.18,
                        Qt::SolidLine, Qt::RoundCap));
    // The stroke starts a quarter of the way down the thigh and ends slightly nearer the bone at
    // the knee.
    painter.drawLine(leg.root + thigh_front + (leg.middle - leg.root) * 0.25,
                     leg.middle + thigh_front * 0.8);
}

void paint_arm(QPainter& painter, const Style& style, const Limb& arm, double tone) {
    Group group;
    group.capsule(arm.root, arm.middle, style.upper_arm_width, shaded(style.sleeves, tone));
    group.capsule(arm.middle, arm.end, style.forearm_width, shaded(style.sleeves, tone));
    // The hand is a circle of radius style.hand, drawn in the same group as both sleeve pieces so
    // that the wrist shows no outline.
    group.circle(hand_of(style, arm), style.hand, shaded(style.hands, tone));
    group.paint(painter, style.outline, style.outline_width);
    if (tone < 1) return;
    // Knuckles: one dark tick across the near fist.
    QPointF along = normalised(arm.end - arm.middle);
    // The tick crosses the fist's width at 0.55 hand radii on each side of the centre line, pushed
    // slightly past the fist's centre.
    QPointF across = perpendicular(along) * (style.hand * 0.55);
    QPointF knuckle = hand_of(style, arm) + along * (style.hand * 0.2);
    // The width is never less than 0.5 px, so the tick still shows when the outline is thin.
    painter.setPen(QPen(shaded(style.hands, 0.6), std::max(0.5, style.outline_width * 0.6),
                        Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(knuckle - across, knuckle + across);
}

void paint_torso(QPainter& painter, const Style& style, const Skeleton& s) {
    QPainterPath torso = torso_path(style, s);
    Group group;
    group.path(torso, style.top);
    group.paint(painter, style.outline, style.outline_width);

    // Details lie inside the torso's outline.
    TorsoFrame t = torso_frame(s);
    const double top = style.torso, cw = style.chest_width / 2;
    painter.save();
    // The clip keeps the shadow, the shirt and a belt that is wider than the body inside the
    // torso's outline. save/restore removes the clip before the chest highlight, which may cross
    // the edge.
    painter.setClipPath(torso);
    painter.setPen(Qt::NoPen);
    // The back is in shadow: shade it all, then lay the torso's own shape back over it,
    // moved ahead, which leaves a crescent of shadow down the back.
    painter.setBrush(shaded(style.top, style.shade + 0.08));
    painter.drawPath(torso);
    painter.setBrush(style.top);
    // Moving the full-colour copy 2.6 px ahead uncovers only the back edge, which leaves the
    // shadow crescent.
    painter.drawPath(torso.translated(t.ahead * 2.6));
    if (style.shirt) {
        painter.setBrush(*style.shirt);
        // The quad runs from near the middle of the chest to 4 px past its front and is clipped to
        // the torso. Its inner edge gets a thin outline, so it reads as the jacket's opening.
        painter.drawPolygon(QPolygonF({t.at(cw * 0.2, top + 3), t.at(cw + 4, top + 3),
                                       t.at(cw + 4, top * 0.3), t.at(cw * 0.45, top * 0.3)}));
        painter.setPen(QPen(style.outline, style.outline_width * 0.8));
        painter.drawLine(t.at(cw * 0.2, top + 3), t.at(cw * 0.45, top * 0.3));
        painter.setPen(Qt::NoPen);
    }
    if (style.belt) {
        painter.setBrush(*style.belt);
        // The strip is 8 px wider than the chest on purpose; the clip trims it to the body's
        // outline, 1 to 3.5 px up the spine.
        painter.drawPolygon(
            QPolygonF({t.at(-cw - 4, 1), t.at(cw + 4, 1), t.at(cw + 4, 3.5), t.at(-cw - 4, 3.5)}));
    }
    painter.restore();
    // A highlight down the chest.
    painter.setPen(QPen(mixed(style.top, Qt::white, 0.4), 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shine;
    shine.moveTo(t.at(cw * 0.55, top - 1.5));
    shine.quadTo(t.at(cw * 0.85, top - 5), t.at(cw * 0.6, top - 9));
    // The shine is computed every time but drawn only when there is no shirt strip, which would
    // cross it.
    if (!style.shirt) painter.drawPath(shine);
}

void paint_face(QPainter& painter, const Style& style, const HeadFrame& h, Face face) {
    const double r = h.radius;
    // Face strokes are three quarters of the outline width, never thinner than 0.7 px.
    const double line = std::max(0.7, style.outline_width * 0.75);
    painter.setBrush(Qt::NoBrush);
    QPen pen(style.outline, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // All face coordinates are in head radii with x ahead, so the eyes and mouth sit on the facing
    // side. Each eye kind draws its own hurt version.
    switch (style.eye_kind) {
        case EyeKind::Dot:
            if (face == Face::Hurt) {
                // Screwed shut: a ">" pointing at the nose.
                painter.setPen(pen);
                painter.drawPolyline(
                    QPolygonF({h.at(0.28, -0.34), h.at(0.58, -0.14), h.at(0.3, 0.04)}));
            } else {
                painter.setPen(Qt::NoPen);
                painter.setBrush(style.eye);
                painter.drawEllipse(h.at(0.5, -0.12), r * 0.15, r * 0.23);
            }
            break;
        case EyeKind::Slit: {
            // A mask's eye hole: a white slit, narrowed in pain.
            double open = face == Face::Hurt ? 0.05 : 0.12;
            painter.setPen(QPen(style.outline, line * 0.8));
            painter.setBrush(style.eye);
            QPainterPath slit;
            slit.moveTo(h.at(0.18, -0.26));
            slit.quadTo(h.at(0.5, -0.26 - open * 2), h.at(0.85, -0.1));
            slit.quadTo(h.at(0.5, -0.05 + open), h.at(0.18, -0.26));
            painter.drawPath(slit);
            break;
        }
        case EyeKind::Big: {
            painter.setPen(QPen(style.outline, line * 0.8));
            painter.setBrush(Qt::white);
            // The far eye is smaller and further ahead, which suggests a face seen three quarters
            // on. It is drawn first so that the near eye overlaps it.
            QPointF near_eye = h.at(0.38, -0.2), far_eye = h.at(0.8, -0.22);
            painter.drawEllipse(far_eye, r * 0.17, r * 0.26);
            painter.drawEllipse(near_eye, r * 0.24, r * 0.32);
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.eye);
            // A hurt big-eyed face gets an X over the near eye. The far eye stays white.
            if (face == Face::Hurt) {
                painter.setPen(pen);
                painter.drawLine(h.at(0.25, -0.3), h.at(0.5, -0.1));
                painter.drawLine(h.at(0.25, -0.1), h.at(0.5, -0.3));
            } else {
                painter.drawEllipse(h.at(0.47, -0.17), r * 0.12, r * 0.15);
                painter.drawEllipse(h.at(0.85, -0.19), r * 0.08, r * 0.12);
            }
            break;
        }
    }

    // Brow and mouth tell the mood.
    painter.setPen(
        QPen(style.eye_kind == EyeKind::Big ? style.outline : shaded(style.hair_colour, 0.6),
             line * 1.1, Qt::SolidLine, Qt::RoundCap));
    // Only faces without big eyes get a brow. Its slope carries the mood: steep for fierce, flat
    // and low for hurt.
    if (style.eye_kind != EyeKind::Big) {
        if (face == Face::Hurt)
            painter.drawLine(h.at(0.24, -0.52), h.at(0.68, -0.42));
        else if (face == Face::Fierce)
            painter.drawLine(h.at(0.22, -0.52), h.at(0.72, -0.3));
        else
            painter.drawLine(h.at(0.24, -0.46), h.at(0.72, -0.4));
    }
    painter.setPen(pen);
    if (face == Face::Hurt) {
        // The hurt mouth is a dark open oval. It is filled from skin, or from the body colour when
        // the eyes are big.
        painter.setBrush(shaded(style.eye_kind == EyeKind::Big ? style.top : style.skin, 0.35));
        painter.drawEllipse(h.at(0.64, 0.5), r * 0.15, r * 0.2);
    } else if (face == Face::Fierce) {
        painter.drawLine(h.at(0.52, 0.52), h.at(0.8, 0.44));
    } else {
        // The calm mouth is an open curve. NoBrush keeps it from being filled as a closed shape.
        QPainterPath mouth;
        mouth.moveTo(h.at(0.5, 0.45));
        mouth.quadTo(h.at(0.66, 0.55), h.at(0.8, 0.42));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mouth);
    }
}

// Long hair is pinned to the head at its roots but its ends hang closer to plumb: the
// further down the hair, the less it turns with the head.
std::vector<QPointF> hanging_hair(const HeadFrame& h, double head_angle,
                                  const std::vector<QPointF>& outline) {
    // The hanging frame turns only 40% as far as the head, so long hair sways less than the face.
    const HeadFrame hanging(h.centre, h.radius, head_angle * 0.4);
    std::vector<QPointF> points;
    points.reserve(outline.size());
    for (QPointF p : outline) {
        // Points at y = -0.2 or above turn fully with the head. At y = 1.4 or below they follow
        // the hanging frame. Points between blend the two: y = 0.6 gives t = 0.5, halfway between
        // them.
        double t = std::clamp((p.y() + 0.2) / 1.6, 0.0, 1.0);
        points.push_back(h.at(p) * (1 - t) + hanging.at(p) * t);
    }
    return points;
}

void paint_hair_back(QPainter& painter, const Style& style, const HeadFrame& h, double head_angle) {
    // Without back hair nothing is drawn, not even the strand shine.
    if (style.hair_back.empty()) return;
    Group group;
    group.path(smooth_closed_path(hanging_hair(h, head_angle, style.hair_back)),
               shaded(style.hair_colour, 0.85));
    group.paint(painter, style.outline, style.outline_width);
    // Two strands' shine.
    painter.setPen(QPen(style.hair_light, 0.9, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath strands;
    // The shine strand goes through the same hanging blend as the outline, so it stays on the hair
    // as the head tilts.
    auto strand = hanging_hair(h, head_angle, {{-0.9, 0.2}, {-1.25, 1.2}, {-1.05, 2.2}});
    strands.moveTo(strand[0]);
    strands.quadTo(strand[1], strand[2]);
    painter.drawPath(strands);
}

void paint_head_parts(QPainter& painter, const Style& style, const HeadFrame& h, Face face) {
    const double r = h.radius;
    // A slime's head circle is part of its body group in paint_slime_body. Here it gets only a
    // face and any hair or cap.
    const bool slime = style.body == BodyKind::Slime;

    // The nose circle shares the head's group, so one outline runs round both.
    if (!slime) {
        Group head;
        head.circle(h.centre, r, style.skin);
        head.circle(h.at(0.98, 0.12), r * 0.2, style.skin);  // nose
        head.paint(painter, style.outline, style.outline_width);
        if (style.ear) {
            // The ear: a soft darker patch, no outline, so that it never reads as an eye.
            painter.setPen(Qt::NoPen);
            painter.setBrush(shaded(style.skin, 0.8));
            painter.drawEllipse(h.at(-0.22, 0.12), r * 0.16, r * 0.22);
        }
    }
    // The face comes before the hair and cap, so they can cover the brow and eyes where their
    // outlines reach down.
    paint_face(painter, style, h, face);

    if (!style.hair.empty()) {
        Group hair;
        hair.path(smooth_closed_path(in_head(h, style.hair)), style.hair_colour);
        hair.paint(painter, style.outline, style.outline_width);
        painter.setPen(QPen(style.hair_light, 1.0, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        QPainterPath shine;
        shine.moveTo(h.at(0.25, -0.88));
        shine.quadTo(h.at(-0.3, -1.05), h.at(-0.72, -0.62));
        painter.drawPath(shine);
    }
    if (!style.cap_shape.empty()) {
        Group cap;
        cap.path(smooth_closed_path(in_head(h, style.cap_shape)), style.cap_colour);
        cap.paint(painter, style.outline, style.outline_width);
        painter.setPen(
            QPen(mixed(style.cap_colour, Qt::white, 0.35), 1.0, Qt::SolidLine, Qt::RoundCap));
        QPainterPath shine;
        shine.moveTo(h.at(0.35, -0.95));
        shine.quadTo(h.at(-0.2, -1.18), h.at(-0.65, -0.9));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shine);
    }
    // The brim is drawn last and darker than the cap, so it lies over the cap's front edge.
    if (!style.cap_brim.empty()) {
        Group brim;
        brim.path(smooth_closed_path(in_head(h, style.cap_brim)), shaded(style.cap_colour, 0.8));
        brim.paint(painter, style.outline, style.outline_width);
    }
}

// Short streaks behind a fist or foot that has just been thrown, and a burst ahead of it.
void paint_motion_lines(QPainter& painter, const Style& style, QPointF tip, QPointF along,
                        double size) {
    // With along pointing ahead, across points down, so the sign of an offset puts a streak above
    // or below the limb.
    QPointF across = perpendicular(along);
    QPen dark(style.outline, 1.3, Qt::SolidLine, Qt::RoundCap);
    QPen light(QColor(255, 255, 255, 230), 0.6, Qt::SolidLine, Qt::RoundCap);
    struct Streak {
        double offset, start, length;
    };
    // Above and below the limb, never across it.
    constexpr Streak kStreaks[] = {
        {-1.0, 2.0, 12.0}, {1.0, 2.0, 12.0}, {-1.9, 5.0, 7.0}, {1.9, 5.0, 7.0}};
    // The white pen is thinner and is drawn second over the same lines, so each line shows a dark
    // rim.
    for (const QPen& pen : {dark, light}) {
        painter.setPen(pen);
        for (const auto& s : kStreaks) {
            // Each streak starts (start + size) behind the tip and runs a further `length` back.
            // It is offset sideways by offset * (size + 1.2), which keeps it clear of the fist or
            // shoe.
            QPointF from = tip - along * (s.start + size) + across * (s.offset * (size + 1.2));
            painter.drawLine(from, from - along * s.length);
        }
        // The burst: ticks fanning out above and below the tip, none straight ahead, so that
        // nothing but the fist or foot itself seems to reach the other fighter.
        for (double spread : {-1.2, -0.6, 0.6, 1.2}) {
            // A spread of ±0.6 tilts a tick about 31° off the limb's line, and ±1.2 about 50°.
            // Each tick runs from size + 2.5 to size + 5.5 px from the tip.
            QPointF out = normalised(along + across * spread);
            painter.drawLine(tip + out * (size + 2.5), tip + out * (size + 5.5));
        }
    }
}

// Gives the point a drip hangs from. Every limb anchor is moved down (+y) from its joint by a
// fraction of that part's width, so the drip starts on the underside.
QPointF joint_position(const Style& style, const Skeleton& s, Joint joint) {
    TorsoFrame t = torso_frame(s);
    switch (joint) {
        case Joint::Head:
            return HeadFrame(s.head, style.head, s.head_angle).at(-0.45, 0.8);
        case Joint::Chest:
            return t.at(style.chest_width * 0.4, style.torso * 0.55);
        case Joint::Hips:
            return t.at(-style.hip_width * 0.2, -3.5);
        case Joint::NearElbow:
            return s.near_arm.middle + QPointF(0, style.upper_arm_width * 0.4);
        case Joint::FarElbow:
            return s.far_arm.middle + QPointF(0, style.upper_arm_width * 0.4);
        case Joint::NearHand:
            return hand_of(style, s.near_arm) + QPointF(0, style.hand * 0.8);
        case Joint::FarHand:
            return hand_of(style, s.far_arm) + QPointF(0, style.hand * 0.8);
        case Joint::NearKnee:
            return s.near_leg.middle + QPointF(0, style.thigh_width * 0.4);
        case Joint::FarKnee:
            return s.far_leg.middle + QPointF(0, style.thigh_width * 0.4);
    }
    // Only a value outside the enum reaches this line; it falls back to the chest.
    return s.chest;
}

void paint_drips(QPainter& painter, const Style& style, const Skeleton& s) {
    for (const Drip& drip : style.drips) {
        QPointF from = joint_position(style, s, drip.joint);
        // Longer drips get bigger drops. A length of 3 gives a radius of 1.46.
        double r = 1.1 + drip.length * 0.12;
        Group group;
        // The round end hangs `length` px below the anchor with its tail pointing straight up.
        // Each drip is its own group, so its outline lies over whatever is under it.
        group.path(teardrop(from + QPointF(0, drip.length), r, 180), style.top);
        group.paint(painter, style.outline, style.outline_width * 0.9);
    }
}

void paint_gloss(QPainter& painter, const Style& style, QPointF at, double rx, double ry,
                 double angle) {
    // save/restore undo the translate and rotate, so the gloss turns about its own centre and the
    // painter's transform is left as it was.
    painter.save();
    painter.translate(at);
    painter.rotate(angle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.highlight);
    painter.drawEllipse(QPointF(0, 0), rx, ry);
    painter.restore();
}

void paint_slime_body(QPainter& painter, const Style& style, const Skeleton& s, const HeadFrame& h,
                      Face face) {
    // Body, neck and head are one lump of jelly with one outline.
    Group body;
    // The torso, the neck and the head circle share one group, so the jelly shows one outline with
    // no seams.
    body.path(torso_path(style, s), style.top);
    body.capsule(s.chest, h.centre, style.neck_width, style.top);
    body.circle(h.centre, h.radius, style.top);
    body.paint(painter, style.outline, style.outline_width);
    TorsoFrame t = torso_frame(s);
    // The gloss leans 15° more than the spine and the head's gloss 20° less than the head, so the
    // two highlights do not look parallel.
    paint_gloss(painter, style, t.at(style.chest_width * 0.15, style.torso * 0.55), 1.6, 3.2,
                s.spine + 15);
    paint_gloss(painter, style, h.at(-0.15, -0.62), h.radius * 0.38, h.radius * 0.2,
                s.head_angle - 20);
    paint_head_parts(painter, style, h, face);
}

// ---- Extents ----

class Extent {
public:
    // Each point counts as a square of side 2 * radius. The first point starts the rectangle
    // instead of being united with the empty default.
    void add(QPointF p, double radius) {
        QRectF r(p.x() - radius, p.y() - radius, 2 * radius, 2 * radius);
        m_rect = m_rect.isNull() ? r : m_rect.united(r);
    }
    QRectF rect() const { return m_rect; }

private:
    QRectF m_rect;
};

}  // namespace

void Skeleton::translate(QPointF by) {
    // Moves every joint position; the angles stay, since a shift does not change them.
    for (QPointF* p : {&hips, &chest, &neck_top, &head}) *p += by;
    for (Limb* limb : {&near_arm, &far_arm, &near_leg, &far_leg}) {
        limb->root += by;
        limb->middle += by;
        limb->end += by;
    }
}

// Builds the skeleton with the hips at (0, 0); place_in_frame moves it into the frame afterwards.
Skeleton posed(const Style& style, const PoseDescription& pose) {
    auto limb = [](QPointF root, double upper_length, double lower_length,
                   const LimbAngles& angles) {
        Limb l;
        l.root = root;
        l.upper = angles.upper;
        l.lower = angles.lower;
        // For example, an upper angle of 90 with a length of 13 puts the elbow 13 px straight
        // ahead of the shoulder.
        l.middle = root + limb_direction(angles.upper) * upper_length;
        l.end = l.middle + limb_direction(angles.lower) * lower_length;
        return l;
    };

    Skeleton s;
    s.spine = pose.spine;
    // The head angle is absolute: the spine's lean plus the description's tilt.
    s.head_angle = pose.spine + pose.head;
    const QPointF up = up_direction(pose.spine), ahead = ahead_of(pose.spine);
    s.hips = {0, 0};
    s.chest = up * style.torso;
    // The neck leans halfway between the spine and the head, so a tilted head bends the neck
    // gently.
    s.neck_top = s.chest + up_direction(pose.spine + pose.head * 0.5) * style.neck;
    // The head's centre sits 0.8 radii beyond the neck top, so the head circle covers the neck's
    // end.
    s.head = s.neck_top + up_direction(s.head_angle) * (style.head * 0.8);

    // The shoulders sit 2.5 px below the top of the torso. The near arm starts ahead of them and
    // the far arm behind.
    const QPointF shoulders = s.chest - up * 2.5;
    s.near_arm = limb(shoulders + ahead * style.shoulder_spread, style.upper_arm, style.forearm,
                      pose.near_arm);
    s.far_arm = limb(shoulders - ahead * style.shoulder_spread, style.upper_arm, style.forearm,
                     pose.far_arm);
    // The pelvis turns less than the chest when the body bends.
    const QPointF pelvis_ahead = ahead_of(pose.spine * 0.5) * style.hip_spread;
    s.near_leg = limb(s.hips + pelvis_ahead, style.thigh, style.shin, pose.near_leg);
    s.far_leg = limb(s.hips - pelvis_ahead, style.thigh, style.shin, pose.far_leg);
    // With no foot angle given, the foot is the shin's angle plus 90. A shin straight down (0)
    // gives a flat foot pointing ahead (90).
    s.near_foot = pose.near_leg.end.value_or(pose.near_leg.lower + 90);
    s.far_foot = pose.far_leg.end.value_or(pose.far_leg.lower + 90);
    return s;
}

double sole_bottom(const Style& style, const Skeleton& s) {
    // The sole is the lowest point on screen, which means the largest y, so the search starts far
    // above the frame.
    double bottom = -1e9;
    for (auto [leg, foot] :
         {std::pair{&s.near_leg, s.near_foot}, std::pair{&s.far_leg, s.far_foot}}) {
        Shoe shoe = shoe_of(style, *leg, foot);
        bottom = std::max({bottom, shoe.heel.y() + style.shoe_width / 2,
                           shoe.toe.y() + style.shoe_width / 2,
                           // A thick shin can end below a flat shoe.
                           leg->end.y() + style.shin_width / 2});
    }
    // The outline is drawn outside the shapes, so the visible bottom lies one outline width lower.
    return bottom + style.outline_width;
}

// A box made from joints and shape points, each with its drawn half-width plus the outline. The
// arms count their shoulder, elbow and fist; the hair and cap points count only the outline width.
QRectF figure_extent(const Style& style, const Skeleton& s) {
    const double t = style.outline_width;
    Extent extent;
    HeadFrame h(s.head, style.head, s.head_angle);
    extent.add(s.head, style.head + t);
    for (const auto* outline : {&style.hair, &style.cap_shape, &style.cap_brim})
        for (QPointF p : *outline) extent.add(h.at(p), t);
    for (QPointF p : hanging_hair(h, s.head_angle, style.hair_back)) extent.add(p, t);
    for (const Limb* arm : {&s.near_arm, &s.far_arm}) {
        extent.add(arm->root, style.upper_arm_width / 2 + t);
        extent.add(arm->middle, style.upper_arm_width / 2 + t);
        extent.add(hand_of(style, *arm), style.hand + t);
    }
    for (auto [leg, foot] :
         {std::pair{&s.near_leg, s.near_foot}, std::pair{&s.far_leg, s.far_foot}}) {
        extent.add(leg->root, style.thigh_width / 2 + t);
        extent.add(leg->middle, style.thigh_width / 2 + t);
        extent.add(leg->end, style.shin_width / 2 + t);
        Shoe shoe = shoe_of(style, *leg, foot);
        extent.add(shoe.heel, style.shoe_width / 2 + t);
        extent.add(shoe.toe, style.shoe_width / 2 + t);
    }
    TorsoFrame torso = torso_frame(s);
    for (double v : {-style.chest_width / 2, style.chest_width / 2})
        extent.add(torso.at(v, style.torso - 4), t);
    // The hip points get 2 px more, covering the hem that hangs below the hips.
    for (double v : {-style.hip_width / 2, style.hip_width / 2}) extent.add(torso.at(v, -2), t + 2);
    return extent.rect();
}

void place_in_frame(Skeleton& s, const Style& style, const PoseDescription& pose, double centre_x) {
    QPointF by;
    // Any placement other than Feet takes the else branch.
    if (pose.place == Placement::Feet) {
        // Standing: the hips keep their place across, so the body does not drift
        // sideways from frame to frame.
        by = {centre_x + pose.shift - s.hips.x(), kBaseline - sole_bottom(style, s)};
    } else {
        // Off the feet: the whole body is centred, whatever its length.
        QRectF extent = figure_extent(style, s);
        by = {centre_x + pose.shift - extent.center().x(), kBaseline - pose.lift - extent.bottom()};
    }
    s.translate(by);
}

void paint_figure(QPainter& painter, const Style& style, const PoseDescription& pose,
                  const Skeleton& s) {
    const HeadFrame h(s.head, style.head, s.head_angle);
    const double far = style.shade;

    // The order paints from back to front: back hair, far leg, far arm, near leg, then the body
    // and head, then the near arm. Drips come last so that they hang over everything.
    paint_hair_back(painter, style, h, s.head_angle);
    paint_leg(painter, style, s.far_leg, s.far_foot, far);
    paint_arm(painter, style, s.far_arm, far);
    paint_leg(painter, style, s.near_leg, s.near_foot, 1);
    if (style.body == BodyKind::Slime) {
        paint_slime_body(painter, style, s, h, pose.face);
    } else {
        paint_torso(painter, style, s);
        Group neck;
        // The neck starts 2 px below the top of the torso. It is drawn after the torso and before
        // the head, so the head's outline lies over it.
        neck.capsule(s.chest - up_direction(s.spine) * 2, s.head, style.neck_width,
                     shaded(style.skin, 0.85));
        neck.paint(painter, style.outline, style.outline_width);
        paint_head_parts(painter, style, h, pose.face);
    }
    paint_arm(painter, style, s.near_arm, 1);

    if (pose.motion == Motion::NearHand) {
        QPointF along = normalised(s.near_arm.end - s.near_arm.middle);
        // For a punch, the streaks trail behind the fist's centre, sized by the hand's radius.
        paint_motion_lines(painter, style, hand_of(style, s.near_arm), along, style.hand);
    } else if (pose.motion == Motion::NearFoot) {
        QPointF along = normalised(s.near_leg.end - s.near_leg.middle);
        Shoe shoe = shoe_of(style, s.near_leg, s.near_foot);
        // For a kick, the tip is the middle of the shoe and the size is the shoe's width.
        paint_motion_lines(painter, style, (shoe.heel + shoe.toe) / 2, along, style.shoe_width);
    }
    paint_drips(painter, style, s);
}

void paint_striking_part(QPainter& painter, const Style& style, const Skeleton& s,
                         fighters::Attack attack) {
    // Only the forearm and fist, or the shin and shoe, are painted, always at full tone, in a
    // group of their own with their own outline.
    Group group;
    if (attack == fighters::Attack::Punch) {
        group.capsule(s.near_arm.middle, s.near_arm.end, style.forearm_width, style.sleeves);
        group.circle(hand_of(style, s.near_arm), style.hand, style.hands);
    } else {
        Shoe shoe = shoe_of(style, s.near_leg, s.near_foot);
        group.capsule(s.near_leg.middle, s.near_leg.end, style.shin_width, style.trousers);
        group.capsule(shoe.heel, shoe.toe, style.shoe_width, style.shoes);
    }
    group.paint(painter, style.outline, style.outline_width);
}

void paint_loose_shapes(QPainter& painter, const Style& style, const PoseDescription& pose) {
    if (!pose.blobs.empty()) {
        Group body;
        // All the blobs share one group, so overlapping ellipses form one body with one outline.
        for (const Blob& blob : pose.blobs) body.path(ellipse_path(blob), style.top);
        body.paint(painter, style.outline, style.outline_width);
        // Only blobs at least 4 by 3 px get a gloss. It sits up and back from the centre and is
        // turned with the blob.
        for (const Blob& blob : pose.blobs)
            if (blob.rx >= 4 && blob.ry >= 3)
                paint_gloss(painter, style, blob.centre + QPointF(-blob.rx * 0.3, -blob.ry * 0.45),
                            blob.rx * 0.28, std::max(0.8, blob.ry * 0.16), blob.angle);
    }
    painter.setBrush(Qt::NoBrush);
    // Ripples are thin unfilled rings in a darkened body colour, with no outline pass.
    painter.setPen(QPen(shaded(style.top, 0.75), 0.9));
    for (const Blob& ring : pose.ripples) painter.drawPath(ellipse_path(ring));

    for (const Drop& drop : pose.drops) {
        Group group;
        // Each drop is its own group and is outlined slightly thinner than the body.
        group.path(teardrop(drop.centre, drop.radius, drop.angle), style.top);
        group.paint(painter, style.outline, style.outline_width * 0.9);
    }
    painter.setPen(QPen(style.outline, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (const Streak& streak : pose.streaks) painter.drawLine(streak.from, streak.to);

    if (pose.eyes) {
        // Two eyes looking up out of the jelly.
        const QPointF at = *pose.eyes;
        painter.setPen(QPen(style.outline, 0.8));
        painter.setBrush(Qt::white);
        painter.drawEllipse(at + QPointF(-2.3, 0), 2.0, 2.5);
        painter.drawEllipse(at + QPointF(2.3, 0), 2.0, 2.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.eye);
        painter.drawEllipse(at + QPointF(-1.9, -0.6), 0.9, 1.1);
        painter.drawEllipse(at + QPointF(2.7, -0.6), 0.9, 1.1);
    }
}

// Paints a head alone, without a skeleton, at `centre` with the given tilt.
void paint_head(QPainter& painter, const Style& style, QPointF centre, double tilt, Face face) {
    HeadFrame h(centre, style.head, tilt);
    paint_hair_back(painter, style, h, tilt);
    // paint_head_parts draws no head circle for a slime, so a body-coloured circle and its gloss
    // are added here first.
    if (style.body == BodyKind::Slime) {
        Group blob;
        blob.circle(centre, style.head, style.top);
        blob.paint(painter, style.outline, style.outline_width);
        paint_gloss(painter, style, h.at(-0.15, -0.62), style.head * 0.38, style.head * 0.2,
                    tilt - 20);
    }
    paint_head_parts(painter, style, h, face);
}

}  // namespace assets

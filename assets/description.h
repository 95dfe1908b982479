// The fighters' looks as the text descriptions under assets/descriptions/ tell them: one
// style per character (proportions, colours, hair, cap) and one skeleton per pose (joint
// angles). The parser here reads that text; nothing in it knows how to paint.
#pragma once

#include <QColor>
#include <QPointF>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// A limb as two absolute angles in degrees: 0 points straight down, 90 straight ahead
// (towards the facing side), 180 straight up, -90 straight back. For a leg, `end` tilts
// the foot; without it the foot points ahead of the shin.
struct LimbAngles {
    double upper = 0;
    double lower = 0;
    std::optional<double> end;
};

// Where a pose stands in the frame.
enum class Placement {
    Feet,  // the soles rest on the baseline (every frame that must not jitter)
    Body,  // the lowest point of the whole body rests `lift` pixels above the baseline
    Free,  // no skeleton: only the loose shapes, already in frame pixels
};

enum class Face { Calm, Fierce, Hurt };
enum class Motion { None, NearHand, NearFoot };

// Loose shapes for splashes, in frame pixels of the right-facing frame.
struct Blob {
    QPointF centre;
    double rx = 1, ry = 1;
    double angle = 0;  // degrees, clockwise
};
struct Drop {
    QPointF centre;  // the round end
    double radius = 1;
    double angle = 0;  // where the tail points, as a limb angle (180 = tail up)
};
struct Streak {
    QPointF from, to;
};

struct PoseDescription {
    std::string name;       // "stand", "punch.hit", "fall.3", ...
    std::string character;  // empty for the pose every character shares
    int line = 0;

    Placement place = Placement::Feet;
    double shift =
        0;  // pixels left (-) or right of the frame's centre: the hips, or off the feet the body
    double lift = 0;   // for Placement::Body: gap under the body, in pixels
    double spine = 0;  // hips to chest: 0 upright, + leaning ahead, -90 lying head back
    double head = 0;   // head tilt on top of the spine: + chin down, - head back
    LimbAngles near_arm, far_arm, near_leg, far_leg;
    Face face = Face::Calm;
    Motion motion = Motion::None;
    double squash = 1;  // > 1 squashes the figure wider and lower (Slime's bobbing)

    std::vector<Blob> blobs;    // merged into one body with a single outline
    std::vector<Blob> ripples;  // thin rings on a puddle
    std::vector<Drop> drops;
    std::vector<Streak> streaks;  // motion lines of gathering pieces
    std::optional<QPointF> eyes;  // a face looking out of a splash
};

enum class BodyKind { Person, Slime };
enum class EyeKind { Dot, Slit, Big };

// A body point that a drip can hang from.
enum class Joint { Head, Chest, Hips, NearElbow, FarElbow, NearHand, FarHand, NearKnee, FarKnee };

struct Drip {
    Joint joint = Joint::Chest;
    double length = 3;
};

struct Style {
    std::string name;
    int line = 0;
    BodyKind body = BodyKind::Person;

    // Bone lengths and widths, in pixels of a 1x frame.
    double head = 7.5;  // radius
    double neck = 3, torso = 23;
    double upper_arm = 13, forearm = 12, thigh = 20, shin = 20, foot = 7;
    double chest_width = 13, waist_width = 10, hip_width = 12;
    double shoulder_spread = 2, hip_spread = 2;
    double neck_width = 5;
    double upper_arm_width = 5.5, forearm_width = 5, thigh_width = 7.5, shin_width = 6;
    double hand = 2.8, shoe_width = 4.5;
    double outline_width = 1.2;
    double shade = 0.72;  // far limbs are drawn in this fraction of their colour

    QColor outline{0x20, 0x18, 0x14};
    QColor skin{0xf0, 0xc0, 0x90};
    QColor hair_colour{0x60, 0x3a, 0x1c};
    QColor hair_light{0x90, 0x60, 0x34};
    QColor top{0x80, 0x80, 0x80};
    QColor sleeves{0x80, 0x80, 0x80};
    QColor hands{0xf0, 0xc0, 0x90};
    QColor trousers{0x50, 0x50, 0x50};
    QColor shoes{0x30, 0x30, 0x30};
    QColor cap_colour{0x30, 0x30, 0xa0};
    QColor eye{0x20, 0x18, 0x14};
    std::optional<QColor> shirt;  // a strip down the chest under an open jacket
    std::optional<QColor> belt;
    QColor highlight{0xff, 0xff, 0xff, 0x90};
    EyeKind eye_kind = EyeKind::Dot;
    bool ear = true;  // a mask or a blob has none

    // Outlines around the head, in head radii: x ahead, y down, the head's centre at 0,0.
    std::vector<QPointF> hair;       // over the head
    std::vector<QPointF> hair_back;  // hanging behind the body
    std::vector<QPointF> cap_shape;
    std::vector<QPointF> cap_brim;
    std::vector<Drip> drips;
};

// Which of a fighter's two colour sets to draw it in: its own, or the second one that
// player 2 wears when both players picked the same fighter.
enum class Colours : std::uint8_t { First, Second };

struct Descriptions {
    std::map<std::string, Style, std::less<>> styles;
    // Each fighter's second colour set: its style with other colours, the outline kept.
    std::map<std::string, Style, std::less<>> second_colours;
    std::vector<PoseDescription> poses;
    std::vector<std::string> errors;  // "line N: what is wrong"

    const Style* style(std::string_view character) const;
    // The fighter's style in one of its colour sets; a fighter without a second set keeps
    // its first.
    const Style* style(std::string_view character, Colours colours) const;
    // The character's own version of a pose if it has one, else the shared one.
    const PoseDescription* pose(std::string_view character, std::string_view name) const;
};

// Reads description text into `into`. Sections start with "[style NAME]",
// "[colours NAME]" (a second colour set of the style NAME written above), or
// "[pose NAME]" / "[pose NAME CHARACTER]"; then "key = value" lines. A '#' that starts a
// line or follows a space starts a comment, unless a colour's hex digits follow it.
void parse_descriptions(std::string_view text, Descriptions& into);

}  // namespace assets

// The five characters: their picture sheets, which sheet index holds which pose for
// which facing, and the timings that belong to a character. This is the one table of
// frames and timings; every rule of the game reads it and writes no index of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace fighters {

enum class Character : std::int16_t { Man = 0, Girl = 1, Rox = 2, It = 3, Slime = 4 };
inline constexpr int kCharacterCount = 5;
inline constexpr std::array<Character, kCharacterCount> kAllCharacters = {
    Character::Man, Character::Girl, Character::Rox, Character::It, Character::Slime};

enum class Facing : std::uint8_t { Right = 0, Left = 1 };
enum class Attack : std::uint8_t { Punch = 0, Kick = 1 };
enum class Reaction : std::uint8_t { HighHurt, LowHurt, Fall };
enum class PlayerNo : std::uint8_t { One = 0, Two = 1 };
// Both players, in order: a rule for both is written once and given each of them.
inline constexpr std::array<PlayerNo, 2> kPlayers = {PlayerNo::One, PlayerNo::Two};

// Pose words of the frame table.
enum class Pose : std::uint8_t { Stand, Sway, Step, Punch, Kick, HighHurt, LowHurt, Block, Fall };

// A short ordered list of sheet indices (an attack, the idle loop, the fall).
struct FrameList {
    std::array<std::int8_t, 5> index{};
    std::int8_t count = 0;

    constexpr std::span<const std::int8_t> frames() const {
        return {index.data(), std::size_t(count)};
    }
    constexpr int operator[](int k) const { return index[std::size_t(k)]; }
    constexpr int size() const { return count; }
    constexpr int last() const { return index[std::size_t(count - 1)]; }
    // Position of `frame` in the list, if it is there.
    constexpr std::optional<int> find(int frame) const {
        for (int k = 0; k < count; ++k)
            if (index[std::size_t(k)] == frame) return k;
        return std::nullopt;
    }
};

template <typename... Ints>
constexpr FrameList frames(Ints... ints) {
    return FrameList{{std::int8_t(ints)...}, std::int8_t(sizeof...(ints))};
}

// Where a frame of an attack lies against its hit frame.
enum class BlowPhase : std::uint8_t { WindUp, HitFrame, Recovery };

// An attack's frames, shown one a tick of its timer, and which of them is the hit frame: the
// tick that shows the hit frame judges the blow, and the tick after the last frame shows the
// Stand frame again.
struct AttackFrames {
    FrameList frames;
    std::int8_t hit = 0;  // the hit frame's place in `frames`, counted from 0

    constexpr int size() const { return frames.size(); }
    constexpr int operator[](int k) const { return frames[k]; }
    constexpr int hit_frame() const { return frames[hit]; }
    constexpr BlowPhase phase(int place) const {
        return place < hit    ? BlowPhase::WindUp
               : place == hit ? BlowPhase::HitFrame
                              : BlowPhase::Recovery;
    }
    // Ticks of the attack's timer from the frame at `place` (-1: a standing frame, before the
    // first) to the tick that shows the hit frame (0 while it shows), and to the tick that shows
    // the Stand frame again.
    constexpr int ticks_to_hit(int place) const { return hit - place; }
    constexpr int ticks_to_stand(int place) const { return size() - place; }
};

// Every pose's frames for one facing.
struct FacingFrames {
    int stand;
    FrameList sway;  // the idle loop's other frames, in the order the loop shows them
    int step;
    AttackFrames punch;
    AttackFrames kick;
    int high_hurt;  // also the first frame of a fall
    int low_hurt;
    int block;
    FrameList fall;  // Fall 1 .. Fall 5

    constexpr const AttackFrames& attack(Attack a) const {
        return a == Attack::Punch ? punch : kick;
    }
};

struct CharacterInfo {
    std::string_view name;
    std::string_view sheet;
    int frame_count;
    int idle_interval_ms;
    FacingFrames right;
    FacingFrames left;
    Reaction punch_reaction;
    Reaction kick_reaction;
    // Attack timer intervals, by player: [player one, player two].
    std::array<int, 2> punch_ms;
    std::array<int, 2> kick_ms;

    constexpr const FacingFrames& facing(Facing f) const {
        return f == Facing::Right ? right : left;
    }
    constexpr Reaction reaction(Attack a) const {
        return a == Attack::Punch ? punch_reaction : kick_reaction;
    }
    constexpr int attack_ms(Attack a, PlayerNo p) const {
        return (a == Attack::Punch ? punch_ms : kick_ms)[std::size_t(p)];
    }
};

// clang-format off
inline constexpr std::array<CharacterInfo, kCharacterCount> kRoster = {{
    {.name = "Man", .sheet = "ManImages", .frame_count = 30, .idle_interval_ms = 400,
     .right = {.stand = 0, .sway = frames(2), .step = 4,
               .punch = {.frames = frames(6, 7), .hit = 1},
               .kick = {.frames = frames(10, 11), .hit = 1},
               .high_hurt = 14, .low_hurt = 16, .block = 18, .fall = frames(20, 21, 22, 23, 24)},
     .left  = {.stand = 1, .sway = frames(3), .step = 5,
               .punch = {.frames = frames(8, 9), .hit = 1},
               .kick = {.frames = frames(12, 13), .hit = 1},
               .high_hurt = 15, .low_hurt = 17, .block = 19, .fall = frames(25, 26, 27, 28, 29)},
     .punch_reaction = Reaction::HighHurt, .kick_reaction = Reaction::Fall,
     .punch_ms = {150, 200}, .kick_ms = {300, 300}},

    {.name = "Girl", .sheet = "GirlImages", .frame_count = 32, .idle_interval_ms = 300,
     .right = {.stand = 0, .sway = frames(2), .step = 4,
               .punch = {.frames = frames(10, 11, 12), .hit = 2},
               .kick = {.frames = frames(6, 7), .hit = 1},
               .high_hurt = 16, .low_hurt = 18, .block = 20, .fall = frames(22, 23, 24, 25, 26)},
     .left  = {.stand = 1, .sway = frames(3), .step = 5,
               .punch = {.frames = frames(13, 14, 15), .hit = 2},
               .kick = {.frames = frames(8, 9), .hit = 1},
               .high_hurt = 17, .low_hurt = 19, .block = 21, .fall = frames(27, 28, 29, 30, 31)},
     .punch_reaction = Reaction::HighHurt, .kick_reaction = Reaction::Fall,
     .punch_ms = {50, 50}, .kick_ms = {500, 500}},

    {.name = "Rox", .sheet = "RoxImages", .frame_count = 32, .idle_interval_ms = 500,
     .right = {.stand = 0, .sway = frames(2), .step = 4,
               .punch = {.frames = frames(6, 7), .hit = 1},
               .kick = {.frames = frames(10, 11, 12), .hit = 2},
               .high_hurt = 16, .low_hurt = 18, .block = 20, .fall = frames(22, 23, 24, 25, 26)},
     .left  = {.stand = 1, .sway = frames(3), .step = 5,
               .punch = {.frames = frames(8, 9), .hit = 1},
               .kick = {.frames = frames(13, 14, 15), .hit = 2},
               .high_hurt = 17, .low_hurt = 19, .block = 21, .fall = frames(27, 28, 29, 30, 31)},
     .punch_reaction = Reaction::Fall, .kick_reaction = Reaction::LowHurt,
     .punch_ms = {500, 500}, .kick_ms = {100, 100}},

    {.name = "It", .sheet = "ItImages", .frame_count = 30, .idle_interval_ms = 600,
     .right = {.stand = 0, .sway = frames(2), .step = 4,
               .punch = {.frames = frames(10, 11), .hit = 1},
               .kick = {.frames = frames(6, 7), .hit = 1},
               .high_hurt = 14, .low_hurt = 16, .block = 18, .fall = frames(20, 21, 22, 23, 24)},
     .left  = {.stand = 1, .sway = frames(3), .step = 5,
               .punch = {.frames = frames(12, 13), .hit = 1},
               .kick = {.frames = frames(8, 9), .hit = 1},
               .high_hurt = 15, .low_hurt = 17, .block = 19, .fall = frames(25, 26, 27, 28, 29)},
     .punch_reaction = Reaction::LowHurt, .kick_reaction = Reaction::Fall,
     .punch_ms = {150, 200}, .kick_ms = {500, 500}},

    {.name = "Slime", .sheet = "SlimeImages", .frame_count = 36, .idle_interval_ms = 200,
     .right = {.stand = 0, .sway = frames(2, 4), .step = 6,
               .punch = {.frames = frames(8, 9, 10), .hit = 2},
               .kick = {.frames = frames(14, 15, 16), .hit = 2},
               .high_hurt = 20, .low_hurt = 22, .block = 24, .fall = frames(26, 27, 28, 29, 30)},
     .left  = {.stand = 1, .sway = frames(3, 5), .step = 7,
               .punch = {.frames = frames(11, 12, 13), .hit = 2},
               .kick = {.frames = frames(17, 18, 19), .hit = 2},
               .high_hurt = 21, .low_hurt = 23, .block = 25, .fall = frames(31, 32, 33, 34, 35)},
     .punch_reaction = Reaction::Fall, .kick_reaction = Reaction::LowHurt,
     .punch_ms = {300, 300}, .kick_ms = {300, 300}},
}};
// clang-format on

// The table is checked as it is compiled: every index lies on its character's sheet, every
// list has frames, every index serves exactly one pose of one facing, and every attack's hit
// frame is one of its frames.
namespace roster_check {

constexpr bool on_sheet(const CharacterInfo& c, int frame) {
    return frame >= 0 && frame < c.frame_count;
}

// Calls `each(frame)` for every index of a facing, and says whether every list has frames.
template <typename Each>
constexpr bool for_each_index(const FacingFrames& f, Each each) {
    each(f.stand);
    each(f.step);
    each(f.high_hurt);
    each(f.low_hurt);
    each(f.block);
    bool none_empty = true;
    for (const FrameList* list : {&f.sway, &f.punch.frames, &f.kick.frames, &f.fall}) {
        none_empty = none_empty && list->size() > 0;
        for (int frame : list->frames()) each(frame);
    }
    return none_empty;
}

constexpr bool sound(const CharacterInfo& c) {
    std::array<int, 64> uses{};
    bool all_on_sheet = c.frame_count <= int(uses.size());
    bool none_empty = true;
    for (const FacingFrames* f : {&c.right, &c.left}) {
        none_empty = for_each_index(*f,
                                    [&](int frame) {
                                        all_on_sheet = all_on_sheet && on_sheet(c, frame);
                                        if (frame >= 0 && frame < int(uses.size()))
                                            ++uses[std::size_t(frame)];
                                    }) &&
                     none_empty;
    }
    // Each index of the sheet shows exactly one pose of one facing.
    bool each_once = true;
    for (int i = 0; i < int(uses.size()); ++i)
        each_once = each_once && uses[std::size_t(i)] == (i < c.frame_count ? 1 : 0);
    return all_on_sheet && none_empty && each_once;
}

constexpr bool hits_on_own_frames() {
    for (const CharacterInfo& c : kRoster)
        for (const FacingFrames* f : {&c.right, &c.left})
            for (const AttackFrames* a : {&f->punch, &f->kick})
                if (a->hit < 0 || a->hit >= a->size()) return false;
    return true;
}

}  // namespace roster_check

static_assert(roster_check::sound(kRoster[0]),
              "Man's frames: off the sheet, empty, repeated or unused");
static_assert(roster_check::sound(kRoster[1]),
              "Girl's frames: off the sheet, empty, repeated or unused");
static_assert(roster_check::sound(kRoster[2]),
              "Rox's frames: off the sheet, empty, repeated or unused");
static_assert(roster_check::sound(kRoster[3]),
              "It's frames: off the sheet, empty, repeated or unused");
static_assert(roster_check::sound(kRoster[4]),
              "Slime's frames: off the sheet, empty, repeated or unused");
static_assert(roster_check::hits_on_own_frames(), "an attack's hit frame is not one of its frames");

inline constexpr std::array<Facing, 2> kBothFacings = {Facing::Right, Facing::Left};

constexpr const CharacterInfo& info(Character c) {
    return kRoster[std::size_t(c)];
}

// A character index as the selection values hold it (0-4); nullopt for anything else.
constexpr std::optional<Character> character_from_index(int index) {
    if (index < 0 || index >= kCharacterCount) return std::nullopt;
    return Character(index);
}

// The character of a selection value as the game reads it. Only the select screen writes
// these values, and only 0-4; any other value would index past the frame table, so the
// program stops here with a message instead of reading memory that is not a sheet.
Character checked_character(int index);

// The idle loop of a facing: Stand, then the Sway frames, back to Stand.
// Returns the frame that follows `frame`, or nullopt when `frame` is not in the loop.
constexpr std::optional<int> next_idle_frame(const FacingFrames& f, int frame) {
    if (frame == f.stand) return f.sway[0];
    if (auto k = f.sway.find(frame)) return *k + 1 < f.sway.size() ? f.sway[*k + 1] : f.stand;
    return std::nullopt;
}

// What a sheet index shows: the pose, its facing, and (for sequences) its place in
// the sequence and the sequence's length. Used by the art and by the readable dumps.
struct FrameMeaning {
    Pose pose;
    Facing facing;
    int step = 0;    // 0-based place in the pose's sequence (Sway: 0 or 1; Fall: 0..4)
    int length = 1;  // frames in the pose's sequence
};
std::optional<FrameMeaning> meaning_of(Character c, int frame);

std::string_view pose_name(Pose p);

}  // namespace fighters

// The battle screen: the stage's elements, the five picture sheets, the 32 timers and the
// twelve fighter variables, plus the program-wide selection values. The rules of the game
// live in movement/ and combat/; this file only holds the state and hands each rule the
// player it works for.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "fighters/battle_timers.h"
#include "fighters/reading.h"
#include "fighters/roster.h"
#include "runtime/runtime.h"

namespace fighters {

// The program-wide selection values (the module of the original program, apart from both
// screens): each player's character index, 0 (Man) at start.
struct Module1 {
    explicit Module1(runtime::ChangeCounter& changes)
        : P1Character(changes, 0), P2Character(changes, 0) {}
    runtime::Variable P1Character;
    runtime::Variable P2Character;
};

// Everything that belongs to one player, so a rule that exists for both players is written
// once and given the player.
struct Side {
    PlayerNo player;
    runtime::Image& fighter;
    runtime::Variable& character;
    runtime::Variable& direction;
    runtime::Variable& stand;
    runtime::Variable& health;
    runtime::Variable& block;
    runtime::Variable& fall;
    runtime::Timer& walk_left;
    runtime::Timer& walk_right;
    runtime::Timer& punch;
    runtime::Timer& kick;
    runtime::Timer& block_timer;
    runtime::Timer& high_hurt;
    runtime::Timer& low_hurt;
    runtime::Timer& fall_timer;
    std::array<runtime::Timer*, kCharacterCount> idle;  // Man, Girl, Rox, It, Slime
    runtime::Timer& stand_check;
    runtime::Timer& direction_check;
    runtime::Button& indicator;
    runtime::Shape& health_bar;
    runtime::Shape& trailing_bar;

    runtime::Timer& attack_timer(Attack a) const { return a == Attack::Punch ? punch : kick; }
};

// The players' direction values differ: player 1 writes 0 for facing right and 1 for facing
// left, player 2 the reverse, so that for both 0 is the facing at their own start place.
// These two functions are the only place that knows it.
constexpr Facing facing_of(PlayerNo player, int direction) {
    Facing home = player == PlayerNo::One ? Facing::Right : Facing::Left;
    Facing away = player == PlayerNo::One ? Facing::Left : Facing::Right;
    return direction == 0 ? home : away;
}
constexpr int direction_value(PlayerNo player, Facing facing) {
    return facing_of(player, 0) == facing ? 0 : 1;
}
constexpr Facing opposite(Facing f) {
    return f == Facing::Right ? Facing::Left : Facing::Right;
}
constexpr PlayerNo other(PlayerNo p) {
    return p == PlayerNo::One ? PlayerNo::Two : PlayerNo::One;
}

class BattleForm : public runtime::Screen {
public:
    BattleForm(runtime::Runtime& runtime, Module1& module);

    Module1& module;

    // Elements, in drawing order (back to front); the buttons and text box lie over all.
    runtime::Shape& GroundBox;
    runtime::Line& GroundLine;
    runtime::Shape& Shape2;
    runtime::Shape& Shape1;
    runtime::Image& Player2;
    runtime::Image& Player1;
    runtime::Shape& Player1Health;
    runtime::Shape& Player2Health;
    runtime::Shape& Player1HealthBar;
    runtime::Shape& Player2HealthBar;
    runtime::TextBox& KeyDownText;
    runtime::Button& Command1;
    runtime::Button& Command3;
    runtime::Button& button1;
    runtime::Button& button2;

    // The fighter variables, 16-bit, flags -1 for true and 0 for false.
    runtime::Variable P1Direction, P2Direction;
    runtime::Variable P1Stand, P2Stand;
    runtime::Variable P1HealthInt, P2HealthInt;
    runtime::Variable P1BlockBool, P2BlockBool;
    runtime::Variable P1LowBlock, P2LowBlock;
    runtime::Variable P1FallBool, P2FallBool;

    // The picture sheet of a character (ManImages .. SlimeImages); never drawn.
    const runtime::ImageArray& sheet(Character c) const { return *sheets_[std::size_t(c)]; }
    // The timer of the one list with this job, player and (idle timers) character.
    runtime::Timer& list_timer(TimerJob job, std::optional<PlayerNo> player,
                               Character character = Character::Man) const;
    // The timer of the one list, by name (for scripts and tests).
    runtime::Timer& timer_named(std::string_view name) const;

    Side& side(PlayerNo p) { return sides_[std::size_t(p)]; }
    Side& opponent(PlayerNo p) { return sides_[std::size_t(other(p))]; }
    Facing facing(PlayerNo p) { return facing_of(p, side(p).direction); }
    // The player's chosen character, read afresh from the selection values.
    Character character(PlayerNo p) { return checked_character(side(p).character); }
    const FacingFrames& frames(PlayerNo p) { return info(character(p)).facing(facing(p)); }
    const runtime::ImageArray& own_sheet(PlayerNo p) { return sheet(character(p)); }

    // What a picture shows: a frame of one of the five sheets, or nothing known.
    const Shown& shown(runtime::Picture p) const {
        return p.handle < shown_.size() ? shown_[p.handle] : shown_.front();
    }
    // True while the picture is one of the standing frames (Stand and Sway) of any sheet.
    bool is_standing_picture(runtime::Picture p) const { return shown(p).standing(); }

private:
    bool build_sheets_and_timers();
    Side make_side(PlayerNo p);

    std::array<const runtime::ImageArray*, kCharacterCount> sheets_{};
    std::vector<Shown> shown_{Shown{}};       // by picture handle; none (0) is no frame
    bool built_ = build_sheets_and_timers();  // before the sides, which refer to the timers
    std::array<Side, 2> sides_;
};

// Frame identity: a fighter shows frame `index` of `sheet` iff it shows that sheet image's
// picture.
inline bool ShowsFrame(const runtime::Image& fighter, const runtime::ImageArray& sheet, int index) {
    return fighter.picture() == sheet.picture(index);
}
inline void ShowFrame(runtime::Image& fighter, const runtime::ImageArray& sheet, int index) {
    fighter.set_picture(sheet.picture(index));
}

}  // namespace fighters

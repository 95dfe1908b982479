// The battle screen's layout, sheets, timers and variables as the screen is loaded.
#include "fighters/battle_form.h"

#include <algorithm>
#include <stdexcept>

#include "fighters/rules.h"

namespace fighters {

namespace {

using runtime::Colour;
using runtime::Rect;
using runtime::Shape;

constexpr Colour kBrown = Colour::from_bgr(0x004080);
constexpr Colour kGreen = Colour::from_bgr(0x00FF00);
constexpr Colour kLightRed = Colour::from_bgr(0xC0C0FF);
constexpr Colour kCyan = Colour::from_bgr(0xFFFF00);

// Rects read left, top, width, height; both bars are 4995 wide and 600 tall, with player 2's
// starting at 5760. A player's outline, trailing bar and green bar all share this rect, so they
// start the same size.
constexpr Rect kPlayer1Bar{120, 120, 4995, 600};
constexpr Rect kPlayer2Bar{5760, 120, 4995, 600};
constexpr int kFighterSize = 1455;

// opaque fills the shape with one colour; outline_only leaves the fill empty, so Shape1 and Shape2
// show whatever lies behind them.
Shape::Look opaque(Colour fill) {
    return {.fill = fill};
}
Shape::Look outline_only() {
    return {.fill = std::nullopt};
}

}  // namespace

// Elements are added back to front, so each light red trailing bar lies under its green bar and
// shows only where it is still wider. Members start in declaration order, so built_ makes the
// sheets and timers before make_side fills sides_ by looking those timers up.
BattleForm::BattleForm(runtime::Runtime& runtime, Module1& module_values)
    : runtime::Screen(runtime, "BattleForm",
                      {.caption = "Brawlbo 2", .outer = {10875, 8595}, .background = kCyan}),
      module(module_values),
      GroundBox(add<Shape>("GroundBox", Rect{0, 6600, 12000, 1995},
                           Shape::Look{.fill = kBrown, .border = kBrown, .border_px = 1})),
      GroundLine(add<runtime::Line>("GroundLine", Rect{0, 6600, 19000, 0}, kGreen, 5)),
      Shape2(add<Shape>("Shape2", kPlayer2Bar, outline_only())),
      Shape1(add<Shape>("Shape1", kPlayer1Bar, outline_only())),
      Player2(add<runtime::Image>(
          "Player2", Rect{kPlayer2StartLeft, kFighterTop, kFighterSize, kFighterSize})),
      Player1(add<runtime::Image>(
          "Player1", Rect{kPlayer1StartLeft, kFighterTop, kFighterSize, kFighterSize})),
      Player1Health(add<Shape>("Player1Health", kPlayer1Bar, opaque(kLightRed))),
      Player2Health(add<Shape>("Player2Health", kPlayer2Bar, opaque(kLightRed))),
      Player1HealthBar(add<Shape>("Player1HealthBar", kPlayer1Bar, opaque(kGreen))),
      Player2HealthBar(add<Shape>("Player2HealthBar", kPlayer2Bar, opaque(kGreen))),
      KeyDownText(add<runtime::TextBox>("KeyDownText", Rect{4560, 7080, 1575, 1095})),
      Command1(add<runtime::Button>("Command1", Rect{6000, 1320, 615, 375}, "Back")),
      Command3(add<runtime::Button>("Command3", Rect{4560, 1080, 1335, 615}, "Command3")),
      button1(add<runtime::Button>("button1", Rect{4200, 1680, 975, 435}, "Command2")),
      button2(add<runtime::Button>("button2", Rect{5520, 1680, 975, 435}, "Command2")),
      P1Direction(runtime.changes()),
      P2Direction(runtime.changes()),
      P1Stand(runtime.changes()),
      P2Stand(runtime.changes()),
      P1HealthInt(runtime.changes()),
      P2HealthInt(runtime.changes()),
      P1BlockBool(runtime.changes()),
      P2BlockBool(runtime.changes()),
      P1LowBlock(runtime.changes()),
      P2LowBlock(runtime.changes()),
      P1FallBool(runtime.changes()),
      P2FallBool(runtime.changes()),
      sides_{make_side(PlayerNo::One), make_side(PlayerNo::Two)} {
    // The two indicator buttons start hidden; each Side holds one of them as its indicator.
    button1.set_visible(false);
    button2.set_visible(false);
}

// Adds a picture group and an image array for each character, and records which character and
// frame each picture handle shows, so shown() can turn a fighter's current picture back into a
// frame. It then adds the timers in list order with their tie ranks, the order list_timer relies
// on. It returns true only to initialise built_.
bool BattleForm::build_sheets_and_timers() {
    runtime::PictureBook& book = runtime().pictures();
    for (Character c : kAllCharacters) {
        const CharacterInfo& ci = info(c);
        int group = book.add_group(ci.sheet, ci.frame_count);
        std::vector<runtime::Picture> pictures;
        for (int i = 0; i < ci.frame_count; ++i) {
            pictures.push_back(book.picture(group, i));
            // The table only grows, and handles outside every sheet keep the default Shown, which
            // is no known frame. For example, a first handle of 7 makes the size 8, with every
            // entry below 7 unknown.
            shown_.resize(std::max<std::size_t>(shown_.size(), pictures.back().handle + 1));
            shown_[pictures.back().handle] = shown_on_sheet(c, i);
        }
        sheets_[std::size_t(c)] = &add_array(std::string(ci.sheet), std::move(pictures));
    }
    for (std::size_t i = 0; i < kBattleTimers.size(); ++i) {
        const TimerEntry& entry = kBattleTimers[i];
        // tie_rank(i) decides which of two timers due in the same millisecond ticks first.
        add_timer(std::string(entry.name), entry.interval_ms, entry.enabled_at_load, tie_rank(i));
    }
    return true;
}

// A missing entry throws logic_error rather than returning an unrelated timer. Character is
// compared only for TimerJob::Idle, so other jobs may leave it as Man.
runtime::Timer& BattleForm::list_timer(TimerJob job, std::optional<PlayerNo> player,
                                       Character character) const {
    int index = timer_index(job, player, character);
    if (index < 0) throw std::logic_error("no such timer in the list");
    // The screen made its timers in the order of the list.
    return *timers()[std::size_t(index)];
}

// An unknown name throws instead of giving back null.
runtime::Timer& BattleForm::timer_named(std::string_view name) const {
    runtime::Timer* t = timer(name);
    if (!t) throw std::logic_error("no timer " + std::string(name));
    return *t;
}

// Binds one player's references: the image, selection value, variables, bars and indicator are
// chosen by player, and the timers are found by job in the one list, with one idle timer per
// character indexed by Character.
Side BattleForm::make_side(PlayerNo p) {
    bool one = p == PlayerNo::One;
    auto t = [&](TimerJob job) -> runtime::Timer& { return list_timer(job, p); };
    std::array<runtime::Timer*, kCharacterCount> idle{};
    for (Character c : kAllCharacters) idle[std::size_t(c)] = &list_timer(TimerJob::Idle, p, c);
    return Side{
        .player = p,
        .fighter = one ? Player1 : Player2,
        .character = one ? module.P1Character : module.P2Character,
        .direction = one ? P1Direction : P2Direction,
        .stand = one ? P1Stand : P2Stand,
        .health = one ? P1HealthInt : P2HealthInt,
        .block = one ? P1BlockBool : P2BlockBool,
        .fall = one ? P1FallBool : P2FallBool,
        .walk_left = t(TimerJob::WalkLeft),
        .walk_right = t(TimerJob::WalkRight),
        .punch = t(TimerJob::Punch),
        .kick = t(TimerJob::Kick),
        .block_timer = t(TimerJob::Block),
        .high_hurt = t(TimerJob::HighHurt),
        .low_hurt = t(TimerJob::LowHurt),
        .fall_timer = t(TimerJob::Fall),
        .idle = idle,
        .stand_check = t(TimerJob::StandCheck),
        .direction_check = t(TimerJob::DirectionCheck),
        .indicator = one ? button1 : button2,
        .health_bar = one ? Player1HealthBar : Player2HealthBar,
        .trailing_bar = one ? Player1Health : Player2Health,
    };
}

}  // namespace fighters

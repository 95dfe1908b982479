/*
 * Builds the character select screen, where each player clicks one of five portraits to choose a
 * fighter. The constructor registers the portrait pictures and adds the elements in drawing order.
 * It then hooks each portrait's click to Pick, which stores the choice in the shared module and
 * sets that player's ready flag. A 100 ms timer runs ReadyCheck, which enables "Done" once both
 * flags are set, and Activate clears the flags on every visit.
 */
#include "screens/select_form.h"

#include "fighters/battle_timers.h"

namespace screens {

using fighters::Character;
using fighters::PlayerNo;
using runtime::Rect;
using runtime::Shape;

namespace {

constexpr runtime::Colour kLightAqua = runtime::Colour::from_bgr(0xFFFF80);
constexpr runtime::Colour kLightGreen = runtime::Colour::from_bgr(0xC0FFC0);
// Each side's portraits are 780 wide and start 720 apart; player 2's row begins 3960 to the right
// of player 1's.
constexpr int kPortraitTop = 3480;
constexpr int kPortraitWidth = 780;
constexpr int kPortraitHeight = 1455;
constexpr std::array<int, 5> kPlayer1PortraitLeft = {600, 1320, 2040, 2760, 3480};
constexpr std::array<int, 5> kPlayer2PortraitLeft = {4560, 5280, 6000, 6720, 7440};

const runtime::Font kTitleFont{"MS Sans Serif", 24, true, true};
const runtime::Font kVsFont{"MS Sans Serif", 24, false, false};
const runtime::Font kPlayerFont{"Baskerville Old Face", 12, true, false};

// Player 1's portrait of character i uses picture i of the group and player 2's uses picture i +
// kCharacterCount. With five characters, character 2 shows picture 2 for player 1 and picture 7
// for player 2.
std::array<runtime::Image*, 5> add_portraits(runtime::Screen& s, PlayerNo player) {
    runtime::PictureBook& book = s.runtime().pictures();
    // The group is looked up without a check, so register_portraits must already have run.
    int group = *book.find_group(SelectForm::kPortraits);
    std::array<runtime::Image*, 5> images{};
    for (Character c : fighters::kAllCharacters) {
        auto i = std::size_t(c);
        bool one = player == PlayerNo::One;
        int left = (one ? kPlayer1PortraitLeft : kPlayer2PortraitLeft)[i];
        images[i] =
            &s.add<runtime::Image>(SelectForm::portrait_name(player, c),
                                   Rect{left, kPortraitTop, kPortraitWidth, kPortraitHeight});
        images[i]->set_picture(book.picture(group, int(i) + (one ? 0 : fighters::kCharacterCount)));
    }
    return images;
}

int register_portraits(runtime::Runtime& runtime) {
    // The group has room for both rows: 2 × 5 = 10 pictures.
    return runtime.pictures().add_group(SelectForm::kPortraits, 2 * fighters::kCharacterCount);
}

std::string player_text(PlayerNo player) {
    return player == PlayerNo::One ? "Player 1:" : "Player 2:";
}

}  // namespace

std::string SelectForm::portrait_name(PlayerNo player, Character c) {
    return std::string(fighters::info(c).name) + (player == PlayerNo::One ? "Image" : "Image2");
}

// Members are built in the order they are declared, which is also the drawing order. The comma
// expression in BackgroundBox0's initialiser registers the portrait group before the first
// add_portraits looks it up.
SelectForm::SelectForm(runtime::Runtime& runtime, fighters::Module1& module_values)
    : runtime::Screen(runtime, "SelectForm",
                      {.caption = "Brawlbo 2", .outer = {8985, 6600}, .background = std::nullopt}),
      module(module_values),
      BackgroundBox0(
          (register_portraits(runtime), add<Shape>("BackgroundBox(0)", Rect{600, 3480, 3735, 1455},
                                                   Shape::Look{.fill = kLightAqua}))),
      BackgroundBox1(add<Shape>("BackgroundBox(1)", Rect{4560, 3480, 3735, 1455},
                                Shape::Look{.fill = kLightGreen})),
      TitleCaption(add<runtime::Label>("TitleCaption", Rect{1440, 480, 6495, 615},
                                       "Choose your Character!!!", kTitleFont)),
      player1_portraits(add_portraits(*this, PlayerNo::One)),
      Player1Text(add<runtime::Label>("Player1Text", Rect{2880, 2040, 1095, 1095},
                                      player_text(PlayerNo::One), kPlayerFont)),
      player2_portraits(add_portraits(*this, PlayerNo::Two)),
      VSCaption(add<runtime::Label>("VSCaption", Rect{3960, 2160, 1095, 615}, "V.S", kVsFont)),
      BorderShape(add<Shape>("BorderShape", Rect{600, 3465, 3705, 1500},
                             Shape::Look{.fill = std::nullopt, .border_px = 5})),
      BorderShape2(add<Shape>("BorderShape2", Rect{4560, 3480, 3705, 1500},
                              Shape::Look{.fill = std::nullopt, .border_px = 5})),
      Player2Text(add<runtime::Label>("Player2Text", Rect{5040, 2040, 1095, 1095},
                                      player_text(PlayerNo::Two), kPlayerFont)),
      GoCommandButton(add<runtime::Button>("GoCommandButton", Rect{3720, 5640, 1335, 495}, "Done")),
      ReadyCheckTimer(add_timer("ReadyCheckTimer", 100, true, fighters::kReadyCheckRank)),
      P2Ready(runtime.changes()),
      P1Ready(runtime.changes()) {
    // "Done" starts greyed, and only ReadyCheck turns it on.
    GoCommandButton.set_enabled(false);
    on_activate = [this] { Activate(); };
    // Because the check runs every 100 ms, "Done" can stay greyed for up to 100 ms after the
    // second pick.
    ReadyCheckTimer.on_tick = [this] { ReadyCheck(); };
    for (Character c : fighters::kAllCharacters) {
        player1_portraits[std::size_t(c)]->on_click = [this, c] { Pick(PlayerNo::One, c); };
        player2_portraits[std::size_t(c)]->on_click = [this, c] { Pick(PlayerNo::Two, c); };
    }
}

// Both flags and both captions go back to their start, so both players must pick again on each
// visit. The characters stored in the module are left as they were.
void SelectForm::Activate() {
    P2Ready = 0;
    P1Ready = 0;
    Player1Text.set_caption(player_text(PlayerNo::One));
    Player2Text.set_caption(player_text(PlayerNo::Two));
    refresh();
}

// The character goes into the module as its index. The caption becomes, for example, "Player 1:  "
// plus the character's name, with two spaces, and the flag is set to -1, which means true.
void SelectForm::Pick(PlayerNo player, Character c) {
    bool one = player == PlayerNo::One;
    (one ? module.P1Character : module.P2Character) = int(c);
    (one ? Player1Text : Player2Text)
        .set_caption(player_text(player) + "  " + std::string(fighters::info(c).name));
    (one ? P1Ready : P2Ready) = -1;
}

void SelectForm::ReadyCheck() {
    // Both flags must read -1; once either is cleared, the next check greys the button again.
    GoCommandButton.set_enabled(P2Ready == -1 && P1Ready == -1);
}

}  // namespace screens

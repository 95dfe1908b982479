// The controls card (F4) says what the key tables say, every row of them, and through the one
// function that names a player's keys; it shows over either screen and never reaches the game.
// The hint in the sky names its key and fades at the first game key.
#include "frontend/qt/controls_card.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QTest>
#include <algorithm>
#include <string>

#include "frontend/pads/pad_mapping.h"
#include "frontend/qt/front_end_keys.h"
#include "tests/frontend/live_game.h"

namespace {

using fighters::PlayerNo;
using frontend::ControlsCard;

const ControlsCard::Row* row_of(const ControlsCard::Text& text, pads::Action action) {
    // The card's rows follow the players' actions, then Back and Start.
    constexpr std::array<pads::Action, 7> kOrder = {
        pads::Action::WalkLeft, pads::Action::WalkRight, pads::Action::Punch, pads::Action::Kick,
        pads::Action::Block,    pads::Action::Back,      pads::Action::Start};
    auto at = std::find(kOrder.begin(), kOrder.end(), action) - kOrder.begin();
    return std::size_t(at) < text.rows.size() ? &text.rows[std::size_t(at)] : nullptr;
}

TEST(ControlsCard, NamesEveryGameKeyOfItsTable) {
    ControlsCard card;
    ControlsCard::Text text = card.text();
    for (const movement::Binding& key : movement::kGameKeys) {
        const ControlsCard::Row* row = row_of(text, pads::action_of(key.action));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->players[std::size_t(key.player)], runtime::key_name(key.code)) << row->what;
    }
}

TEST(ControlsCard, NamesEveryPadButtonWithItsAction) {
    ControlsCard::Text text = ControlsCard().text();
    for (const pads::ButtonBinding& button : pads::kPadButtons) {
        const ControlsCard::Row* row = row_of(text, button.action);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->pads.find(pads::button_name(button.button)), std::string::npos)
            << row->what << ": " << row->pads;
    }
}

TEST(ControlsCard, NamesEveryFrontEndKeyWithWhatItDoes) {
    ControlsCard::Text text = ControlsCard().text();
    for (const frontend::FrontEndKey& key : frontend::kFrontEndKeys) {
        std::string name =
            QKeySequence(QKeyCombination(Qt::KeyboardModifiers(key.modifiers), key.key))
                .toString(QKeySequence::NativeText)
                .toStdString();
        auto row = std::find_if(text.front_end.begin(), text.front_end.end(), [&](const auto& r) {
            return r.what == frontend::command_words(key.command);
        });
        ASSERT_NE(row, text.front_end.end()) << name;
        EXPECT_NE(row->keys.find(name), std::string::npos) << row->keys;
        EXPECT_FALSE(row->what.empty()) << name;
    }
}

// Every row of the front end's keys has room on the card, over either screen: a row with no room
// would not be drawn.
TEST(ControlsCard, HasRoomForEveryRowOverEitherScreen) {
    screens::Program program;
    ControlsCard card;
    for (const runtime::Screen* screen : {static_cast<const runtime::Screen*>(&program.battle),
                                          static_cast<const runtime::Screen*>(&program.select)}) {
        EXPECT_GE(card.front_end_room(*screen), card.front_end_per_column()) << screen->name();
    }
}

// A player's own keys, once bound, reach the card through the one function that names them.
TEST(ControlsCard, ReadsThePlayersKeysThroughItsNamingFunction) {
    ControlsCard card;
    card.set_key_names([](PlayerNo player, movement::Action action) {
        return std::string(player == PlayerNo::One ? "one-" : "two-") + std::to_string(int(action));
    });
    ControlsCard::Text text = card.text();
    EXPECT_EQ(row_of(text, pads::Action::Kick)->players[0],
              "one-" + std::to_string(int(movement::Action::Kick)));
    EXPECT_EQ(row_of(text, pads::Action::WalkLeft)->players[1],
              "two-" + std::to_string(int(movement::Action::WalkLeft)));
}

// F4 from either window shows the card over it and hides it again; the game never sees F4.
TEST_F(LiveGame, F4ShowsTheCardOverTheSceneAndNeverReachesTheGame) {
    run_to(10);
    frontend::ScreenWindow& battle = battle_window();
    QImage before = battle.grab().toImage();
    front_end_key(battle, Qt::Key_F4);
    EXPECT_TRUE(driver.windows().controls_card().on());
    QImage with_card = battle.grab().toImage();
    QRect card = battle.viewport().to_window(ControlsCard::area(program.battle));
    EXPECT_EQ(QColor(with_card.pixel(card.bottomRight() - QPoint(3, 3))), QColor(255, 250, 228));
    EXPECT_NE(before.copy(card), with_card.copy(card));
    EXPECT_EQ(program.battle.KeyDownText.text(), "");
    front_end_key(battle, Qt::Key_F4);
    EXPECT_FALSE(driver.windows().controls_card().on());
    EXPECT_EQ(battle.grab().toImage().copy(card), before.copy(card));
    // The card fits in the smaller screen too, and no button or key box (windows of their own,
    // over anything painted) covers it.
    for (const runtime::Screen* screen : program.runtime.screens()) {
        runtime::Rect area = ControlsCard::area(*screen);
        for (const auto& element : screen->elements()) {
            if (!element->is_control()) continue;
            EXPECT_FALSE(
                frontend::pixel_rect(area).intersects(frontend::pixel_rect(element->bounds())))
                << screen->name();
        }
        QSize client = frontend::client_size(screen->design());
        EXPECT_GE(area.left, 0);
        EXPECT_LE(area.right(), client.width() * runtime::kTwipsPerPixel) << screen->name();
        EXPECT_LE(area.bottom(), client.height() * runtime::kTwipsPerPixel) << screen->name();
    }
}

TEST_F(LiveGame, TheHintNamesTheCardsKeyAndFadesAtTheFirstGameKey) {
    EXPECT_EQ(frontend::KeysHint::line().rfind("F4: ", 0), 0u) << frontend::KeysHint::line();
    EXPECT_EQ(driver.windows().keys_hint(), nullptr) << "no hint unless the game asks for one";
    driver.windows().show_keys_hint();
    const frontend::KeysHint& hint = *driver.windows().keys_hint();
    run_to(10);
    EXPECT_TRUE(hint.showing());
    EXPECT_EQ(hint.opacity(), 1.0);
    front_end_key(battle_window(), Qt::Key_F3);  // not a game key: the hint stays
    QTest::qWait(50);
    EXPECT_EQ(hint.opacity(), 1.0);
    press(Qt::Key_K, "k");
    (void)QTest::qWaitFor(
        [&] { return !hint.showing(); },
        2 * frontend::KeysHint::kFadeSteps * frontend::KeysHint::kFadeStepMs + 500);
    EXPECT_FALSE(hint.showing());
}

}  // namespace

// The key box through the real window: beside it stands a plain edit box with the key box's
// look that holds the whole text, and both get the same keys and clicks. The game's text must
// equal the plain box's text and the key box must show the same pixels, while the key box's
// edit holds only a few box widths of text around the caret.
#include "frontend/qt/key_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <random>
#include <string>

#include "frontend/computer/computer.h"
#include "frontend/qt/fonts.h"
#include "frontend/qt/pixels.h"
#include "frontend/qt/shot_studio.h"
#include "tests/frontend/live_game.h"

namespace {

// The key box's text as the edit shows it, from the game's text.
std::string held_by_edit(const frontend::KeyBox& box, const std::string& game_text) {
    return game_text.substr(box.stretch_begin(), box.stretch_end() - box.stretch_begin());
}

class KeyBoxBesideAPlainBox : public LiveGame {
protected:
    void SetUp() override {
        flash_time_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);  // a steady caret, drawn the same in both boxes
        LiveGame::SetUp();
        // In the same window, so that it has the window's font and colours.
        plain = new QLineEdit(&battle_window());
        frontend::dress_as_key_box(*plain);
        plain->setFocusPolicy(Qt::NoFocus);
        plain->setGeometry(box().geometry());
        plain->show();
        battle_window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&battle_window()));
        ASSERT_TRUE(key_box().hasFocus());
    }
    void TearDown() override { QApplication::setCursorFlashTime(flash_time_); }

    frontend::KeyBox& box() {
        return static_cast<frontend::KeyBox&>(
            *battle_window().widget_for(program.battle.KeyDownText));
    }
    const std::string& game_text() { return program.battle.KeyDownText.text(); }

    // Both boxes get the same key. The plain box paints after each event, so that it scrolls
    // then, as the key box does at once.
    void key(Qt::Key k, const char* text = "", Qt::KeyboardModifiers modifiers = {}) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            send_key(key_box(), type, k, text, false, modifiers);
            send_key(*plain, type, k, text, false, modifiers);
            paint_plain_box();
        }
    }
    // A point of the box, as the key box's edit sees it.
    QPoint in_game_edit(QPoint in_box) { return key_box().mapFrom(&box(), in_box); }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        for (auto [widget, point] : {std::pair<QWidget*, QPoint>{&key_box(), in_game_edit(at)},
                                     std::pair<QWidget*, QPoint>{plain, at}}) {
            Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, point, widget->mapToGlobal(point), button, held, {});
            QApplication::sendEvent(widget, &event);
        }
        paint_plain_box();
    }
    void click(QPoint at, bool twice = false) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        if (!twice) return;
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void drag(QPoint from, QPoint to) {
        click(from);  // no selection under the press, or the press would start a drag-and-drop
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, QPoint((from.x() + to.x()) / 2, 8), Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    void paint_plain_box() {
        // It draws its caret as a focused box does, without taking the key box's focus.
        QFocusEvent focus_in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(plain, &focus_in);
        plain->grab();
        plain->grab();  // a box that just scrolled may move once more at its next paint
    }
    QImage shown_by_game() { return box().grab().toImage(); }
    QImage shown_by_plain_box() { return plain->grab().toImage(); }

    // The game, the key box and the plain box agree.
    void expect_agreement(const std::string& after) {
        ASSERT_EQ(game_text(), plain->text().toStdString()) << "after " << after;
        ASSERT_EQ(key_box().text().mid(box().lead_in()).toStdString(),
                  held_by_edit(box(), game_text()))
            << "after " << after;
        ASSERT_TRUE(shown_by_game() == shown_by_plain_box()) << "after " << after;
        // Never more than three margins beyond the selection on either side.
        int held = int(key_box().text().size()) - box().lead_in();
        int selected = int(key_box().selectedText().size());
        ASSERT_LE(held, 6 * box().margin() + selected) << "after " << after;
    }

    QLineEdit* plain = nullptr;

private:
    int flash_time_ = 0;
};

// Typing, Backspace, the caret moved and selections made and typed over, by keys and by the
// mouse, with the stretch moving every few dozen keys.
TEST_F(KeyBoxBesideAPlainBox, ShowsWhatAPlainBoxHoldingTheWholeTextShows) {
    box().set_margin(0);  // as little as the box allows: the stretch moves often
    std::mt19937 dice(18);
    auto roll = [&dice](int n) { return int(dice() % unsigned(n)); };
    const char letters[] = "adtgyikoaaddttggyykkoo  pqWXx";
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, control = Qt::ControlModifier;
    std::uint64_t moves = 0;
    std::size_t last_begin = 0, longest = 0;
    for (int step = 0; step < 3000; ++step) {
        std::string what;
        int dice_roll = roll(1000);
        if (dice_roll < 700 && key_box().selectedText().size() > 3 && roll(8)) {
            // Most long selections are let go before typing on, or the text never grows.
            key(Qt::Key_Right), what = "an arrow";
        } else if (dice_roll < 690) {
            char c = letters[roll(int(sizeof letters) - 1)];
            char text[2] = {c, 0};
            Qt::Key k = c == ' ' ? Qt::Key_Space : Qt::Key(Qt::Key_A + (std::toupper(c) - 'A'));
            key(k, text, std::isupper(c) ? shift : Qt::KeyboardModifiers());
            what = std::string("typing ") + c;
        } else if (dice_roll < 700) {
            // A letter of another language: two bytes in the game's text, one character here.
            key(Qt::Key_Eacute, "\xE9");  // as Latin-1
            what = "typing \xC3\xA9";
        } else if (dice_roll < 760) {
            key(Qt::Key_Backspace), what = "Backspace";
        } else if (dice_roll < 850) {
            key(roll(2) ? Qt::Key_Left : Qt::Key_Right), what = "an arrow";
        } else if (dice_roll < 880) {
            key(roll(2) ? Qt::Key_Left : Qt::Key_Right, "", shift), what = "Shift and an arrow";
        } else if (dice_roll < 890) {
            key(Qt::Key_Delete), what = "Delete";
        } else if (dice_roll < 900) {
            key(roll(2) ? Qt::Key_Home : Qt::Key_End), what = "Home or End";
        } else if (dice_roll < 902) {
            key(roll(2) ? Qt::Key_Home : Qt::Key_End, "", shift), what = "Shift and Home or End";
        } else if (dice_roll < 917) {
            key(roll(2) ? Qt::Key_Left : Qt::Key_Right, "", roll(3) ? control : control | shift);
            what = "a jump by words";
        } else if (dice_roll < 918) {
            key(Qt::Key_A, "\x01", control), what = "Select All";
        } else if (dice_roll < 920) {
            key(Qt::Key_Backspace, "", control), what = "Control and Backspace";
        } else if (dice_roll < 965) {
            click(QPoint(roll(box().width()), 8)), what = "a click";
        } else if (dice_roll < 980) {
            click(QPoint(roll(box().width()), 8), true), what = "a double click";
        } else {
            drag(QPoint(roll(box().width()), 8),
                 QPoint(roll(2 * box().width()) - box().width() / 2, 8));
            what = "a drag";
        }
        expect_agreement("step " + std::to_string(step) + ", " + what);
        if (HasFatalFailure()) return;
        if (box().stretch_begin() != last_begin) ++moves, last_begin = box().stretch_begin();
        longest = std::max(longest, game_text().size());
    }
    EXPECT_GE(longest, 6u * box().margin()) << "the text never grew long";
    EXPECT_GE(moves, 20u) << "the stretch hardly moved";
}

// A held game key repeats by the game's clock, not the keyboard's: each repeat types where the
// caret is, over a selection, and the key box shows what a plain box shows that types each
// repeat there itself, the stretch moving along with the caret.
TEST_F(KeyBoxBesideAPlainBox, ShowsAHeldKeyTypedWhereTheCaretIsAsAPlainBoxDoes) {
    box().set_margin(0);
    for (int n = 0; n < 300; ++n) key(Qt::Key_Q, "q");
    key(Qt::Key_Home);
    for (int n = 0; n < 40; ++n) key(Qt::Key_Right);
    for (int n = 0; n < 4; ++n) key(Qt::Key_Right, "", Qt::ShiftModifier);
    for (QLineEdit* edit : {&key_box(), plain})  // D held, typed over the selection
        send_key(*edit, QEvent::KeyPress, Qt::Key_D, "d");
    paint_plain_box();
    expect_agreement("the press");
    // Each of the game's repeats of D from now on is typed into the plain box too.
    int repeats = 0;
    runtime::TextBox& game_box = program.battle.KeyDownText;
    game_box.on_key_down = [&repeats, key_down = game_box.on_key_down](const runtime::KeyEvent& k) {
        repeats += k.code == 'D';
        key_down(k);
    };
    for (runtime::Ms t = 400; t <= 4000; t += 40) {
        if (t == 2000)  // a selection made while the key is held: the next repeat types over it
            for (int n = 0; n < 3; ++n) key(Qt::Key_Left, "", Qt::ShiftModifier);
        const int before = repeats;
        run_to(t);
        for (int n = before; n < repeats; ++n) plain->insert("d");
        paint_plain_box();
        expect_agreement("the repeats up to " + std::to_string(t) + " ms");
        if (HasFatalFailure()) return;
    }
    send_key(key_box(), QEvent::KeyRelease, Qt::Key_D, "d");
    EXPECT_GE(repeats, 100);
    EXPECT_EQ(game_text().substr(36, 8), "qqqqdddd");
    EXPECT_GT(box().stretch_begin(), 0u) << "the stretch never moved";
}

// Both boxes hold 32,767 characters: typed past that, the game's text, the key box and a
// plain box holding the whole text agree, and the key box still holds only its stretch.
// In a window twice the normal size the key box, its frame, text and caret grown with the
// scene, shows what a plain box grown alike and holding the whole text shows; and it still
// does after the window comes back to its normal size.
TEST_F(KeyBoxBesideAPlainBox, ShowsWhatAPlainBoxShowsInAWindowOfAnotherSize) {
    const QSize normal = battle_window().size();
    const int pixel_size = frontend::control_font().pixelSize();
    for (qreal scale : {2.0, 1.0}) {
        battle_window().resize(normal * scale);
        battle_window().sync_controls();
        frontend::dress_as_key_box(*plain, scale, qRound(pixel_size * scale));
        plain->setGeometry(box().geometry());
        ASSERT_EQ(box().size(),
                  frontend::pixel_rect(program.battle.KeyDownText.bounds()).size() * scale);
        for (int n = 0; n < 300; ++n) key(Qt::Key_W, "w", Qt::ShiftModifier), key(Qt::Key_M, "m");
        expect_agreement("typing at scale " + std::to_string(scale));
        for (int n = 0; n < 40; ++n) key(Qt::Key_Left);
        key(Qt::Key_Backspace);
        expect_agreement("Backspace within the text at scale " + std::to_string(scale));
        key(Qt::Key_End);
    }
}

TEST_F(KeyBoxBesideAPlainBox, StopsAtTheSameLimitAsTheGame) {
    const int full = int(runtime::TextBox::kMaxLength);
    QGuiApplication::clipboard()->setText(QString(full - 40, 'x'));
    send_key(key_box(), QEvent::KeyPress, Qt::Key_V, "\x16", false, Qt::ControlModifier);
    ASSERT_EQ(game_text().size(), std::size_t(full - 40));
    for (int n = 0; n < 60; ++n) {  // twenty more than there is room for
        send_key(key_box(), QEvent::KeyPress, Qt::Key_K, "k");
        send_key(key_box(), QEvent::KeyRelease, Qt::Key_K, "k");
    }
    EXPECT_EQ(game_text().size(), std::size_t(full));
    EXPECT_EQ(game_text().substr(full - 41), "x" + std::string(40, 'k'));
    EXPECT_EQ(key_box().text().mid(box().lead_in()).toStdString(),
              held_by_edit(box(), game_text()));
    EXPECT_LE(key_box().text().size(), 6 * box().margin());

    plain->setText(QString::fromStdString(game_text()));
    paint_plain_box();
    expect_agreement("typing past the limit");
    // A key pressed into a full box still acts, and types nothing, wherever the caret is.
    key(Qt::Key_G, "g");
    EXPECT_TRUE(timer_on("P2Kick"));
    expect_agreement("a key into the full box");
    for (int n = 0; n < 3; ++n) key(Qt::Key_Left);
    key(Qt::Key_T, "t");
    expect_agreement("a key into the full box, the caret moved");
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    key(Qt::Key_Q, "Q", Qt::ShiftModifier);
    expect_agreement("Backspace and a key");
    EXPECT_EQ(game_text().back(), 'Q');
}

// Home and End take the caret to an end of a long text with a short stretch there: what the
// edit lays out stays short.
TEST_F(KeyBoxBesideAPlainBox, HomeAndEndKeepTheStretchShort) {
    QString text;
    for (int n = 0; n < 5000; ++n) text += QLatin1Char("adtgy kiWo"[(n * 7) % 10]);
    QGuiApplication::clipboard()->setText(text);
    key(Qt::Key_V, "\x16", Qt::ControlModifier);
    qsizetype longest = 0;  // that the edit held while the keys went in
    QObject::connect(&key_box(), &QLineEdit::textChanged,
                     [&longest](const QString& held) { longest = std::max(longest, held.size()); });
    for (Qt::Key end : {Qt::Key_Home, Qt::Key_End, Qt::Key_Home}) {
        key(end);
        expect_agreement(end == Qt::Key_Home ? "Home" : "End");
    }
    EXPECT_LE(longest, 3 * box().margin() + box().lead_in());
}

// The game counts its limit in bytes, where the edit counts characters: a character of two
// bytes that does not fit whole stays out of both.
TEST_F(KeyBoxBesideAPlainBox, ACharacterThatDoesNotFitWholeStaysOutOfBoth) {
    const int full = int(runtime::TextBox::kMaxLength);
    auto paste = [this](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        send_key(key_box(), QEvent::KeyPress, Qt::Key_V, "\x16", false, Qt::ControlModifier);
    };
    paste(QString(full - 1, 'x'));
    ASSERT_EQ(game_text().size(), std::size_t(full - 1));
    const QString e_acute = QString::fromUtf8("\xC3\xA9");  // two bytes
    for (int n = 0; n < 5; ++n) key(Qt::Key_Left);
    paste(e_acute);
    EXPECT_EQ(game_text().size(), std::size_t(full - 1));
    EXPECT_EQ(key_box().text().mid(box().lead_in()).toStdString(),
              held_by_edit(box(), game_text()));
    EXPECT_EQ(key_box().text().size() - key_box().cursorPosition(), 5) << "the caret moved";
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    paste(e_acute);
    EXPECT_EQ(game_text().substr(full - 3), "x\xC3\xA9");
    EXPECT_EQ(key_box().text().mid(box().lead_in()).toStdString(),
              held_by_edit(box(), game_text()));
}

// A pad's buttons and the fight setup change the game's text by themselves: the key box shows
// it at once, with the caret after it, as an edit box does when its program sets its text.
TEST_F(KeyBoxBesideAPlainBox, ShowsTheGamesOwnChangesWithTheCaretAtTheEnd) {
    for (int n = 0; n < 400; ++n) key(Qt::Key_A, "a");
    for (int n = 0; n < 30; ++n) key(Qt::Key_Left);
    for (const char* name : {"T", "G", "T", "G"})  // the keys of a pad's buttons
        program.press_into_key_box(*runtime::parse_key(name));
    battle_window().sync_controls();
    EXPECT_EQ(game_text(), std::string(400, 'a') + "tgtg");
    EXPECT_EQ(key_box().cursorPosition(), key_box().text().size());
    plain->setText(QString::fromStdString(game_text()));
    paint_plain_box();
    expect_agreement("a pad's keys");

    program.battle.KeyDownText.set_text("");  // as the fight setup does
    battle_window().sync_controls();
    EXPECT_EQ(key_box().text(), "");
}

// Undo takes back the last edits, in the game's text too.
TEST_F(KeyBoxBesideAPlainBox, UndoTakesBackTheLastTyping) {
    for (char c : std::string("kick"))
        key(Qt::Key(Qt::Key_A + (c - 'a')), std::string(1, c).c_str());
    key(Qt::Key_Left);
    key(Qt::Key_Backspace);
    key(Qt::Key_Z, "\x1a", Qt::ControlModifier);
    EXPECT_EQ(game_text(), "kick");
    expect_agreement("undo");
}

// What the edit keeps for its undo does not grow without end: a player who types and takes
// back keys for an hour can undo the last several hundred edits, not the whole hour.
TEST_F(KeyBoxBesideAPlainBox, KeepsABoundedUndo) {
    key(Qt::Key_A, "a");
    for (int n = 0; n < 1500; ++n) {
        send_key(key_box(), QEvent::KeyPress, Qt::Key_Backspace, "");
        send_key(key_box(), QEvent::KeyPress, Qt::Key_B, "b");
    }
    for (int n = 0; n < 4000; ++n)
        send_key(key_box(), QEvent::KeyPress, Qt::Key_Z, "\x1a", false, Qt::ControlModifier);
    EXPECT_EQ(game_text(), "b") << "the undo went back to the first key";
    EXPECT_EQ(key_box().text().toStdString(), game_text());
}

// A window made for a long text (the scenario runner's pictures make one for each) shows it
// as a plain box that holds all of it shows it at its first paint: the end, with the caret.
TEST(KeyBoxInANewWindow, ShowsALongTextAsAPlainBoxDoesAtItsFirstPaint) {
    screens::Program program;
    std::string text;
    for (int n = 0; n < 3000; ++n) text += "adtgy kiWo"[(n * 7) % 10];
    program.battle.KeyDownText.set_text(text);
    computer::Computer nobody(program);
    frontend::ShotStudio studio;
    QTemporaryDir dir;
    QString path = dir.filePath("battle.png");
    ASSERT_FALSE(studio.shoot(program, nobody, path.toStdString()).has_value());

    QWidget window;  // with the game window's font, as the key box has
    window.setFont(frontend::control_font());
    QLineEdit plain(&window);
    frontend::dress_as_key_box(plain);
    QRect box = frontend::pixel_rect(program.battle.KeyDownText.bounds());
    plain.setGeometry(box);
    plain.setText(QString::fromStdString(text));
    EXPECT_TRUE(QImage(path).copy(box) ==
                plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace

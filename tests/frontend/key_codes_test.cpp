// Qt's keys turned into the codes and characters the game's key-down handler reads.
#include "frontend/qt/key_codes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// One row of the table: a Qt key press (key, modifiers and the text Qt reports for it) and the
// code and typed character the game must get; typed is 0 for keys that type nothing, even where Qt
// reports text, as for Backspace, Enter and Escape.
struct KeyCase {
    const char* what;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // what the key types, as Qt reports it
    int code;
    char typed;
};

// Lets gtest name a failing case by its description alone in its messages.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.what;
}

// Makes the description a name gtest accepts: each character that is not a letter or digit becomes
// an underscore, so "Shift+A keeps the code" becomes "Shift_A_keeps_the_code".
std::string test_name(const testing::TestParamInfo<KeyCase>& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class KeyCodes : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, GiveTheDesktopCodeAndTheTypedCharacter) {
    const KeyCase& c = GetParam();
    // The text is read as Latin-1, one character per byte of the case's text.
    QKeyEvent event(QEvent::KeyPress, c.qt_key, c.modifiers, QString::fromLatin1(c.text));
    auto key = frontend::key_event_from(event);
    ASSERT_TRUE(key.has_value()) << c.what;
    EXPECT_EQ(key->code, c.code) << c.what;
    EXPECT_EQ(key->typed, c.typed) << c.what;
    // The shift flag follows the Shift modifier only: "Caps Lock K" types 'K' with shift false.
    EXPECT_EQ(key->shift, bool(c.modifiers & Qt::ShiftModifier)) << c.what;
}

// The code follows the key, not what it types: Shift+1 keeps 49 though Qt reports Key_Exclam, and
// keypad 5 gets a code of its own, not the digit row's.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, KeyCodes,
    testing::Values(KeyCase{"left arrow", Qt::Key_Left, Qt::NoModifier, "", 37, 0},
                    KeyCase{"up arrow", Qt::Key_Up, Qt::NoModifier, "", 38, 0},
                    KeyCase{"right arrow", Qt::Key_Right, Qt::NoModifier, "", 39, 0},
                    KeyCase{"down arrow", Qt::Key_Down, Qt::NoModifier, "", 40, 0},
                    KeyCase{"a", Qt::Key_A, Qt::NoModifier, "a", 65, 'a'},
                    KeyCase{"Shift+A keeps the code", Qt::Key_A, Qt::ShiftModifier, "A", 65, 'A'},
                    KeyCase{"Caps Lock K keeps the code", Qt::Key_K, Qt::NoModifier, "K", 75, 'K'},
                    KeyCase{"z", Qt::Key_Z, Qt::NoModifier, "z", 90, 'z'},
                    KeyCase{"digit 0", Qt::Key_0, Qt::NoModifier, "0", 48, '0'},
                    KeyCase{"digit 9", Qt::Key_9, Qt::NoModifier, "9", 57, '9'},
                    KeyCase{"Shift+1 is still the 1 key", Qt::Key_Exclam, Qt::ShiftModifier, "!",
                            49, '!'},
                    KeyCase{"keypad 5", Qt::Key_5, Qt::KeypadModifier, "5", 101, '5'},
                    KeyCase{"space", Qt::Key_Space, Qt::NoModifier, " ", 32, ' '},
                    KeyCase{"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 0},
                    KeyCase{"enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, 0},
                    KeyCase{"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0},
                    KeyCase{"control", Qt::Key_Control, Qt::NoModifier, "", 17, 0},
                    KeyCase{"F1", Qt::Key_F1, Qt::NoModifier, "", 112, 0}),
    test_name);

// A key with no code gives no event at all rather than some code.
TEST(KeyCodes, AKeyTheDesktopHadNoCodeForIsNotPassedOn) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_MediaPlay, Qt::NoModifier);
    EXPECT_FALSE(frontend::key_event_from(event).has_value());
}

}  // namespace

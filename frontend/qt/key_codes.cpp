/*
 * Turns a Qt key press into the key-down the game reads. virtual_key_code checks ranges for
 * letters, digits, space and F1 to F12 first, then searches the table in order; key_event_from
 * adds the Shift state and the character typed. A key with no code gives nothing, so the game
 * never sees it.
 */
#include "frontend/qt/key_codes.h"

#include <array>
#include <utility>

namespace frontend {

namespace {

// Keys whose code is not their character. The symbols a US keyboard types with Shift map to
// the code of their unshifted key, since Shift changes no code.
constexpr std::array<std::pair<int, int>, 57> kCodes = {{
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},        {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},       {Qt::Key_Alt, 18},         {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},      {Qt::Key_Escape, 27},      {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},      {Qt::Key_End, 35},         {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},          {Qt::Key_Up, 38},          {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},          {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_Semicolon, 186},    {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},         {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},        {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},      {Qt::Key_Slash, 191},      {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},    {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},     {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},   {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},  {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},    {Qt::Key_ParenRight, '0'}, {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},
}};

// A digit with the keypad modifier counts from here: keypad 7 gives 96 + (Key_7 - Key_0) = 103.
constexpr int kNumpad0 = 96;
// F5 gives 112 + (Key_F5 - Key_F1) = 116.
constexpr int kF1 = 112;

}  // namespace

std::optional<int> virtual_key_code(int qt_key, Qt::KeyboardModifiers modifiers) {
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return qt_key;  // Qt, too, names letters by upper case
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return modifiers & Qt::KeypadModifier ? kNumpad0 + (qt_key - Qt::Key_0) : qt_key;
    if (qt_key == Qt::Key_Space) return runtime::key::Space;
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return kF1 + (qt_key - Qt::Key_F1);
    // A linear search through 57 pairs, taking the first pair whose key matches.
    for (auto [key, code] : kCodes)
        if (key == qt_key) return code;
    return std::nullopt;
}

std::optional<runtime::KeyEvent> key_event_from(const QKeyEvent& event) {
    auto code = virtual_key_code(event.key(), event.modifiers());
    if (!code) return std::nullopt;
    QString text = event.text();
    char typed = 0;
    // Only a text of exactly one printable ASCII character (0x20 to 0x7E) is typed; otherwise
    // typed stays 0. That covers a Return's control character, a non-ASCII letter and an empty
    // text.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F)
        typed = char(text[0].unicode());
    return runtime::KeyEvent{
        .code = *code, .shift = bool(event.modifiers() & Qt::ShiftModifier), .typed = typed};
}

}  // namespace frontend

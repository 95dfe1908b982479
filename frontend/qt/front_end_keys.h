// The live game's own keys: full screen, the computer players, pause, slow motion, the step,
// the training view, match mode, training's keys, saving the session as a replay, and the keys
// that move about a replay while one is watched. This is their one table; every window looks a
// key up here before the game may see it, and a key found here never reaches the game.
#pragma once

#include <QKeyEvent>
#include <array>
#include <optional>

namespace frontend {

enum class Command : std::uint8_t {
    FullScreen,       // full screen on or off
    LeaveFullScreen,  // back from full screen to a window
    ComputerPlayer1,  // the computer for player 1: off, easy, normal, hard, off
    ComputerPlayer2,  // the same for player 2
    Pause,            // the game's clock stops, or goes on from where it stopped
    Slower,           // the game's clock at full speed, 1/2, 1/4, 1/8, full speed ...
    Step,             // while paused: on to the next tick that changes something
    StepTick,         // while paused: on to the next millisecond at which a timer is due
    TrainingView,     // the training view over the stage on or off
    MatchMode,        // match mode on (a match starts from a fresh fight) or off
    Rematch,          // on the winner's banner: a rematch with the same pair
    MatchToSelect,    // on the winner's banner: back to the select screen
    Controls,         // the players' controls: keys and pad buttons
    SaveState,        // the fight as it stands kept, to come back to
    RestoreState,     // back to the kept fight, the held keys let go
    RecordDummy,      // player 2's keys recorded from now, until pressed again
    PlayDummy,        // the recording played from the kept fight once (again: it stops)
    LoopDummy,        // the same, again and again
    ControlsCard,     // the card of every key and button over the scene, on or off
    Online,           // the online dialog: host a game or join one
    SaveReplay,       // the session so far saved as a replay file
    ReplayBack,       // watching a replay: 5 s back
    ReplayOn,         // watching a replay: 5 s on
    ReplayStart,      // watching a replay: to its start
    ReplayEnd,        // watching a replay: to its end
};

// What a command does, in a player's words, as the controls card says it; commands with the same
// words share the card's row.
const char* command_words(Command command);

// When a key is the front end's.
enum class Whenever : std::uint8_t {
    Always,
    InFullScreen,  // otherwise the key is the game's as any other key
    MatchOver,     // while a match's winner's banner shows; otherwise the game's
    InReplay,      // while a replay is watched; otherwise the game's
};

struct FrontEndKey {
    Qt::Key key;
    Qt::KeyboardModifier modifiers;  // exactly these (the keypad's mark aside)
    Command command;
    Whenever when;
    bool repeats;  // a held key acts again at the keyboard's repeat (a held F6 steps on)
};

// clang-format off
inline constexpr std::array<FrontEndKey, 28> kFrontEndKeys = {{
    {Qt::Key_F11, Qt::NoModifier, Command::FullScreen, Whenever::Always, false},
    {Qt::Key_Return, Qt::AltModifier, Command::FullScreen, Whenever::Always, false},
    {Qt::Key_Enter, Qt::AltModifier, Command::FullScreen, Whenever::Always, false},
    {Qt::Key_Escape, Qt::NoModifier, Command::LeaveFullScreen, Whenever::InFullScreen, false},
    {Qt::Key_F1, Qt::NoModifier, Command::ComputerPlayer1, Whenever::Always, false},
    {Qt::Key_F2, Qt::NoModifier, Command::ComputerPlayer2, Whenever::Always, false},
    {Qt::Key_Pause, Qt::NoModifier, Command::Pause, Whenever::Always, false},
    {Qt::Key_F5, Qt::NoModifier, Command::Slower, Whenever::Always, false},
    {Qt::Key_F6, Qt::NoModifier, Command::Step, Whenever::Always, true},
    {Qt::Key_F6, Qt::ShiftModifier, Command::StepTick, Whenever::Always, true},
    {Qt::Key_F3, Qt::NoModifier, Command::TrainingView, Whenever::Always, false},
    {Qt::Key_M, Qt::ControlModifier, Command::MatchMode, Whenever::Always, false},
    {Qt::Key_Return, Qt::NoModifier, Command::Rematch, Whenever::MatchOver, false},
    {Qt::Key_Enter, Qt::NoModifier, Command::Rematch, Whenever::MatchOver, false},
    {Qt::Key_Escape, Qt::NoModifier, Command::MatchToSelect, Whenever::MatchOver, false},
    {Qt::Key_F12, Qt::NoModifier, Command::Controls, Whenever::Always, false},
    {Qt::Key_F7, Qt::NoModifier, Command::SaveState, Whenever::Always, false},
    {Qt::Key_F8, Qt::NoModifier, Command::RestoreState, Whenever::Always, false},
    {Qt::Key_F9, Qt::NoModifier, Command::RecordDummy, Whenever::Always, false},
    {Qt::Key_F10, Qt::NoModifier, Command::PlayDummy, Whenever::Always, false},
    {Qt::Key_F10, Qt::ShiftModifier, Command::LoopDummy, Whenever::Always, false},
    {Qt::Key_F4, Qt::NoModifier, Command::ControlsCard, Whenever::Always, false},
    {Qt::Key_O, Qt::ControlModifier, Command::Online, Whenever::Always, false},
    {Qt::Key_S, Qt::ControlModifier, Command::SaveReplay, Whenever::Always, false},
    {Qt::Key_Left, Qt::NoModifier, Command::ReplayBack, Whenever::InReplay, true},
    {Qt::Key_Right, Qt::NoModifier, Command::ReplayOn, Whenever::InReplay, true},
    {Qt::Key_Home, Qt::NoModifier, Command::ReplayStart, Whenever::InReplay, false},
    {Qt::Key_End, Qt::NoModifier, Command::ReplayEnd, Whenever::InReplay, false},
}};
// clang-format on

// The front end's key a key event is, if it is one; `full_screen` says whether the window
// is in full screen now, `match_over` whether a match's winner's banner shows, `in_replay`
// whether a replay is watched.
std::optional<FrontEndKey> front_end_key(const QKeyEvent& event, bool full_screen,
                                         bool match_over = false, bool in_replay = false);

}  // namespace frontend

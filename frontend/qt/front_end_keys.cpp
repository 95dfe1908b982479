/*
 * Looks up a key event in the front end's key table and gives the controls card's words for each
 * command. front_end_key walks kFrontEndKeys in table order and returns the first row whose key,
 * exact modifiers and condition all fit the window's present state. A row's condition is full
 * screen, a match's winner's banner showing, or a replay being watched. command_words gives one
 * text to commands that share a card row.
 */
#include "frontend/qt/front_end_keys.h"

namespace frontend {

std::optional<FrontEndKey> front_end_key(const QKeyEvent& event, bool full_screen, bool match_over,
                                         bool in_replay) {
    // The keypad's mark is dropped so keypad keys match their rows: Alt with keypad Enter arrives
    // as Alt|Keypad, becomes Alt, and matches the Key_Enter/AltModifier row.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // The first match wins, so table order decides ties: in full screen with the winner's banner
    // showing, Escape finds LeaveFullScreen before MatchToSelect.
    for (const FrontEndKey& key : kFrontEndKeys) {
        // Modifiers must be equal, not merely included: Shift+F6 skips the plain F6 row and lands
        // on StepTick.
        if (key.key != event.key() || modifiers != key.modifiers) continue;
        if (key.when == Whenever::InFullScreen && !full_screen) continue;
        if (key.when == Whenever::MatchOver && !match_over) continue;
        if (key.when == Whenever::InReplay && !in_replay) continue;
        return key;
    }
    // No row fits: the key is left to the game.
    return std::nullopt;
}

const char* command_words(Command command) {
    switch (command) {
        case Command::FullScreen:
            return "full screen";
        case Command::LeaveFullScreen:
            return "leave full screen";
        case Command::ComputerPlayer1:
            return "computer for player 1";
        case Command::ComputerPlayer2:
            return "computer for player 2";
        case Command::Pause:
            return "pause";
        case Command::Slower:
            return "slow motion";
        case Command::Step:
            return "paused: step";
        case Command::StepTick:
            return "paused: step a tick";
        case Command::TrainingView:
            return "training view, code's names";
        case Command::ControlsCard:
            return "this card";
        case Command::MatchMode:
            return "match mode on or off";
        case Command::Rematch:
            return "after a match: rematch";
        case Command::MatchToSelect:
            return "after a match: choose again";
        case Command::Controls:
            return "set the controls";
        case Command::SaveState:
            return "training: save the fight";
        case Command::RestoreState:
            return "training: back to the saved fight";
        case Command::RecordDummy:
            return "training: record player 2";
        // Two keys a row: F10 and Shift+F10.
        case Command::PlayDummy:
        case Command::LoopDummy:
            return "training: play player 2 back, once or in a loop";
        case Command::Online:
            return "play online: host or join";
        case Command::SaveReplay:
            return "save the game so far as a replay";
        // Two keys a row: Left, Right and Home, End.
        case Command::ReplayBack:
        case Command::ReplayOn:
            return "replay: 5 s back, on";
        case Command::ReplayStart:
        case Command::ReplayEnd:
            return "replay: to its start, end";
    }
    // Reached only by a value that names no enumerator.
    return "";
}

}  // namespace frontend

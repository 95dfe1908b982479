/*
 * Sends each front-end command to whatever handles it: the pacer works the clock and stepping, the
 * session and the windows take computer levels, match mode and the winner's choice, the training
 * keys take state and dummy commands, and optional callbacks open the dialogs. Changes to the
 * session and to the training view are handed to pacer_.deliver instead of being made at once.
 * Commands that belong to the window or the live driver pass through here with no effect.
 */
#include "frontend/qt/commands.h"

namespace frontend {

void Commands::run(Command command) {
    // A refuser that answers true drops the command before anything changes; without a refuser,
    // every command runs.
    if (refuses && refuses(command)) return;
    switch (command) {
        case Command::ComputerPlayer1:
            cycle_computer(fighters::PlayerNo::One);
            break;
        case Command::ComputerPlayer2:
            cycle_computer(fighters::PlayerNo::Two);
            break;
        case Command::Pause:
            // Pause flips from the clock's present state: paused becomes running and running
            // becomes paused.
            pacer_.set_paused(!pacer_.game_clock().paused());
            break;
        case Command::Slower:
            // The next rate is worked out from the current slowdown.
            pacer_.set_slowdown(GameClock::next_slowdown(pacer_.game_clock().slowdown()));
            break;
        case Command::Step:
            // Step runs the game to its next change, and StepTick advances it by one tick.
            pacer_.step(Pacer::Step::NextChange);
            break;
        case Command::StepTick:
            pacer_.step(Pacer::Step::NextTick);
            break;
        case Command::TrainingView:
            pacer_.deliver([this] { windows_.toggle_training_view(); });
            break;
        case Command::MatchMode:
            toggle_match_mode();
            break;
        case Command::Rematch:
        case Command::MatchToSelect:
            // command is captured so that the lambda can tell Rematch from Select.
            pacer_.deliver([this, command] {
                session_.choose(command == Command::Rematch ? match::Choice::Rematch
                                                            : match::Choice::Select);
            });
            break;
        case Command::Controls:
            // Without a dialog (an empty callback), F12 and Ctrl+O do nothing.
            if (open_controls) open_controls();
            break;
        case Command::SaveState:
            training_.save();
            break;
        case Command::RestoreState:
            training_.restore();
            break;
        case Command::RecordDummy:
            training_.record();
            break;
        case Command::PlayDummy:
            training_.play(false);
            break;
        case Command::LoopDummy:
            training_.play(true);
            break;
        case Command::ControlsCard:
            windows_.toggle_controls_card();
            break;
        case Command::Online:
            if (open_online) open_online();
            break;
        case Command::FullScreen:
        case Command::LeaveFullScreen:
            break;  // the window's own
        case Command::SaveReplay:
            break;  // the live driver's own: it keeps the session
        case Command::ReplayBack:
        case Command::ReplayOn:
        case Command::ReplayStart:
        case Command::ReplayEnd:
            break;  // the live driver's own, while a replay is watched
    }
}

void Commands::cycle_computer(fighters::PlayerNo player) {
    pacer_.deliver([this, player] {
        // The level is read inside the delivered lambda, so the step starts from the level the
        // session has at that moment; the tags are repainted so that the tag shows the new level.
        session_.set_computer(player, computer::next_level(session_.computer().level(player)));
        windows_.repaint_tags(player);
    });
}

void Commands::toggle_match_mode() {
    // The match's on or off state is likewise read when the lambda runs, not when the key came.
    pacer_.deliver([this] { session_.set_match_mode(!session_.match().on()); });
}

}  // namespace frontend

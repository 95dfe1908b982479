// The live game's windows: one per screen, made when its screen is first shown, each following
// its screen (shown or hidden, its controls, the areas that changed), and the front end's own
// drawings over them: the computer players' tags, the clock's caption, the pads' highlights on
// the select screen, match mode's score and banners over the battle screen, and the training
// view over the battle screen from the first F3 on, which reads the fight through a watch on
// the game's handlers. While the game catches up after a
// long stop the windows hold still, so that a demo does not flash from one window to the
// other; they follow their screens again once the game is there. Between two screens the
// windows hand over without a blink: the window that comes opens where the other one is, as
// large and as full screen, and the one that goes stays until the other has painted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/qt/clock_caption.h"
#include "frontend/qt/computer_labels.h"
#include "frontend/qt/controls_card.h"
#include "frontend/qt/game_clock.h"
#include "frontend/qt/input.h"
#include "frontend/qt/match_banner.h"
#include "frontend/qt/notice.h"
#include "frontend/qt/pad_highlights.h"
#include "frontend/qt/picture_cache.h"
#include "frontend/qt/screen_window.h"
#include "frontend/qt/training_view.h"
#include "frontend/session/session.h"
#include "frontend/training/watch.h"

namespace frontend {

class Windows : private runtime::ScreenObserver {
public:
    // Opens the window of the screen shown now; the others come when their screens show.
    Windows(session::Session& session, Input& input, const GameClock& clock);
    ~Windows() override;
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // The windows made so far go on screen as their screens are.
    void start();
    // The screen's window, made now if its screen has never been shown.
    ScreenWindow& window_of(const runtime::Screen& screen);
    const std::vector<std::unique_ptr<ScreenWindow>>& all() const { return windows_; }
    void hide_all();

    // While held, no window shows or hides; let go, each follows its screen again.
    void hold_still(bool hold);
    // Brings every window's controls and focus in line with its screen.
    void sync();
    // Shows what changed: the drawings over the screens look again, and each window hands the
    // areas its screen changed to Qt, to be painted at the next paint.
    void present();
    bool have_pending_changes() const;
    // Whether something shown moves on with the game's clock by itself (the training view's
    // countdowns), so that it is drawn anew once a display refresh while the clock runs.
    bool follow_clock() const;

    // The drawings over the screens.
    const ComputerLabels& computer_labels() const { return labels_; }
    const PadHighlights& highlights() const { return highlights_; }
    void repaint_tags(fighters::PlayerNo player);
    void repaint_captions();
    // A note after every window's title ("Brawlbo 2 - the recording stopped: ..."), for what
    // the player should know of something around the game that went wrong; empty for none.
    void set_title_note(const std::string& note);
    // A drawing over every window, those to come too (online play's corner); and a repaint of
    // the same area of every window, in twips.
    void draw_everywhere(const ScreenWindow::Overlay* overlay);
    void repaint_everywhere(const runtime::Rect& area);
    // F3: the training view over the battle screen: on in the players' words, then with the
    // code's names, then off.
    void toggle_training_view();
    // The game went back in time (a saved state restored): every window is painted afresh
    // and the training view forgets what it recorded.
    void game_went_back();
    // The game went back to `t` to play on from there again (online play's rollback): the
    // training view forgets what it recorded from then on; the screens repaint as they change.
    void game_went_back_to(runtime::Ms t);
    const MatchBanner& match_banner() const { return banner_; }
    // Nothing until the training view is first shown.
    const TrainingView* training_view() const { return training_.get(); }
    // What the training view's strip shows: the last few seconds, kept from the start.
    const training::Watch& watch() const { return *watch_; }
    // F4: the controls card over every window, on or off.
    void toggle_controls_card();
    ControlsCard& controls_card() { return card_; }
    // The line in the sky that names the card's key, from now until the first game key
    // (game_key_pressed) or a few seconds.
    void show_keys_hint();
    void game_key_pressed();
    const KeysHint* keys_hint() const { return hint_.get(); }
    // A short line along the top of every window that fades after a few seconds (notice.h).
    void say(const std::string& line) { notice_.say(line); }
    const Notice& notice() const { return notice_; }

    // The user closed a window; a window painted (some of) its screen.
    std::function<void()> on_close;
    std::function<void()> on_painted;

private:
    // Until a screen has a window, its first showing is heard here.
    void visibility_changed(runtime::Screen& screen) override;
    ScreenWindow& open_window(runtime::Screen& screen);
    // The hand-over between two windows: the one that comes takes the place of the one that
    // goes, and the one that goes stays on screen until the other has painted.
    void take_place(ScreenWindow& arriving);
    void leave(ScreenWindow& leaving);
    void arrived(ScreenWindow& arriving);
    // A window whose screen hid with no other screen shown goes at once.
    void end_hand_overs_without_arrival();
    void check_hand_over(ScreenWindow& leaving, int checks);
    // Without the next window's paint, the leaving one goes once the next is on screen, looked
    // at every kHandOverCheckMs, or after kHandOverChecks looks whatever comes.
    static constexpr int kHandOverCheckMs = 500;
    static constexpr int kHandOverChecks = 20;

    session::Session& session_;
    screens::Program& program_;
    Input& input_;
    const GameClock& clock_;
    PictureCache pictures_;
    ComputerLabels labels_;
    std::vector<std::unique_ptr<ComputerLabels::OnScreen>> tags_;  // one per window
    std::vector<std::unique_ptr<ClockCaption>> captions_;          // one per window
    ControlsCard card_;
    std::vector<std::unique_ptr<ControlsCard::OnScreen>> cards_;  // one per window
    Notice notice_;
    std::vector<std::unique_ptr<Notice::OnScreen>> notices_;  // one per window
    std::unique_ptr<KeysHint> hint_;                          // from show_keys_hint on
    PadHighlights highlights_;
    std::unique_ptr<training::Watch> watch_;  // from the start: the last few seconds
    std::unique_ptr<TrainingView> training_;
    MatchBanner banner_;  // over the battle screen: the score, the KO, the winner
    std::vector<std::unique_ptr<ScreenWindow>> windows_;  // gone before what they draw
    bool held_ = false;
    std::string title_note_;
    std::vector<const ScreenWindow::Overlay*> everywhere_;
};

}  // namespace frontend

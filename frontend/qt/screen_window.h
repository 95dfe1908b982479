// One top-level window for one screen of the game. It draws the screen's lightweight elements
// in the screen's own order, hosts a real push button for each button and a real edit box for
// the text box, and passes clicks, keys and focus moves on to the game. The game holds all
// state, the focus included; the window follows it.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <vector>

#include "frontend/qt/input.h"
#include "frontend/qt/picture_cache.h"
#include "runtime/runtime.h"

namespace frontend {

class KeyBox;

class ScreenWindow : public QWidget, private runtime::ScreenObserver {
public:
    ScreenWindow(runtime::Screen& screen, PictureCache& pictures, Input& input);
    ~ScreenWindow() override;
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    runtime::Screen& game_screen() const { return screen_; }

    // Shows the window while its screen is shown and hides it while it is hidden. The first
    // time it opens, it opens centred on the desktop.
    void follow_visibility();
    // Brings the push buttons, the key box and the keyboard focus in line with the screen,
    // making them the first time.
    void sync_controls();
    // Hands the areas the screen changed to Qt for repainting; a hidden window drops them,
    // since showing it paints it whole.
    void flush_damage();
    // Whether the screen changed anything since the last sync and flush.
    bool has_pending_changes() const;

    // Paints now what Qt held back when the input said not yet.
    void paint_held();

    // Types a character into the box where its caret is, as a held key's repeat does.
    void type_into(const runtime::TextBox& box, char typed);

    QWidget* widget_for(const runtime::Element& element) const;
    QLineEdit* edit_for(const runtime::TextBox& box) const;

    // The user closed the window.
    std::function<void()> on_close;
    // The window painted (some of) the screen.
    std::function<void()> on_painted;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Control {
        runtime::Element* element;
        QWidget* widget = nullptr;        // placed, shown and enabled as the element is
        QWidget* focus_widget = nullptr;  // takes the focus and the keys
        KeyBox* key_box = nullptr;        // for the text box
        bool dirty = true;
    };

    // What the screen tells at once.
    void visibility_changed(runtime::Screen&) override { follow_visibility(); }
    void refresh_requested(runtime::Screen&) override;
    void focus_changed(runtime::Screen&) override { focus_dirty_ = true; }
    void element_changed(runtime::Element& element) override;

    void make_controls();
    void add_control(runtime::Element& element);
    void sync_control(Control& control);
    void apply_focus();
    void place_centred();
    bool edit_key_event(runtime::TextBox& box, QKeyEvent& event);
    runtime::Element* clickable_at(QPoint point) const;
    const Control* control_of(const runtime::Element& element) const;
    const Control* control_of(const QObject* widget) const;

    runtime::Screen& screen_;
    PictureCache& pictures_;
    Input& input_;
    std::vector<Control> controls_;  // in the screen's tab order
    bool focus_dirty_ = true;
    // While the window follows the game, Qt's own focus moves (a focused button hidden, for
    // one) are no news for the game.
    bool following_game_ = false;
    bool placed_ = false;
    bool controls_made_ = false;
    bool painting_ = false;  // inside paintEvent
    runtime::Element* pressed_ = nullptr;
};

}  // namespace frontend

// One top-level window for one screen of the game. It draws the screen's lightweight elements
// in the screen's own order, hosts a real push button for each button and a real edit box for
// the text box, and passes clicks, keys and focus moves on to the game. The game holds all
// state, the focus included; the window follows it. The window opens at the screen's normal
// size and may be resized, maximised or put in full screen (F11 or Alt+Enter, and Escape to
// leave): the whole screen scales to fit, through the window's viewport. The front end's own
// keys (front_end_keys.h) are looked up before the game sees a key and never reach it.
#pragma once

#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <vector>

#include "frontend/qt/input.h"
#include "frontend/qt/picture_cache.h"
#include "frontend/qt/pixels.h"
#include "runtime/runtime.h"

namespace frontend {

class KeyBox;

class ScreenWindow : public QWidget, private runtime::ScreenObserver {
public:
    // What the front end draws over the screen's elements, no part of the game's screen (the
    // pads' highlights, the computer players' tags). It paints in the screen's pixels at its
    // normal size (twips through pixels.h's pixel_rect); the window scales and clips it as it
    // does the elements.
    class Overlay {
    public:
        virtual ~Overlay() = default;
        virtual void paint(QPainter& painter) const = 0;
    };

    ScreenWindow(runtime::Screen& screen, PictureCache& pictures, Input& input);
    ~ScreenWindow() override;
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    runtime::Screen& game_screen() const { return screen_; }

    // Where the screen sits in the window and how large; anything drawn over the screen goes
    // through it.
    const Viewport& viewport() const { return viewport_; }

    // Shows the window while its screen is shown and hides it while it is hidden. The first
    // time it opens, it opens centred on the desktop, unless on_arriving placed it. A window
    // whose screen hid while on_leaving is set stays on screen as it is until hand_over_done:
    // the window that comes next is on screen before this one goes.
    void follow_visibility();
    // Takes the place, the size and the full-screen or maximised state of `other`, the window
    // it replaces; it opens there.
    void take_place_of(const ScreenWindow& other);
    // Whether the window stays on screen only until the next one is there.
    bool leaving() const { return leaving_; }
    // The window that comes next is on screen: a leaving window goes now.
    void hand_over_done();
    // While held, the window stays shown or hidden as it is, whatever its screen does; let go,
    // it follows its screen again. The live driver holds the windows while the game catches up
    // after a long stop: a demo that goes to the select screen and back every few seconds of
    // the game's time would otherwise flash from one window to the other.
    void hold_visibility(bool hold);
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

    // An overlay drawn over the elements from now on, over those added before it.
    void add_overlay(const Overlay* overlay);
    // A left press on the window, at a point of its screen in twips, before the elements see
    // it: whether it was taken (a replay's bar); a taken press's drag is handed on the same way.
    std::function<bool(QPoint twips, bool drag)> on_press;
    // The overlay drawn over all the others, whenever they were added (the controls card).
    void set_top_overlay(const Overlay* overlay);
    // Repaints an area of the screen, in twips, where an overlay changed, at the next paint.
    void repaint_area(const runtime::Rect& area);

    QWidget* widget_for(const runtime::Element& element) const;
    QLineEdit* edit_for(const runtime::TextBox& box) const;

    // The window's screen is about to show it, and it is not on screen yet.
    std::function<void(ScreenWindow&)> on_arriving;
    // The window's screen hid; the window waits on screen for hand_over_done.
    std::function<void(ScreenWindow&)> on_leaving;
    // The user closed the window.
    std::function<void()> on_close;
    // The window painted (some of) the screen.
    std::function<void()> on_painted;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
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
        qreal scale = 1;  // the scale its look was last fitted to
    };

    // What the screen tells at once.
    void visibility_changed(runtime::Screen&) override {
        if (!visibility_held_) follow_visibility();
    }
    void refresh_requested(runtime::Screen&) override;
    void focus_changed(runtime::Screen&) override { focus_dirty_ = true; }
    void element_changed(runtime::Element& element) override;

    void make_controls();
    void add_control(runtime::Element& element);
    void sync_control(Control& control);
    void paint_overlays(QPainter& painter, const QRect& area) const;
    void fit_viewport();
    void scale_control(Control& control);
    bool front_end_key_event(const QKeyEvent& event);
    bool key_elsewhere_event(const QKeyEvent& event);
    // A click or a focus move of the person's, handed to the game at its moment.
    void click(runtime::Element& element);
    void give_focus(runtime::Element* element);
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
    bool leaving_ = false;
    bool visibility_held_ = false;
    bool controls_made_ = false;
    bool painting_ = false;  // inside paintEvent
    runtime::Element* pressed_ = nullptr;
    bool dragging_ = false;  // a press on_press took, until its release
    QPoint to_twips(QPointF window_point) const;
    Viewport viewport_;
    std::vector<const Overlay*> overlays_;
    const Overlay* top_overlay_ = nullptr;
    const runtime::Image* second_coloured_ = nullptr;  // as last handed to Qt to paint
};

}  // namespace frontend

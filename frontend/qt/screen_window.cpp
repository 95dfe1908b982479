#include "frontend/qt/screen_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "frontend/qt/element_painter.h"
#include "frontend/qt/fonts.h"
#include "frontend/qt/key_box.h"
#include "frontend/qt/key_codes.h"
#include "frontend/qt/scoped_flag.h"
#include "movement/keyboard.h"

namespace frontend {

namespace {

QString to_qstring(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ScreenWindow::ScreenWindow(runtime::Screen& screen, PictureCache& pictures, Input& input)
    : screen_(screen), pictures_(pictures), input_(input) {
    setWindowTitle(to_qstring(screen.design().caption));
    const QSize normal = client_size(screen.design());
    // The window opens at the screen's normal size and may grow from there; below it the
    // captions would be too small to read.
    resize(normal);
    setMinimumSize(normal);
    viewport_ = Viewport(normal, normal);
    setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent fills the background itself
    screen.set_observer(this);
}

void ScreenWindow::make_controls() {
    if (controls_made_) return;
    controls_made_ = true;
    setFont(control_font());
    // Controls are made in the screen's tab order, which Qt takes as its own.
    for (const auto& element : screen_.elements())
        if (element->is_control()) add_control(*element);
}

ScreenWindow::~ScreenWindow() {
    screen_.set_observer(nullptr);
    // The controls go after this window's own parts; nothing they say may reach it then.
    for (Control& control : controls_) {
        for (QWidget* widget : {control.widget, control.focus_widget}) {
            widget->removeEventFilter(this);
            widget->blockSignals(true);
        }
    }
}

void ScreenWindow::add_control(runtime::Element& element) {
    Control control{&element};
    if (element.kind() == runtime::ElementKind::Button) {
        auto* button = new QPushButton(this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, &element] { click(element); });
        control.widget = control.focus_widget = button;
    } else {
        control.key_box = new KeyBox(static_cast<runtime::TextBox&>(element), input_, this);
        control.widget = control.key_box;
        control.focus_widget = &control.key_box->edit();
        control.focus_widget->installEventFilter(this);
    }
    control.widget->installEventFilter(this);
    controls_.push_back(control);
    sync_control(controls_.back());
}

void ScreenWindow::follow_visibility() {
    ScopedFlag following(following_game_);
    bool shown = screen_.visible();
    if (!shown) {
        if (!isVisible() || leaving_) return;
        if (!on_leaving) {
            hide();
            return;
        }
        leaving_ = true;
        on_leaving(*this);
        return;
    }
    leaving_ = false;  // shown again before the next window came: it simply stays
    if (isVisible()) return;
    if (on_arriving) on_arriving(*this);
    if (!placed_) place_centred();
    // The window goes on screen first, as an empty window would; its controls, and the fonts
    // they need, are made right after, before its first paint, which comes when the event
    // loop next runs.
    show();
    sync_controls();
    activateWindow();
}

void ScreenWindow::take_place_of(const ScreenWindow& other) {
    placed_ = true;
    const Qt::WindowStates kept = Qt::WindowFullScreen | Qt::WindowMaximized;
    Qt::WindowStates state = other.windowState() & kept;
    if (state) {
        // Where the other window goes back to from full screen or maximised, this one will.
        setGeometry(QRect(other.normalGeometry().topLeft(),
                          other.normalGeometry().size().expandedTo(minimumSize())));
    } else {
        // Both windows have the same frame: its corner goes where the other's is.
        move(other.pos());
        resize(other.size().expandedTo(minimumSize()));
    }
    setWindowState((windowState() & ~kept) | state);
}

void ScreenWindow::hand_over_done() {
    if (!leaving_) return;
    leaving_ = false;
    ScopedFlag following(following_game_);
    hide();
}

void ScreenWindow::hold_visibility(bool hold) {
    visibility_held_ = hold;
    if (!hold) follow_visibility();
}

void ScreenWindow::place_centred() {
    placed_ = true;
    QScreen* desktop = QGuiApplication::primaryScreen();
    if (!desktop) return;
    // The outer size as the screen gives it, frame included, is what sits in the middle.
    QRect available = desktop->availableGeometry();
    QSize outer = outer_size(screen_.design());
    move(available.x() + (available.width() - outer.width()) / 2,
         available.y() + (available.height() - outer.height()) / 2);
}

void ScreenWindow::sync_controls() {
    make_controls();
    ScopedFlag following(following_game_);
    if (viewport_.window_size() != size()) fit_viewport();
    for (Control& control : controls_)
        if (control.dirty) sync_control(control);
    if (focus_dirty_) apply_focus();
}

void ScreenWindow::sync_control(Control& control) {
    ScopedFlag following(following_game_);
    const runtime::Element& element = *control.element;
    QWidget* widget = control.widget;
    QRect geometry = viewport_.to_window(element.bounds());
    if (widget->geometry() != geometry) widget->setGeometry(geometry);
    scale_control(control);
    if (widget->isEnabled() != element.enabled()) widget->setEnabled(element.enabled());
    if (widget->isHidden() == element.visible()) widget->setHidden(!element.visible());
    if (element.kind() == runtime::ElementKind::Button) {
        auto* button = static_cast<QPushButton*>(widget);
        QString caption = to_qstring(static_cast<const runtime::Button&>(element).caption());
        if (button->text() != caption) button->setText(caption);
    } else {
        control.key_box->follow_game();
    }
    control.dirty = false;
    // Hiding or disabling a focused widget makes Qt move the focus on its own way.
    focus_dirty_ = true;
}

void ScreenWindow::fit_viewport() {
    viewport_ = Viewport(client_size(screen_.design()), size());
    for (Control& control : controls_) control.dirty = true;
}

void ScreenWindow::scale_control(Control& control) {
    // The controls are drawn by the style at the window's own pixels, so they stay sharp at
    // any size; their captions and text are set in the scaled font. The edit box's frame
    // rings and margins grow too, so that its text starts where it does at the normal size.
    const qreal scale = viewport_.scale();
    if (control.scale == scale) return;
    control.scale = scale;
    const int pixel_size = std::max(1, qRound(control_font().pixelSize() * scale));
    if (control.key_box) {
        control.key_box->set_scale(scale, pixel_size);
        return;
    }
    QFont font = control.widget->font();
    font.setPixelSize(pixel_size);
    control.widget->setFont(font);
}

void ScreenWindow::apply_focus() {
    ScopedFlag following(following_game_);
    focus_dirty_ = false;
    runtime::Element* focus = screen_.focus();
    const Control* control = focus ? control_of(*focus) : nullptr;
    QWidget* target = control ? control->focus_widget : nullptr;
    if (target) {
        if (focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* current = focusWidget()) {
        current->clearFocus();
    }
}

void ScreenWindow::flush_damage() {
    std::vector<runtime::Rect> damage = screen_.take_damage();
    // A picture whose colours changed (a mirror match begun or ended) is painted again,
    // though its name stayed.
    if (const runtime::Image* now = pictures_.second_coloured(screen_); now != second_coloured_) {
        for (const runtime::Image* image : {now, second_coloured_})
            if (image) damage.push_back(image->paint_bounds());
        second_coloured_ = now;
    }
    if (!screen_.visible() || !isVisible()) return;
    QRegion region;
    for (const runtime::Rect& area : damage) region += viewport_.damage(area);
    if (!region.isEmpty()) update(region);
}

void ScreenWindow::add_overlay(const Overlay* overlay) {
    overlays_.push_back(overlay);
    update();
}

void ScreenWindow::set_top_overlay(const Overlay* overlay) {
    top_overlay_ = overlay;
    update();
}

void ScreenWindow::repaint_area(const runtime::Rect& area) {
    if (isVisible()) update(viewport_.damage(area));
}

void ScreenWindow::paint_overlays(QPainter& painter, const QRect& area) const {
    // Overlays draw in the screen's pixels at its normal size, scaled like the scene and kept
    // out of the bars.
    QRect part = area & viewport_.scene_area();
    if ((overlays_.empty() && !top_overlay_) || part.isEmpty()) return;
    painter.save();
    painter.setClipRect(part);
    painter.setTransform(viewport_.transform());
    for (const Overlay* overlay : overlays_) overlay->paint(painter);
    if (top_overlay_) top_overlay_->paint(painter);
    painter.restore();
}

bool ScreenWindow::has_pending_changes() const {
    return screen_.has_damage() || focus_dirty_ ||
           pictures_.second_coloured(screen_) != second_coloured_ ||
           std::any_of(controls_.begin(), controls_.end(),
                       [](const Control& c) { return c.dirty; });
}

void ScreenWindow::refresh_requested(runtime::Screen&) {
    sync_controls();
    screen_.take_damage();
    if (!isVisible()) return;
    // A Refresh that comes while this window paints (a handler run by the catch-up before a
    // paint) must not paint inside that paint, and an update asked for now would be spent by
    // it: the window is painted whole once this paint is over.
    if (painting_)
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    else
        repaint();
}

void ScreenWindow::element_changed(runtime::Element& element) {
    if (!element.is_control()) return;  // the damage says what to repaint
    for (Control& control : controls_) {
        if (control.element != &element) continue;
        control.dirty = true;
        if (control.key_box) control.key_box->box_changed();
    }
}

QWidget* ScreenWindow::widget_for(const runtime::Element& element) const {
    const Control* control = control_of(element);
    return control ? control->widget : nullptr;
}

QLineEdit* ScreenWindow::edit_for(const runtime::TextBox& box) const {
    const Control* control = control_of(box);
    return control && control->key_box ? &control->key_box->edit() : nullptr;
}

const ScreenWindow::Control* ScreenWindow::control_of(const runtime::Element& element) const {
    for (const Control& control : controls_)
        if (control.element == &element) return &control;
    return nullptr;
}

const ScreenWindow::Control* ScreenWindow::control_of(const QObject* widget) const {
    for (const Control& control : controls_)
        if (control.widget == widget || control.focus_widget == widget) return &control;
    return nullptr;
}

bool ScreenWindow::event(QEvent* event) {
    // Qt asks to paint whatever changed in the window (the screen's elements, the caret, a
    // typed character, a button shown) in one go; the input decides when.
    if (event->type() == QEvent::UpdateRequest && !input_.may_paint(*this)) return true;
    return QWidget::event(event);
}

void ScreenWindow::paint_held() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void ScreenWindow::paintEvent(QPaintEvent* event) {
    ScopedFlag painting(painting_);
    input_.before_paint();
    QPainter painter(this);
    const auto& design_background = screen_.design().background;
    QColor background =
        design_background ? to_qcolor(*design_background) : palette().color(QPalette::Window);
    ElementPainter elements(painter, pictures_, screen_.runtime().pictures(), viewport_,
                            devicePixelRatioF());
    // One rectangle of the changed area at a time. Under a plain rectangular clip Qt copies a
    // picture straight in; under a clip of several rectangles it cuts every picture into lines
    // and hands them to worker threads, which costs more than the drawing itself.
    for (const QRect& area : event->region()) {
        elements.paint_screen(screen_, background, area);
        paint_overlays(painter, area);
    }
    if (on_painted) on_painted();
}

runtime::Element* ScreenWindow::clickable_at(QPoint point) const {
    // Front to back. Shapes and lines take no clicks, so a click goes through them to what
    // lies below; the buttons and the edit box are widgets that take their own.
    const auto& elements = screen_.elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        runtime::Element& element = **it;
        bool takes_clicks = element.kind() == runtime::ElementKind::Image ||
                            element.kind() == runtime::ElementKind::Label;
        if (takes_clicks && element.visible() &&
            viewport_.to_window(element.bounds()).contains(point))
            return &element;
    }
    return nullptr;
}

QPoint ScreenWindow::to_twips(QPointF window_point) const {
    const QRect scene = viewport_.scene_area();
    const qreal scale = viewport_.scale() > 0 ? viewport_.scale() : 1;
    return QPoint(qRound((window_point.x() - scene.left()) / scale * runtime::kTwipsPerPixel),
                  qRound((window_point.y() - scene.top()) / scale * runtime::kTwipsPerPixel));
}

void ScreenWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && on_press &&
        on_press(to_twips(event->position()), false)) {
        dragging_ = true;
        pressed_ = nullptr;
        return;
    }
    pressed_ =
        event->button() == Qt::LeftButton ? clickable_at(event->position().toPoint()) : nullptr;
}

void ScreenWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && on_press) on_press(to_twips(event->position()), true);
}

void ScreenWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(dragging_, false)) return;
    // A click is a press and a release on the same element, as on the desktop.
    runtime::Element* pressed = std::exchange(pressed_, nullptr);
    if (event->button() != Qt::LeftButton || !pressed ||
        clickable_at(event->position().toPoint()) != pressed)
        return;
    click(*pressed);
}

void ScreenWindow::click(runtime::Element& element) {
    input_.click(element);  // nothing while the screen is hidden: a window on its way out
}

void ScreenWindow::give_focus(runtime::Element* element) {
    input_.set_focus(screen_, element);
}

void ScreenWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_viewport();
    sync_controls();
}

bool ScreenWindow::front_end_key_event(const QKeyEvent& event) {
    // The front end's own keys, which the game never sees: the window switches full screen
    // itself and hands the others on. Escape is the game's as any other key while the window
    // is not full screen.
    auto key = front_end_key(event, isFullScreen(), input_.match_over(), input_.in_replay());
    if (!key) return false;
    if (event.type() != QEvent::KeyPress || (event.isAutoRepeat() && !key->repeats)) return true;
    switch (key->command) {
        case Command::FullScreen:
            setWindowState(windowState() ^ Qt::WindowFullScreen);
            break;
        case Command::LeaveFullScreen:
            setWindowState(windowState() & ~Qt::WindowFullScreen);
            break;
        default:
            input_.command(key->command);
            break;
    }
    return true;
}

bool ScreenWindow::key_elsewhere_event(const QKeyEvent& event) {
    auto key = key_event_from(event);
    return key &&
           input_.key_elsewhere(key->code, event.type() == QEvent::KeyPress, event.isAutoRepeat());
}

void ScreenWindow::keyPressEvent(QKeyEvent* event) {
    if (!front_end_key_event(*event) && !key_elsewhere_event(*event)) QWidget::keyPressEvent(event);
}

void ScreenWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!key_elsewhere_event(*event)) QWidget::keyReleaseEvent(event);
}

void ScreenWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (on_close) on_close();
}

bool ScreenWindow::focusNextPrevChild(bool next) {
    // Tab moves the focus the game's way. Qt also comes here by itself when a focused widget
    // is hidden or disabled; the game moves its focus for that and the window follows.
    if (following_game_ || !next) return QWidget::focusNextPrevChild(next);
    input_.focus_next(screen_);
    return true;
}

bool ScreenWindow::eventFilter(QObject* watched, QEvent* event) {
    const Control* control = control_of(watched);
    if (!control) return QWidget::eventFilter(watched, event);
    runtime::Element* element = control->element;
    bool is_box = element->kind() == runtime::ElementKind::TextBox;
    bool is_key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // A key the edit does not take (Escape) goes on to the key box around it: the key was
    // seen already, where it came in.
    if (is_key && watched != control->focus_widget) return QWidget::eventFilter(watched, event);
    if (is_key && front_end_key_event(static_cast<QKeyEvent&>(*event))) return true;
    if (is_key && !is_box && key_elsewhere_event(static_cast<QKeyEvent&>(*event))) return true;
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Activating the window or closing a popup only brings back the focus the window had.
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (!following_game_ && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason)
                give_focus(element);
            break;
        }
        case QEvent::MouseButtonPress:
            // A click into the box gives it the focus.
            if (is_box) give_focus(element);
            break;
        case QEvent::FocusOut:
            if (is_box) input_.keys_lost();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (is_box)
                return edit_key_event(static_cast<runtime::TextBox&>(*element),
                                      static_cast<QKeyEvent&>(*event));
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ScreenWindow::edit_key_event(runtime::TextBox& box, QKeyEvent& event) {
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
        return false;  // moves the focus
    auto key = key_event_from(event);
    if (!key) return false;
    bool game_key = movement::is_game_key(key->code);
    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat()) return game_key;
        input_.key_up(key->code);
        return false;
    }
    KeyOrigin origin = event.isAutoRepeat() ? KeyOrigin::KeyboardRepeat : KeyOrigin::Press;
    return input_.key_down(box, *key, origin) == KeyVerdict::Swallow;
}

}  // namespace frontend

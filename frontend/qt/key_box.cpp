#include "frontend/qt/key_box.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "frontend/qt/scoped_flag.h"
#include "runtime/characters.h"

namespace frontend {

namespace {

// The edit box's text line starts this far inside its contents, and ends as far before
// their end (Qt's edit box keeps this margin on both sides).
constexpr int kLineMargin = 2;
// The edit remembers each edit for its undo; after this many the box gives it its stretch
// afresh, which forgets them, so that what it keeps does not grow in a long fight.
constexpr int kEditsRemembered = 1000;

// The text box as the classic desktop drew it: a white field in a sunken frame of two
// pixels. It is square and covers every pixel of the box, so the window need not paint what
// lies beneath each time a key is typed or the caret blinks; and it is nine filled
// rectangles, where the usual style strokes an antialiased rounded outline, which Qt cuts
// into lines and hands to worker threads. In a scaled window the rings and the caret grow
// with the scene, as on a screen of higher density.
class SunkenBoxStyle : public QProxyStyle {
public:
    void set_scale(qreal scale) { scale_ = scale; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelLineEdit && element != PE_FrameLineEdit) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        draw_field(element, *option, *painter);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_TextCursorWidth) return std::max(1, qRound(value * scale_));
        return value;
    }

protected:
    virtual void draw_field(PrimitiveElement element, const QStyleOption& option,
                            QPainter& painter) const {
        const QPalette& palette = option.palette;
        const QRect r = option.rect;
        // The box's size in pixels of the normal size; each fill is scaled back to the window.
        const qreal w = r.width() / scale_, h = r.height() / scale_;
        if (w < 4 || h < 4) return;
        auto fill = [&](qreal x, qreal y, qreal width, qreal height, const QBrush& brush) {
            painter.fillRect(
                QRectF(r.x() + x * scale_, r.y() + y * scale_, width * scale_, height * scale_),
                brush);
        };
        // Outer ring: dark above and left, light below and right; inner ring: shadow and midlight.
        fill(0, 0, w - 1, 1, palette.color(QPalette::Dark));
        fill(0, 1, 1, h - 2, palette.color(QPalette::Dark));
        fill(0, h - 1, w, 1, palette.color(QPalette::Light));
        fill(w - 1, 0, 1, h - 1, palette.color(QPalette::Light));
        fill(1, 1, w - 3, 1, palette.color(QPalette::Shadow));
        fill(1, 2, 1, h - 4, palette.color(QPalette::Shadow));
        fill(1, h - 2, w - 2, 1, palette.color(QPalette::Midlight));
        fill(w - 2, 1, 1, h - 3, palette.color(QPalette::Midlight));
        if (element == PE_PanelLineEdit) fill(2, 2, w - 4, h - 4, palette.brush(QPalette::Base));
    }

private:
    qreal scale_ = 1;
};

// The key box draws the field itself, once, the size of the box; the edit sliding behind it
// draws only its text, selection and caret.
class TextOnlyStyle : public SunkenBoxStyle {
protected:
    void draw_field(PrimitiveElement, const QStyleOption&, QPainter&) const override {}
};

// How far a key may move the caret or a selection, or delete: one step (near the caret), to
// the start or the end of the text (the caret alone), or anywhere (it sees the whole text).
enum class Reach { Step, Start, End, Anywhere };

Reach reach_of(const QKeyEvent& key) {
    for (auto sequence : {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                          QKeySequence::MoveToStartOfDocument})
        if (key.matches(sequence)) return Reach::Start;
    for (auto sequence : {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                          QKeySequence::MoveToEndOfDocument})
        if (key.matches(sequence)) return Reach::End;
    static constexpr QKeySequence::StandardKey kAnywhere[] = {
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToNextLine,
        QKeySequence::MoveToPreviousLine,
        QKeySequence::MoveToNextPage,
        QKeySequence::MoveToPreviousPage,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::SelectNextLine,
        QKeySequence::SelectPreviousLine,
        QKeySequence::SelectNextPage,
        QKeySequence::SelectPreviousPage,
        QKeySequence::SelectAll,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    for (auto sequence : kAnywhere)
        if (key.matches(sequence)) return Reach::Anywhere;
    switch (key.key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return Reach::Anywhere;
        default:
            return Reach::Step;
    }
}

bool is_mouse_press(const QEvent& event) {
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

// The key box's edit: the text at the top left, no shaping of plain letters. Only the
// strategy is set on the font: the face and the size come from the window, as for every
// control.
void dress_text(QLineEdit& edit) {
    edit.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font;
    font.setStyleStrategy(QFont::PreferNoShaping);  // cheap layouts, and plain letters need none
    edit.setFont(font);
}

}  // namespace

namespace {

// The edit's frame, caret and margins grown to `scale`, its text set `pixel_size` high.
void fit_edit(QLineEdit& edit, SunkenBoxStyle& style, qreal scale, int pixel_size) {
    style.set_scale(scale);
    QFont font = edit.font();
    font.setPixelSize(pixel_size);
    edit.setFont(font);
    // The edit keeps its text a fixed few pixels inside its frame (two across, one down): the
    // margins grow with the scene, so that the text starts where it does at the normal size.
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const int across = frame + 2, down = frame + 1;
    const int extra_across = qRound(across * scale) - across;
    const int extra_down = qRound(down * scale) - down;
    edit.setTextMargins(extra_across, extra_down, extra_across, extra_down);
}

}  // namespace

void dress_as_key_box(QLineEdit& edit, qreal scale, int pixel_size) {
    dress_text(edit);
    auto* style = new SunkenBoxStyle;
    style->setParent(&edit);
    edit.setStyle(style);
    edit.setAttribute(Qt::WA_OpaquePaintEvent);
    if (pixel_size > 0) fit_edit(edit, *style, scale, pixel_size);
}

// The real edit box. It tells the key box about each of its events: before, so that a key or
// a click that reaches far finds the whole text there, and after, so that the stretch can
// move along and the view scroll.
class KeyBox::Edit : public QLineEdit {
public:
    Edit(KeyBox& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}
    using QLineEdit::cursorRect;
    using QLineEdit::initStyleOption;

protected:
    bool event(QEvent* event) override {
        int moved_by = x();
        if (owner_.before_edit_event(*event)) {
            owner_.after_edit_event(*event);
            return true;
        }
        moved_by -= x();
        bool handled;
        {
            ++owner_.inside_edit_;
            if (is_mouse_press(*event)) {
                // The edit may have slid under the pointer to hold the whole text: the press
                // lands on the character it was aimed at. The edit would take a click near a
                // double click as the third, in its own terms, which change as it slides: it
                // is told the double click came from far below, and the box counts the third
                // click in its own terms instead.
                auto& press = static_cast<QMouseEvent&>(*event);
                QPointF shift(moved_by, event->type() == QEvent::MouseButtonDblClick ? 1e6 : 0);
                QMouseEvent slid(press.type(), press.position() + shift, press.scenePosition(),
                                 press.globalPosition(), press.button(), press.buttons(),
                                 press.modifiers(), press.pointingDevice());
                handled = QLineEdit::event(&slid);
                event->setAccepted(slid.isAccepted());
            } else {
                handled = QLineEdit::event(event);
            }
            --owner_.inside_edit_;
        }
        owner_.after_edit_event(*event);
        return handled;
    }

private:
    KeyBox& owner_;
};

KeyBox::KeyBox(runtime::TextBox& box, Input& input, QWidget* parent)
    : QWidget(parent),
      box_(box),
      input_(input),
      clip_(new QWidget(this)),
      edit_(new Edit(*this, clip_)) {
    field_style_ = new SunkenBoxStyle;
    field_style_->setParent(this);
    setStyle(field_style_);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the field covers every pixel of the box
    dress_text(*edit_);
    text_style_ = new TextOnlyStyle;
    text_style_->setParent(edit_);
    edit_->setStyle(text_style_);
    setFocusPolicy(edit_->focusPolicy());
    setFocusProxy(edit_);

    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (following_) return;
        edit_changed(now);
        if (!inside_edit_) settle_soon();
    });
    // A selection made or a caret moved outside an event of the edit (a menu's Select All).
    auto moved = [this] {
        if (!following_ && !inside_edit_) settle_soon();
    };
    connect(edit_, &QLineEdit::cursorPositionChanged, this, moved);
    connect(edit_, &QLineEdit::selectionChanged, this, moved);

    caret_origin_ = edit_->cursorRect().x();  // the edit is empty: its caret at the start
    measure_box();
    known_edits_ = box_.edits();
    game_changed_from_ = 0;
    follow_game();
}

KeyBox::~KeyBox() {
    edit_->disconnect(this);
}

QLineEdit& KeyBox::edit() const {
    return *edit_;
}

void KeyBox::set_scale(qreal scale, int pixel_size) {
    if (scale == scale_ && edit_->font().pixelSize() == pixel_size) return;
    scale_ = scale;
    static_cast<SunkenBoxStyle*>(field_style_)->set_scale(scale);
    const Marks now = marks();
    {
        // Every width changes with the font: the caret's place at the start of the edit's
        // text is read again from an empty edit, and the stretch is held afresh.
        ScopedFlag following(following_);
        fit_edit(*edit_, *static_cast<SunkenBoxStyle*>(text_style_), scale, pixel_size);
        edit_->setText(QString());
        caret_origin_ = edit_->cursorRect().x();
    }
    measure_box();
    rehold(now);
    settle();
    update();
}

void KeyBox::set_margin(int characters) {
    margin_asked_ = characters;
    metrics_.reset();
    settled_ = {};
    settle();
}

void KeyBox::box_changed() {
    std::uint64_t edits = box_.edits();
    if (edits == known_edits_) return;  // not the text
    if (!applying_) {
        // One change of the game's own since the last: it began where the box says; more
        // than one unseen: take it all as new.
        std::size_t from = edits == known_edits_ + 1 ? box_.last_edit_at() : 0;
        game_changed_from_ = std::min(game_changed_from_.value_or(from), from);
    }
    known_edits_ = edits;
}

void KeyBox::follow_game() {
    if (!game_changed_from_) return;
    if (inside_edit_ || settling_) {  // not in the middle of the edit's work or the box's
        settle_soon();
        return;
    }
    std::size_t from = *std::exchange(game_changed_from_, std::nullopt);
    const std::string& text = box_.text();
    // The text before the stretch changed.
    if (from < stretch_.begin() || stretch_.begin() > text.size()) stretch_.forget_width();
    {
        // The caret where the game has it: after a held key's character, or at the end.
        const std::size_t length = text.size();
        std::optional<session::Session::Caret> caret = input_.caret_of(box_);
        ScopedFlag settling(settling_);
        if (!caret || (caret->caret == length && caret->anchor == length)) {
            hold(text::range_around(text, length, length, metrics().margin), std::nullopt);
        } else {
            std::size_t low = std::min(caret->caret, caret->anchor);
            std::size_t high = std::max(caret->caret, caret->anchor);
            hold(text::range_around(text, low, high, metrics().margin),
                 Marks{caret->caret, caret->anchor});
        }
    }
    settled_ = {};
    settle();
}

bool KeyBox::before_edit_event(QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
            // A press whose release never came (a drag and drop takes it) is over by now.
            mouse_held_ = false;
            switch (reach_of(static_cast<QKeyEvent&>(event))) {
                case Reach::Step:
                    break;
                case Reach::Start:  // Home: the stretch at the text's start will do
                    hold_around(0);
                    break;
                case Reach::End:
                    hold_around(box_.text().size());
                    break;
                case Reach::Anywhere:
                    hold_whole();
                    break;
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            mouse_held_ = false;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // A click may select a word, a line or a stretch dragged over.
            auto& click = static_cast<QMouseEvent&>(event);
            QPoint at = edit_->mapTo(this, click.position().toPoint());
            mouse_held_ = true;
            hold_whole();
            if (click.button() != Qt::LeftButton) break;
            if (event.type() == QEvent::MouseButtonDblClick) {
                double_click_at_ = at;
                third_click_.start(QApplication::doubleClickInterval(), this);
            } else if (third_click_.isActive() && (at - double_click_at_).manhattanLength() <
                                                      QApplication::startDragDistance()) {
                edit_->selectAll();  // the third click
                return true;
            }
            break;
        }
        case QEvent::ContextMenu:  // its Select All and Delete act on the whole text
            hold_whole();
            break;
        case QEvent::InputMethod:
            composing_ = !static_cast<QInputMethodEvent&>(event).preeditString().isEmpty();
            break;
        default:
            break;
    }
    return false;
}

void KeyBox::after_edit_event(QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonRelease:
            mouse_held_ = false;
            break;
        case QEvent::FontChange:
            metrics_.reset();
            rehold();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::ContextMenu:
        case QEvent::DragMove:
        case QEvent::Drop:
            break;
        default:
            return;  // nothing the edit shows changed, or the edit is within its own work
    }
    settle();
}

void KeyBox::hold_whole() {
    std::size_t length = box_.text().size();
    if (stretch_.range() == text::Range{0, length}) return;
    ScopedFlag settling(settling_);
    hold({0, length}, marks());
    scroll();  // the click lands where it was aimed, on the same view
}

void KeyBox::hold_around(std::size_t place) {
    const std::string& text = box_.text();
    const std::size_t margin = metrics().margin;
    if (text::keeps_margins(stretch_.range(), place, text.size(), margin)) return;
    ScopedFlag settling(settling_);
    // The caret waits at the stretch's edge until the key moves it.
    hold(text::range_around(text, place, place, margin), marks());
}

void KeyBox::rehold() {
    rehold(marks());
}

void KeyBox::rehold(Marks now) {
    // The widths changed: count them again from the start of the text.
    stretch_.forget_width();
    const std::size_t low = std::min(now.caret, now.anchor);
    ScopedFlag settling(settling_);
    hold({text::range_around(box_.text(), low, low, metrics().margin).begin, stretch_.end()}, now);
    settled_ = {};
}

KeyBox::Marks KeyBox::marks() const {
    int caret = edit_->cursorPosition(), anchor = caret;
    if (edit_->hasSelectedText())
        anchor = edit_->selectionStart() == caret ? edit_->selectionEnd() : edit_->selectionStart();
    return {stretch_.begin() + bytes_before(caret), stretch_.begin() + bytes_before(anchor)};
}

void KeyBox::edit_changed(const QString& now) {
    // What changed: the part between what both texts begin and end with.
    const QString was = std::exchange(shown_, now);
    const int old_size = int(was.size()), new_size = int(now.size());
    const QChar* before = was.constData();
    const QChar* after = now.constData();
    int head = 0;
    while (head < old_size && head < new_size && before[head] == after[head]) ++head;
    int tail = 0;
    while (tail < old_size - head && tail < new_size - head &&
           before[old_size - 1 - tail] == after[new_size - 1 - tail])
        ++tail;
    // A character outside the basic plane is two halves: keep them together.
    if (head > 0 && before[head - 1].isHighSurrogate()) --head;
    if (tail > 0 && before[old_size - tail].isLowSurrogate()) --tail;
    if (head < lead_size_) {
        // The caret never comes near the lead-in; should an edit reach it all the same, the
        // edit shows the game's text again.
        game_changed_from_ =
            std::min(game_changed_from_.value_or(stretch_.begin()), stretch_.begin());
        return;
    }
    QStringView removed = QStringView(was).mid(head, old_size - head - tail);
    QByteArray inserted = QStringView(now).mid(head, new_size - head - tail).toUtf8();

    std::size_t at =
        stretch_.begin() + bytes_in(QStringView(was).mid(lead_size_, head - lead_size_));
    std::size_t count = bytes_in(removed);
    // The box takes what it has room for, and no half character.
    std::size_t room = runtime::TextBox::kMaxLength - (box_.text().size() - count);
    std::string_view adding = runtime::whole_characters(
        std::string_view(inserted.constData(), std::size_t(inserted.size())), room);
    bool cut = adding.size() < std::size_t(inserted.size());
    if (std::any_of(adding.begin(), adding.end(), [](char c) { return c & 0x80; }))
        stretch_ascii_ = false;
    stretch_.edited(count, adding.size());
    ++edits_held_;
    // A window still on screen while its screen is hidden takes no edit (a paste with the
    // mouse into a window on its way out). The game comes up to the edit's moment first; should
    // it change the text by itself meanwhile (a pad's or the computer's key), the edit shows
    // the game's text again.
    const std::uint64_t edits = box_.edits();
    bool taken;
    {
        ScopedFlag applying(applying_);
        taken = input_.edit(box_, at, count, adding);
    }
    if (!taken || box_.edits() - edits > 1) {
        game_changed_from_ = 0;  // the edit shows the game's text again
        settle_soon();
        return;
    }
    // The edit holds more than went in: it shows the game's text again, the caret after what
    // went in.
    if (cut) refused_at_ = at + adding.size();
}

void KeyBox::settle_soon() {
    if (settle_posted_) return;
    settle_posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            settle_posted_ = false;
            settle();
        },
        Qt::QueuedConnection);
}

void KeyBox::settle() {
    // Not within the edit's own work, nor within the box's (sliding the edit is an event).
    if (following_ || inside_edit_ || settling_) return;
    if (game_changed_from_) {
        follow_game();
        return;
    }
    ScopedFlag settling(settling_);
    if (refused_at_) {
        std::size_t caret = *std::exchange(refused_at_, std::nullopt);
        hold(stretch_.range(), Marks{caret, caret});
    }
    tell_caret();
    // A press held, a word being composed or a menu open: the stretch stays until they end.
    bool busy = mouse_held_ || composing_ || QApplication::activePopupWidget();
    auto state = [this, busy] {
        return Settled{edit_->cursorPosition(),
                       edit_->selectionStart(),
                       int(shown_.size()),
                       stretch_.begin(),
                       known_edits_,
                       width(),
                       busy};
    };
    if (state() == settled_) return;
    const std::size_t length = box_.text().size();
    if (!busy && length > 0) {
        // The stretch keeps at least a margin beyond the caret and the selection, and at
        // most three; when it has to move, it keeps two. Held long, it is given afresh.
        Marks now = marks();
        std::size_t low = std::min(now.caret, now.anchor), high = std::max(now.caret, now.anchor);
        if (auto moved =
                text::moved_for(box_.text(), stretch_.range(), low, high, metrics().margin))
            hold(*moved, now);
        else if (edits_held_ > kEditsRemembered)
            hold(stretch_.range(), now);
    }
    // The edit box scrolls as it paints: a box not on screen waits for its next paint, as the
    // window's controls take their places and sizes.
    if (isVisible())
        scroll();
    else
        scroll_waits_ = true;
    settled_ = state();
}

void KeyBox::tell_caret() {
    // Where a held key types: told each time it moves, or the text changes under it.
    const Marks now = marks();
    const Told told{now.caret, now.anchor, box_.edits()};
    if (told == told_) return;
    told_ = told;
    input_.caret_moved(box_, now.caret, now.anchor);
}

void KeyBox::hold(text::Range range, std::optional<Marks> keep) {
    const std::string& text = box_.text();
    stretch_.hold(text, range, metrics().widths, metrics().leads);
    std::string_view stretch = std::string_view(text).substr(range.begin, range.end - range.begin);
    stretch_ascii_ = std::none_of(stretch.begin(), stretch.end(), [](char c) { return c & 0x80; });
    const QString lead = QString::fromLatin1(stretch_.lead_in());
    shown_ = lead + QString::fromUtf8(stretch.data(), qsizetype(stretch.size()));
    lead_size_ = int(lead.size());

    edits_held_ = 0;
    ScopedFlag following(following_);
    // As much room as an edit holding the whole text has left, counted in the box's bytes.
    int room = int(runtime::TextBox::kMaxLength - (text.size() - stretch.size())) + lead_size_;
    if (edit_->maxLength() != room) edit_->setMaxLength(room);
    edit_->setText(shown_);  // the caret goes to the end
    if (keep) {
        auto inside = [&](std::size_t at) {
            return units_before(std::clamp(at, range.begin, range.end) - range.begin);
        };
        int caret = inside(keep->caret), anchor = inside(keep->anchor);
        if (anchor != caret)
            edit_->setSelection(anchor, caret - anchor);
        else
            edit_->setCursorPosition(caret);
    }
}

void KeyBox::scroll() {
    // The edit box's own rule, over the whole text (text/stretch.h).
    const int origin = stretch_.origin();
    const int caret = origin + caret_x();
    const std::string& text = box_.text();
    double stretch_width = width_of(
        std::string_view(text).substr(stretch_.begin(), stretch_.end() - stretch_.begin()));
    // Where the text's end is, when the edit holds it (a last letter that reaches past its
    // advance, as W does, counts whole); else far beyond any view.
    int width_used = INT_MAX / 2;
    if (stretch_.end() == text.size()) {
        double overhang = 0;
        if (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80)
            overhang = metrics().overhang[static_cast<unsigned char>(text.back())];
        else if (!shown_.isEmpty())
            overhang =
                std::max(0.0, -QFontMetricsF(edit_->font(), edit_).rightBearing(shown_.back()));
        width_used = int(std::lround(stretch_.begin_x() + stretch_width + overhang)) + 1;
    }
    view_ = text::scrolled(view_, caret, width_used, line_width_);
    // Wide enough that its whole text always fits and it never scrolls within itself.
    int needed = int(std::ceil(stretch_.begin_x() - origin + stretch_width)) + 2 * width() + 64;
    int edit_width = edit_->width();
    if (edit_width < needed || edit_width > 4 * needed) edit_width = 2 * needed;
    edit_->setGeometry(-clip_->x() - (view_ - origin), 0, edit_width, height());
}

void KeyBox::measure_box() {
    QStyleOptionFrame option;
    edit_->initStyleOption(&option);
    option.rect = rect();
    QRect contents = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
    contents = contents.marginsRemoved(edit_->textMargins());
    line_width_ = contents.width() - 2 * kLineMargin;
    clip_->setGeometry(contents.x(), 0, contents.width(), height());
    metrics_.reset();  // the margin follows the box's width
}

const KeyBox::FontMetrics& KeyBox::metrics() const {
    // Measured when first needed, after the window is on screen: loading the face would
    // delay the window.
    if (metrics_) return *metrics_;
    QFontMetricsF font(edit_->font(), edit_);
    text::Widths::Advances advance{};
    std::array<double, 128> overhang{};
    // The edit shows control characters as blanks.
    for (int c = 0; c < 128; ++c) {
        QLatin1Char shown(c < 0x20 ? ' ' : char(c));
        advance[std::size_t(c)] = font.horizontalAdvance(shown);
        overhang[std::size_t(c)] = std::max(0.0, -font.rightBearing(shown));
    }
    text::Widths widths(advance, [edit = edit_](std::string_view utf8) {
        return QFontMetricsF(edit->font(), edit)
            .horizontalAdvance(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    });
    text::LeadIns leads(widths);
    std::size_t margin =
        text::margin_for(line_width_, widths.narrowest(), margin_asked_, leads.longest());
    return metrics_.emplace(FontMetrics{std::move(widths), overhang, std::move(leads), margin});
}

std::size_t KeyBox::bytes_before(int units) const {
    units = std::clamp(units, lead_size_, int(shown_.size()));
    return bytes_in(QStringView(shown_).mid(lead_size_, units - lead_size_));
}

std::size_t KeyBox::bytes_in(QStringView part) const {
    return stretch_ascii_ ? std::size_t(part.size()) : std::size_t(part.toUtf8().size());
}

int KeyBox::units_before(std::size_t bytes) const {
    if (stretch_ascii_) return lead_size_ + int(bytes);
    return lead_size_ +
           int(QString::fromUtf8(box_.text().data() + stretch_.begin(), qsizetype(bytes)).size());
}

int KeyBox::caret_x() const {
    return edit_->cursorRect().x() - caret_origin_;
}

void KeyBox::paintEvent(QPaintEvent*) {
    // The edit, painted after the field, slides into place first.
    if (std::exchange(scroll_waits_, false)) scroll();
    // The field as the edit would draw it, in the edit's colours.
    QPainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(edit_);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
}

void KeyBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == third_click_.timerId()) third_click_.stop();
}

void KeyBox::resizeEvent(QResizeEvent*) {
    measure_box();
    settled_ = {};
    settle();
}

}  // namespace frontend

// The key box: the real edit box that shows the game's text box, at a cost per key that does
// not grow with the text.
//
// The game's box keeps every typed key until the next fight, up to 32,767 characters, and an
// edit box lays out its whole text at every key. So the edit here holds only a stretch of the
// game's text around its caret, a few box widths on either side (which stretch, and where it
// starts over the whole text, is text/stretch.h's, without Qt). Whatever the edit does to
// its stretch (a typed key, Backspace, a selection typed over or deleted, a paste, an undo)
// becomes the same edit of the game's text at that place, and the stretch moves along when
// the caret or a selection comes near one of its ends. Home and End find the stretch at the
// text's start or end already there; a key that can reach anywhere (a jump by words, Shift
// and Home, Select All) or a click first gives the edit the whole text, and the stretch
// narrows again after it. A key typed into a full box types nothing, as in an edit holding
// the whole text.
//
// The edit never scrolls by itself: it is as wide as its stretch and slides behind a clip the
// size of the box's text area, and the box scrolls it by the edit box's own rule (the caret
// stays in view, and the view moves only as far as the caret pushes it) counted over the
// whole text, after each key or click, or at its next paint while it is not on screen. The
// edit's text starts with a few letters of its own, never in view, that make the text before
// the stretch a whole number of pixels wide. So the box shows, pixel for pixel, what one edit
// box holding the whole text shows.
#pragma once

#include <QBasicTimer>
#include <QLineEdit>
#include <QProxyStyle>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "frontend/qt/input.h"
#include "frontend/text/stretch.h"
#include "frontend/text/widths.h"
#include "runtime/element.h"

namespace frontend {

// Gives an edit box the key box's look: the classic sunken frame and its white field, the
// text at the top left, no shaping of plain letters. With a pixel size, the look of a window
// shown at `scale` times its normal size, the text set that many pixels high.
void dress_as_key_box(QLineEdit& edit, qreal scale = 1, int pixel_size = 0);

class KeyBox : public QWidget {
public:
    KeyBox(runtime::TextBox& box, Input& input, QWidget* parent);
    ~KeyBox() override;
    KeyBox(const KeyBox&) = delete;
    KeyBox& operator=(const KeyBox&) = delete;

    // The edit that takes the keys, the clicks and the focus.
    QLineEdit& edit() const;

    // The screen says the box changed (its text, place or state). Cheap: it only notes where
    // the game changed the text by itself, as the fight setup and a pad's keys do.
    void box_changed();
    // Shows what the game changed by itself: the edit then holds the text's end, with the
    // caret after it, as an edit box does when its program sets its text; or, after a held
    // key's character typed where the caret was, the caret after that character.
    void follow_game();
    // The window shows the screen at `scale` times its normal size: the frame, the margins
    // and the caret grow with it, and the text is set `pixel_size` pixels high.
    void set_scale(qreal scale, int pixel_size);

    // The stretch of the game's text the edit holds, in bytes from the start of the text,
    // after a lead-in of its own of `lead_in()` characters.
    std::size_t stretch_begin() const { return stretch_.begin(); }
    std::size_t stretch_end() const { return stretch_.end(); }
    int lead_in() const { return lead_size_; }
    // How many characters the stretch keeps beyond the caret on either side: by default four
    // times what the box can show, and never less than that. Tests make it small to move the
    // stretch often.
    void set_margin(int characters);
    int margin() const { return int(metrics().margin); }
    // The left edge of the view over the whole text, in pixels (the edit box's scroll).
    int view_left() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    class Edit;
    friend class Edit;

    // The caret and the other end of the selection (the caret again without one), in bytes
    // of the game's text.
    struct Marks {
        std::size_t caret, anchor;
    };
    Marks marks() const;

    // Around each event of the edit. Before it says whether the event is done with.
    bool before_edit_event(QEvent& event);
    void after_edit_event(QEvent& event);
    // The edit's text changed; the same change goes into the game's text.
    void edit_changed(const QString& now);
    // Moves the stretch if the caret or the selection came near its ends, and scrolls.
    void settle();
    // Tells where the caret and the selection are, if they moved or the text changed.
    void tell_caret();
    void settle_soon();
    // The edit holds a stretch of the game's text. The marks stay on their characters; without
    // them the caret goes to the end.
    void hold(text::Range range, std::optional<Marks> keep);
    void hold_whole();
    // A stretch around `place`, for a key that takes the caret there.
    void hold_around(std::size_t place);
    // The stretch around the caret again, with the widths counted afresh.
    void rehold();
    void rehold(Marks now);
    void scroll();
    void measure_box();
    // What the edit's font gives: the widths of text, how far each ASCII character reaches
    // past its advance (as W does), the lead-ins, and the margin, which counts characters.
    struct FontMetrics {
        text::Widths widths;
        std::array<double, 128> overhang{};
        text::LeadIns leads;
        std::size_t margin = 0;
    };
    const FontMetrics& metrics() const;
    double width_of(std::string_view utf8) const { return metrics().widths.of(utf8); }
    // Bytes of the game's text before a place in the edit, and in a part of the edit's text.
    std::size_t bytes_before(int units) const;
    std::size_t bytes_in(QStringView part) const;
    // The place in the edit of a byte of the stretch.
    int units_before(std::size_t bytes) const;
    int caret_x() const;

    runtime::TextBox& box_;
    Input& input_;
    QProxyStyle* field_style_ = nullptr;  // draws the field, the size of the box
    QProxyStyle* text_style_ = nullptr;   // draws the edit's text, selection and caret
    qreal scale_ = 1;
    QWidget* clip_;
    Edit* edit_;

    // The stretch of the game's text the edit holds. The edit's text begins with the stretch's
    // lead-in, a few letters of its own, never in view, that start the edit's text at a whole
    // pixel of the whole text, so that the edit draws each letter where a box holding all of
    // it would.
    text::Stretch stretch_;
    bool stretch_ascii_ = true;  // the stretch is plain ASCII: a byte is a character
    int lead_size_ = 0;
    QString shown_;                  // the edit's text as the game knows it
    int view_ = 0;                   // the view's left edge over the whole text
    std::uint64_t known_edits_ = 0;  // the game's text as the edit follows it
    std::optional<std::size_t> game_changed_from_;
    std::optional<std::size_t> refused_at_;  // the edit took more than the game had room for
    int edits_held_ = 0;                     // edits since the edit was given its stretch

    mutable std::optional<FontMetrics> metrics_;
    std::optional<int> margin_asked_;
    int line_width_ = 0;    // of the box's text line
    int caret_origin_ = 0;  // the caret's x at the start of the edit's text

    int inside_edit_ = 0;      // within an event or a change of the edit
    bool following_ = false;   // the box changes the edit itself
    bool applying_ = false;    // the box hands an edit to the game
    bool settling_ = false;    // the box moves the stretch or slides the edit
    bool mouse_held_ = false;  // a press in the edit, not yet released
    bool composing_ = false;   // an input method's text in the making
    // Where and when the last double click was, in the box: a click there soon after selects
    // everything. The edit keeps that place in its own terms, which change as it slides.
    QPoint double_click_at_;
    QBasicTimer third_click_;
    struct Told {
        std::size_t caret = 0, anchor = 0;
        std::uint64_t edits = 0;
        bool operator==(const Told&) const = default;
    };
    std::optional<Told> told_;  // where the caret was told to be last
    bool settle_posted_ = false;
    bool scroll_waits_ = false;  // for the box's next paint
    struct Settled {
        int caret = -1, anchor = -1, units = -1;
        std::size_t begin = 0;
        std::uint64_t edits = 0;
        int width = 0;
        bool busy = false;
        bool operator==(const Settled&) const = default;
    } settled_;
};

}  // namespace frontend

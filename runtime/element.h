// The visual elements of a screen: image, shape, line, label, button and text box, with the
// members the game uses. Setters that change a value count a change and mark the screen's
// damaged area, so the front end repaints only what changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/keys.h"
#include "runtime/picture.h"
#include "runtime/shared_text.h"
#include "runtime/snapshot.h"

namespace runtime {

class Screen;

enum class ElementKind { Image, Shape, Line, Label, Button, TextBox };

class Element {
public:
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    ElementKind kind() const { return kind_; }
    Screen& screen() const { return *screen_; }

    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    const Rect& bounds() const { return bounds_; }
    void set_left(int v) { set_bounds({v, bounds_.top, bounds_.width, bounds_.height}); }
    void set_top(int v) { set_bounds({bounds_.left, v, bounds_.width, bounds_.height}); }
    void set_width(int v) { set_bounds({bounds_.left, bounds_.top, v, bounds_.height}); }
    void set_height(int v) { set_bounds({bounds_.left, bounds_.top, bounds_.width, v}); }
    void set_bounds(Rect r);

    bool visible() const { return visible_; }
    void set_visible(bool v);

    // Buttons and the text box take the input focus; a disabled one ignores clicks.
    bool is_control() const {
        return kind_ == ElementKind::Button || kind_ == ElementKind::TextBox;
    }
    bool enabled() const { return enabled_; }
    void set_enabled(bool v);
    bool can_take_focus() const { return is_control() && visible_ && enabled_; }

    // The area drawing this element may touch, in twips (lines and thick borders reach out).
    virtual Rect paint_bounds() const { return bounds_; }

    std::function<void()> on_click;

    // Snapshots (runtime/snapshot.h). Restoring changes the values only: it counts nothing,
    // marks nothing and moves no focus; the screen tells its observer afterwards.
    virtual void save(ElementState& state) const;
    virtual void restore(const ElementState& state);
    // Left, Top, Width, Height, Visible, Enabled, then what the kind of element adds.
    virtual void describe(StateVisitor& visitor) const;

protected:
    Element(Screen& screen, std::string name, ElementKind kind, Rect bounds);
    // What a setter changed, for the game's change counter.
    enum class Field { Bounds, Visible, Enabled, Picture };
    // One field went from `before` to `after` (a rectangle as its digest): count it and mark
    // `area` for repainting.
    void changed(Field field, std::uint64_t before, std::uint64_t after, const Rect& area);
    void changed(Field field, std::uint64_t before, std::uint64_t after) {
        changed(field, before, after, paint_bounds());
    }
    // The caption or text changed; see ChangeCounter::text_changed.
    void text_changed();
    // Reading a caption or text; see ChangeCounter::text_read.
    void text_read() const;

private:
    friend class Screen;
    Screen* screen_;
    std::string name_;
    ElementKind kind_;
    std::uint64_t key_;  // the change counter's
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
};

class Image : public Element {
public:
    Image(Screen& s, std::string name, Rect bounds)
        : Element(s, std::move(name), ElementKind::Image, bounds) {}
    Picture picture() const { return picture_; }
    void set_picture(Picture p) {
        if (p == picture_) return;
        std::uint32_t before = picture_.handle;
        picture_ = p;
        changed(Field::Picture, before, p.handle);
    }
    void save(ElementState& state) const override;
    void restore(const ElementState& state) override;
    void describe(StateVisitor& visitor) const override;

private:
    Picture picture_;
};

// Images by index, holding pictures; a sheet of frames is an array that is never drawn.
class ImageArray {
public:
    ImageArray(std::string name, std::vector<Picture> pictures)
        : name_(std::move(name)), pictures_(std::move(pictures)) {}
    const std::string& name() const { return name_; }
    int size() const { return int(pictures_.size()); }
    Picture picture(int index) const { return pictures_[std::size_t(index)]; }

private:
    std::string name_;
    std::vector<Picture> pictures_;
};

class Shape : public Element {
public:
    struct Look {
        std::optional<Colour> fill;  // nullopt: transparent inside
        Colour border{0x000000};
        int border_px = 1;  // 0: no border
    };
    Shape(Screen& s, std::string name, Rect bounds, Look look)
        : Element(s, std::move(name), ElementKind::Shape, bounds), look_(look) {}
    const Look& look() const { return look_; }
    // A thick border is drawn centred on the shape's edge, as the platform's shapes do.
    Rect paint_bounds() const override {
        return bounds().inflated(look_.border_px * kTwipsPerPixel);
    }

private:
    Look look_;
};

// A straight line from (left, top) to (left + width, top + height).
class Line : public Element {
public:
    Line(Screen& s, std::string name, Rect from_to, Colour colour, int thickness_px)
        : Element(s, std::move(name), ElementKind::Line, from_to),
          colour_(colour),
          thickness_px_(thickness_px) {}
    Colour colour() const { return colour_; }
    int thickness_px() const { return thickness_px_; }
    Rect paint_bounds() const override;

private:
    Colour colour_;
    int thickness_px_;
};

struct Font {
    std::string family;  // the face the screen asks for; the front end maps it to a bundled face
    int point_size = 8;
    bool bold = false;
    bool underline = false;
};

// A label or a button: an element with a caption.
class Captioned : public Element {
public:
    const std::string& caption() const;
    void set_caption(std::string c);
    void save(ElementState& state) const override;
    void restore(const ElementState& state) override;
    void describe(StateVisitor& visitor) const override;

protected:
    Captioned(Screen& s, std::string name, ElementKind kind, Rect bounds, std::string caption)
        : Element(s, std::move(name), kind, bounds), caption_(std::move(caption)) {}

private:
    SharedText caption_;
};

class Label : public Captioned {
public:
    Label(Screen& s, std::string name, Rect bounds, std::string caption, Font font)
        : Captioned(s, std::move(name), ElementKind::Label, bounds, std::move(caption)),
          font_(std::move(font)) {}
    const Font& font() const { return font_; }

private:
    Font font_;
};

class Button : public Captioned {
public:
    Button(Screen& s, std::string name, Rect bounds, std::string caption)
        : Captioned(s, std::move(name), ElementKind::Button, bounds, std::move(caption)) {}
};

class TextBox : public Element {
public:
    TextBox(Screen& s, std::string name, Rect bounds)
        : Element(s, std::move(name), ElementKind::TextBox, bounds) {}
    // A box holds at most this many bytes, as the desktop's own text boxes do: a key pressed
    // into a full box still fires its key-down, but types nothing more. What does not fit is
    // left out by whole characters (characters.h).
    static constexpr std::size_t kMaxLength = 32767;

    const std::string& text() const;
    // Keeps as many whole characters as fit in kMaxLength bytes.
    void set_text(std::string t);
    // A key typed into the box: Backspace takes the last character away (all its bytes); a
    // key that types a character adds it at the end while the box has room.
    void type(const KeyEvent& key);
    // An edit as the platform's text box makes it where its caret or selection is: the
    // `count` bytes from byte `at` give way to `with`, of which only as many whole
    // characters go in as the box has room for. Its cost is that of moving the characters
    // after `at`, so an edit near the end costs the same however long the text is.
    void replace(std::size_t at, std::size_t count, std::string_view with);
    // The key-down event: fires for each press (and each repeat of a held key) while the
    // box has the focus. Keys are not swallowed; the typed character lands in the box after.
    std::function<void(const KeyEvent&)> on_key_down;

    // How many times the text has changed, and the first position the last change touched:
    // a front end follows the text by these instead of comparing it.
    // Restoring a snapshot counts as one edit from the start of the text.
    std::uint64_t edits() const { return edits_; }
    std::size_t last_edit_at() const { return last_edit_at_; }

    void save(ElementState& state) const override;
    void restore(const ElementState& state) override;
    void describe(StateVisitor& visitor) const override;

private:
    void edited(std::size_t at);

    SharedText text_;
    std::uint64_t edits_ = 0;
    std::size_t last_edit_at_ = 0;
};

}  // namespace runtime

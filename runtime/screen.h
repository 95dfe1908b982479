// A screen (window) of the program: its elements in drawing order, its image arrays and
// timers, the input focus, and Show, Hide, Refresh with the Activate event. A screen is
// loaded on first Show and lives until the program ends; hiding keeps everything running.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/element.h"
#include "runtime/snapshot.h"
#include "runtime/timer.h"

namespace runtime {

class Runtime;
class Screen;

// What the front end wants to hear at once; painting follows the damage it collects.
class ScreenObserver {
public:
    virtual ~ScreenObserver() = default;
    virtual void visibility_changed(Screen&) {}
    virtual void refresh_requested(Screen&) {}
    virtual void focus_changed(Screen&) {}
    virtual void element_changed(Element&) {}
};

class Screen {
public:
    struct Design {
        std::string caption;
        Size outer;                        // twips, window frame included
        std::optional<Colour> background;  // nullopt: the platform's window colour
    };

    Screen(Runtime& runtime, std::string name, Design design);
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& name() const { return name_; }
    const Design& design() const { return design_; }
    Runtime& runtime() const { return *runtime_; }

    // Building the screen (at construction, in drawing order, back to front; buttons and the
    // text box are drawn over all other elements by the platform).
    template <typename E, typename... Args>
    E& add(Args&&... args) {
        auto element = std::make_unique<E>(*this, std::forward<Args>(args)...);
        E& ref = *element;
        if (ref.is_control()) tab_order_.push_back(&ref);
        elements_.push_back(std::move(element));
        return ref;
    }
    ImageArray& add_array(std::string name, std::vector<Picture> pictures);
    Timer& add_timer(std::string name, int interval_ms, bool enabled, int rank);

    // Show loads the screen on first use, makes it visible and active and raises Activate.
    void show();
    // Hide keeps elements, variables and running timers alive.
    void hide();
    // Repaints at once.
    void refresh();
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }

    std::function<void()> on_load;
    std::function<void()> on_activate;

    // Input. A click on a hidden element or a disabled control does nothing; a click on a
    // control gives it the focus first.
    void click(Element& element);
    // A key press as a person makes it on a plain keyboard: Tab moves the focus; Space clicks
    // a focused button; a focused text box gets the key-down and then the typed character.
    void press_key(const KeyEvent& key);
    // A key pressed straight into a text box of this screen, whichever control has the focus
    // (a pad's button or the computer pressing a player's key): the box's key-down, then the
    // typed character. Nothing happens while the screen is hidden.
    void press_key_into(TextBox& box, const KeyEvent& key);
    Element* focus() const { return focus_; }
    void set_focus(Element* element);  // SetFocus; ignored for an element that cannot take it
    void focus_next();

    // Lookup by the names the game uses.
    Element* element(std::string_view name) const;
    ImageArray* array(std::string_view name) const;
    Timer* timer(std::string_view name) const;
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    const std::vector<std::unique_ptr<ImageArray>>& arrays() const { return arrays_; }
    const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
    const std::vector<Element*>& tab_order() const { return tab_order_; }

    // Painting support: the areas of the lightweight elements changed since the last take,
    // in twips.
    std::vector<Rect> take_damage();
    bool has_damage() const { return !damage_.empty(); }
    void set_observer(ScreenObserver* observer) { observer_ = observer; }

    // Loaded, Visible and Focus, then every element and every timer (runtime/snapshot.h).
    void describe(StateVisitor& visitor) const;
    // Every timer's clockwork.
    void describe_clockwork(StateVisitor& visitor) const;

private:
    friend class Element;
    friend class Runtime;
    // Snapshots, through the runtime, which checks that the snapshot fits: restore puts the
    // screen back as it was saved, its timers in the clock as far as it was loaded, and tells
    // nobody; tell_restored then tells the observer, once every part of the game is back.
    struct Restored {
        bool visibility = false;
        bool focus = false;
    };
    void save(ScreenState& state) const;
    Restored restore(const ScreenState& state);
    void tell_restored(Restored what);

    // The element has counted its change already; the screen marks the area and tells.
    void element_changed(Element& element, const Rect& area);
    void control_lost_focus_ability(Element& element);
    void add_damage(const Rect& area);

    Runtime* runtime_;
    std::string name_;
    Design design_;
    std::uint64_t key_;  // the change counter's
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<std::unique_ptr<ImageArray>> arrays_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Element*> tab_order_;
    Element* focus_ = nullptr;
    bool loaded_ = false;
    bool visible_ = false;
    std::vector<Rect> damage_;
    ScreenObserver* observer_ = nullptr;
};

}  // namespace runtime

/*
 * Implements a screen's lifecycle, input, focus, damage and snapshots. The screen registers with
 * the runtime at construction and takes a change-counter key, whose offsets name its Visible and
 * Focus fields. Each visibility or focus change is counted before the observer hears of it. Timers
 * join the scheduler only once the first show loads the screen, and restore puts them in or out of
 * the clock by the saved loaded flag. Elements report through element_changed, which damages only
 * non-control elements; take_damage hands the collected areas to the painter and empties the list.
 */
#include "runtime/screen.h"

#include <algorithm>
#include <utility>

#include "runtime/runtime.h"

namespace runtime {

namespace {

// The screen's own fields for the change counter.
constexpr int kVisibleField = 0;
// Screen fields are counted at key_ + 0 and key_ + 1.
constexpr int kFocusField = 1;

}  // namespace

Screen::Screen(Runtime& runtime, std::string name, Design design)
    : runtime_(&runtime),
      name_(std::move(name)),
      design_(std::move(design)),
      key_(runtime.changes().new_key()) {
    // Registration order fixes the screen's place in screens(), which snapshots use as its index.
    runtime.register_screen(*this);
}

ImageArray& Screen::add_array(std::string name, std::vector<Picture> pictures) {
    arrays_.push_back(std::make_unique<ImageArray>(std::move(name), std::move(pictures)));
    return *arrays_.back();
}

Timer& Screen::add_timer(std::string name, int interval_ms, bool enabled, int rank) {
    timers_.push_back(std::make_unique<Timer>(std::move(name), interval_ms, enabled, rank));
    // A timer added after the first show joins the clock at once; before that, show adopts it.
    if (loaded_) runtime_->scheduler().adopt(*timers_.back());
    return *timers_.back();
}

void Screen::show() {
    if (!loaded_) {
        loaded_ = true;
        // Timers start counting at the first show, before on_load runs.
        for (auto& t : timers_) runtime_->scheduler().adopt(*t);
        if (on_load) on_load();
    }
    if (!visible_) {
        visible_ = true;
        runtime_->changes().changed(key_ + kVisibleField, false, true);
        // The whole window is damaged, since nothing of it was painted while hidden.
        add_damage({0, 0, design_.outer.width, design_.outer.height});
        if (observer_) observer_->visibility_changed(*this);
    }
    // This runs even when the screen was already visible, so showing it again makes it the screen
    // shown last.
    runtime_->screen_shown(*this);
    // The current focus is kept if it can still take focus. Otherwise it goes to the first
    // focusable control in tab order, or to none.
    if (!focus_ || !focus_->can_take_focus()) {
        auto first = std::find_if(tab_order_.begin(), tab_order_.end(),
                                  [](Element* e) { return e->can_take_focus(); });
        set_focus(first == tab_order_.end() ? nullptr : *first);
    }
    // Activate is raised on every show, not only the first.
    if (on_activate) on_activate();
}

void Screen::hide() {
    if (!visible_) return;
    visible_ = false;
    runtime_->changes().changed(key_ + kVisibleField, true, false);
    // Hiding leaves the focus and the screen shown last alone; shown_screen then falls back to
    // another visible screen.
    if (observer_) observer_->visibility_changed(*this);
}

void Screen::refresh() {
    if (observer_) observer_->refresh_requested(*this);
}

void Screen::click(Element& element) {
    // The enabled check applies only to controls.
    if (!element.visible() || (element.is_control() && !element.enabled())) return;
    if (element.can_take_focus()) set_focus(&element);
    if (element.on_click) element.on_click();
}

void Screen::press_key(const KeyEvent& key) {
    if (key.code == key::Tab) {
        focus_next();
        return;
    }
    if (!focus_) return;
    if (focus_->kind() == ElementKind::Button) {
        // Keys other than Tab and Space are dropped on a focused button.
        if (key.code == key::Space) click(*focus_);
        return;
    }
    // Any focused element that is not a button is treated as a TextBox here.
    auto& box = static_cast<TextBox&>(*focus_);
    if (box.on_key_down) box.on_key_down(key);
    if (focus_ != &box) return;  // the handler moved the focus away
    box.type(key);
}

void Screen::press_key_into(TextBox& box, const KeyEvent& key) {
    // Unlike press_key, the focus is neither checked nor moved, and the character is typed even if
    // on_key_down moved the focus.
    if (!visible_) return;
    if (box.on_key_down) box.on_key_down(key);
    box.type(key);
}

void Screen::set_focus(Element* element) {
    if (element && !element->can_take_focus()) return;
    // Setting the same focus again counts no change and tells nobody.
    if (element == focus_) return;
    Element* before = std::exchange(focus_, element);
    // The focus counts as the key of the element that has it, or 0 for none.
    runtime_->changes().changed(key_ + kFocusField, before ? before->key_ : 0,
                                element ? element->key_ : 0);
    if (observer_) observer_->focus_changed(*this);
}

void Screen::focus_next() {
    if (tab_order_.empty()) return;
    auto at = std::find(tab_order_.begin(), tab_order_.end(), focus_);
    // With no focus, or a focus outside the tab order, the start is the last index, so the search
    // begins at index 0. With three controls: start 2, first candidate (2 + 1) % 3 = 0.
    std::size_t start =
        at == tab_order_.end() ? tab_order_.size() - 1 : std::size_t(at - tab_order_.begin());
    // The loop runs through every control, so the current one is tried last. If it is the only one
    // that can take focus, set_focus leaves things as they are.
    for (std::size_t step = 1; step <= tab_order_.size(); ++step) {
        Element* candidate = tab_order_[(start + step) % tab_order_.size()];
        if (candidate->can_take_focus()) {
            set_focus(candidate);
            return;
        }
    }
}

void Screen::control_lost_focus_ability(Element& element) {
    // As on the desktop: a focused control that is hidden or disabled passes the focus on
    // to the next control that can take it, or to nobody.
    if (focus_ != &element) return;
    focus_next();
    // When no other control could take the focus, focus_next leaves it where it was, so it is
    // cleared here.
    if (focus_ == &element) set_focus(nullptr);
}

Element* Screen::element(std::string_view name) const {
    // The first element with a matching name is returned.
    for (auto& e : elements_)
        if (e->name() == name) return e.get();
    return nullptr;
}

ImageArray* Screen::array(std::string_view name) const {
    for (auto& a : arrays_)
        if (a->name() == name) return a.get();
    return nullptr;
}

Timer* Screen::timer(std::string_view name) const {
    for (auto& t : timers_)
        if (t->name() == name) return t.get();
    return nullptr;
}

void Screen::element_changed(Element& element, const Rect& area) {
    // Buttons and the text box are the platform's own controls, which repaint themselves
    // (and what they uncover); the damage is what the screen's drawing must repaint.
    if (!element.is_control()) add_damage(area);
    if (observer_) observer_->element_changed(element);
}

void Screen::add_damage(const Rect& area) {
    // Keep a few separate areas (the two fighters often change at once, far apart); past
    // that, one area around them all is cheaper than the bookkeeping.
    constexpr std::size_t kMaxAreas = 8;
    for (Rect& r : damage_) {
        // An area merges into the first kept rectangle whose union is no larger than their two
        // areas added. For two 10 by 10 squares at x 0 and x 10, the union is 200 and the sum is
        // 200, so they merge; at x 100 the union is 1100, so they stay apart. The products are
        // 64-bit.
        if (r.united(area).width * std::int64_t(r.united(area).height) <=
            std::int64_t(r.width) * r.height + std::int64_t(area.width) * area.height) {
            r = r.united(area);
            return;
        }
    }
    if (damage_.size() < kMaxAreas) {
        damage_.push_back(area);
        return;
    }
    // A ninth separate area collapses everything into one bounding rectangle.
    Rect all = area;
    for (const Rect& r : damage_) all = all.united(r);
    damage_.assign(1, all);
}

std::vector<Rect> Screen::take_damage() {
    // The list is returned and left empty.
    return std::exchange(damage_, {});
}

// Snapshots.

void Screen::save(ScreenState& state) const {
    state.loaded = loaded_;
    state.visible = visible_;
    // A focus of -1 is saved when no element has it.
    state.focus = -1;
    state.elements.resize(elements_.size());
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        elements_[i]->save(state.elements[i]);
        if (elements_[i].get() == focus_) state.focus = int(i);
    }
    state.timers.resize(timers_.size());
    for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i]->save(state.timers[i]);
}

Screen::Restored Screen::restore(const ScreenState& state) {
    Restored told;
    // Visibility is compared before it is overwritten.
    told.visibility = visible_ != state.visible;
    loaded_ = state.loaded;
    visible_ = state.visible;
    Element* focus = state.focus < 0 ? nullptr : elements_[std::size_t(state.focus)].get();
    told.focus = std::exchange(focus_, focus) != focus;
    for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i]->restore(state.elements[i]);
    for (std::size_t i = 0; i < timers_.size(); ++i)
        runtime_->scheduler().restore_timer(*timers_[i], loaded_, state.timers[i]);
    return told;
}

void Screen::tell_restored(Restored what) {
    // The whole window and each element's paint bounds are damaged, since any of them may differ
    // from what was drawn.
    add_damage({0, 0, design_.outer.width, design_.outer.height});
    for (auto& e : elements_) add_damage(e->paint_bounds());
    if (!observer_) return;
    // Visibility and focus are reported only when they changed; every element is reported
    // regardless.
    if (what.visibility) observer_->visibility_changed(*this);
    for (auto& e : elements_) observer_->element_changed(*e);
    if (what.focus) observer_->focus_changed(*this);
}

void Screen::describe(StateVisitor& visitor) const {
    visitor.flag(name_, "Loaded", loaded_);
    visitor.flag(name_, "Visible", visible_);
    // With no focus, the text "none" is reported.
    visitor.text(name_, "Focus", focus_ ? std::string_view(focus_->name()) : "none");
    for (auto& e : elements_) e->describe(visitor);
    for (auto& t : timers_) t->describe(visitor);
}

void Screen::describe_clockwork(StateVisitor& visitor) const {
    for (auto& t : timers_) t->describe_clockwork(visitor);
}

}  // namespace runtime

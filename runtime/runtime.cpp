/*
 * Implements the runtime's screen lookup, snapshot save and restore, and state description. save
 * fills a snapshot with the clock, the change counter, the place of the screen shown last and each
 * screen's state. restore first checks that the snapshot has this runtime's shape, then puts the
 * clock and counter back and restores every screen. Only after all of that does it notify any
 * observer. describe and describe_clockwork share describe_own_clockwork for the runtime's fields,
 * then walk the screens in registration order.
 */
#include "runtime/runtime.h"

#include <stdexcept>

namespace runtime {

Screen* Runtime::shown_screen() const {
    // The screen shown last wins while it is still visible. Otherwise the first visible screen in
    // registration order is returned: with screens A, B, C, where B was shown last and is now
    // hidden and C is visible, the result is C.
    if (active_ && active_->visible()) return active_;
    for (Screen* s : screens_)
        if (s->visible()) return s;
    return nullptr;
}

int Runtime::place_of(const Screen* screen) const {
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i] == screen) return int(i);
    // A null screen also gives -1, so an unset active_ is saved as shown_last -1.
    return -1;
}

void Runtime::save(RuntimeSnapshot& into) const {
    into.now = scheduler_.now();
    into.changes = changes_.save();
    into.shown_last = place_of(active_);
    // Resizing rather than clearing lets each screen's save reuse the element and timer buffers
    // that an earlier save into the same snapshot left.
    into.screens.resize(screens_.size());
    for (std::size_t i = 0; i < screens_.size(); ++i) screens_[i]->save(into.screens[i]);
}

void Runtime::restore(const RuntimeSnapshot& snapshot) {
    bool fits = snapshot.screens.size() == screens_.size() && snapshot.shown_last >= -1 &&
                snapshot.shown_last < int(screens_.size());
    // Each screen state must have exactly the screen's element and timer counts, and a focus of -1
    // or a valid element index, because Screen::restore indexes them unchecked.
    for (std::size_t i = 0; fits && i < screens_.size(); ++i) {
        const ScreenState& state = snapshot.screens[i];
        fits = state.elements.size() == screens_[i]->elements().size() &&
               state.timers.size() == screens_[i]->timers().size() && state.focus >= -1 &&
               state.focus < int(state.elements.size());
    }
    if (!fits) throw std::invalid_argument("the snapshot is of a game built otherwise");

    scheduler_.restore_now(snapshot.now);
    changes_.restore(snapshot.changes);
    active_ = snapshot.shown_last < 0 ? nullptr : screens_[std::size_t(snapshot.shown_last)];
    // The Restored flags are gathered first and observers are told in a second pass. An observer
    // called for one screen then already sees every screen, timer and the clock restored.
    std::vector<Screen::Restored> told(screens_.size());
    for (std::size_t i = 0; i < screens_.size(); ++i)
        told[i] = screens_[i]->restore(snapshot.screens[i]);
    for (std::size_t i = 0; i < screens_.size(); ++i) screens_[i]->tell_restored(told[i]);
}

void Runtime::describe(StateVisitor& visitor) const {
    describe_own_clockwork(visitor);
    visitor.number("Changes", "Count", std::int64_t(changes_.count()));
    for (const Screen* screen : screens_) screen->describe(visitor);
}

void Runtime::describe_clockwork(StateVisitor& visitor) const {
    describe_own_clockwork(visitor);
    for (const Screen* screen : screens_) screen->describe_clockwork(visitor);
}

void Runtime::describe_own_clockwork(StateVisitor& visitor) const {
    // The counter is saved here only to read its fingerprint and TicksReadText.
    ChangeCounter::Saved changes = changes_.save();
    visitor.clockwork("Clock", "Now", scheduler_.now());
    visitor.clockwork("Changes", "Fingerprint", std::int64_t(changes.state));
    visitor.clockwork("Changes", "TicksReadText", changes.ticks_read_text);
    visitor.clockwork("Screens", "ShownLast", place_of(active_));
}

std::size_t RuntimeSnapshot::bytes() const {
    // Capacities, not sizes, measure the memory reserved. Each element's text adds its full copy
    // even when that copy is shared, so shared text is counted once per holder.
    std::size_t total = sizeof(*this) + screens.capacity() * sizeof(ScreenState);
    for (const ScreenState& screen : screens) {
        total += screen.elements.capacity() * sizeof(ElementState) +
                 screen.timers.capacity() * sizeof(TimerState);
        for (const ElementState& element : screen.elements) total += element.text.bytes();
    }
    return total;
}

}  // namespace runtime

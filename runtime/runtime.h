// The forms runtime: the clock and its scheduler, the book of pictures, the change counter
// and the screens. One per program; everything runs on one thread, one handler at a time.
#pragma once

#include <vector>

#include "runtime/change_counter.h"
#include "runtime/picture.h"
#include "runtime/scheduler.h"
#include "runtime/screen.h"
#include "runtime/snapshot.h"

namespace runtime {

class Runtime {
public:
    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    ChangeCounter& changes() { return changes_; }
    const ChangeCounter& changes() const { return changes_; }
    Scheduler& scheduler() { return scheduler_; }
    PictureBook& pictures() { return pictures_; }
    const PictureBook& pictures() const { return pictures_; }
    Ms now() const { return scheduler_.now(); }

    // The screen that was shown last and is still visible.
    Screen* shown_screen() const;
    const std::vector<Screen*>& screens() const { return screens_; }
    // The place of a screen among screens(); -1 for none.
    int place_of(const Screen* screen) const;

    // Snapshots (runtime/snapshot.h). save reuses the buffers `into` has; restore puts the
    // clock, the change counter, the screen shown last and every screen back, then tells the
    // screens' observers. It throws std::invalid_argument for a snapshot of a runtime built
    // otherwise (other screens, elements or timers), before changing anything.
    void save(RuntimeSnapshot& into) const;
    void restore(const RuntimeSnapshot& snapshot);
    // The runtime's clockwork (Clock.Now, Changes.Fingerprint, Changes.TicksReadText and
    // Screens.ShownLast, the place of the screen shown last), Changes.Count, then every
    // screen.
    void describe(StateVisitor& visitor) const;
    // The clockwork alone: the runtime's, then every screen's timers'.
    void describe_clockwork(StateVisitor& visitor) const;

private:
    friend class Screen;
    void register_screen(Screen& s) { screens_.push_back(&s); }
    void describe_own_clockwork(StateVisitor& visitor) const;
    void screen_shown(Screen& s) { active_ = &s; }

    ChangeCounter changes_;
    Scheduler scheduler_{changes_};
    PictureBook pictures_;
    std::vector<Screen*> screens_;
    Screen* active_ = nullptr;
};

}  // namespace runtime

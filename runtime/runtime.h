// The forms runtime: the clock and its scheduler, the book of pictures, the change counter
// and the screens. One per program; everything runs on one thread, one handler at a time.
#pragma once

#include <vector>

#include "runtime/change_counter.h"
#include "runtime/picture.h"
#include "runtime/scheduler.h"
#include "runtime/screen.h"

namespace runtime {

class Runtime {
public:
    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    ChangeCounter& changes() { return changes_; }
    Scheduler& scheduler() { return scheduler_; }
    PictureBook& pictures() { return pictures_; }
    const PictureBook& pictures() const { return pictures_; }
    Ms now() const { return scheduler_.now(); }

    // The screen that was shown last and is still visible.
    Screen* shown_screen() const;
    const std::vector<Screen*>& screens() const { return screens_; }

private:
    friend class Screen;
    void register_screen(Screen& s) { screens_.push_back(&s); }
    void screen_shown(Screen& s) { active_ = &s; }

    ChangeCounter changes_;
    Scheduler scheduler_{changes_};
    PictureBook pictures_;
    std::vector<Screen*> screens_;
    Screen* active_ = nullptr;
};

}  // namespace runtime

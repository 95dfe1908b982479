#include "runtime/runtime.h"

namespace runtime {

Screen* Runtime::shown_screen() const {
    if (active_ && active_->visible()) return active_;
    for (Screen* s : screens_)
        if (s->visible()) return s;
    return nullptr;
}

}  // namespace runtime

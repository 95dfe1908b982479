#include "frontend/qt/front_end_keys.h"

namespace frontend {

std::optional<FrontEndKey> front_end_key(const QKeyEvent& event, bool full_screen,
                                         bool match_over) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const FrontEndKey& key : kFrontEndKeys) {
        if (key.key != event.key() || modifiers != key.modifiers) continue;
        if (key.when == Whenever::InFullScreen && !full_screen) continue;
        if (key.when == Whenever::MatchOver && !match_over) continue;
        return key;
    }
    return std::nullopt;
}

}  // namespace frontend

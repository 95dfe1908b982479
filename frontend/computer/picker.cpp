/*
 * Runs one player's choices on the select screen. Each visit, restart draws a deadline for
 * picking. Act, called every kLookMs, clicks a random portrait once that deadline passes with no
 * fighter named. When it may press Done, it waits kShowPairMs after the captions last changed.
 */
#include "frontend/computer/picker.h"

namespace computer {

using fighters::PlayerNo;
using runtime::Ms;

bool names_a_fighter(const std::string& caption) {
    for (fighters::Character c : fighters::kAllCharacters) {
        std::string_view name = fighters::info(c).name;
        // The name must follow a space, so "Player 2:  Rox" matches Rox at index 10, while a
        // caption that merely ends in those letters does not.
        if (caption.size() > name.size() && caption.ends_with(name) &&
            caption[caption.size() - name.size() - 1] == ' ')
            return true;
    }
    return false;
}

void Picker::restart(Ms now, Chance& chance) {
    // It looks again at the very next millisecond, and the pick waits 700 to 1300 ms, drawn from
    // chance.
    next_look_ = now + 1;
    pick_at_ = now + chance.between(kPickLowMs, kPickHighMs);
    done_at_.reset();
    captions_seen_.clear();
}

void Picker::describe(runtime::StateVisitor& visitor, std::string_view object) const {
    visitor.number(object, "NextLook", next_look_);
    visitor.number(object, "PickAt", pick_at_);
    visitor.moment(object, "DoneAt", done_at_);
    visitor.text(object, "CaptionsSeen", captions_seen_);
}

void Picker::act(Ms now, const screens::SelectForm& select, bool presses_done, Chance& chance,
                 const std::function<void(runtime::Element&)>& click) {
    next_look_ = now + kLookMs;
    bool one = me_ == PlayerNo::One;
    const std::string& mine = (one ? select.Player1Text : select.Player2Text).caption();
    if (!names_a_fighter(mine) && now >= pick_at_) {
        auto& row = one ? select.player1_portraits : select.player2_portraits;
        click(*row[std::size_t(chance.below(row.size()))]);
    }
    if (!presses_done) return;
    // "Done" a while after the last change of either pick, once it can be clicked.
    std::string captions = select.Player1Text.caption() + '\n' + select.Player2Text.caption();
    // Any change to either caption, such as a person picking again, restarts the pause before
    // Done.
    if (captions != captions_seen_) {
        captions_seen_ = captions;
        done_at_.reset();
    }
    bool both = names_a_fighter(select.Player1Text.caption()) &&
                names_a_fighter(select.Player2Text.caption());
    if (!both) return;
    if (!done_at_) done_at_ = now + kShowPairMs;
    if (now >= *done_at_ && select.GoCommandButton.enabled()) {
        done_at_.reset();
        click(select.GoCommandButton);
    }
}

}  // namespace computer

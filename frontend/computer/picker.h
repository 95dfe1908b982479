// The computer on the select screen, for one player: when nobody has picked its player's
// fighter a moment after the screen opened, it clicks one of its row's portraits at random.
// In a demo (the computer plays both fighters) player 1's computer also clicks "Done" once
// both have picked and the button can be clicked, after a pause to show the pair.
#pragma once

#include <functional>
#include <optional>

#include "frontend/computer/chance.h"
#include "screens/program.h"

namespace computer {

class Picker {
public:
    explicit Picker(fighters::PlayerNo me) : me_(me) {}

    // The select screen has just been seen (again) at `now`.
    void restart(runtime::Ms now, Chance& chance);
    runtime::Ms next_due() const { return next_look_; }
    // Looks at the select screen and clicks what it decides on with `click`.
    void act(runtime::Ms now, const screens::SelectForm& select, bool presses_done, Chance& chance,
             const std::function<void(runtime::Element&)>& click);

    // What it keeps in mind, as fields of `object` (runtime/snapshot.h).
    void describe(runtime::StateVisitor& visitor, std::string_view object) const;

    // How long it leaves a person to pick for it, and how long a demo shows the pair.
    static constexpr int kPickLowMs = 700;
    static constexpr int kPickHighMs = 1300;
    static constexpr int kShowPairMs = 1500;
    static constexpr int kLookMs = 100;

private:
    fighters::PlayerNo me_;
    runtime::Ms next_look_ = 0;
    runtime::Ms pick_at_ = 0;
    std::optional<runtime::Ms> done_at_;
    std::string captions_seen_;
};

// Whether a player caption of the select screen names a fighter ("Player 2:  Rox"), as it
// does once the player has picked during this visit.
bool names_a_fighter(const std::string& caption);

}  // namespace computer

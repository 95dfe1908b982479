// The character select screen: each player clicks one of five portraits; "Done" becomes
// clickable once both have picked during this visit.
#pragma once

#include <array>

#include "fighters/battle_form.h"
#include "shell/core/runtime.h"

namespace shell {

class SelectForm : public core::Screen {
public:
    SelectForm(core::Runtime& runtime, fighters::Module1& module);

    fighters::Module1& module;

    // Elements in drawing order, back to front; the button over all.
    core::Shape& BackgroundBox0;  // named BackgroundBox(0)
    core::Shape& BackgroundBox1;  // named BackgroundBox(1)
    core::Label& TitleCaption;
    std::array<core::Image*, fighters::kCharacterCount> player1_portraits;  // ManImage .. SlimeImage
    core::Label& Player1Text;
    std::array<core::Image*, fighters::kCharacterCount> player2_portraits;  // ManImage2 .. SlimeImage2
    core::Label& VSCaption;
    core::Shape& BorderShape;
    core::Shape& BorderShape2;
    core::Label& Player2Text;
    core::Button& GoCommandButton;

    core::Timer& ReadyCheckTimer;

    core::Variable P2Ready;
    core::Variable P1Ready;

    // The portrait group of the picture book: a character facing right for player 1 (index
    // 0-4), mirrored for player 2 (index 5-9).
    static constexpr std::string_view kPortraits = "Portraits";

private:
    void Activate();
    void Pick(fighters::PlayerNo player, fighters::Character c);
    void ReadyCheck();
};

}  // namespace shell

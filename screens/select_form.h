// The character select screen: each player clicks one of five portraits; "Done" becomes
// clickable once both have picked during this visit.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "fighters/battle_form.h"
#include "runtime/runtime.h"

namespace screens {

class SelectForm : public runtime::Screen {
public:
    SelectForm(runtime::Runtime& runtime, fighters::Module1& module);

    fighters::Module1& module;

    // Elements in drawing order, back to front; the button over all.
    runtime::Shape& BackgroundBox0;  // named BackgroundBox(0)
    runtime::Shape& BackgroundBox1;  // named BackgroundBox(1)
    runtime::Label& TitleCaption;
    std::array<runtime::Image*, fighters::kCharacterCount>
        player1_portraits;  // ManImage .. SlimeImage
    runtime::Label& Player1Text;
    std::array<runtime::Image*, fighters::kCharacterCount>
        player2_portraits;  // ManImage2 .. SlimeImage2
    runtime::Label& VSCaption;
    runtime::Shape& BorderShape;
    runtime::Shape& BorderShape2;
    runtime::Label& Player2Text;
    runtime::Button& GoCommandButton;

    runtime::Timer& ReadyCheckTimer;

    runtime::Variable P2Ready;
    runtime::Variable P1Ready;

    // The portrait group of the picture book: a character facing right for player 1 (index
    // 0-4), mirrored for player 2 (index 5-9).
    static constexpr std::string_view kPortraits = "Portraits";
    // The name of a player's portrait of a character: ManImage .. SlimeImage for player 1,
    // ManImage2 .. SlimeImage2 for player 2.
    static std::string portrait_name(fighters::PlayerNo player, fighters::Character c);

private:
    void Activate();
    void Pick(fighters::PlayerNo player, fighters::Character c);
    void ReadyCheck();
};

}  // namespace screens

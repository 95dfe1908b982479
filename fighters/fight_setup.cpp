#include "fighters/fight_setup.h"

#include "fighters/rules.h"

namespace fighters {

void SetUpFight(BattleForm& b) {
    b.P2BlockBool = 0;
    b.P1BlockBool = 0;
    b.P2FallBool = 0;
    b.P1FallBool = 0;
    b.P2LowBlock = 0;
    b.P1LowBlock = 0;

    b.Player1.set_left(kPlayer1StartLeft);
    b.Player1.set_top(kFighterTop);
    b.Player2.set_left(kPlayer2StartLeft);
    b.Player2.set_top(kFighterTop);

    b.set_focus(&b.KeyDownText);
    b.KeyDownText.set_text("");

    // Player 2 starts with direction 1 (facing right in its values) although it shows its
    // left-facing frame; its facing check puts that right within 25 ms.
    b.P1Direction = 0;
    b.P2Direction = 1;

    b.P1Stand = -1;
    b.P2Stand = -1;

    b.P1HealthInt = kFullHealth;
    b.P2HealthInt = kFullHealth;

    b.Player1HealthBar.set_width(b.P1HealthInt);
    b.Player2HealthBar.set_width(b.P2HealthInt);
    b.Player1Health.set_width(b.P1HealthInt);
    b.Player2Health.set_width(b.P2HealthInt);

    for (PlayerNo p : {PlayerNo::One, PlayerNo::Two}) {
        Side& s = b.side(p);
        const CharacterInfo& ci = info(b.character(p));
        // Each fighter starts on the Stand frame that faces the other's start place.
        Facing start_facing = facing_of(p, 0);
        ShowFrame(s.fighter, b.own_sheet(p), ci.facing(start_facing).stand);
        s.punch.set_interval(ci.attack_ms(Attack::Punch, p));
        s.kick.set_interval(ci.attack_ms(Attack::Kick, p));
    }
}

}  // namespace fighters

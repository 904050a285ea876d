/*
 * Answers questions about a battle's two sides and keeps one shared pair parked for the battle
 * about to start.
 */
#include "game/combat/CombatSides.h"

#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

void CombatSides::Release()
{
    attacker.reset();
    defender.reset();
}

bool CombatSides::AttackerIsComputer() const
{
    // A missing or neutral attacker counts as the computer, as does an owner id for which no
    // player is found.
    if (!attacker || attacker->OwnerPlayerId() == -1)
        return true;
    const World* world = Services().world;
    const Player* player = world != nullptr ? world->FindPlayer(attacker->OwnerPlayerId()) : nullptr;
    return player == nullptr || player->Kind() != Player::KindHuman;
}

Hero* CombatSides::HeroWithArtifact(int32_t artifactType) const
{
    // The attacker is asked first, so its hero is returned when both carry the artifact.
    for (const CombatParticipant* side : {attacker.get(), defender.get()}) {
        Hero* hero = side != nullptr ? side->GetHero() : nullptr;
        if (hero != nullptr && hero->Artifacts().HasArtifactType(static_cast<uint32_t>(artifactType)))
            return hero;
    }
    return nullptr;
}

CombatSides& PendingCombatSides()
{
    static CombatSides pending;
    return pending;
}

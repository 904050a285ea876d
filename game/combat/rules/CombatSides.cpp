/*
 * Builds the two sides of an encounter for each kind of defender and answers questions about them.
 * Each factory wraps its defender in the matching participant and hands it to Meet, which adds the
 * attacking hero and introduces the sides to each other. The returned pair owns both participants.
 */
#include "game/combat/rules/CombatSides.h"

#include <utility>

#include "game/combat/rules/BattleParticipants.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"

namespace {

CombatSides Meet(Hero& hero, std::unique_ptr<CombatParticipant> defender)
{
    CombatSides sides;
    sides.attacker = std::make_unique<HeroParticipant>(hero, AttackerSide);
    sides.defender = std::move(defender);
    // Both participants exist before either meets the other, and the attacker goes first. They
    // live on the heap, so their addresses stay the same when the pair is returned.
    sides.attacker->MeetOpponent(*sides.defender);
    sides.defender->MeetOpponent(*sides.attacker);
    return sides;
}

}  // namespace

CombatSides CombatSides::HeroVsHero(Hero& attacker, Hero& defender)
{
    return Meet(attacker, std::make_unique<HeroParticipant>(defender, DefenderSide));
}

CombatSides CombatSides::HeroVsCastle(Hero& hero, Castle& castle)
{
    return Meet(hero, std::make_unique<CastleParticipant>(castle));
}

CombatSides CombatSides::HeroVsOwnableConstruction(Hero& hero, OwnableConstruction& construction)
{
    return Meet(hero, std::make_unique<OwnableConstructionParticipant>(construction));
}

CombatSides CombatSides::HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site)
{
    return Meet(hero, std::make_unique<VisitableConstructionParticipant>(site));
}

CombatSides CombatSides::HeroVsMapItem(Hero& hero, MapItem& item)
{
    return Meet(hero, std::make_unique<MapItemParticipant>(item));
}

CombatSides CombatSides::HeroVsMapEvent(Hero& hero, MapEvent& event)
{
    return Meet(hero, std::make_unique<MapEventParticipant>(event));
}

CombatSides CombatSides::HeroVsMapGuard(Hero& hero, MapGuard& guard)
{
    return Meet(hero, std::make_unique<MapGuardParticipant>(guard));
}

void CombatSides::Release()
{
    attacker.reset();
    defender.reset();
}

bool IsComputerSide(const CombatParticipant* side)
{
    // No side, no owner, no world and an owner the world can't find all count as the computer;
    // only a player of the human kind gives false.
    if (side == nullptr || side->OwnerPlayerId() == -1)
        return true;
    const World* world = Services().world;
    const Player* player = world != nullptr ? world->FindPlayer(side->OwnerPlayerId()) : nullptr;
    return player == nullptr || player->Kind() != Player::KindHuman;
}

bool CombatSides::AttackerIsComputer() const
{
    return IsComputerSide(attacker.get());
}

Hero* CombatSides::HeroWithArtifact(int32_t artifactType) const
{
    // The leading :: is needed: inside the class the bare name finds this member, not the free
    // function.
    return ::HeroWithArtifact(attacker.get(), defender.get(), artifactType);
}

Hero* HeroWithArtifact(const CombatParticipant* attacker, const CombatParticipant* defender, int32_t artifactType)
{
    // The attacker is asked first, so its hero is returned when both wear the artifact.
    for (const CombatParticipant* side : {attacker, defender}) {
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

#pragma once

// The two sides of an encounter, owned: the encounter code builds them, the battle keeps them for its
// whole length (an interactive battle outlives the call that started it), and the controller's end
// releases them after both sides have applied the result.

#include <memory>

#include "game/combat/rules/CombatParticipant.h"

// Artifact types that change what a battle allows: no spell is cast, nobody retreats or surrenders.
inline constexpr int32_t NoMagicArtifactType = 2;
inline constexpr int32_t NoRetreatArtifactType = 3;

class Castle;
class Hero;
class MapEvent;
class MapGuard;
class MapItem;
class OwnableConstruction;
class VisitableConstruction;

struct CombatSides {
    std::unique_ptr<CombatParticipant> attacker;
    std::unique_ptr<CombatParticipant> defender;

    // The encounters: the attacking hero's side and the defender's, each having met the other (a
    // castle's visiting hero and garrison tossed, a wandering group split against the hero).
    static CombatSides HeroVsHero(Hero& attacker, Hero& defender);
    static CombatSides HeroVsCastle(Hero& hero, Castle& castle);
    static CombatSides HeroVsOwnableConstruction(Hero& hero, OwnableConstruction& construction);
    static CombatSides HeroVsVisitableConstruction(Hero& hero, VisitableConstruction& site);
    static CombatSides HeroVsMapItem(Hero& hero, MapItem& item);
    static CombatSides HeroVsMapEvent(Hero& hero, MapEvent& event);
    static CombatSides HeroVsMapGuard(Hero& hero, MapGuard& guard);

    // Deletes the attacker, then the defender.
    void Release();
    // The attacker is neutral or not a human player's.
    bool AttackerIsComputer() const;
    // The attacker's hero when it wears an artifact of the type, else the defender's, else none.
    Hero* HeroWithArtifact(int32_t artifactType) const;
};

// The side is neutral or not a human player's.
bool IsComputerSide(const CombatParticipant* side);
// The attacker's hero when it wears an artifact of the type, else the defender's, else none.
Hero* HeroWithArtifact(const CombatParticipant* attacker, const CombatParticipant* defender, int32_t artifactType);

// Sides parked by the encounter code for the battle driver that the Game is about to make; the driver
// takes them over when it begins with these two sides.
CombatSides& PendingCombatSides();

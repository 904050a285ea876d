#pragma once

// What the Game asks of the battle code and of the hall of fame. The combat folder builds the two sides
// of an encounter and the drivers that fight it; the dialogs folder keeps the high-score table. Both
// live above the model, which reaches them only through these interfaces; the program installs them at
// start-up (Game::SetBattleDrivers, Game::SetHallOfFame) and tests install fakes.

#include <cstdint>
#include <memory>

#include "game/model/program/TypedObject.h"
#include "vuvoz/base/String.h"

// One side of a battle: a hero, a castle, or the guards of a site, an item, an event or a wandering group.
// Each kind answers the type query with its own tag; a side that is none of them answers this one.
class BattleParticipant : public TypedObject {
    ZV_TYPED_OBJECT(BattleParticipant)
public:
    virtual ~BattleParticipant() = default;
    // The owning player's colour, -1 for a neutral side.
    virtual int32_t OwnerPlayerId() const = 0;
};

// The pair the encounter code builds; both sides belong to the caller for the length of the battle.
struct BattleSides {
    BattleParticipant* attacker = nullptr;
    BattleParticipant* defender = nullptr;
};

// A battle driver. Begin sets the battle up and starts it; an automatic driver fights it to the end inside
// that call. Either way the driver's end applies the result to both sides and then calls Game::EndBattle,
// which takes the driver away: nothing of the driver runs after that call.
class BattleController {
public:
    virtual ~BattleController() = default;
    virtual void Begin(BattleParticipant& attacker, BattleParticipant& defender) = 0;
    // The program ends with the battle still being fought (the window was closed): what the battle took
    // from the sides' heroes while it ran (the spell points of the spells cast) is given back, so the World
    // stands as it did when the battle began and can be saved so. The battle is not ended: no result is
    // applied and nothing of the driver runs afterwards.
    virtual void Withdraw() = 0;
};

// The two kinds of driver: the automatic one (the combat AI acts for both sides; the result dialog only
// when showResult) and the interactive one, which shows the battle view.
class BattleDrivers {
public:
    virtual ~BattleDrivers() = default;
    virtual std::unique_ptr<BattleController> CreateAutomatic(bool showResult) = 0;
    virtual std::unique_ptr<BattleController> CreateInteractive() = 0;
};

// A finished game's line in the high-score table.
struct HighScoreEntry {
    // The longest land name an entry keeps: a victory cuts a longer map name to it.
    static constexpr uint32_t MaxLandNameLength = 256;

    String landName;  // the scenario's name
    uint32_t date = 0;  // local time in minutes since 1 January 1601
    int32_t days = 0;
    int32_t score = 0;
};

// The hall of fame for a finished game: loads the table from the file, inserts the entry when it
// qualifies, saves the file and shows the table; returns when the player closes it.
class HallOfFame {
public:
    virtual ~HallOfFame() = default;
    virtual void EnterFinishedGame(const String& path, const HighScoreEntry& entry) = 0;
};

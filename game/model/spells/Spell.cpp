/*
 * Works out mana costs and effect strengths from a spell's table row and a hero's stats, casts the
 * two adventure spells and builds the shared spell objects. The hero's school level picks one of
 * the row's four mastery entries, whose values are scaled in 64 bits and clamped to 32 on return.
 * CreateSpell turns a row's kind into a class, SpellObjectTable calls it once per id, and callers
 * reach the results through SpellObjects.
 */
#include "game/model/spells/Spell.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/SpellServices.h"
#include "game/model/world/World.h"

#include <climits>
#include <new>

namespace {

constexpr int TownPortalSound = 14;

int32_t Held32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// The product is widened to 64 bits before it is multiplied, and the percentage of it drops its
// fraction: power 5, value 10 and 25 percent give 50 + 12 = 62.
int64_t Strength(const Hero& hero, int16_t value)
{
    const int64_t base = int64_t{hero.GetStat(StatSpellPower)} * value;
    return base + base * hero.GetStat(StatSpellEffectPercent) / 100;
}

// The half is taken after the percentage bonus and loses its fraction: 62 becomes 93, and 25
// becomes 37.
int64_t WithUltimate(const Hero& hero, int64_t v)
{
    return hero.HasUltimatePower(1) ? v + (v >> 1) : v;
}

}  // namespace

int GetSpellSchoolLevel(int32_t spell, const Hero* hero)
{
    if (!hero || !IsSpellId(spell))
        return 0;
    const int32_t level = hero->GetStat(StatAirSchool + SpellInfoOf(spell).school);
    return level < 0 ? 0 : level > 3 ? 3 : level;
}

// Any school level gives the same reduction: Magic Arrow falls from 5 to 4, Town Portal from 25 to
// 20.
int GetSpellManaCost(int32_t spell, const Hero* hero)
{
    if (!IsSpellId(spell))
        return 0;
    const SpellInfo& info = SpellInfoOf(spell);
    if (hero && GetSpellSchoolLevel(spell, hero) > 0)
        return info.cost - (info.level + 1);
    return info.cost;
}

// The level is held to 0-3, which keeps the index inside the four entries; a null hero reads the
// first. Info does not check the id, so a Spell must be made with one that IsSpellId accepts.
const SpellMastery& Spell::MasteryFor(const Hero* hero) const
{
    return Info().mastery[static_cast<size_t>(GetSpellSchoolLevel(static_cast<int32_t>(m_id), hero))];
}

int32_t Spell::EffectValueA(const Hero& hero) const
{
    return Held32(WithUltimate(hero, Strength(hero, MasteryFor(&hero).valueA)));
}

int32_t Spell::EffectValueB(const Hero& hero) const
{
    return Held32(WithUltimate(hero, Strength(hero, MasteryFor(&hero).valueB)));
}

int32_t Spell::EffectValueC(const Hero& hero) const
{
    return Held32(Strength(hero, MasteryFor(&hero).valueA));
}

bool TownPortalSpell::Cast(Hero& hero)
{
    Player* player = hero.Owner();
    World* world = Services().world;
    if (!player || !world || player->Kind() != Player::KindHuman)
        return false;

    Castle* target = nullptr;
    // The first value is a plain switch here: 0 takes the nearest castle, anything else opens the
    // selection.
    if (MasteryFor(&hero).valueA != 0) {
        std::vector<Castle*> castles;
        for (int i = 0; i < player->CastleCount(); ++i)
            castles.push_back(player->CastleAt(i));
        const int chosen = Installed<SpellDialogs>().SelectCastle(castles, UiTextString(UiTextId::SelectDestination),
                                                                  UiTextString(UiTextId::Ok));
        if (chosen < 0 || chosen >= static_cast<int>(castles.size()))
            return false;
        target = castles[static_cast<size_t>(chosen)];
    } else {
        int64_t best = INT64_MAX;
        const MapPoint at = hero.Position();
        for (int i = 0; i < player->CastleCount(); ++i) {
            Castle* castle = player->CastleAt(i);
            const MapPoint c = castle->Position();
            const int64_t dx = int64_t{c.x} - at.x;
            const int64_t dy = int64_t{c.y} - at.y;
            // Distance is the sum of the two axis differences, not a straight line: from (10, 10)
            // to (13, 6) it is 7. The strict comparison below keeps the earlier castle on a tie.
            const int64_t distance = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
            if (distance < best) {
                best = distance;
                target = castle;
            }
        }
        if (target && target->VisitingHero())
            return false;
    }
    // A castle someone already stands in cannot take the hero (a chosen one included): the object grid
    // holds one hero a cell.
    if (!target || target->VisitingHero())
        return false;

    // Both cells are read before the move because ShowTeleport needs the starting one afterwards.
    const MapPoint from = hero.Position();
    const MapPoint to = target->Position();
    if (!world->MoveHero(from, to))
        return false;
    hero.ClearPath();
    Installed<ModelGame>().CenterOnHero(hero);
    Installed<SpellFeedback>().ShowTeleport(hero, from, to);
    Installed<ModelGame>().PlaySound(TownPortalSound);
    return true;
}

bool VisionsSpell::Cast(Hero& hero)
{
    // The value goes in as stored, 5, 10 or 15, without scaling by spell power.
    hero.AddTimedSpellEffect(static_cast<int32_t>(Id()), MasteryFor(&hero).valueA);
    return true;
}

// A kind without a case and a failed allocation both end as a null pointer, since nothrow new does
// not throw.
std::unique_ptr<Spell> CreateSpell(int32_t id)
{
    if (!IsSpellId(id))
        return nullptr;
    const uint32_t spell = static_cast<uint32_t>(id);
    Spell* made = nullptr;
    switch (SpellInfoOf(id).kind) {
    case DamageKind:
        made = new (std::nothrow) DamageSpell(spell);
        break;
    case EffectKind:
        made = new (std::nothrow) EffectSpell(spell);
        break;
    case DisruptingRayKind:
        made = new (std::nothrow) DisruptingRaySpell(spell);
        break;
    case RaiseDeadKind:
        made = new (std::nothrow) RaiseDeadSpell(spell);
        break;
    case SummonKind:
        made = new (std::nothrow) SummonSpell(spell);
        break;
    case BlessCurseKind:
        made = new (std::nothrow) BlessCurseSpell(spell);
        break;
    case BlindKind:
        made = new (std::nothrow) BlindSpell(spell);
        break;
    case EarthquakeKind:
        made = new (std::nothrow) EarthquakeSpell(spell);
        break;
    case DispelKind:
        made = new (std::nothrow) DispelSpell(spell);
        break;
    case CureKind:
        made = new (std::nothrow) CureSpell(spell);
        break;
    case TownPortalKind:
        made = new (std::nothrow) TownPortalSpell(spell);
        break;
    case AntiMagicKind:
        made = new (std::nothrow) AntiMagicSpell(spell);
        break;
    case PrayerKind:
        made = new (std::nothrow) PrayerSpell(spell);
        break;
    case VisionsKind:
        made = new (std::nothrow) VisionsSpell(spell);
        break;
    default:
        break;
    }
    return std::unique_ptr<Spell>(made);
}

SpellObjectTable::SpellObjectTable()
{
    Build();
}

SpellObjectTable::SpellObjectTable(Unbuilt)
{ }

// Defined here, where Spell is complete, because destroying the unique_ptr elements needs the full
// type.
SpellObjectTable::~SpellObjectTable() = default;
SpellObjectTable::SpellObjectTable(SpellObjectTable&& other) noexcept = default;
SpellObjectTable& SpellObjectTable::operator=(SpellObjectTable&& other) noexcept = default;

AdventureSpell* SpellObjectTable::AdventureAt(int32_t id) const
{
    return QueryAs<AdventureSpell>(At(id));
}

// Pointers handed out by At die with the clear. A null from CreateSpell is still appended, so each
// later spell keeps its id as its index.
void SpellObjectTable::Build()
{
    m_spells.clear();
    for (int32_t id = 0; id < SpellTableSize; ++id)
        m_spells.push_back(CreateSpell(id));
}

// Bounded by what has been built, so an Unbuilt table answers null for every id.
Spell* SpellObjectTable::At(int32_t id) const
{
    return id >= 0 && id < Count() ? m_spells[static_cast<size_t>(id)].get() : nullptr;
}

const SpellObjectTable& SpellObjects()
{
    if (const GameObjectDatabase* database = Services().database)
        return database->spellObjects;
    // Made on the first call without a database and kept from then on; its objects are not the
    // database's, so pointers from the two never compare equal.
    static const SpellObjectTable spare;
    return spare;
}

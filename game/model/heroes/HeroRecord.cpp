/*
 * Writes a hero to a saved record and restores one from it, with one field list serving both
 * directions. Save copies the hero into a plain body and passes it through the transfer templates
 * with a writer; Load passes an empty body through the same templates with a reader, and touches
 * the hero only once the whole body has been accepted. ReadHeroRecord comes first on reading: the
 * leading template index decides which pooled hero is taken, and that hero loads the rest. The
 * order of the transfer calls is the record's layout, so moving one changes both directions.
 */
#include "game/model/heroes/HeroRecord.h"

#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroPool.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

// Everything a record holds after its template index, described once for both directions: the writer
// fills it from the hero, the reader checks it whole before Hero::Load applies it.
struct HeroRecordBody {
    HeroPlacement placement;
    String name;
    // A level or experience of 0 in a record means that Load keeps the value the hero already has.
    uint32_t level = 0;
    uint32_t experience = 0;
    std::vector<SkillEntry> skills;
    std::vector<ArtifactEntry> artifacts;
    std::vector<HeroModifier> modifiers;
    StatTable base{};
    Army army;
    std::optional<std::vector<uint16_t>> known;  // none: the record leaves the hero's own
    std::vector<uint16_t> recent;
    // Negative spell or travel points stand for "not given", and Load then fills them to the
    // hero's full amount. 0 is a real value and stays 0.
    int32_t spellPoints = -1;
    int32_t travelPoints = -1;
    uint8_t notMovedToday = 1;
};

inline constexpr uint16_t NoStat = 0xFFFF;

// The ultimate artifact is accepted before the database is looked at, so it passes even with no
// database. Any other id needs one and must lie below its artifact count.
bool ValidArtifact(uint16_t id)
{
    const GameObjectDatabase* database = Services().database;
    if (id == UltimateArtifactId)
        return true;
    return database && id < database->artifacts.Count();
}

template <typename Archive>
void TransferPlacement(Archive& a, RecordRef<Archive, HeroPlacement> placement)
{
    // The owner travels as one byte, so every negative colour is folded into the no-owner mark.
    // When reading, this first value is overwritten by the byte from the stream.
    uint8_t owner = placement.owner < 0 ? HeroRecordNoOwner : static_cast<uint8_t>(placement.owner);
    a.template As<uint8_t>(owner);
    TransferPoint(a, placement.position);
    a.template As<uint8_t>(placement.facing);
    TransferPoint(a, placement.destination);
    if constexpr (Archive::Reading) {
        // Checked on the raw byte, before it becomes a colour: 0 to 5 or the no-owner mark,
        // nothing else.
        a.Require(owner == HeroRecordNoOwner || owner <= 5);
        placement.owner = owner == HeroRecordNoOwner ? NoOwner : owner;
    }
}

// Skill pairs; a skill or level outside the tables, or a skill named twice, refuses the record.
template <typename Archive>
void TransferSkills(Archive& a, RecordRef<Archive, std::vector<SkillEntry>> skills)
{
    a.template List<uint8_t>(skills, 2, MaxHeroSkills, [](auto& r, auto& entry) {
        r.template As<uint8_t>(entry.skill);
        r.template As<uint8_t>(entry.level);
    });
    if constexpr (Archive::Reading)
        for (size_t i = 0; i < skills.size() && a.Ok(); ++i) {
            const SkillEntry& entry = skills[i];
            a.Require(entry.skill < SecondarySkillCount && entry.level < SkillLevelCount);
            // Compares the entry with those before it, so of two equal skills the second one
            // refuses the record.
            for (size_t k = 0; k < i; ++k)
                a.Require(skills[k].skill != entry.skill);
        }
}

// (id, slot) pairs: an artifact the database does not have, or two in one body slot, refuses the record.
template <typename Archive>
void TransferArtifacts(Archive& a, RecordRef<Archive, std::vector<ArtifactEntry>> artifacts)
{
    a.template List<uint16_t>(artifacts, 4, MaxRecordArtifacts, [](auto& r, auto& entry) {
        r.template As<uint16_t>(entry.id);
        r.template As<uint16_t>(entry.slot);
    });
    if constexpr (Archive::Reading) {
        std::array<bool, ArtifactSlotCount> slotTaken{};
        for (const ArtifactEntry& entry : artifacts) {
            a.Require(ValidArtifact(entry.id));
            // Backpack entries skip the slot test, because any number of them share that one slot
            // value.
            if (!a.Ok() || entry.slot == BackpackSlot)
                continue;
            // The range is tested first so that slotTaken is never indexed beyond its end. For the
            // same reason the slot is marked below only if this check has passed.
            a.Require(entry.slot < ArtifactSlotCount && !slotTaken[entry.slot]);
            if (a.Ok())
                slotTaken[entry.slot] = true;
        }
    }
}

// A modifier's stat is stored as 0xFFFF for a marker that changes none.
template <typename Archive>
void TransferModifiers(Archive& a, RecordRef<Archive, std::vector<HeroModifier>> modifiers)
{
    // 12 is the size of one stored entry, 4 + 2 + 2 + 4 bytes for the fields below, as 2 and 4 are
    // in the lists above. A changed field needs a changed number.
    a.template List<uint16_t>(modifiers, 12, MaxRecordModifiers, [](auto& r, auto& modifier) {
        uint16_t stat = modifier.stat == HeroModifier::Marker ? NoStat : static_cast<uint16_t>(modifier.stat);
        r.template As<uint32_t>(modifier.origin);
        r.template As<uint16_t>(stat);
        r.template As<uint16_t>(modifier.source);
        r.template As<uint32_t>(modifier.amount);
        if constexpr (std::decay_t<decltype(r)>::Reading) {
            r.Require(stat == NoStat || stat < HeroStatCount);
            // Accepts only 0 to 2. Load also relies on this range when it clears old modifiers.
            r.Require(modifier.source >= HeroModifier::UntilNewDay && modifier.source <= HeroModifier::UntilBattle);
            modifier.stat = stat == NoStat ? HeroModifier::Marker : stat;
        }
    });
}

// Spell ids past the spell table, and repeats, are dropped on reading, keeping the others in file order.
template <typename Stored, typename Archive>
void TransferSpells(Archive& a, RecordRef<Archive, std::vector<uint16_t>> spells)
{
    // The largest count the stored count type can express: 65535 for the known spells, 255 for the
    // recent ones.
    constexpr size_t most = std::numeric_limits<Stored>::max();
    auto transferId = [](auto& r, auto& id) { r.template As<uint16_t>(id); };
    if constexpr (Archive::Reading) {
        // Read into a list of its own so that unwanted ids can be filtered out. With ids 4, 4, 9,
        // all within the table, the hero gets 4, 9, and the record is still accepted.
        std::vector<uint16_t> listed;
        a.template List<Stored>(listed, 2, most, transferId);
        for (uint16_t id : listed)
            if (id < SpellCount && std::find(spells.begin(), spells.end(), id) == spells.end())
                spells.push_back(id);
    } else {
        a.template List<Stored>(spells, 2, most, transferId);
    }
}

// The template index that leads every record: the reader takes the hero of that template from the pool.
template <typename Archive>
void TransferTemplateIndex(Archive& a, RecordRef<Archive, uint16_t> index)
{
    // Kept apart from the body because it must be read before there is a hero to call Load on.
    a.template As<uint16_t>(index);
}

// Fields in file order. The known spells stand behind a flag, which the writer always sets: a record
// whose flag is 0 has none.
template <typename Archive>
void TransferBody(Archive& a, RecordRef<Archive, HeroRecordBody> body)
{
    TransferPlacement(a, body.placement);
    TransferString(a, body.name);
    a.template As<uint32_t>(body.level);
    a.template As<uint32_t>(body.experience);
    // Both limits let Load cast these values to int32_t without a change of sign.
    if constexpr (Archive::Reading)
        a.Require(body.level <= static_cast<uint32_t>(MaxHeroLevel) && body.experience <= INT32_MAX);
    TransferSkills(a, body.skills);
    TransferArtifacts(a, body.artifacts);
    TransferModifiers(a, body.modifiers);
    TransferStatTable(a, body.base);
    TransferArmy(a, body.army);
    // When reading, this starts as 0, since the body has no list yet, and takes the flag from the
    // stream on the next line.
    uint8_t knownPresent = body.known ? 1 : 0;
    a.template As<uint8_t>(knownPresent);
    if (knownPresent != 0) {
        // The list must exist before it is dereferenced below. A set flag with no spells thus
        // gives an empty list, which differs from no list at all.
        if constexpr (Archive::Reading)
            body.known.emplace();
        TransferSpells<uint16_t>(a, *body.known);
    }
    TransferSpells<uint8_t>(a, body.recent);
    a.template As<int32_t>(body.spellPoints);
    a.template As<int32_t>(body.travelPoints);
    a.template As<uint8_t>(body.notMovedToday);
}

}  // namespace

// ---- The hero's record.

bool Hero::AddRecentSpell(int32_t spell)
{
    // Refuses an id outside the table or one already listed. The range test comes before the cast
    // to uint16_t, which would fold a negative or large id into another one.
    if (spell < 0 || spell >= SpellCount ||
        std::find(m_recentSpells.begin(), m_recentSpells.end(), spell) != m_recentSpells.end())
        return false;
    m_recentSpells.push_back(static_cast<uint16_t>(spell));
    return true;
}

bool Hero::Save(MemoryStream& stream, int32_t owner) const
{
    HeroRecordBody body;
    body.placement.owner = owner < 0 ? NoOwner : owner;
    body.placement.position = Position();
    body.placement.facing = m_facing;
    // Only the end of the planned path is saved, not its steps. A hero without a path names its
    // own cell as the destination.
    body.placement.destination = m_path.IsEmpty() ? Position() : MapPoint{m_path.LastStep().x, m_path.LastStep().y};
    body.name = m_name;
    body.level = static_cast<uint32_t>(m_level);
    body.experience = static_cast<uint32_t>(m_experience);
    body.skills = m_skills.Entries();
    for (uint16_t id : m_artifacts.Backpack())
        body.artifacts.push_back({id, BackpackSlot});
    for (int slot = 0; slot < ArtifactSlotCount; ++slot) {
        const uint16_t id = m_artifacts.SlotArtifact(slot);
        if (id != NoArtifact)
            body.artifacts.push_back({id, static_cast<uint16_t>(slot)});
    }
    body.modifiers = m_modifiers;
    body.base = m_base;
    body.army = m_army;
    body.known = m_knownSpells;
    body.recent = m_recentSpells;
    body.spellPoints = m_spellPoints;
    body.travelPoints = m_travelPoints;
    body.notMovedToday = m_notMovedToday;

    RecordWriter w(stream);
    // The index goes out ahead of the body, in the order ReadHeroRecord takes them in.
    TransferTemplateIndex(w, TemplateId());
    TransferBody(w, body);
    return RecordDone(w);
}

bool Hero::Load(MemoryStream& stream, bool onMap, HeroPlacement& placement)
{
    HeroRecordBody body;
    // The template index has already been read at this point, so a refused record rewinds the
    // stream to the start of the body, not of the record. The hero has not been changed by then.
    const uint32_t start = stream.Position();
    RecordReader r(stream);
    TransferBody(r, body);
    if (!r.Ok()) {
        stream.SetPosition(start);
        stream.MarkFailed();
        return false;
    }

    if (onMap)
        m_offMap = 0;
    SetPosition(body.placement.position);
    // Keeps the facing within 0 to 7 by its low three bits, so 9 becomes 1; a large value does not
    // refuse the record.
    m_facing = static_cast<uint8_t>(body.placement.facing & 7);
    m_name = body.name;
    if (body.level != 0)
        m_level = static_cast<int32_t>(body.level);
    if (body.experience != 0)
        m_experience = static_cast<int32_t>(body.experience);

    m_skills.Clear();
    m_skills.AddAll(body.skills);

    // A pooled hero may still carry artifacts from earlier. They are moved into a list that is
    // dropped, so the record's artifacts replace them instead of joining them.
    std::vector<uint16_t> discarded;
    m_artifacts.TakeAll(discarded);
    for (const ArtifactEntry& entry : body.artifacts) {
        if (entry.slot == BackpackSlot)
            m_artifacts.AddToBackpack(entry.id);
        else
            m_artifacts.PutInSlot(entry.id, entry.slot);
    }

    // Walks the end conditions as consecutive numbers, 0 to 2. A new one beyond UntilBattle would
    // need this loop and the reader's range check extended.
    for (int32_t source = HeroModifier::UntilNewDay; source <= HeroModifier::UntilBattle; ++source)
        RemoveModifiersOfSource(source);
    for (const HeroModifier& modifier : body.modifiers)
        AddModifier(modifier);

    m_base = body.base;

    // A record whose slots are all empty leaves the hero the army it already has, and no counts
    // are rolled for it.
    const bool armyGiven = std::any_of(body.army.slots.begin(), body.army.slots.end(),
                                       [](const CreatureStack& stack) { return !stack.IsEmpty(); });
    if (armyGiven) {
        m_army = body.army;
        RandomizeEmptyCounts(Dice(), m_army);
    }

    // Without a list the hero keeps its own spells; an empty list leaves it with none.
    if (body.known) {
        m_knownSpells.clear();
        for (uint16_t id : *body.known)
            LearnSpell(id);
    }
    for (uint16_t id : body.recent)
        AddRecentSpell(id);

    // Worked out after skills, artifacts, modifiers and base stats are in place, so the full
    // amounts are those of the restored hero.
    m_spellPoints = body.spellPoints < 0 ? MaxSpellPoints() : body.spellPoints;
    m_travelPoints = body.travelPoints < 0 ? TravelPointsPerDay() : body.travelPoints;
    m_notMovedToday = body.notMovedToday != 0 ? 1 : 0;
    // Owner and destination are not applied here but handed to the caller, and only on success.
    placement = body.placement;
    return true;
}

std::unique_ptr<Hero> ReadHeroRecord(MemoryStream& stream, HeroPool& pool, bool onMap, HeroPlacement& placement)
{
    uint16_t index = 0;
    if (!ReadRecord(stream, index, [](auto& a, auto& field) { TransferTemplateIndex(a, field); }))
        return nullptr;
    // Taking removes the hero from the pool, so a second record with the same index finds none
    // unless another hero of that template is pooled. The caller owns the returned hero; one whose
    // body is refused is destroyed with this pointer.
    std::unique_ptr<Hero> hero = pool.Take(index);
    if (!hero || !hero->Load(stream, onMap, placement))
        return nullptr;
    return hero;
}

#include "game/model/heroes/HeroRecord.h"

#include "game/model/armies/ArmyRecord.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/files/IdListRecord.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <limits>

namespace {

inline constexpr uint16_t NoStat = 0xFFFF;

bool FitsI16(int32_t value)
{
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

// Everything a record holds after its template index, read and checked before the hero is touched.
struct HeroRecordBody {
    HeroPlacement placement;
    String name;
    uint32_t level = 0;
    uint32_t experience = 0;
    std::vector<SkillEntry> skills;
    std::vector<ArtifactEntry> artifacts;
    std::vector<HeroModifier> modifiers;
    StatTable base{};
    Army army;
    uint8_t spellsPresent = 0;
    std::vector<uint16_t> known;
    std::vector<uint16_t> recent;
    int32_t spellPoints = -1;
    int32_t travelPoints = -1;
    uint8_t notMovedToday = 1;
};

bool ValidArtifact(uint16_t id)
{
    const GameObjectDatabase* database = Services().database;
    if (id == UltimateArtifactId)
        return true;
    return database && id < database->artifacts.Count();
}

// Each section's reader below mirrors its writer in Hero::Save; a false return leaves the stream failed
// or the value out of range, and the whole record is refused.

bool ReadPlacementAndName(MemoryStream& stream, HeroRecordBody& body)
{
    uint8_t owner = 0;
    stream.ReadU8(owner);
    body.placement.owner = owner == HeroRecordNoOwner ? NoOwner : owner;
    ReadPoint(stream, body.placement.position);
    stream.ReadU8(body.placement.facing);
    ReadPoint(stream, body.placement.destination);
    if (!stream.Ok() || (owner != HeroRecordNoOwner && owner > 5))
        return false;
    if (!ReadString(stream, body.name))
        return false;
    stream.ReadU32(body.level);
    stream.ReadU32(body.experience);
    return stream.Ok() && body.level <= static_cast<uint32_t>(MaxHeroLevel) && body.experience <= INT32_MAX;
}

// Field 9: every read replaces the hero's skills, so an empty list means none.
bool ReadSkills(MemoryStream& stream, HeroRecordBody& body)
{
    uint8_t skillCount = 0;
    const uint32_t skillsAt = stream.Position();
    if (!stream.ReadU8(skillCount))
        return false;
    if (skillCount == 0)
        return true;
    stream.SetPosition(skillsAt);
    return ReadSkillPairs(stream, body.skills);
}

bool ReadArtifacts(MemoryStream& stream, HeroRecordBody& body)
{
    if (!ReadArtifactList(stream, body.artifacts))
        return false;
    std::array<bool, ArtifactSlotCount> slotTaken{};
    for (const ArtifactEntry& entry : body.artifacts) {
        if (!ValidArtifact(entry.id))
            return false;
        if (entry.slot == BackpackSlot)
            continue;
        if (entry.slot >= ArtifactSlotCount || slotTaken[entry.slot])
            return false;
        slotTaken[entry.slot] = true;
    }
    return true;
}

void WriteModifiers(MemoryStream& stream, const std::vector<HeroModifier>& modifiers, bool& ok)
{
    ok = stream.WriteU16(static_cast<uint16_t>(modifiers.size())) && ok;
    for (const HeroModifier& modifier : modifiers) {
        ok = stream.WriteU32(modifier.origin) && ok;
        ok = stream.WriteU16(modifier.stat == HeroModifier::Marker ? NoStat : static_cast<uint16_t>(modifier.stat)) &&
            ok;
        ok = stream.WriteU16(static_cast<uint16_t>(modifier.source)) && ok;
        ok = stream.WriteU32(static_cast<uint32_t>(modifier.amount)) && ok;
    }
}

bool ReadModifiers(MemoryStream& stream, std::vector<HeroModifier>& modifiers)
{
    uint16_t modifierCount = 0;
    if (!stream.ReadU16(modifierCount) || modifierCount > MaxRecordModifiers ||
        uint64_t{modifierCount} * 12 > stream.Remaining())
        return false;
    for (uint16_t i = 0; i < modifierCount; ++i) {
        uint32_t origin = 0;
        uint16_t stat = 0;
        uint16_t source = 0;
        uint32_t amount = 0;
        stream.ReadU32(origin);
        stream.ReadU16(stat);
        stream.ReadU16(source);
        stream.ReadU32(amount);
        if (stat != NoStat && stat >= HeroStatCount)
            return false;
        if (source > HeroModifier::UntilBattle)
            return false;
        HeroModifier modifier;
        modifier.origin = origin;
        modifier.stat = stat == NoStat ? HeroModifier::Marker : stat;
        modifier.source = source;
        modifier.amount = static_cast<int32_t>(amount);
        modifiers.push_back(modifier);
    }
    return true;
}

// The known spells behind a flag; the writer always sets it and writes the list.
bool ReadKnownSpells(MemoryStream& stream, HeroRecordBody& body)
{
    if (!stream.ReadU8(body.spellsPresent))
        return false;
    if (body.spellsPresent == 0)
        return true;
    uint16_t knownCount = 0;
    const uint32_t knownAt = stream.Position();
    if (!stream.ReadU16(knownCount))
        return false;
    stream.SetPosition(knownAt);
    if (knownCount == 0) {
        stream.Skip(2);
        return true;
    }
    return ReadSpellIds(stream, body.known);
}

void WriteRecentSpells(MemoryStream& stream, const std::vector<uint16_t>& recent, bool& ok)
{
    ok = stream.WriteU8(static_cast<uint8_t>(recent.size())) && ok;
    for (uint16_t id : recent)
        ok = stream.WriteU16(id) && ok;
}

bool ReadRecentSpells(MemoryStream& stream, std::vector<uint16_t>& recent)
{
    uint8_t recentCount = 0;
    if (!stream.ReadU8(recentCount) || uint64_t{recentCount} * 2 > stream.Remaining())
        return false;
    for (uint8_t i = 0; i < recentCount; ++i) {
        uint16_t id = 0;
        stream.ReadU16(id);
        if (id < SpellCount && std::find(recent.begin(), recent.end(), id) == recent.end())
            recent.push_back(id);
    }
    return true;
}

bool ReadBody(MemoryStream& stream, HeroRecordBody& body)
{
    if (!ReadPlacementAndName(stream, body) || !ReadSkills(stream, body) || !ReadArtifacts(stream, body) ||
        !ReadModifiers(stream, body.modifiers) || !ReadSparseTable(stream, body.base) || !ReadArmy(stream, body.army) ||
        !ReadKnownSpells(stream, body) || !ReadRecentSpells(stream, body.recent))
        return false;
    stream.ReadI32(body.spellPoints);
    stream.ReadI32(body.travelPoints);
    stream.ReadU8(body.notMovedToday);
    return stream.Ok();
}

}  // namespace

// ---- Shared records.

bool WriteSparseTable(MemoryStream& stream, const std::array<int32_t, HeroStatCount>& table)
{
    uint16_t count = 0;
    for (int32_t value : table) {
        if (value == 0)
            continue;
        if (!FitsI16(value)) {
            stream.MarkFailed();
            return false;
        }
        ++count;
    }
    bool ok = stream.WriteU16(count);
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == 0)
            continue;
        ok = stream.WriteU16(static_cast<uint16_t>(i)) && ok;
        ok = stream.WriteI16(static_cast<int16_t>(table[i])) && ok;
    }
    return ok;
}

bool ReadSparseTable(MemoryStream& stream, std::array<int32_t, HeroStatCount>& table)
{
    uint16_t count = 0;
    if (!stream.ReadU16(count))
        return false;
    if (count == 0)
        return true;
    if (uint64_t{count} * 4 > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    std::array<int32_t, HeroStatCount> read{};
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t index = 0;
        int16_t value = 0;
        stream.ReadU16(index);
        stream.ReadI16(value);
        if (index < HeroStatCount)
            read[index] = value;
    }
    table = read;
    return true;
}

bool WriteSkillPairs(MemoryStream& stream, const std::vector<SkillEntry>& pairs)
{
    if (pairs.size() > 0xFF) {
        stream.MarkFailed();
        return false;
    }
    bool ok = stream.WriteU8(static_cast<uint8_t>(pairs.size()));
    for (const SkillEntry& pair : pairs) {
        ok = stream.WriteU8(pair.skill) && ok;
        ok = stream.WriteU8(pair.level) && ok;
    }
    return ok;
}

bool ReadSkillPairs(MemoryStream& stream, std::vector<SkillEntry>& pairs)
{
    uint8_t count = 0;
    if (!stream.ReadU8(count))
        return false;
    if (count == 0)
        return true;
    if (count > MaxHeroSkills || uint64_t{count} * 2 > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    std::vector<SkillEntry> read;
    for (uint8_t i = 0; i < count; ++i) {
        SkillEntry entry;
        stream.ReadU8(entry.skill);
        stream.ReadU8(entry.level);
        const bool duplicate =
            std::any_of(read.begin(), read.end(), [&](const SkillEntry& e) { return e.skill == entry.skill; });
        if (entry.skill >= SecondarySkillCount || entry.level >= SkillLevelCount || duplicate) {
            stream.MarkFailed();
            return false;
        }
        read.push_back(entry);
    }
    pairs = std::move(read);
    return true;
}

bool WriteArtifactList(MemoryStream& stream, const std::vector<ArtifactEntry>& list)
{
    if (list.size() > 0xFFFF) {
        stream.MarkFailed();
        return false;
    }
    bool ok = stream.WriteU16(static_cast<uint16_t>(list.size()));
    for (const ArtifactEntry& entry : list) {
        ok = stream.WriteU16(entry.id) && ok;
        ok = stream.WriteU16(entry.slot) && ok;
    }
    return ok;
}

bool ReadArtifactList(MemoryStream& stream, std::vector<ArtifactEntry>& list)
{
    list.clear();
    uint16_t count = 0;
    if (!stream.ReadU16(count))
        return false;
    if (count > MaxRecordArtifacts || uint64_t{count} * 4 > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    for (uint16_t i = 0; i < count; ++i) {
        ArtifactEntry entry;
        stream.ReadU16(entry.id);
        stream.ReadU16(entry.slot);
        list.push_back(entry);
    }
    return true;
}

bool WriteSpellIds(MemoryStream& stream, const std::vector<uint16_t>& ids)
{
    return WriteIdList(stream, ids);
}

bool ReadSpellIds(MemoryStream& stream, std::vector<uint16_t>& ids)
{
    std::vector<uint16_t> listed;
    if (!ReadIdList(stream, listed))
        return false;
    if (listed.empty())
        return true;
    std::vector<uint16_t> read;
    for (uint16_t id : listed)
        if (id < SpellCount && std::find(read.begin(), read.end(), id) == read.end())
            read.push_back(id);
    ids = std::move(read);
    return true;
}

// ---- The hero's record.

bool Hero::AddRecentSpell(int32_t spell)
{
    if (spell < 0 || spell >= SpellCount ||
        std::find(m_recentSpells.begin(), m_recentSpells.end(), spell) != m_recentSpells.end())
        return false;
    m_recentSpells.push_back(static_cast<uint16_t>(spell));
    return true;
}

bool Hero::Save(MemoryStream& stream, int32_t owner) const
{
    bool ok = stream.WriteU16(TemplateId());
    ok = stream.WriteU8(owner < 0 ? HeroRecordNoOwner : static_cast<uint8_t>(owner)) && ok;
    WritePoint(stream, Position());
    ok = stream.WriteU8(m_facing) && ok;
    const MapPoint destination = m_path.IsEmpty() ? Position() : MapPoint{m_path.LastStep().x, m_path.LastStep().y};
    WritePoint(stream, destination);
    ok = WriteString(stream, m_name) && ok;
    ok = stream.WriteU32(static_cast<uint32_t>(m_level)) && ok;
    ok = stream.WriteU32(static_cast<uint32_t>(m_experience)) && ok;
    ok = WriteSkillPairs(stream, m_skills.Entries()) && ok;

    std::vector<ArtifactEntry> artifacts;
    for (uint16_t id : m_artifacts.Backpack())
        artifacts.push_back({id, BackpackSlot});
    for (int slot = 0; slot < ArtifactSlotCount; ++slot) {
        const uint16_t id = m_artifacts.SlotArtifact(slot);
        if (id != NoArtifact)
            artifacts.push_back({id, static_cast<uint16_t>(slot)});
    }
    ok = WriteArtifactList(stream, artifacts) && ok;

    if (m_modifiers.size() > 0xFFFF) {
        stream.MarkFailed();
        return false;
    }
    WriteModifiers(stream, m_modifiers, ok);
    ok = WriteSparseTable(stream, m_base) && ok;
    WriteArmy(stream, m_army);
    ok = stream.WriteU8(1) && ok;
    ok = WriteSpellIds(stream, m_knownSpells) && ok;
    if (m_recentSpells.size() > 0xFF) {
        stream.MarkFailed();
        return false;
    }
    WriteRecentSpells(stream, m_recentSpells, ok);
    ok = stream.WriteI32(m_spellPoints) && ok;
    ok = stream.WriteI32(m_travelPoints) && ok;
    ok = stream.WriteU8(m_notMovedToday) && ok;
    return ok && stream.Ok();
}

bool Hero::Load(MemoryStream& stream, bool onMap, HeroPlacement& placement)
{
    HeroRecordBody body;
    const uint32_t start = stream.Position();
    if (!ReadBody(stream, body)) {
        stream.SetPosition(start);
        stream.MarkFailed();
        return false;
    }

    if (onMap)
        m_offMap = 0;
    SetPosition(body.placement.position);
    m_facing = static_cast<uint8_t>(body.placement.facing & 7);
    m_name = body.name;
    if (body.level != 0)
        m_level = static_cast<int32_t>(body.level);
    if (body.experience != 0)
        m_experience = static_cast<int32_t>(body.experience);

    m_skills.Clear();
    m_skills.AddAll(body.skills);

    std::vector<uint16_t> discarded;
    m_artifacts.TakeAll(discarded);
    for (const ArtifactEntry& entry : body.artifacts) {
        if (entry.slot == BackpackSlot)
            m_artifacts.AddToBackpack(entry.id);
        else
            m_artifacts.PutInSlot(entry.id, entry.slot);
    }

    for (int32_t source = HeroModifier::UntilNewDay; source <= HeroModifier::UntilBattle; ++source)
        RemoveModifiersOfSource(source);
    for (const HeroModifier& modifier : body.modifiers)
        AddModifier(modifier);

    m_base = body.base;

    const bool armyGiven = std::any_of(body.army.slots.begin(), body.army.slots.end(),
                                       [](const CreatureStack& stack) { return !stack.IsEmpty(); });
    if (armyGiven) {
        m_army = body.army;
        RandomizeEmptyCounts(Dice(), m_army);
    }

    if (body.spellsPresent != 0) {
        m_knownSpells.clear();
        for (uint16_t id : body.known)
            LearnSpell(id);
    }
    for (uint16_t id : body.recent)
        AddRecentSpell(id);

    m_spellPoints = body.spellPoints < 0 ? MaxSpellPoints() : body.spellPoints;
    m_travelPoints = body.travelPoints < 0 ? TravelPointsPerDay() : body.travelPoints;
    m_notMovedToday = body.notMovedToday != 0 ? 1 : 0;
    placement = body.placement;
    return true;
}

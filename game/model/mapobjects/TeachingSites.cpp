/*
 * Decides what a visiting hero learns at the two teaching sites, and stores what each site teaches
 * along with the colours that have seen it. A load with state 0 draws the skill or spell at random
 * and reads nothing further; any other state reads the stored one and then the seen-by list.
 * Reward notes the visitor's colour whether or not anything was learned, and InfoText names the
 * lesson only to noted colours.
 */
#include "game/model/mapobjects/TeachingSites.h"

#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/heroes/SecondarySkillTable.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/mapobjects/VisitableKinds.h"
#include "game/model/program/GameServices.h"
#include "game/model/spells/SpellTable.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>

namespace {

inline constexpr int32_t Leadership = 1;
inline constexpr int32_t Necromancy = 9;
inline constexpr int32_t PlayerColourCount = 6;
// Stands in the u16 spell field for a shrine without a spell, which is -1 in memory.
inline constexpr uint16_t NoSpellStored = 0xFFFF;

}  // namespace

int32_t DrawSpellOfLevel(int32_t level)
{
    // A level without spells has nothing to draw from, and draws nothing.
    if (level > 4)
        return -1;
    // One bit per level: level 2 gives 0x04, and a negative level gives 0x1F, the bits of levels 0
    // to 4 together.
    const uint8_t levels = level < 0 ? uint8_t{0x1F} : static_cast<uint8_t>(1u << level);
    std::vector<uint16_t> picked;
    if (PickRandomEntries(Dice(), picked, SpellPickMask(0x03, levels, 0x0F), 1, -1) < 1)
        return -1;
    return picked.front();
}

// ---- Seen-by lists.

bool TeachingSite::WasSeenBy(int32_t colour) const
{
    return std::find(m_seenBy.begin(), m_seenBy.end(), colour) != m_seenBy.end();
}

void TeachingSite::NoteSeenBy(int32_t colour)
{
    if (colour >= 0 && !WasSeenBy(colour))
        m_seenBy.push_back(colour);
}

// The count and the loop share the limit of 255, so the count byte matches the number of colours
// that follow.
void TeachingSite::SaveSeenBy(MemoryStream& stream) const
{
    stream.WriteU8(static_cast<uint8_t>(std::min<size_t>(m_seenBy.size(), 0xFF)));
    for (size_t i = 0; i < m_seenBy.size() && i < 0xFF; ++i)
        stream.WriteU8(static_cast<uint8_t>(m_seenBy[i]));
}

bool TeachingSite::LoadSeenBy(MemoryStream& stream)
{
    uint8_t count = 0;
    stream.ReadU8(count);
    // Colours are gathered in a local list, so a failed read leaves m_seenBy as it was. A repeated
    // colour is dropped: 2, 4, 2 loads as 2, 4.
    std::vector<int32_t> seen;
    for (uint8_t i = 0; i < count && stream.Ok(); ++i) {
        uint8_t colour = 0;
        stream.ReadU8(colour);
        if (colour >= PlayerColourCount)
            stream.MarkFailed();
        else if (std::find(seen.begin(), seen.end(), colour) == seen.end())
            seen.push_back(colour);
    }
    if (!stream.Ok())
        return false;
    m_seenBy = std::move(seen);
    return true;
}

// ---- Witch hut.

int32_t WitchHut::RollSkill()
{
    int32_t skill = 0;
    // Draws again until the result is neither of the two excluded skills.
    do {
        skill = Dice().Random(SecondarySkillCount);
    } while (skill == Leadership || skill == Necromancy);
    return skill;
}

// The hut teaches only a hero that has not visited it, does not know the skill (level -1) and has
// a free skill slot. Other visitors get at most a message.
void WitchHut::Reward(Hero& hero, bool isActiveHuman)
{
    const int32_t colour = hero.OwnerColour();
    const bool validSkill = m_skill >= 0 && m_skill < SecondarySkillCount;
    const String skillName = validSkill ? UiTextString(SkillNameText(m_skill)) : String();
    if (VisitableConstruction::IsVisited(hero)) {
        if (isActiveHuman)
            Installed<ModelDialogs>().ShowMessage(colour, Name(),
                                                  String::Format(UiText(UiTextId::WitchTaughtAll), skillName.Chars()));
    } else if (validSkill && hero.Skills().LevelOf(m_skill) == -1 && hero.Skills().Count() < MaxKnownSkills) {
        if (isActiveHuman)
            Installed<VisitDialogs>().ShowWitchHut(m_skill, colour);
        // Stands outside the dialog test, so heroes of computer players learn as well. Level 0 is
        // the basic level.
        hero.Skills().Add(m_skill, 0);
    } else if (isActiveHuman) {
        Installed<ModelDialogs>().ShowMessage(
            colour, Name(), String::Format(UiText(UiTextId::WitchFindsYouTooWise), skillName.Chars()));
    }
    // Reached from every branch, so a hero that was turned away still lets its player see the
    // skill in the information popup.
    NoteSeenBy(colour);
    NoteVisitor(*this, hero.TemplateId());
}

bool WitchHut::Save(MemoryStream& stream) const
{
    VisitableConstruction::Save(stream);
    stream.WriteU8(static_cast<uint8_t>(m_skill));
    SaveSeenBy(stream);
    return stream.Ok();
}

bool WitchHut::Load(MemoryStream& stream, uint8_t& state)
{
    if (!VisitableConstruction::Load(stream, state))
        return false;
    // State 0 carries no skill byte and no seen-by list; reading on would consume bytes of
    // whatever follows.
    if (state == 0) {
        m_skill = RollSkill();
        return true;
    }
    uint8_t skill = 0;
    stream.ReadU8(skill);
    if (!stream.Ok() || skill >= SecondarySkillCount) {
        stream.MarkFailed();
        return false;
    }
    if (!LoadSeenBy(stream))
        return false;
    // Set last, so a refused skill or list leaves the old skill in place.
    m_skill = skill;
    return true;
}

bool WitchHut::InfoText(const Hero* hero, String& out) const
{
    if (!hero || m_skill < 0 || m_skill >= SecondarySkillCount || !WasSeenBy(hero->OwnerColour()))
        return false;
    out = UiTextString(SkillNameText(m_skill));
    return true;
}

// ---- Shrine.

void Shrine::Reward(Hero& hero, bool isActiveHuman)
{
    const int32_t colour = hero.OwnerColour();
    if (m_spell >= 0 && m_spell < SpellCount) {
        const int64_t level = SpellInfoOf(m_spell).level;
        String text = UiTextString(Template().firstVisitTextId);
        text += u"\"";
        text += UiText(SpellNameText(m_spell));
        text += u"\".";
        // Wisdom 0 allows spell levels 0 and 1, and each further point allows one more. The sum is
        // made in 64 bits, so a very large wisdom cannot overflow.
        if (level < int64_t{hero.GetStat(StatWisdom)} + 2) {
            if (isActiveHuman)
                Installed<VisitDialogs>().ShowSpriteMessage(colour, Name(), text,
                                                            UiSprite::SpellIcon + static_cast<uint32_t>(m_spell));
            // The spell is learned with or without a dialog, and no earlier visit is checked.
            hero.LearnSpell(m_spell);
        } else if (isActiveHuman) {
            text += u" ";
            text += UiText(UiTextId::TooUnwiseToLearn);
            Installed<ModelDialogs>().ShowMessage(colour, Name(), text);
        }
    } else if (isActiveHuman) {
        // A shrine whose level has no spell teaches nothing; it still greets the visitor.
        Installed<ModelDialogs>().ShowMessage(colour, Name(), UiTextString(Template().firstVisitTextId));
    }
    NoteSeenBy(colour);
    NoteVisitor(*this, hero.TemplateId());
}

bool Shrine::Save(MemoryStream& stream) const
{
    VisitableConstruction::Save(stream);
    // Load reads the fields in this same order: base record, spell, seen-by list.
    stream.WriteU16(m_spell < 0 ? NoSpellStored : static_cast<uint16_t>(m_spell));
    SaveSeenBy(stream);
    return stream.Ok();
}

bool Shrine::Load(MemoryStream& stream, uint8_t& state)
{
    if (!VisitableConstruction::Load(stream, state))
        return false;
    if (state == 0) {
        // May leave -1 when the level has no spell; Reward then only greets the visitor.
        m_spell = DrawSpellOfLevel(Template().fields.spellLevel);
        return true;
    }
    uint16_t spell = 0;
    stream.ReadU16(spell);
    // The marker for no spell lies outside the table's range, so it has to be let through by name.
    if (!stream.Ok() || (spell >= SpellCount && spell != NoSpellStored)) {
        stream.MarkFailed();
        return false;
    }
    if (!LoadSeenBy(stream))
        return false;
    m_spell = spell == NoSpellStored ? -1 : spell;
    return true;
}

bool Shrine::InfoText(const Hero* hero, String& out) const
{
    if (!hero || m_spell < 0 || !WasSeenBy(hero->OwnerColour()))
        return false;
    out = UiTextString(SpellNameText(m_spell));
    return true;
}

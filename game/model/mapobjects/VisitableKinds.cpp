/*
 * Gives each kind of visitable site its effect on a hero or the hero's player. The base class's
 * Visit calls Reward once the guards are gone, and a typical Reward tests whether the site is used
 * up, shows a dialog to the active human, applies the gain and records the visit. That record
 * differs by kind: the visitor list, a modifier on the hero, the player's key mask or a taken flag
 * in the site. Modifiers lapse and NewWeek resets sites, which opens them again. The kinds with a
 * taken flag also save and load it behind the base record.
 */
#include "game/model/mapobjects/VisitableKinds.h"

#include "game/media/UiText.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>

namespace {

// Set in origins made from templates, to keep them apart from plain numbers; template indices must
// stay below this bit.
inline constexpr uint32_t TemplateOriginBit = 0x80000000u;

int32_t ClampTo32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void ShowText(const VisitableConstruction& site, const Hero& hero, uint16_t textId)
{
    Installed<ModelDialogs>().ShowMessage(hero.OwnerColour(), site.Name(), UiTextString(textId));
}

void ShowVisitedText(const VisitableConstruction& site, const Hero& hero, bool isActiveHuman)
{
    if (isActiveHuman)
        ShowText(site, hero, site.Template().alreadyVisitedTextId);
}

void ShowRewardList(const VisitableConstruction& site, Hero& hero, const RewardItemList& items)
{
    Installed<VisitDialogs>().ShowRewards(hero, site.Name(), UiTextString(site.Template().firstVisitTextId), items);
}

}  // namespace

// Adds an id at most once, so a Reward may call this on repeat visits as well.
void NoteVisitor(VisitableConstruction& site, uint16_t id)
{
    if (!site.HasVisitor(id))
        site.AddVisitor(id);
}

// The origin belongs to the template, not the single site: template 5 gives 0x80000005 for every
// site built from it. Kinds that test for a modifier of this origin therefore count a visit to one
// such site as a visit to all of them.
uint32_t TemplateOrigin(const VisitableTemplate& visitableTemplate)
{
    return TemplateOriginBit | visitableTemplate.templateIndex;
}

// ---- Plain site.

void PlainSite::Reward(Hero& hero, bool isActiveHuman)
{
    (void)isActiveHuman;
    NoteVisitor(*this, hero.TemplateId());
}

// ---- Stables.

void WeeklyVisitSite::NewWeek(const WeekInfo& week, int32_t unused)
{
    (void)week;
    (void)unused;
    // The base IsVisited looks in this list, so emptying it lets the same heroes visit again.
    VisitorList().clear();
}

void Stables::Reward(Hero& hero, bool isActiveHuman)
{
    if (IsVisited(hero)) {
        ShowVisitedText(*this, hero, isActiveHuman);
        return;
    }
    NoteVisitor(*this, hero.TemplateId());
    const int32_t bonus = Template().fields.travelPointBonus;
    // Saturating, so a large bonus stops at the limit of the type instead of overflowing.
    hero.SetTravelPoints(SaturatingAdd(hero.TravelPoints(), bonus));
    // This modifier is also what IsVisited looks for. Without it the hero could collect the bonus
    // on each visit; when it ends with the week, the stables open again.
    hero.AddModifier({Origin, StatTravelPercent, HeroModifier::UntilNewWeek, bonus});
}

bool Stables::IsVisited(const Hero& hero) const
{
    return hero.HasModifierFrom(Origin);
}

// ---- Experience site.

void ExperienceSite::Reward(Hero& hero, bool isActiveHuman)
{
    if (!IsVisited(hero)) {
        // A hero with a 10 percent experience bonus gets 1000 + 10 * 1000 / 100 = 1100. The sum is
        // done in 64 bits and clamped, so an extreme bonus cannot overflow.
        const int32_t experience = ClampTo32(1000 + int64_t{hero.GetStat(StatExperiencePercent)} * 1000 / 100);
        if (isActiveHuman)
            ShowRewardList(*this, hero, {{RewardKind::Experience, 0, experience}});
        hero.AddExperience(experience);
    } else {
        ShowVisitedText(*this, hero, isActiveHuman);
    }
    NoteVisitor(*this, hero.TemplateId());
}

// ---- Mana source.

void ManaSource::Reward(Hero& hero, bool isActiveHuman)
{
    if (IsVisited(hero)) {
        ShowVisitedText(*this, hero, isActiveHuman);
        return;
    }
    NoteVisitor(*this, hero.TemplateId());
    // With a maximum of 40 and a multiplier of 2 the target is 80. A hero who already has 90
    // points keeps them, since the test below only ever raises.
    const int32_t target = ClampTo32(int64_t{hero.MaxSpellPoints()} * Template().fields.spellPointMultiplier);
    if (hero.SpellPoints() < target)
        hero.SetSpellPoints(target);
    // Carries the value 0 and serves as the record of the visit that IsVisited reads; it lasts
    // until the new week.
    hero.AddModifier({TemplateOrigin(Template()), HeroModifier::Marker, HeroModifier::UntilNewWeek, 0});
}

bool ManaSource::IsVisited(const Hero& hero) const
{
    return hero.HasModifierFrom(TemplateOrigin(Template()));
}

// ---- Morale and luck site.

void LuckMoraleSite::Reward(Hero& hero, bool isActiveHuman)
{
    if (IsVisited(hero)) {
        ShowVisitedText(*this, hero, isActiveHuman);
    } else {
        const int32_t morale = Template().fields.moraleBonus;
        const int32_t luck = Template().fields.luckBonus;
        if (isActiveHuman) {
            RewardItemList items;
            if (morale != 0)
                items.push_back({RewardKind::Morale, 0, morale});
            if (luck != 0)
                items.push_back({RewardKind::Luck, 0, luck});
            ShowRewardList(*this, hero, items);
        }
        // A bonus of 0 adds neither a modifier nor a dialog entry. The modifiers last until a
        // battle, and the site counts as visited for as long as one of them remains.
        if (morale != 0)
            hero.AddModifier({TemplateOrigin(Template()), StatMorale, HeroModifier::UntilBattle, morale});
        if (luck != 0)
            hero.AddModifier({TemplateOrigin(Template()), StatLuck, HeroModifier::UntilBattle, luck});
    }
    NoteVisitor(*this, hero.TemplateId());
}

bool LuckMoraleSite::IsVisited(const Hero& hero) const
{
    return hero.HasModifierFrom(TemplateOrigin(Template()));
}

// ---- Primary-skill site.

void PrimarySkillSite::Reward(Hero& hero, bool isActiveHuman)
{
    if (!IsVisited(hero)) {
        const std::array<int32_t, 4>& gains = Template().fields.primarySkillGains;
        if (isActiveHuman) {
            RewardItemList items;
            for (int i = 0; i < 4; ++i)
                if (gains[static_cast<size_t>(i)] != 0)
                    items.push_back({RewardKind::PrimarySkill, i, gains[static_cast<size_t>(i)]});
            ShowRewardList(*this, hero, items);
        }
        // The gains go into the base stats rather than into modifiers, so they do not lapse. Index
        // i of the gains matches index i of the stats and the subType shown in the dialog.
        for (int i = 0; i < 4; ++i) {
            int32_t& stat = hero.BaseStats()[static_cast<size_t>(i)];
            stat = SaturatingAdd(stat, gains[static_cast<size_t>(i)]);
        }
    } else {
        ShowVisitedText(*this, hero, isActiveHuman);
    }
    NoteVisitor(*this, hero.TemplateId());
}

// ---- Obelisk.

void Obelisk::Reward(Hero& hero, bool isActiveHuman)
{
    // The visit is credited to the player, so a hero without an owner changes nothing here.
    Player* owner = hero.Owner();
    if (!owner)
        return;
    // A player's visit counts once, whichever way the hero came in.
    if (IsVisited(hero)) {
        ShowVisitedText(*this, hero, isActiveHuman);
        return;
    }
    const int revealed = VisitObelisk(*owner);
    // This site's visitor list holds player colours, not hero ids: one hero's visit counts for all
    // heroes of that player.
    NoteVisitor(*this, static_cast<uint16_t>(owner->Colour()));
    if (isActiveHuman)
        Installed<VisitDialogs>().ShowPuzzle(*owner, revealed);
    else if (owner->Kind() == Player::KindComputer)
        Installed<ComputerHeroHooks>().SetupUltimateSeek(*owner);
}

// A hero without an owner finds the obelisk visited as soon as any player has been there.
bool Obelisk::IsVisited(const Hero& hero) const
{
    if (Visitors().empty())
        return false;
    return !hero.Owner() || HasVisitor(static_cast<uint16_t>(hero.Owner()->Colour()));
}

// ---- Keymaster's tent.

void KeymasterTent::Reward(Hero& hero, bool isActiveHuman)
{
    (void)isActiveHuman;
    // The key is kept as a bit in the player's mask, so colour 3 sets the value 8. Colours from 8
    // up do not fit the eight bits and are ignored. No visitor is noted, and every tent of a
    // colour the player holds shows as visited.
    Player* owner = hero.Owner();
    const uint8_t colour = Template().fields.keyColour;
    if (owner && colour < 8)
        owner->SetKeyMask(static_cast<uint8_t>(owner->KeyMask() | (1u << colour)));
}

bool KeymasterTent::IsVisited(const Hero& hero) const
{
    const uint8_t colour = Template().fields.keyColour;
    return hero.Owner() && colour < 8 && (hero.Owner()->KeyMask() & (1u << colour)) != 0;
}

// ---- Level-up site.

void LevelUpSite::Reward(Hero& hero, bool isActiveHuman)
{
    if (!IsVisited(hero)) {
        // Grants just what is missing for the next level: with 1500 experience and a threshold of
        // 2000 the hero gets 500. A hero already past the threshold gets 0, not a negative amount.
        const int32_t experience =
            ClampTo32(std::max<int64_t>(0, int64_t{ExperienceForLevel(hero.Level() + 1)} - hero.Experience()));
        if (isActiveHuman)
            ShowRewardList(*this, hero, {{RewardKind::Experience, 0, experience}});
        hero.AddExperience(experience);
    } else {
        ShowVisitedText(*this, hero, isActiveHuman);
    }
    NoteVisitor(*this, hero.TemplateId());
}

// ---- Weekly resource site.

void WeeklyResourceSite::Roll()
{
    // A draw of 0 gives kind 1 and amount 3, so resource kind 0 is never rolled.
    m_resourceKind = Dice().Random(6) + 1;
    m_amount = Dice().Random(4) + 3;
}

void WeeklyResourceSite::NewWeek(const WeekInfo& week, int32_t unused)
{
    (void)week;
    (void)unused;
    // The roll is repeated even if last week's offer was not taken; the old offer is lost.
    m_taken = 0;
    Roll();
}

void WeeklyResourceSite::Reward(Hero& hero, bool isActiveHuman)
{
    // The flag belongs to the site, not the hero: the first visitor empties it for everyone until
    // the next week.
    if (m_taken) {
        ShowVisitedText(*this, hero, isActiveHuman);
        return;
    }
    if (isActiveHuman)
        ShowRewardList(*this, hero, {{RewardKind::Resource, m_resourceKind, m_amount}});
    if (Player* owner = hero.Owner())
        owner->AddResource(m_resourceKind, m_amount);
    // Set even if the hero has no owner to receive the resource.
    m_taken = 1;
}

bool WeeklyResourceSite::Save(MemoryStream& stream) const
{
    // The base record must come first, and the fields below must keep the order in which Load
    // reads them.
    VisitableConstruction::Save(stream);
    stream.WriteU8(m_taken);
    stream.WriteU32(static_cast<uint32_t>(m_resourceKind));
    stream.WriteU32(static_cast<uint32_t>(m_amount));
    return stream.Ok();
}

bool WeeklyResourceSite::Load(MemoryStream& stream, uint8_t& state)
{
    if (!VisitableConstruction::Load(stream, state))
        return false;
    // A map's record ends with the base, so nothing more is read: reading on would consume the
    // bytes that follow it.
    if (state == 0) {
        m_taken = 0;
        Roll();
        return true;
    }
    // Locals keep the current offer unchanged until the whole record has passed the checks.
    uint8_t taken = 0;
    uint32_t kind = 0;
    uint32_t amount = 0;
    stream.ReadU8(taken);
    stream.ReadU32(kind);
    stream.ReadU32(amount);
    // A resource outside the seven or a negative amount is no record the game writes.
    if (!stream.Ok() || kind >= ResourceKindCount || amount > INT32_MAX) {
        stream.MarkFailed();
        return false;
    }
    m_taken = taken ? 1 : 0;
    m_resourceKind = static_cast<int32_t>(kind);
    m_amount = static_cast<int32_t>(amount);
    return true;
}

// ---- Resource cache.

void ResourceCache::NewWeek(const WeekInfo& week, int32_t unused)
{
    (void)week;
    (void)unused;
    // The amounts come from the template, so only the flag needs resetting.
    m_taken = 0;
}

void ResourceCache::Reward(Hero& hero, bool isActiveHuman)
{
    if (m_taken) {
        ShowVisitedText(*this, hero, isActiveHuman);
        return;
    }
    const ResourceSet& amounts = Template().fields.resources;
    if (isActiveHuman) {
        RewardItemList items;
        for (int kind = 0; kind < ResourceKindCount; ++kind)
            if (amounts[kind] != 0)
                items.push_back({RewardKind::Resource, kind, amounts[kind]});
        ShowRewardList(*this, hero, items);
    }
    // Pays the same nonzero amounts the dialog listed. Without an owner nothing is paid, yet the
    // cache still counts as taken.
    if (Player* owner = hero.Owner())
        for (int kind = 0; kind < ResourceKindCount; ++kind)
            if (amounts[kind] != 0)
                owner->AddResource(kind, amounts[kind]);
    m_taken = 1;
}

bool ResourceCache::Save(MemoryStream& stream) const
{
    VisitableConstruction::Save(stream);
    stream.WriteU8(m_taken);
    return stream.Ok();
}

bool ResourceCache::Load(MemoryStream& stream, uint8_t& state)
{
    if (!VisitableConstruction::Load(stream, state))
        return false;
    if (state == 0) {
        m_taken = 0;
        return true;
    }
    uint8_t taken = 0;
    if (!stream.ReadU8(taken))
        return false;
    // Any nonzero byte counts as taken and is stored as 1.
    m_taken = taken ? 1 : 0;
    return true;
}

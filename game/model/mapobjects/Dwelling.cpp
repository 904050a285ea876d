/*
 * Keeps the stock of one creature kind at a map site and hands it to visiting heroes. The
 * constructor takes the creature and its growth from the template, NewWeek changes the stock by
 * the kind of week, and Reward lowers it when creatures join or are bought. Reward splits first by
 * who is playing and then by creature level, and each path settles the stock itself. Save and Load
 * carry only the stock beyond the base part, since creature and growth come from the template
 * again.
 */
#include "game/model/mapobjects/Dwelling.h"

#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>

namespace {

inline constexpr int32_t WeekOfCreatureBonus = 5;

}  // namespace

Dwelling::Dwelling(const VisitableTemplate& t, MapPoint cell) : VisitableConstruction(t, cell, true)
{
    m_creature = t.fields.creature;
    // A template naming no creature of the table makes an empty dwelling that never grows.
    if (HasCreature())
        m_growth = CreatureOf(m_creature).weeklyGrowth;
    else
        m_creature = NoCreature;
}

void Dwelling::NewWeek(const WeekInfo& week, int32_t unused)
{
    (void)unused;
    // The sum is held in 64 bits so that growth and doubling cannot overflow before the cap is
    // applied at the end.
    int64_t available = m_available;
    switch (week.kind) {
    case WeekKind::Ordinary:
        available += m_growth;
        break;
    case WeekKind::Plague:
        // A plague week brings no growth and rounds down: 7 creatures become 3.
        available /= 2;
        break;
    case WeekKind::WeekOfCreature:
        available += m_growth;
        if (week.creature == m_creature)
            available += WeekOfCreatureBonus;
        break;
    case WeekKind::MonthOfCreature:
        available += m_growth;
        // Growth is added before doubling: 10 in stock with a growth of 4 become 28, not 24.
        if (week.creature == m_creature)
            available *= 2;
        break;
    default:
        break;
    }
    m_available = static_cast<int32_t>(std::min<int64_t>(available, MaxAvailable));
}

void Dwelling::Reward(Hero& hero, bool isActiveHuman)
{
    // Without a creature there is no group name or level to look up, so this test has to come
    // before both.
    if (!HasCreature())
        return;
    const String group = UiTextString(CreatureGroupText(m_creature));
    const int32_t colour = hero.OwnerColour();
    if (m_available == 0) {
        if (isActiveHuman)
            Installed<ModelDialogs>().ShowMessage(colour, Name(),
                                                  String::Format(UiText(UiTextId::DwellingEmpty), group.Chars()));
        return;
    }
    const int level = CreatureOf(m_creature).level;
    Player* owner = hero.Owner();
    // The stack is a working copy. The calls below may change its count, and m_available moves
    // only where this method sets it.
    CreatureStack stack{m_creature, m_available};
    if (!isActiveHuman) {
        if (!owner)
            return;
        if (level <= 2) {
            ComputerPlayers* computers = Services().computers;
            // Any nonzero answer empties the dwelling; on zero the creatures stay for a later
            // visit.
            if (computers && computers->JoinGuard(*owner, hero.GetArmy(), stack) != 0)
                m_available = 0;
        } else if (Installed<ComputerHeroHooks>().RecruitFromDwelling(*owner, hero.GetArmy(), stack)) {
            // Only a purchase lowers the stock: the stack holds the number bought only then.
            m_available -= std::clamp(stack.count, 0, m_available);
        }
        return;
    }
    if (level >= 3) {
        // After an accepted dialog the count is what remains, while in the computer's purchase
        // above it is what was bought. With 10 in stock and a count of 4, a human leaves 4 here
        // and a computer player leaves 6.
        if (Installed<VisitDialogs>().Recruit(stack, hero.GetArmy(), colour) == DialogOk)
            m_available = std::clamp(stack.count, 0, m_available);
        return;
    }
    if (Installed<VisitDialogs>().Ask(colour, Name(),
                                      String::Format(UiText(UiTextId::DwellingAskRecruit), group.Chars())) != DialogYes)
        return;
    Installed<VisitDialogs>().ShowSpriteMessage(
        colour, Name(), String::Format(UiText(UiTextId::DwellingJoined), static_cast<int>(m_available), group.Chars()),
        UiSprite::CreaturePortrait + static_cast<uint32_t>(m_creature));
    // When the army cannot take the creatures, MakeRoom is given the whole stack. The stock drops
    // to zero whichever way that ends.
    if (!hero.GetArmy().AddCreatures(m_creature, m_available))
        Installed<ModelDialogs>().MakeRoom(hero, stack);
    m_available = 0;
}

bool Dwelling::Save(MemoryStream& stream) const
{
    VisitableConstruction::Save(stream);
    stream.WriteU32(static_cast<uint32_t>(m_available));
    return stream.Ok();
}

bool Dwelling::Load(MemoryStream& stream, uint8_t& state)
{
    if (!VisitableConstruction::Load(stream, state))
        return false;
    // State 0 carries no stock in the stream: the dwelling starts with one week's growth and
    // nothing more is read.
    if (state == 0) {
        m_available = m_growth;
        return true;
    }
    uint32_t available = 0;
    stream.ReadU32(available);
    // The limit is tested while the value is still unsigned, so a huge number is refused instead
    // of turning negative in the cast.
    if (!stream.Ok() || available > static_cast<uint32_t>(MaxAvailable)) {
        stream.MarkFailed();
        return false;
    }
    m_available = static_cast<int32_t>(available);
    return true;
}

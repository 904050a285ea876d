// The base record of a visitable construction stays hand-paired (Save beside Load): each kind reads its
// own state after it and sets up its defaults when a map leaves the state at 0, so the read is a fix-up
// of what the kind finds rather than a walk over the fields the writer wrote.

#include "game/model/mapobjects/VisitableConstruction.h"

#include "game/media/UiText.h"
#include "game/model/armies/ArmyRecord.h"
#include "game/model/files/GameStreamRecords.h"
#include "game/model/files/IdListRecord.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <new>

VisitableConstruction::VisitableConstruction(const VisitableTemplate& visitableTemplate, MapPoint cell, bool ownText)
    : MapConstruction(cell), m_ownText(ownText), m_template(&visitableTemplate)
{ }

String VisitableConstruction::Name() const
{
    return UiTextString(m_template->nameTextId);
}

bool VisitableConstruction::HasVisitor(uint16_t id) const
{
    return std::find(m_visitors.begin(), m_visitors.end(), id) != m_visitors.end();
}

int VisitableConstruction::FootprintCount() const
{
    return static_cast<int>(m_template->footprint.size());
}

void VisitableConstruction::FootprintCell(int index, int32_t& dx, int32_t& dy) const
{
    const CellOffset& offset = m_template->footprint[static_cast<size_t>(index)];
    dx = offset.dx;
    dy = offset.dy;
}

bool VisitableConstruction::Visit(Hero& hero, bool isActiveHuman)
{
    const int32_t colour = hero.OwnerColour();
    bool guarded = false;
    for (const CreatureStack& stack : m_guards.slots)
        guarded = guarded || !stack.IsEmpty();
    if (guarded) {
        if (!isActiveHuman || Installed<ModelDialogs>().AskGuards(Name(), m_guards, colour, 1) == DialogYes)
            Installed<ModelGame>().StartSiteBattle(hero, *this);
        return false;
    }
    if (!isActiveHuman) {
        Reward(hero, false);
        return true;
    }
    if (!m_message.IsEmpty()) {
        Installed<ModelDialogs>().ShowMessage(colour, String(), m_message);
        Reward(hero, true);
        return true;
    }
    if (m_ownText) {
        Reward(hero, true);
        return true;
    }
    if (IsVisited(hero)) {
        Installed<ModelDialogs>().ShowMessage(colour, Name(), UiTextString(m_template->alreadyVisitedTextId));
        return false;
    }
    Installed<ModelDialogs>().ShowMessage(colour, Name(), UiTextString(m_template->firstVisitTextId));
    Reward(hero, true);
    return true;
}

void VisitableConstruction::Reward(Hero& hero, bool isActiveHuman)
{
    (void)isActiveHuman;
    // Each hero is listed once: kinds that reward every visit would otherwise grow the list (and the
    // saved game) by one entry per visit.
    if (!HasVisitor(hero.TemplateId()))
        m_visitors.push_back(hero.TemplateId());
}

bool VisitableConstruction::IsVisited(const Hero& hero) const
{
    return HasVisitor(hero.TemplateId());
}

bool VisitableConstruction::Save(MemoryStream& stream) const
{
    WriteArmy(stream, m_guards);
    WriteString(stream, m_message);
    if (!WriteIdList(stream, m_visitors))
        return false;
    stream.WriteU8(1);
    return stream.Ok();
}

bool VisitableConstruction::Load(MemoryStream& stream, uint8_t& state)
{
    Army guards;
    ReadArmy(stream, guards);
    String message;
    if (stream.Ok())
        ReadString(stream, message);
    std::vector<uint16_t> visitors;
    if (stream.Ok())
        ReadIdList(stream, visitors, MaxVisitors);
    uint8_t stateByte = 0;
    stream.ReadU8(stateByte);
    if (!stream.Ok())
        return false;
    RandomizeEmptyCounts(Dice(), guards);
    m_guards = guards;
    m_message = message;
    m_visitors.insert(m_visitors.end(), visitors.begin(), visitors.end());
    state = stateByte;
    return true;
}

std::unique_ptr<VisitableConstruction> CreateVisitableInstance(const VisitableTemplate& visitableTemplate,
                                                               MapPoint cell)
{
    return std::unique_ptr<VisitableConstruction>(new (std::nothrow)
                                                      VisitableConstruction(visitableTemplate, cell, false));
}

std::unique_ptr<VisitableConstruction> VisitableTemplate::CreateInstance(const MapPoint& cell) const
{
    // Only the plain kind's own class builds the base construction; every other kind brings its own.
    const bool plainClass = QueryAs<VisitableTemplate>(this) != nullptr;
    if (!plainClass || kind != VisitableKind::Plain)
        return nullptr;
    return CreateVisitableInstance(*this, cell);
}

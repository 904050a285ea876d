// The base record that every kind shares is described once (TransferBase, below). Each kind's own state
// stays hand-paired, written after the base by its Save and read by its Load, which sets up the kind's
// defaults when a map leaves the state at 0.

#include "game/model/mapobjects/VisitableConstruction.h"

#include "game/media/UiText.h"
#include "game/model/files/RecordFields.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/GameRandom.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <new>

// Keeps a pointer to the template, not a copy, so the template must outlive the site. With ownText
// set, Visit leaves the visited test and the texts to the kind's Reward.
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

// The index must lie between 0 and FootprintCount() - 1.
void VisitableConstruction::FootprintCell(int index, int32_t& dx, int32_t& dy) const
{
    const CellOffset& offset = m_template->footprint[static_cast<size_t>(index)];
    dx = offset.dx;
    dy = offset.dy;
}

// The order of the tests matters: guards block everything else, and a map message takes precedence
// over the kind's own text and the visited test.
bool VisitableConstruction::Visit(Hero& hero, bool isActiveHuman)
{
    const int32_t colour = hero.OwnerColour();
    bool guarded = false;
    for (const CreatureStack& stack : m_guards.slots)
        guarded = guarded || !stack.IsEmpty();
    if (guarded) {
        // Only the human at the screen is asked; for other heroes the battle starts at once.
        if (!isActiveHuman || Installed<ModelDialogs>().AskGuards(Name(), m_guards, colour, 1) == DialogYes)
            Installed<ModelGame>().StartSiteBattle(hero, *this);
        // The battle may already be over here, so the hero and the site are not touched again. A
        // win leads to a new visit, which then finds no guards.
        return false;
    }
    // This path and the two below skip the visited test, so a kind's Reward must itself cope with
    // a hero who has been here before.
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
    // The one unguarded case that returns false: the text is shown and Reward is not called.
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

namespace {

// Holds a record between stream and site, so that a read can fail without leaving the site half
// filled.
struct SiteRecordBase {
    Army guards;
    String message;
    std::vector<uint16_t> visitors;
    uint8_t state = 0;
};

// Serves reading and writing alike, so the two cannot drift apart. The order of these calls is the
// layout of the record: changing it makes existing maps and saved games unreadable.
template <typename Archive>
void TransferBase(Archive& a, RecordRef<Archive, SiteRecordBase> base)
{
    TransferArmy(a, base.guards);
    TransferString(a, base.message);
    TransferIdList(a, base.visitors, VisitableConstruction::MaxVisitors);
    a.template As<uint8_t>(base.state);
}

}  // namespace

bool VisitableConstruction::SaveBase(MemoryStream& stream, uint8_t state) const
{
    return WriteRecord(stream, SiteRecordBase{m_guards, m_message, m_visitors, state},
                       [](auto& a, auto& fields) { TransferBase(a, fields); });
}

// State 1 tells a kind's Load that its own state follows the base record; 0 would make it set
// defaults instead.
bool VisitableConstruction::Save(MemoryStream& stream) const
{
    return SaveBase(stream, 1);
}

bool VisitableConstruction::Load(MemoryStream& stream, uint8_t& state)
{
    SiteRecordBase base;
    if (!ReadRecord(stream, base, [](auto& a, auto& fields) { TransferBase(a, fields); }))
        return false;
    // Runs only once the whole record has been read, so a failed read draws nothing from the dice
    // here.
    RandomizeEmptyCounts(Dice(), base.guards);
    m_guards = base.guards;
    m_message = base.message;
    m_visitors.insert(m_visitors.end(), base.visitors.begin(), base.visitors.end());
    state = base.state;
    return true;
}

// Passes ownText as false, so Visit shows the template's first-visit or already-visited text
// itself.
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
    // Both tests must hold: a template of the plain class that carries another kind gets null too.
    if (!plainClass || kind != VisitableKind::Plain)
        return nullptr;
    return CreateVisitableInstance(*this, cell);
}

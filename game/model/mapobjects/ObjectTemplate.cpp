/*
 * Turns map object templates into things that can stand on the map, and creates the empty
 * visitable templates themselves. MakeVisitableTemplate picks the template class for a kind
 * number; once such a template is filled, its CreateInstance builds the matching construction on a
 * cell, handing itself to the constructor. AddSpriteCells builds up a template's picture and
 * footprint one sprite at a time. FindTemplateVariant looks for the castle template of the same
 * layout group that belongs to a given race.
 */
#include "game/model/mapobjects/ObjectTemplate.h"

#include "game/model/mapobjects/Dwelling.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/TeachingSites.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/Treasury.h"
#include "game/model/mapobjects/VisitableKinds.h"

#include <new>

namespace {

// Every factory gives null rather than failing loudly when memory runs out.
template <class Construction, class Template>
std::unique_ptr<VisitableConstruction> Make(const Template& t, const MapPoint& cell)
{
    // With nothrow, a failed allocation skips the constructor and leaves the pointer null, so
    // callers must test the result. An exception thrown by the constructor itself would still get
    // through.
    return std::unique_ptr<VisitableConstruction>(new (std::nothrow) Construction(t, cell));
}

}  // namespace

// The kinds' factories: each template class builds its own kind's construction.
#define ZV_VISITABLE_FACTORY(TemplateClass, Construction)                                                              \
    std::unique_ptr<VisitableConstruction> TemplateClass::CreateInstance(const MapPoint& cell) const                   \
    {                                                                                                                  \
        return Make<Construction>(*this, cell);                                                                        \
    }
// A new kind needs a line here and a case in MakeVisitableTemplate; the two lists must pair the
// same classes.
ZV_VISITABLE_FACTORY(StablesTemplate, Stables)
ZV_VISITABLE_FACTORY(ExperienceSiteTemplate, ExperienceSite)
ZV_VISITABLE_FACTORY(ManaSourceTemplate, ManaSource)
ZV_VISITABLE_FACTORY(LuckMoraleSiteTemplate, LuckMoraleSite)
ZV_VISITABLE_FACTORY(PrimarySkillSiteTemplate, PrimarySkillSite)
ZV_VISITABLE_FACTORY(ObeliskTemplate, Obelisk)
ZV_VISITABLE_FACTORY(PlainSiteTemplate, PlainSite)
ZV_VISITABLE_FACTORY(DwellingTemplate, Dwelling)
ZV_VISITABLE_FACTORY(WitchHutTemplate, WitchHut)
ZV_VISITABLE_FACTORY(ShrineTemplate, Shrine)
ZV_VISITABLE_FACTORY(TreasuryTemplate, Treasury)
ZV_VISITABLE_FACTORY(TravelGateTemplate, TravelGate)
ZV_VISITABLE_FACTORY(KeymasterTentTemplate, KeymasterTent)
ZV_VISITABLE_FACTORY(LevelUpSiteTemplate, LevelUpSite)
ZV_VISITABLE_FACTORY(WeeklyResourceSiteTemplate, WeeklyResourceSite)
ZV_VISITABLE_FACTORY(ResourceCacheTemplate, ResourceCache)
#undef ZV_VISITABLE_FACTORY

std::unique_ptr<OwnableConstruction> OwnableTemplate::CreateInstance(const MapPoint& cell) const
{
    return std::unique_ptr<OwnableConstruction>(new (std::nothrow) OwnableConstruction(*this, cell));
}

std::unique_ptr<OwnableConstruction> BonusOwnableTemplate::CreateInstance(const MapPoint& cell) const
{
    // The bonus construction is handed back through its base type, so callers treat both ownable
    // kinds alike.
    return std::unique_ptr<OwnableConstruction>(new (std::nothrow) BonusOwnableConstruction(*this, cell));
}

// Called once for each sprite of the object, with the sprite's offset from the object's own cell.
void ObjectTemplate::AddSpriteCells(const AvatarList& avatars, uint16_t avatarIndex, int16_t dx, int16_t dy)
{
    spriteParts.push_back({avatarIndex, dx, dy});
    const Avatar* avatar = avatars.At(avatarIndex);
    // The sprite part is already recorded by now; an index the list does not know merely adds no
    // cells.
    if (!avatar)
        return;
    // Cells are shifted by the sprite's offset: a cell at (-1, 0) in a sprite placed at (2, 1)
    // becomes (1, 1). Cells shared by overlapping sprites are added again, not merged.
    for (const FootprintCell& cell : avatar->footprint)
        footprint.push_back({static_cast<int16_t>(cell.dx + dx), static_cast<int16_t>(cell.dy + dy)});
}

// The store is passed on to the template's constructor, while the template object itself comes
// from the ordinary heap through make_unique.
std::unique_ptr<VisitableTemplate> MakeVisitableTemplate(uint32_t kind, std::pmr::memory_resource* store)
{
    std::unique_ptr<VisitableTemplate> made;
    switch (static_cast<VisitableKind>(kind)) {
    case VisitableKind::Plain:
        made = std::make_unique<VisitableTemplate>(store);
        break;
    case VisitableKind::Stables:
        made = std::make_unique<StablesTemplate>(store);
        break;
    case VisitableKind::ExperienceSite:
        made = std::make_unique<ExperienceSiteTemplate>(store);
        break;
    case VisitableKind::ManaSource:
        made = std::make_unique<ManaSourceTemplate>(store);
        break;
    case VisitableKind::LuckMoraleSite:
        made = std::make_unique<LuckMoraleSiteTemplate>(store);
        break;
    case VisitableKind::PrimarySkillSite:
        made = std::make_unique<PrimarySkillSiteTemplate>(store);
        break;
    case VisitableKind::Obelisk:
        made = std::make_unique<ObeliskTemplate>(store);
        break;
    case VisitableKind::PlainSite:
        made = std::make_unique<PlainSiteTemplate>(store);
        break;
    case VisitableKind::Dwelling:
        made = std::make_unique<DwellingTemplate>(store);
        break;
    case VisitableKind::WitchHut:
        made = std::make_unique<WitchHutTemplate>(store);
        break;
    case VisitableKind::Shrine:
        made = std::make_unique<ShrineTemplate>(store);
        break;
    case VisitableKind::Treasury:
        made = std::make_unique<TreasuryTemplate>(store);
        break;
    case VisitableKind::TravelGate:
        made = std::make_unique<TravelGateTemplate>(store);
        break;
    case VisitableKind::KeymasterTent:
        made = std::make_unique<KeymasterTentTemplate>(store);
        break;
    case VisitableKind::LevelUpSite:
        made = std::make_unique<LevelUpSiteTemplate>(store);
        break;
    case VisitableKind::WeeklyResourceSite:
        made = std::make_unique<WeeklyResourceSiteTemplate>(store);
        break;
    case VisitableKind::ResourceCache:
        made = std::make_unique<ResourceCacheTemplate>(store);
        break;
    // An unknown kind number gives null, so a caller reading kinds from data must check before
    // filling the template.
    default:
        return nullptr;
    }
    // Set here once for all the cases, so a new case need not do it.
    made->kind = static_cast<VisitableKind>(kind);
    return made;
}

int FindTemplateVariant(const std::vector<std::unique_ptr<CastleTemplate>>& templates, int index, uint32_t race)
{
    // An index outside the list comes back unchanged, so a negative "none" survives the call. The
    // sign is tested first because the cast would turn it into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= templates.size())
        return index;
    const uint16_t group = templates[static_cast<size_t>(index)]->layoutGroup;
    // The first match wins, which may be a template before the given one. If index 4 has group 2
    // and template 1 has group 2 and the wanted race, the answer is 1.
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i]->layoutGroup == group && templates[i]->race == race)
            return static_cast<int>(i);
    // With no variant for the race, the given template stays in use.
    return index;
}

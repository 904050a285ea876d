/*
 * Builds and looks up templates of map objects: it joins the sprites and footprints of avatars
 * into one template, makes the template class that matches a kind number, and finds the castle
 * template of a given race with the same layout group.
 */
#include "game/model/ObjectTemplate.h"

void ObjectTemplate::AddSpriteCells(const AvatarList& avatars, uint16_t avatarIndex, int16_t dx, int16_t dy)
{
    spriteParts.push_back({avatarIndex, dx, dy});
    // The sprite part is already recorded here, so an avatar missing from the list still leaves
    // its part but adds no footprint.
    const Avatar* avatar = avatars.At(avatarIndex);
    if (!avatar)
        return;
    // Avatar cells are relative to their part, so each moves by the part's offset: cell (-1, 0) of
    // a part at (2, 1) becomes (1, 1).
    for (const FootprintCell& cell : avatar->footprint)
        footprint.push_back({static_cast<int16_t>(cell.dx + dx), static_cast<int16_t>(cell.dy + dy)});
}

std::unique_ptr<VisitableTemplate> MakeVisitableTemplate(uint32_t kind)
{
    std::unique_ptr<VisitableTemplate> made;
    switch (static_cast<VisitableKind>(kind)) {
    case VisitableKind::Plain: made = std::make_unique<VisitableTemplate>(); break;
    case VisitableKind::Stables: made = std::make_unique<StablesTemplate>(); break;
    case VisitableKind::ExperienceSite: made = std::make_unique<ExperienceSiteTemplate>(); break;
    case VisitableKind::ManaSource: made = std::make_unique<ManaSourceTemplate>(); break;
    case VisitableKind::LuckMoraleSite: made = std::make_unique<LuckMoraleSiteTemplate>(); break;
    case VisitableKind::PrimarySkillSite: made = std::make_unique<PrimarySkillSiteTemplate>(); break;
    case VisitableKind::Obelisk: made = std::make_unique<ObeliskTemplate>(); break;
    case VisitableKind::PlainSite: made = std::make_unique<PlainSiteTemplate>(); break;
    case VisitableKind::Dwelling: made = std::make_unique<DwellingTemplate>(); break;
    case VisitableKind::WitchHut: made = std::make_unique<WitchHutTemplate>(); break;
    case VisitableKind::Shrine: made = std::make_unique<ShrineTemplate>(); break;
    case VisitableKind::Treasury: made = std::make_unique<TreasuryTemplate>(); break;
    case VisitableKind::TravelGate: made = std::make_unique<TravelGateTemplate>(); break;
    case VisitableKind::KeymasterTent: made = std::make_unique<KeymasterTentTemplate>(); break;
    case VisitableKind::LevelUpSite: made = std::make_unique<LevelUpSiteTemplate>(); break;
    case VisitableKind::WeeklyResourceSite: made = std::make_unique<WeeklyResourceSiteTemplate>(); break;
    case VisitableKind::ResourceCache: made = std::make_unique<ResourceCacheTemplate>(); break;
    default: return nullptr;
    }
    // Sets the kind in one place for whichever class was made; an unknown number has already
    // returned null.
    made->kind = static_cast<VisitableKind>(kind);
    return made;
}

int FindTemplateVariant(const std::vector<std::unique_ptr<CastleTemplate>>& templates, int index, uint32_t race)
{
    // An index outside the list comes back unchanged, so the result is not proof of a valid index.
    if (index < 0 || static_cast<size_t>(index) >= templates.size())
        return index;
    const uint16_t group = templates[static_cast<size_t>(index)]->layoutGroup;
    // The lowest matching index wins, even when the template at index already has the race itself.
    // Without a match the given index stands.
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i]->layoutGroup == group && templates[i]->race == race)
            return static_cast<int>(i);
    return index;
}

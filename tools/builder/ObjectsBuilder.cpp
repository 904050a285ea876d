/*
 * Turns the content tables of ObjectsContent.h into records of a GameObjectDatabase, then
 * serialises that database and writes it to disk as objects.dat. Almost everything is tied
 * together by position: a table row's index becomes its template index, its text id offset and its
 * picture offset. Avatars form one list in the order decorations, castles, capturable
 * constructions, visitable constructions, and the index helpers recompute a construction's place
 * in it from the table sizes. The avatars must therefore be built before the templates, which look
 * them up by that index, and a change of order on one side needs the same change on the other.
 */
#include "tools/builder/ObjectsBuilder.h"

#include "device/FileSystem.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/ObjectsFile.h"
#include "tools/builder/ObjectsContent.h"
#include "vuvoz/base/String.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdio>

namespace {

namespace C = ObjectsContent;
namespace M = SpriteManifest;

// ---- avatars ----

Avatar MakeDecoration(const C::DecorationSpec& spec)
{
    Avatar avatar;
    avatar.nameTextId = spec.nameText;
    avatar.ambientSoundId = spec.ambientSound;
    // The spec's counts, not the array sizes, say how much is real; a single-layer decoration
    // still carries two default layers that must not be copied.
    for (uint8_t i = 0; i < spec.layerCount; ++i)
        avatar.layers.push_back({spec.layers[i].sprite, spec.layers[i].layer, spec.layers[i].dx, spec.layers[i].dy});
    // The hole decorations have a cell count of 0, although their array holds default cells marked
    // Blocked at (0, 0). Copying by array size would block the dug cell. The field order also
    // differs here: the record takes the passability first.
    for (uint8_t i = 0; i < spec.cellCount; ++i)
        avatar.footprint.push_back({spec.cells[i].passability, spec.cells[i].dx, spec.cells[i].dy});
    return avatar;
}

// A construction drawn as one upright picture standing on its entrance cell.
Avatar MakeBuilding(uint16_t name, uint16_t sound, uint32_t sprite, std::vector<FootprintCell> footprint)
{
    Avatar avatar;
    avatar.nameTextId = name;
    avatar.ambientSoundId = sound;
    avatar.layers.push_back({static_cast<uint16_t>(sprite), C::UprightLayer, 0, 0});
    avatar.footprint.assign(footprint.begin(), footprint.end());
    return avatar;
}

// The entrance first, so that a construction's own cell is the one a hero steps onto.
std::vector<FootprintCell> ShapeFootprint(C::BuildingShape shape)
{
    std::vector<FootprintCell> cells = {{C::EntranceCost, 0, 0}};
    // Wide gives (0,0), (-1,0), (0,-1) and (-1,-1); Small keeps just the first and the last of
    // these.
    if (shape == C::BuildingShape::Wide) {
        cells.push_back({C::Blocked, -1, 0});
        cells.push_back({C::Blocked, 0, -1});
    }
    cells.push_back({C::Blocked, -1, -1});
    return cells;
}

// A castle covers the cells behind its gate: a band two cells wide (three for the large one) reaching
// size + 1 cells back, so the picture of each size stands on what it blocks.
std::vector<FootprintCell> CastleFootprint(uint32_t size)
{
    // Size 1 scans offsets 0 to -2 both ways with a spread of 1, which gives the gate and 6
    // blocked cells; size 2 gives 9 blocked cells, and size 3, with depth 4 and spread 2, gives
    // 18.
    const int16_t depth = static_cast<int16_t>(size + 1);
    const int16_t spread = size >= 3 ? 2 : 1;
    std::vector<FootprintCell> cells = {{C::EntranceCost, 0, 0}};
    for (int16_t dy = 0; dy >= -depth; --dy)
        for (int16_t dx = 0; dx >= -depth; --dx) {
            // The sideways distance on the screen: dx - dy is 0 straight behind the gate, and each
            // step is 20 pixels left or right. Limiting it makes the footprint a vertical band
            // instead of a full diamond.
            const int16_t across = static_cast<int16_t>(dx - dy);
            if ((dx != 0 || dy != 0) && across <= spread && across >= -spread)
                cells.push_back({C::Blocked, dx, dy});
        }
    return cells;
}

// Picks the picture by kind, with two exceptions that depend on the row's values: one-way exit
// gates, and tents, which have a picture per key colour. A tent colour outside the range falls
// back to the general picture of its kind.
uint16_t SiteSprite(const C::VisitableSpec& site)
{
    if (site.kind == VisitableKind::TravelGate && site.values[0] == C::GateExit)
        return static_cast<uint16_t>(M::TravelGateExit);
    if (site.kind == VisitableKind::KeymasterTent && site.values[0] >= 0 &&
        static_cast<uint32_t>(site.values[0]) < M::KeymasterTentCount)
        return static_cast<uint16_t>(M::KeymasterTent + static_cast<uint32_t>(site.values[0]));
    return static_cast<uint16_t>(M::Visitable + static_cast<uint32_t>(site.kind));
}

// The order of these loops is a contract with CastleAvatar, OwnableAvatar and VisitableAvatar
// below. With 32 decorations, 21 castles, 9 capturable and 60 visitable constructions, the groups
// start at avatars 0, 32, 53 and 62.
void AddAvatars(AvatarList& avatars)
{
    for (const C::DecorationSpec& spec : C::Decorations)
        avatars.avatars.push_back(MakeDecoration(spec));
    for (uint32_t size = 1; size <= C::CastleSizeCount; ++size)
        for (uint32_t race = 0; race < C::CastleRaceCount; ++race) {
            // Used just to place the flag: heights of 60, 70 and 80 for sizes 1 to 3 put it at
            // -48, -58 and -68 pixels from the cell anchor.
            const int16_t height = static_cast<int16_t>(50 + 10 * size);
            Avatar castle = MakeBuilding(static_cast<uint16_t>(UiTextId::CastleTypeNames + race), SoundNone,
                                         M::MapCastle + race + 7 * (size - 1), CastleFootprint(size));
            castle.secondCells.push_back({28, static_cast<int16_t>(12 - height)});  // the flag on the keep
            avatars.avatars.push_back(std::move(castle));
        }
    for (const C::OwnableSpec& spec : C::Ownables) {
        Avatar building = MakeBuilding(spec.nameText, spec.ambientSound, spec.sprite, ShapeFootprint(spec.shape));
        // The second cells hold the flag position, as for castles; visitable constructions have no
        // owner and get none.
        building.secondCells.push_back({static_cast<int16_t>(spec.flagDx), spec.flagDy});
        avatars.avatars.push_back(std::move(building));
    }
    for (const C::VisitableSpec& site : C::VisitableSites)
        avatars.avatars.push_back(
            MakeBuilding(site.nameText, site.ambientSound, SiteSprite(site), ShapeFootprint(C::BuildingShape::Small)));
}

// Size counts from 1. Race 3 of size 2 has template index 7 * 1 + 3 = 10, and so avatar 32 + 10 =
// 42.
uint16_t CastleAvatar(uint32_t race, uint32_t size)
{
    return static_cast<uint16_t>(C::ConstructionAvatars + C::CastleTemplateIndex(race, size));
}

uint16_t OwnableAvatar(size_t index)
{
    return static_cast<uint16_t>(C::ConstructionAvatars + C::CastleRaceCount * C::CastleSizeCount + index);
}

uint16_t VisitableAvatar(size_t index)
{
    // Passing the table's size asks for the index one past the last capturable construction, which
    // is where the visitable ones begin.
    return static_cast<uint16_t>(OwnableAvatar(C::Ownables.size()) + index);
}

// ---- heroes ----

void AddHeroes(std::vector<HeroTemplate>& heroes)
{
    for (size_t i = 0; i < C::Heroes.size(); ++i) {
        const C::HeroSpec& spec = C::Heroes[i];
        HeroTemplate hero;
        hero.templateIndex = static_cast<uint16_t>(i);
        hero.nameTextId = static_cast<uint16_t>(C::Text::HeroNameBase + i);
        hero.heroClass = spec.heroClass;
        // Pictures and portraits share one layout, HeroesPerClass in a row for each class, so
        // class 1 with look 2 is at offset HeroesPerClass + 2 in both.
        const uint32_t look = M::HeroesPerClass * spec.heroClass + spec.look;
        hero.pictureSpriteId = M::HeroPicture + look;
        hero.portraitSpriteId = M::HeroPortrait + look;
        for (int stat = 0; stat < 4; ++stat)
            hero.bonus[static_cast<size_t>(stat)] = C::ClassPrimarySkills[spec.heroClass][static_cast<size_t>(stat)];
        // Added on top of the class values, so a knight with one extra attack starts with 2 + 1 =
        // 3. The stat may also lie outside the four primary skills, such as Tarrun's 5 travel
        // percent.
        if (spec.extraStat >= 0)
            hero.bonus[static_cast<size_t>(spec.extraStat)] += spec.extraAmount;
        hero.skills.assign(spec.skills.begin(), spec.skills.begin() + spec.skillCount);
        // Spell 0 is a real spell (Isolde starts with it), so the test must be against NoSpell and
        // not against zero.
        if (spec.spell != C::NoSpell)
            hero.spells.push_back(static_cast<uint16_t>(spec.spell));
        hero.recruitCost[Gold] = C::HeroRecruitGold;
        heroes.push_back(std::move(hero));
    }
}

// ---- visitable constructions ----

TreasuryRecordList MakeTreasury(const C::TreasurySpec& spec)
{
    TreasuryRecordList records;
    for (const C::TreasuryVariantSpec& variant : spec) {
        // A chance of 0 marks an unused array entry: the arcane sanctum fills two of its three
        // variants and so yields two records.
        if (variant.chance == 0)
            continue;
        TreasuryRecord record;
        record.chance = variant.chance;
        // Advances just for real guards, so the stacks fill the army's slots from 0 without gaps.
        int slot = 0;
        for (const C::GuardSpec& guard : variant.guards)
            if (guard.count > 0)
                record.guards.SetSlot(slot++, guard.creature, guard.count);
        for (const RewardItem& item : variant.items)
            if (item.amount != 0)
                record.items.push_back(item);
        records.push_back(std::move(record));
    }
    return records;
}

// Gives the four plain numbers of a row their meaning according to its kind; kinds not listed keep
// the template's own defaults. For treasuries and caches the first number is an index, and it must
// stay within Treasuries (0 to 4) or CacheContents (0 to 1).
void SetKindFields(const C::VisitableSpec& site, VisitableKindFields& f)
{
    const std::array<int32_t, 4>& v = site.values;
    switch (site.kind) {
    case VisitableKind::Stables:
        f.travelPointBonus = v[0];
        break;
    case VisitableKind::ManaSource:
        f.spellPointMultiplier = v[0];
        break;
    case VisitableKind::LuckMoraleSite:
        f.moraleBonus = static_cast<int8_t>(v[0]);
        f.luckBonus = static_cast<int8_t>(v[1]);
        break;
    case VisitableKind::PrimarySkillSite:
        f.primarySkillGains = v;
        break;
    case VisitableKind::Dwelling:
        f.creature = v[0];
        break;
    case VisitableKind::Shrine:
        f.spellLevel = static_cast<uint8_t>(v[0]);
        break;
    case VisitableKind::Treasury:
        f.treasury = MakeTreasury(C::Treasuries[static_cast<size_t>(v[0])]);
        break;
    case VisitableKind::TravelGate:
        f.gateFlags = static_cast<uint8_t>(v[0]);
        f.gateGroup = static_cast<uint8_t>(v[1]);
        break;
    case VisitableKind::KeymasterTent:
        f.keyColour = static_cast<uint8_t>(v[0]);
        break;
    case VisitableKind::ResourceCache:
        f.resources = C::CacheContents[static_cast<size_t>(v[0])];
        break;
    default:
        break;
    }
}

void AddVisitableTemplates(GameObjectDatabase& db)
{
    for (size_t i = 0; i < C::VisitableSites.size(); ++i) {
        const C::VisitableSpec& site = C::VisitableSites[i];
        std::unique_ptr<VisitableTemplate> t = MakeVisitableTemplate(static_cast<uint32_t>(site.kind));
        // A skipped row does not shift the others, since the template index and the avatar both
        // come from the table position i.
        if (!t)
            continue;
        t->templateIndex = static_cast<uint16_t>(i);
        t->nameTextId = site.nameText;
        t->firstVisitTextId = site.firstVisitText;
        t->alreadyVisitedTextId = site.visitedText;
        SetKindFields(site, t->fields);
        t->AddSpriteCells(db.avatars, VisitableAvatar(i), 0, 0);
        db.visitableTemplates.push_back(std::move(t));
    }
}

// ---- capturable constructions and castles ----

void AddOwnableTemplates(GameObjectDatabase& db)
{
    for (size_t i = 0; i < C::Ownables.size(); ++i) {
        const C::OwnableSpec& spec = C::Ownables[i];
        std::unique_ptr<OwnableTemplate> t;
        // A stat of -1 means no kingdom bonus, as for the watchtower, which gets the plain
        // template; the gold mine gets the bonus one with 1000 on its income stat.
        if (spec.bonusStat >= 0) {
            auto bonus = std::make_unique<BonusOwnableTemplate>();
            bonus->kind = 1;
            bonus->kingdomBonus[static_cast<size_t>(spec.bonusStat)] = spec.bonusAmount;
            t = std::move(bonus);
        } else {
            t = std::make_unique<OwnableTemplate>();
        }
        t->templateIndex = static_cast<uint16_t>(i);
        t->nameTextId = spec.nameText;
        t->captureTextId = spec.captureText;
        t->captureSpriteId = spec.captureShowsSprite ? spec.sprite : OwnableTemplate::NoCaptureSprite;
        t->sightRadius = spec.sightRadius;
        t->AddSpriteCells(db.avatars, OwnableAvatar(i), 0, 0);
        db.ownableTemplates.push_back(std::move(t));
    }
}

// Runs through sizes outside and races inside, the same order as in AddAvatars, so in an empty
// list each template lands at the position its CastleTemplateIndex names.
void AddCastleTemplates(GameObjectDatabase& db)
{
    for (uint32_t size = 1; size <= C::CastleSizeCount; ++size)
        for (uint32_t race = 0; race < C::CastleRaceCount; ++race) {
            auto t = std::make_unique<CastleTemplate>();
            t->templateIndex = C::CastleTemplateIndex(race, size);
            t->race = race;
            t->size = size;
            t->gateOrientation = 0;
            t->layoutGroup = static_cast<uint16_t>(size - 1);
            t->nameTextId = static_cast<uint16_t>(UiTextId::CastleTypeNames + race);
            t->AddSpriteCells(db.avatars, CastleAvatar(race, size), 0, 0);
            db.castleTemplates.push_back(std::move(t));
        }
}

// ---- artifacts, obstacles, credits ----

void AddArtifacts(ArtifactTemplateList& artifacts)
{
    for (size_t i = 0; i < C::Artifacts.size(); ++i) {
        const C::ArtifactSpec& spec = C::Artifacts[i];
        std::unique_ptr<ArtifactTemplate> t;
        // Type 1 alone carries stat bonuses and needs the bonus class; the other types use the
        // plain template, and any bonus entries in their rows would be ignored.
        if (spec.type == 1) {
            auto bonus = std::make_unique<BonusArtifactTemplate>();
            for (const C::StatBonus& entry : spec.bonus)
                if (entry.amount != 0)
                    bonus->bonus[static_cast<size_t>(entry.stat)] += entry.amount;
            t = std::move(bonus);
        } else {
            t = std::make_unique<ArtifactTemplate>();
        }
        // With 48 artifacts the names take texts 854 to 901 and the descriptions 919 to 966; more
        // than 65 artifacts would run names into descriptions.
        t->nameTextId = static_cast<uint16_t>(C::Text::ArtifactNameBase + i);
        t->descriptionTextId = static_cast<uint16_t>(C::Text::ArtifactDescriptionBase + i);
        t->type = spec.type;
        t->level = spec.level;
        t->bodySlotKind = spec.bodySlot;
        t->minimumHeroLevel = spec.minimumHeroLevel;
        t->requiredSkill = spec.requiredSkill;
        t->spriteId = static_cast<uint32_t>(M::Artifact + i);
        artifacts.templates.push_back(std::move(t));
    }
}

// The picture follows from the row's position, so moving a row gives its terrain mask and width to
// another sprite.
void AddObstacles(std::vector<BattleObstacleKind>& obstacles)
{
    for (size_t i = 0; i < C::Obstacles.size(); ++i) {
        BattleObstacleKind kind;
        kind.terrainMask = C::Obstacles[i].terrainMask;
        kind.spriteId = static_cast<uint16_t>(M::Obstacle + i);
        kind.width = C::Obstacles[i].width;
        obstacles.push_back(kind);
    }
}

}  // namespace

// Expects an empty database: most lists are appended to, and avatar indexes count from 0.
// AddAvatars has to come before the three template steps, which read the avatar list.
void BuildSampleObjects(GameObjectDatabase& database)
{
    AddAvatars(database.avatars);
    AddHeroes(database.heroTemplates);
    database.pathElementKinds.assign(C::PathElements.begin(), C::PathElements.end());
    AddVisitableTemplates(database);
    AddOwnableTemplates(database);
    AddCastleTemplates(database);
    AddArtifacts(database.artifacts);
    AddObstacles(database.obstacleKinds);
    for (const char16_t* line : C::CreditsLines)
        database.strings.push_back(String(line));
}

// The image is assigned after the writer has succeeded, so on failure the caller's vector keeps
// its old content.
bool BuildObjectsImage(const GameObjectDatabase& database, std::vector<uint8_t>& image)
{
    MemoryStream file;
    if (!WriteGameObjects(database, file))
        return false;
    image.assign(file.Data(), file.Data() + file.Size());
    return true;
}

// Builds the whole image in memory before touching the disk, so a list that does not fit leaves an
// existing objects.dat as it was. Both failures are reported on stderr and return false.
bool BuildObjectsFile(const std::string& dataFolder)
{
    GameObjectDatabase database;
    BuildSampleObjects(database);
    std::vector<uint8_t> image;
    if (!BuildObjectsImage(database, image)) {
        std::fprintf(stderr, "objects.dat: a list does not fit the file\n");
        return false;
    }
    const String path(device::GamePath(dataFolder + "objects.dat").c_str());
    if (!ReplaceWholeFile(path, image.data(), static_cast<uint32_t>(image.size()))) {
        std::fprintf(stderr, "objects.dat: cannot write %sobjects.dat\n", dataFolder.c_str());
        return false;
    }
    return true;
}

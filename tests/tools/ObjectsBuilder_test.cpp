// The generated objects.dat: it reads back through the game's loader with every section filled from the
// content tables, points only at sprites the sample game.gfx has, names every object with a filled UI
// text, and has what the rules need: every visitable kind, every castle, every mine, artifacts of every
// level and slot, heroes of every class, holes for digging and obstacles for every battlefield.

#include "tools/builder/ObjectsBuilder.h"

#include "device/FileSystem.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/mapobjects/Dwelling.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/Terrain.h"
#include "tools/builder/ObjectsContent.h"
#include "tools/builder/SpriteManifest.h"
#include "vuvoz/io/FileStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

namespace {

namespace C = ObjectsContent;

// Copies the bytes into a stream of its own, so the vector may be temporary. The copy is skipped
// for an empty vector, whose data pointer may be null, and the stream's size is set once the bytes
// are in place.
MemoryStream StreamOf(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(stream.MutableData(), bytes.data(), bytes.size());
    stream.SetSize(static_cast<uint32_t>(bytes.size()));
    return stream;
}

// The sample database as the game sees it: built, written and read back through the loader.
class ObjectsBuilderTest : public ::testing::Test {
protected:
    // Runs before each test, so every test gets its own fresh build and load. The asserts are
    // fatal, and gtest skips the test body after a fatal failure here, so no test works on a
    // half-read database.
    void SetUp() override
    {
        BuildSampleObjects(built);
        ASSERT_TRUE(BuildObjectsImage(built, image));
        MemoryStream file = StreamOf(image);
        ASSERT_EQ(ReadGameObjects(file, db), ObjectsLoadResult::Ok);
    }

    // Every construction template, whatever its list.
    std::vector<const ObjectTemplate*> Constructions() const
    {
        // These are plain pointers to templates that db owns, valid only as long as db keeps them.
        // The order is visitables, ownables, then castles.
        std::vector<const ObjectTemplate*> all;
        for (const auto& t : db.visitableTemplates)
            all.push_back(t.get());
        for (const auto& t : db.ownableTemplates)
            all.push_back(t.get());
        for (const auto& t : db.castleTemplates)
            all.push_back(t.get());
        return all;
    }

    // The three stages of one round trip: what the generator made, its bytes as a file, and what
    // the loader got back from those bytes. Most tests look at db, because that is what the game
    // would see.
    GameObjectDatabase built;
    std::vector<uint8_t> image;
    GameObjectDatabase db;
};

TEST_F(ObjectsBuilderTest, EverySectionReadsBackAsBuilt)
{
    // Checked before the comparisons below, because two empty sections would also compare equal.
    EXPECT_FALSE(db.avatars.avatars.empty());
    EXPECT_FALSE(db.heroTemplates.empty());
    EXPECT_FALSE(db.pathElementKinds.empty());
    EXPECT_FALSE(db.visitableTemplates.empty());
    EXPECT_FALSE(db.ownableTemplates.empty());
    EXPECT_FALSE(db.castleTemplates.empty());
    EXPECT_GT(db.artifacts.Count(), 0);
    EXPECT_FALSE(db.obstacleKinds.empty());
    EXPECT_FALSE(db.strings.empty());

    EXPECT_EQ(db.avatars.avatars, built.avatars.avatars);
    EXPECT_EQ(db.heroTemplates, built.heroTemplates);
    EXPECT_EQ(db.pathElementKinds, built.pathElementKinds);
    EXPECT_EQ(db.obstacleKinds, built.obstacleKinds);
    // The templates are held through pointers, so they are compared member by member; comparing
    // the pointers would only compare addresses. The sizes are asserted first so that one index is
    // valid in both lists.
    ASSERT_EQ(db.visitableTemplates.size(), built.visitableTemplates.size());
    for (size_t i = 0; i < db.visitableTemplates.size(); ++i) {
        EXPECT_EQ(db.visitableTemplates[i]->kind, built.visitableTemplates[i]->kind) << i;
        EXPECT_EQ(db.visitableTemplates[i]->fields, built.visitableTemplates[i]->fields) << i;
        EXPECT_EQ(db.visitableTemplates[i]->footprint, built.visitableTemplates[i]->footprint) << i;
    }
    ASSERT_EQ(db.ownableTemplates.size(), built.ownableTemplates.size());
    ASSERT_EQ(db.castleTemplates.size(), built.castleTemplates.size());
    for (size_t i = 0; i < db.castleTemplates.size(); ++i)
        EXPECT_EQ(db.castleTemplates[i]->nameTextId, built.castleTemplates[i]->nameTextId) << i;
    ASSERT_EQ(db.artifacts.Count(), built.artifacts.Count());
}

TEST_F(ObjectsBuilderTest, ContentMatchesTheSourceTables)
{
    // There is one avatar for each decoration, for each castle race and size, for each ownable and
    // for each visitable site. The decorations come first, so avatar i below belongs to decoration
    // i.
    ASSERT_EQ(db.avatars.avatars.size(),
              C::Decorations.size() + C::CastleRaceCount * C::CastleSizeCount + C::Ownables.size() +
                  C::VisitableSites.size());
    for (size_t i = 0; i < C::Decorations.size(); ++i) {
        const Avatar& a = db.avatars.avatars[i];
        EXPECT_EQ(a.nameTextId, C::Decorations[i].nameText) << i;
        ASSERT_EQ(a.layers.size(), C::Decorations[i].layerCount) << i;
        EXPECT_EQ(a.layers[0].spriteId, C::Decorations[i].layers[0].sprite) << i;
        EXPECT_EQ(a.footprint.size(), C::Decorations[i].cellCount) << i;
    }

    ASSERT_EQ(db.heroTemplates.size(), C::Heroes.size());
    for (size_t i = 0; i < C::Heroes.size(); ++i) {
        const HeroTemplate& h = db.heroTemplates[i];
        const C::HeroSpec& spec = C::Heroes[i];
        EXPECT_EQ(h.templateIndex, i);
        EXPECT_EQ(h.heroClass, spec.heroClass) << i;
        // Hero names are consecutive text ids from HeroNameBase, so a hero's place in C::Heroes
        // decides its name. Moving an entry there without moving its text gives heroes each
        // other's names.
        EXPECT_EQ(h.nameTextId, C::Text::HeroNameBase + i) << i;
        EXPECT_EQ(h.skills.size(), spec.skillCount) << i;
        // A hero's stat is the class's value plus an extra amount in the one stat that extraStat
        // names. With extraStat 1 and extraAmount 2, stat 1 must be the class value + 2, and stats
        // 0, 2 and 3 the class value alone.
        for (int stat = 0; stat < 4; ++stat) {
            const int extra = spec.extraStat == stat ? spec.extraAmount : 0;
            EXPECT_EQ(h.bonus[static_cast<size_t>(stat)],
                      C::ClassPrimarySkills[spec.heroClass][static_cast<size_t>(stat)] + extra)
                << i;
        }
        EXPECT_EQ(h.recruitCost[Gold], C::HeroRecruitGold);
    }

    ASSERT_EQ(db.visitableTemplates.size(), C::VisitableSites.size());
    for (size_t i = 0; i < C::VisitableSites.size(); ++i) {
        const VisitableTemplate& t = *db.visitableTemplates[i];
        EXPECT_EQ(t.templateIndex, i);
        EXPECT_EQ(t.kind, C::VisitableSites[i].kind) << i;
        EXPECT_EQ(t.nameTextId, C::VisitableSites[i].nameText) << i;
        EXPECT_EQ(t.firstVisitTextId, C::VisitableSites[i].firstVisitText) << i;
        EXPECT_EQ(t.alreadyVisitedTextId, C::VisitableSites[i].visitedText) << i;
    }

    ASSERT_EQ(db.ownableTemplates.size(), C::Ownables.size());
    for (size_t i = 0; i < C::Ownables.size(); ++i) {
        const OwnableTemplate& t = *db.ownableTemplates[i];
        EXPECT_EQ(t.nameTextId, C::Ownables[i].nameText) << i;
        EXPECT_EQ(t.sightRadius, C::Ownables[i].sightRadius) << i;
        // A negative bonusStat means that the construction gives no stat bonus, which makes it
        // kind 0; a stat index of 0 or more makes it kind 1.
        EXPECT_EQ(t.kind, C::Ownables[i].bonusStat >= 0 ? 1u : 0u) << i;
    }

    ASSERT_EQ(db.artifacts.Count(), static_cast<int>(C::Artifacts.size()));
    for (size_t i = 0; i < C::Artifacts.size(); ++i) {
        // An artifact's id is its position in C::Artifacts, and the sprites follow the same order:
        // artifact 5 must use sprite SpriteManifest::Artifact + 5. An entry inserted in the middle
        // shifts the ids and sprites of those after it.
        const ArtifactTemplate& a = *db.artifacts.Find(static_cast<uint32_t>(i));
        EXPECT_EQ(a.type, C::Artifacts[i].type) << i;
        EXPECT_EQ(a.level, C::Artifacts[i].level) << i;
        EXPECT_EQ(a.bodySlotKind, C::Artifacts[i].bodySlot) << i;
        EXPECT_EQ(a.requiredSkill, C::Artifacts[i].requiredSkill) << i;
        EXPECT_EQ(a.minimumHeroLevel, C::Artifacts[i].minimumHeroLevel) << i;
        EXPECT_EQ(a.spriteId, SpriteManifest::Artifact + i) << i;
    }

    ASSERT_EQ(db.strings.size(), C::CreditsLines.size());
    for (size_t i = 0; i < C::CreditsLines.size(); ++i)
        EXPECT_EQ(db.strings[i].View(), std::u16string_view(C::CreditsLines[i])) << i;
}

TEST_F(ObjectsBuilderTest, OutputIsTheSameOnEveryBuild)
{
    // Both the content and its serialisation are done again from an empty database, so a value
    // that varied between runs in either step would show as a byte difference.
    GameObjectDatabase again;
    BuildSampleObjects(again);
    std::vector<uint8_t> second;
    ASSERT_TRUE(BuildObjectsImage(again, second));
    EXPECT_EQ(image, second);
}

TEST_F(ObjectsBuilderTest, EverySpriteIsInTheSampleBank)
{
    // Sprite ids count from 0, so Count is the first id outside the bank and every comparison with
    // it is strict.
    const uint32_t count = SpriteManifest::Count;
    for (size_t i = 0; i < db.avatars.avatars.size(); ++i)
        for (const AvatarLayer& layer : db.avatars.avatars[i].layers)
            EXPECT_LT(layer.spriteId, count) << "avatar " << i;
    for (const HeroTemplate& h : db.heroTemplates) {
        EXPECT_GE(h.pictureSpriteId, SpriteManifest::HeroPicture);
        // Pictures and portraits each have a run of 24 ids, so the last one accepted is base + 23.
        // An id outside its run could still be in the bank but would show something else.
        EXPECT_LT(h.pictureSpriteId, SpriteManifest::HeroPicture + 24);
        EXPECT_GE(h.portraitSpriteId, SpriteManifest::HeroPortrait);
        EXPECT_LT(h.portraitSpriteId, SpriteManifest::HeroPortrait + 24);
    }
    for (const PathElementKind& k : db.pathElementKinds)
        EXPECT_LT(k.baseSpriteId + 15u, count);  // base + any neighbour mask
    // NoCaptureSprite is a marker and not an id, so templates that carry it are left out of the
    // range check.
    for (const auto& t : db.ownableTemplates)
        if (t->captureSpriteId != OwnableTemplate::NoCaptureSprite) {
            EXPECT_LT(t->captureSpriteId, count);
        }
    for (int i = 0; i < db.artifacts.Count(); ++i)
        EXPECT_LT(db.artifacts.Find(static_cast<uint32_t>(i))->spriteId, count);
    for (const BattleObstacleKind& o : db.obstacleKinds)
        EXPECT_LT(o.spriteId, count);
}

TEST_F(ObjectsBuilderTest, EachKeysTentIsDrawnAsItsOwn)
{
    // One tent for each of the eight keys, each of a picture no other tent shows.
    std::set<uint8_t> keys;
    std::set<uint16_t> sprites;
    for (const auto& t : db.visitableTemplates) {
        if (t->kind != VisitableKind::KeymasterTent)
            continue;
        ASSERT_FALSE(t->spriteParts.empty());
        // The template holds no sprite itself: its first sprite part gives an avatar index, and
        // that avatar's first layer gives the sprite. Both lists are asserted non-empty before
        // they are indexed.
        const Avatar& avatar = db.avatars.avatars[t->spriteParts[0].avatarIndex];
        ASSERT_FALSE(avatar.layers.empty());
        keys.insert(t->fields.keyColour);
        sprites.insert(avatar.layers[0].spriteId);
        EXPECT_EQ(avatar.layers[0].spriteId, SpriteManifest::KeymasterTent + t->fields.keyColour);
    }
    // Sets drop duplicates, so eight entries in each mean eight different keys and eight different
    // pictures. Two tents sharing a picture would leave sprites at seven.
    EXPECT_EQ(keys.size(), 8u);
    EXPECT_EQ(sprites.size(), 8u);
}

TEST_F(ObjectsBuilderTest, ConstructionsStandOnTheirEntrance)
{
    for (const ObjectTemplate* t : Constructions()) {
        ASSERT_FALSE(t->spriteParts.empty());
        // Every index is asserted to be in range first, because the avatar of part 0 is looked up
        // with it just below.
        for (const SpritePart& part : t->spriteParts)
            ASSERT_LT(part.avatarIndex, db.avatars.avatars.size());
        // The own cell is passable (a hero steps onto it to visit); every other cell is blocked and lies
        // behind it, so the cells in front stay free for the approach.
        const Avatar& avatar = db.avatars.avatars[t->spriteParts[0].avatarIndex];
        ASSERT_FALSE(avatar.footprint.empty());
        int entrances = 0;
        for (const FootprintCell& cell : avatar.footprint) {
            // The sum puts a cell on or behind the diagonal through the entrance: (-1, 0) gives -1
            // and (-1, 1) gives 0, which both pass, while (1, 0) gives 1 and fails.
            EXPECT_LE(cell.dx + cell.dy, 0) << "name " << t->nameTextId;
            if (cell.dx == 0 && cell.dy == 0) {
                EXPECT_GT(cell.passability, 0);
                ++entrances;
            } else {
                EXPECT_LT(cell.passability, 0);
            }
        }
        EXPECT_EQ(entrances, 1) << "name " << t->nameTextId;
        EXPECT_EQ(t->footprint.size(), avatar.footprint.size());
        // The avatar may list its entrance anywhere, as the loop above only counts it, but the
        // template's own footprint must have it at index 0.
        EXPECT_EQ(t->footprint[0], (CellOffset{0, 0}));
    }
    // Bigger castles cover more ground.
    for (uint32_t size = 2; size <= 3; ++size)
        EXPECT_GT(db.castleTemplates[C::CastleTemplateIndex(0, size)]->footprint.size(),
                  db.castleTemplates[C::CastleTemplateIndex(0, size - 1)]->footprint.size());
}

TEST_F(ObjectsBuilderTest, EveryTemplateMakesItsConstruction)
{
    // The two coordinates differ, so a construction that swapped them would fail the position
    // check.
    const MapPoint cell{7, 9};
    int dwellings = 0;
    for (const auto& t : db.visitableTemplates) {
        std::unique_ptr<VisitableConstruction> site = t->CreateInstance(cell);
        ASSERT_NE(site, nullptr) << "kind " << static_cast<uint32_t>(t->kind);
        // Compared by address: an instance refers to the very template that made it and not to a
        // copy, so the database must outlive the constructions made from it.
        EXPECT_EQ(&site->Template(), t.get());
        EXPECT_EQ(site->Position(), cell);
        // Only dwellings have a creature and a growth. The growth must match the creature's
        // weeklyGrowth in CreatureTable, so a change to that table is expected to reach the
        // dwellings as well.
        if (const auto* dwelling = dynamic_cast<const Dwelling*>(site.get())) {
            EXPECT_EQ(dwelling->Creature(), t->fields.creature);
            EXPECT_EQ(dwelling->Growth(), CreatureTable[static_cast<size_t>(t->fields.creature)].weeklyGrowth);
            ++dwellings;
        }
    }
    // Without this count the checks inside the cast could pass by never running.
    EXPECT_GT(dwellings, 0);
    for (const auto& t : db.ownableTemplates) {
        std::unique_ptr<OwnableConstruction> building = t->CreateInstance(cell);
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(&building->Template(), t.get());
    }
}

TEST_F(ObjectsBuilderTest, DecorationsBlockWhatTheyStandOn)
{
    for (size_t i = 0; i < C::Decorations.size(); ++i) {
        const Avatar& a = db.avatars.avatars[i];
        // The holes are one unbroken run inside the decorations, from HoleAvatars to HoleAvatars +
        // HoleSpriteCount - 1. They must have no footprint at all, while every other decoration
        // must have one with only blocked cells.
        if (i >= C::HoleAvatars && i < C::HoleAvatars + C::HoleSpriteCount) {
            EXPECT_TRUE(a.footprint.empty()) << "a hole leaves the ground walkable";
            continue;
        }
        ASSERT_FALSE(a.footprint.empty()) << i;
        for (const FootprintCell& cell : a.footprint)
            EXPECT_LT(cell.passability, 0) << i;
    }
    // Keeps every avatar index below PathElementDecoration, so that no avatar can be taken for
    // that value.
    EXPECT_LT(db.avatars.Count(), static_cast<int>(PathElementDecoration));
}

TEST_F(ObjectsBuilderTest, AmbientSoundsAreLoopsOfTheBank)
{
    // Gathered into a set so that each avatar's sound can be looked up by id. SoundNone marks a
    // silent avatar and is skipped, since it need not be among the loops.
    const std::set<uint16_t> loops(std::begin(AmbientSoundIds), std::end(AmbientSoundIds));
    int sounding = 0;
    for (const Avatar& a : db.avatars.avatars) {
        if (a.ambientSoundId == SoundNone)
            continue;
        EXPECT_EQ(loops.count(a.ambientSoundId), 1u) << "sound " << a.ambientSoundId;
        ++sounding;
    }
    EXPECT_GT(sounding, 0);
    // Castles are silent: the ambient sounds come from the land and the sites around them.
    for (const auto& t : db.castleTemplates)
        EXPECT_EQ(db.avatars.avatars[t->spriteParts[0].avatarIndex].ambientSoundId, SoundNone);
}

TEST_F(ObjectsBuilderTest, DiggingFindsAHoleOnEveryLand)
{
    std::set<int> holes;
    // The loop starts at 1 and so leaves water out. Water is checked at the end, where the same
    // lookup must give -1.
    for (int kind = 1; kind < TerrainKindCount; ++kind) {
        // Follows a terrain kind to its hole sprite and from that sprite to an avatar. A negative
        // index means that no avatar shows the sprite, so it is asserted before it is used.
        const int index = db.avatars.FindBySprite(TerrainHoleSprite(kind));
        ASSERT_GE(index, 0) << "terrain " << kind;
        const Avatar& hole = db.avatars.avatars[static_cast<size_t>(index)];
        EXPECT_EQ(hole.nameTextId, C::Text::Hole);
        EXPECT_EQ(hole.layers[0].drawFlags, C::GroundLayer);
        holes.insert(index);
    }
    // Lands that share a hole count once in the set, so the different holes found must be as many
    // as the hole sprites.
    EXPECT_EQ(holes.size(), C::HoleSpriteCount);
    EXPECT_EQ(db.avatars.FindBySprite(TerrainHoleSprite(WaterTerrain)), -1) << "digging in water leaves nothing";
}

TEST_F(ObjectsBuilderTest, RoadsAndRivers)
{
    int roads = 0, rivers = 0;
    for (const PathElementKind& k : db.pathElementKinds) {
        if (k.IsRoad()) {
            ++roads;
            // A road is cheaper than the cheapest ordinary ground it may cross.
            EXPECT_GT(k.passabilityOverride, 0);
            EXPECT_LT(k.passabilityOverride, TerrainStepCost(3));
        } else {
            ++rivers;
            // Zero is accepted for a river but not for a road. Only a negative value would block,
            // as it does in the footprints.
            EXPECT_GE(k.passabilityOverride, 0) << "a river never walls a hero in";
        }
    }
    EXPECT_GE(roads, 1);
    EXPECT_GE(rivers, 1);
}

TEST_F(ObjectsBuilderTest, EveryVisitableKindIsPresent)
{
    // One pass over the templates checks each on its own in the switch and collects what can only
    // be judged for the whole list: the count per kind, the shrine levels, the key colours and the
    // gate groups.
    std::map<VisitableKind, int> kinds;
    std::set<uint8_t> shrineLevels, keyColours;
    std::map<uint8_t, std::vector<uint8_t>> gateGroups;
    for (const auto& t : db.visitableTemplates) {
        ++kinds[t->kind];
        const VisitableKindFields& f = t->fields;
        switch (t->kind) {
        case VisitableKind::Stables:
            EXPECT_GT(f.travelPointBonus, 0);
            break;
        case VisitableKind::ManaSource:
            EXPECT_GE(f.spellPointMultiplier, 1);
            break;
        case VisitableKind::LuckMoraleSite:
            // One of the two bonuses is enough, so a site may raise only luck or only morale.
            EXPECT_TRUE(f.moraleBonus > 0 || f.luckBonus > 0);
            break;
        case VisitableKind::PrimarySkillSite: {
            int sum = 0;
            for (int32_t gain : f.primarySkillGains)
                sum += gain;
            // Only the total counts, so a site may raise a single skill or spread its gain over
            // several.
            EXPECT_GT(sum, 0);
            break;
        }
        case VisitableKind::Dwelling:
            EXPECT_GE(f.creature, 0);
            EXPECT_LT(f.creature, CreatureCount);
            // The kind value and the C++ type have to agree: a template marked as a dwelling must
            // also answer as a DwellingTemplate.
            EXPECT_NE(QueryAs<DwellingTemplate>(t.get()), nullptr);
            break;
        case VisitableKind::Shrine:
            shrineLevels.insert(f.spellLevel);
            break;
        case VisitableKind::Treasury: {
            ASSERT_FALSE(f.treasury.empty());
            // The chances of a treasury's records are shares of 100: records of 30, 60 and 10
            // pass, while 30 and 60 alone give 90 and fail.
            uint32_t chances = 0;
            for (const TreasuryRecord& r : f.treasury) {
                chances += r.chance;
                EXPECT_GT(r.guards.StackCount(), 0) << "an unguarded treasury";
                EXPECT_FALSE(r.items.empty());
                for (const RewardItem& item : r.items) {
                    EXPECT_TRUE(item.kind == RewardKind::Resource || item.kind == RewardKind::Artifact ||
                                item.kind == RewardKind::Spell || item.kind == RewardKind::Creatures);
                    // The range of subType depends on the kind of item: 1 to 4 for an artifact and
                    // 1 to 5 for a spell. Its value is not checked for resources and creatures.
                    if (item.kind == RewardKind::Artifact) {
                        EXPECT_TRUE(item.subType >= 1 && item.subType <= 4);
                    }
                    if (item.kind == RewardKind::Spell) {
                        EXPECT_TRUE(item.subType >= 1 && item.subType <= 5);
                    }
                }
            }
            EXPECT_EQ(chances, 100u) << "name " << t->nameTextId;
            break;
        }
        case VisitableKind::TravelGate:
            gateGroups[f.gateGroup].push_back(f.gateFlags);
            break;
        case VisitableKind::KeymasterTent:
            keyColours.insert(f.keyColour);
            break;
        case VisitableKind::ResourceCache: {
            int32_t total = 0;
            for (int r = 0; r < ResourceKindCount; ++r)
                total += f.resources[r];
            EXPECT_GT(total, 0);
            break;
        }
        // The remaining kinds have no check of their own here; they only have to be present, which
        // the counts after the loop show.
        default:
            break;
        }
    }
    // Indexing the map adds a count of 0 for a kind that was never met, so a missing kind fails
    // with its number in the message.
    for (uint32_t kind = 0; kind < VisitableKindCount; ++kind)
        EXPECT_GT(kinds[static_cast<VisitableKind>(kind)], 0) << "kind " << kind;
    // The sets must match exactly, so a missing level or colour fails, and so does one beyond the
    // range.
    EXPECT_EQ(shrineLevels, (std::set<uint8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(keyColours, (std::set<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A group is either two-way gates, which a map places in pairs, or one entrance with one exit.
    EXPECT_GE(gateGroups.size(), 2u);
    for (const auto& [group, flags] : gateGroups) {
        if (flags.size() == 1) {
            EXPECT_EQ(flags[0], C::GateTwoWay) << "group " << int{group};
        } else {
            ASSERT_EQ(flags.size(), 2u) << "group " << int{group};
            // Compared as sets so that the order of the two templates does not matter. Two
            // entrances would collapse into one element and fail.
            EXPECT_EQ(std::set<uint8_t>(flags.begin(), flags.end()), (std::set<uint8_t>{C::GateEntrance, C::GateExit}));
        }
    }
}

TEST_F(ObjectsBuilderTest, EachRaceHasACastleOfEverySize)
{
    std::map<std::pair<uint32_t, uint32_t>, int> found;
    for (size_t i = 0; i < db.castleTemplates.size(); ++i) {
        const CastleTemplate& t = *db.castleTemplates[i];
        ++found[{t.race, t.size}];
        EXPECT_EQ(t.nameTextId, UiTextId::CastleTypeNames + t.race);
        // A castle's place in the list is worked out from its race and size, so the order of the
        // list is a rule of its own. Any code that uses CastleTemplateIndex would pick the wrong
        // castle after a reordering.
        EXPECT_EQ(i, C::CastleTemplateIndex(t.race, t.size));
    }
    // The bound is inclusive because RandomCastleRace, the value just after the real races, needs
    // a template of every size too.
    for (uint32_t race = 0; race <= RandomCastleRace; ++race)
        for (uint32_t size = 1; size <= 3; ++size)
            EXPECT_EQ((found[{race, size}]), 1) << "race " << race << " size " << size;
    // A random castle becomes the same castle of the drawn race.
    for (uint32_t size = 1; size <= 3; ++size) {
        const int random = C::CastleTemplateIndex(RandomCastleRace, size);
        for (uint32_t race = 0; race < RandomCastleRace; ++race) {
            // The lookup starts from the random castle's index and the drawn race. It must lead to
            // another template, one with that race and an unchanged size.
            const int variant = FindTemplateVariant(db.castleTemplates, random, race);
            ASSERT_NE(variant, random);
            EXPECT_EQ(db.castleTemplates[static_cast<size_t>(variant)]->race, race);
            EXPECT_EQ(db.castleTemplates[static_cast<size_t>(variant)]->size, size);
        }
    }
}

TEST_F(ObjectsBuilderTest, EveryResourceHasAMine)
{
    bool plain = false;
    for (int resource = 0; resource < ResourceKindCount; ++resource) {
        // The mines form a run that starts at MineTemplates and follows the order of the
        // resources, so the index is a plain sum. QueryAs gives null for a template without a
        // bonus table, which is asserted before the table is read.
        const auto* mine = QueryAs<BonusOwnableTemplate>(db.ownableTemplates[C::MineTemplates + resource].get());
        ASSERT_NE(mine, nullptr) << resource;
        // The income stats follow the order of the resources from StatGoldIncome on: the mine of
        // resource 2 must raise StatGoldIncome + 2 and leave every other stat at 0.
        EXPECT_GT(mine->kingdomBonus[static_cast<size_t>(StatGoldIncome + resource)], 0) << resource;
        for (int stat = 0; stat < HeroStatCount; ++stat)
            if (stat != StatGoldIncome + resource) {
                EXPECT_EQ(mine->kingdomBonus[static_cast<size_t>(stat)], 0) << resource;
            }
    }
    for (const auto& t : db.ownableTemplates) {
        EXPECT_GT(t->sightRadius, 0);
        // Once a template without a bonus table has been met, plain stays true for the rest of the
        // loop.
        plain = plain || QueryAs<BonusOwnableTemplate>(t.get()) == nullptr;
    }
    EXPECT_TRUE(plain) << "a capturable construction without a bonus table";
    // The mines and one plain construction already account for ResourceKindCount + 1 entries, so
    // the list must be strictly longer than that.
    EXPECT_GT(db.ownableTemplates.size(), static_cast<size_t>(ResourceKindCount) + 1)
        << "a kind-1 construction beside the mines";
}

TEST_F(ObjectsBuilderTest, ArtifactsOfEveryLevelAndSlot)
{
    // Level and slot are kept as pairs, because each level needs an artifact for each slot. A
    // level 1 artifact for one slot and a level 2 artifact for another do not cover level 1 in
    // both.
    std::set<std::pair<uint32_t, uint32_t>> levelSlots;
    std::set<uint32_t> types;
    for (int i = 0; i < db.artifacts.Count(); ++i) {
        const ArtifactTemplate& a = *db.artifacts.Find(static_cast<uint32_t>(i));
        levelSlots.insert({a.level, a.bodySlotKind});
        types.insert(a.type);
        // -1 stands for no required skill; any other value must be a valid skill index.
        EXPECT_TRUE(a.requiredSkill == -1 || (a.requiredSkill >= 0 && a.requiredSkill < SecondarySkillCount));
        // Only type 1 carries a bonus table; the other types must give null, so callers have to
        // test the pointer before they use it.
        if (a.type == 1) {
            ASSERT_NE(a.BonusTable(), nullptr);
            int nonZero = 0;
            // Each nonzero entry adds 1, whatever its sign, so a table of 0, 2 and -1 counts 2.
            // Summing the values instead would let bonuses and penalties cancel out.
            for (int32_t v : *a.BonusTable())
                nonZero += v != 0;
            EXPECT_GT(nonZero, 0) << "artifact " << i;
        } else {
            EXPECT_EQ(a.BonusTable(), nullptr);
        }
    }
    for (uint32_t level = 1; level <= 4; ++level)
        for (uint32_t slot = 0; slot < C::BodySlotKindCount; ++slot)
            EXPECT_EQ(levelSlots.count({level, slot}), 1u) << "level " << level << " slot " << slot;
    EXPECT_EQ(types, (std::set<uint32_t>{1, 2, 3, 4}));
    // Ids run from 0 to Count() - 1, so this keeps UltimateArtifactId from also being the id of an
    // artifact in the file.
    EXPECT_LT(db.artifacts.Count(), static_cast<int>(UltimateArtifactId));
}

TEST_F(ObjectsBuilderTest, HeroesOfEveryClass)
{
    std::map<uint32_t, int> perClass;
    std::set<uint32_t> portraits;
    for (const HeroTemplate& h : db.heroTemplates) {
        ++perClass[h.heroClass];
        portraits.insert(h.portraitSpriteId);
        EXPECT_GE(h.bonus[StatKnowledge], 1) << "a hero without spell points";
        EXPECT_GT(h.recruitCost[Gold], 0);
        EXPECT_FALSE(h.skills.empty());
        // A skill listed twice shrinks the set: entries for skills 3, 3 and 5 give a set of two
        // against three entries.
        std::set<uint8_t> skills;
        for (const SkillEntry& s : h.skills) {
            EXPECT_LT(s.skill, SecondarySkillCount);
            EXPECT_LT(s.level, SkillLevelCount);
            skills.insert(s.skill);
        }
        EXPECT_EQ(skills.size(), h.skills.size()) << "a skill twice";
        for (uint16_t spell : h.spells)
            EXPECT_LT(spell, SpellCount);
        // The casting classes start with a spell; every Necromancer knows Necromancy.
        if (h.heroClass >= 2) {
            EXPECT_FALSE(h.spells.empty()) << "hero " << h.templateIndex;
        }
        if (h.heroClass == 5) {
            EXPECT_TRUE(skills.count(C::Necromancy));
        }
    }
    for (uint32_t c = 0; c < HeroClassCount; ++c)
        EXPECT_GE(perClass[c], 2) << "class " << c;
    // A portrait shared by two heroes would make the set smaller than the list.
    EXPECT_EQ(portraits.size(), db.heroTemplates.size());
}

TEST_F(ObjectsBuilderTest, ObstaclesForEveryBattlefield)
{
    for (int terrain = 1; terrain < TerrainKindCount; ++terrain) {
        int fitting = 0;
        // Bit n of terrainMask says that the obstacle fits terrain n, and one obstacle may count
        // for several. A mask of 6 has bits 1 and 2 set: shifted by 1 it ends in 1 and fits,
        // shifted by 3 it gives 0 and does not.
        for (const BattleObstacleKind& o : db.obstacleKinds)
            fitting += (o.terrainMask >> terrain) & 1;
        EXPECT_GE(fitting, 5) << "terrain " << terrain;
    }
    for (const BattleObstacleKind& o : db.obstacleKinds)
        EXPECT_TRUE(o.width == 1 || o.width == 2);
}

TEST_F(ObjectsBuilderTest, EveryTextIdUsedIsFilled)
{
    // Every id is stored with a label for the place it came from, so one loop can check them all
    // and a failure still tells which kind of object has the bad text.
    std::vector<std::pair<const char*, uint16_t>> used;
    for (const Avatar& a : db.avatars.avatars)
        used.push_back({"avatar", a.nameTextId});
    for (const PathElementKind& k : db.pathElementKinds)
        used.push_back({"road or river", k.nameTextId});
    for (const HeroTemplate& h : db.heroTemplates)
        used.push_back({"hero", h.nameTextId});
    for (const auto& t : db.visitableTemplates) {
        used.push_back({"visitable name", t->nameTextId});
        used.push_back({"first visit", t->firstVisitTextId});
        used.push_back({"already visited", t->alreadyVisitedTextId});
    }
    for (const auto& t : db.ownableTemplates) {
        used.push_back({"ownable name", t->nameTextId});
        used.push_back({"capture", t->captureTextId});
    }
    for (const auto& t : db.castleTemplates)
        used.push_back({"castle", t->nameTextId});
    for (int i = 0; i < db.artifacts.Count(); ++i) {
        used.push_back({"artifact name", db.artifacts.Find(static_cast<uint32_t>(i))->nameTextId});
        used.push_back({"artifact description", db.artifacts.Find(static_cast<uint32_t>(i))->descriptionTextId});
    }
    for (const auto& [what, id] : used) {
        // The range is asserted first, because the id is used to look up the text straight after.
        ASSERT_LT(id, UiTextCount) << what;
        EXPECT_NE(std::u16string_view(UiText(id)), u"") << what << " text " << id;
    }

    // Names that tell things apart are not shared.
    std::set<std::u16string_view> heroNames, artifactNames;
    // String views compare by their characters, so two different text ids with the same words
    // count as one name and make the set too small.
    for (const HeroTemplate& h : db.heroTemplates)
        heroNames.insert(UiText(h.nameTextId));
    for (int i = 0; i < db.artifacts.Count(); ++i)
        artifactNames.insert(UiText(db.artifacts.Find(static_cast<uint32_t>(i))->nameTextId));
    EXPECT_EQ(heroNames.size(), db.heroTemplates.size());
    EXPECT_EQ(artifactNames.size(), static_cast<size_t>(db.artifacts.Count()));
    // The two special artifacts that battle messages name are the ones the file defines.
    EXPECT_EQ(artifactNames.count(u"Sphere of Negation"), 1u);
    EXPECT_EQ(artifactNames.count(u"Shackles of War"), 1u);
}

TEST_F(ObjectsBuilderTest, WrittenFileReadsBack)
{
    // Two random numbers in the name keep test runs that go on at the same time from writing into
    // one another's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
        ("zv-objects-" + std::to_string(std::random_device{}()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(BuildObjectsFile(folder.string() + "/"));
    MemoryStream file;
    ASSERT_TRUE(ReadWholeFile(String(device::GamePath((folder / "objects.dat").string()).c_str()), file));
    // The file on disk must hold exactly the bytes that SetUp built in memory, so writing to a
    // folder and building an image cannot drift apart.
    EXPECT_EQ(std::vector<uint8_t>(file.Data(), file.Data() + file.Size()), image);
    std::filesystem::remove_all(folder);
}

// The seeds' folder in the source tree.
std::filesystem::path SeedFolder()
{
    return std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tests/fuzz/seeds/objects_file";
}

// The fuzzing seeds are the sample file behind the fuzzer's mode byte (even: a whole file; odd: the
// unpacked body for the section readers), small enough to mutate quickly, and must stay readable as the
// format moves on.
TEST(ObjectsBuilderSeeds, SeedIsAValidObjectsFile)
{
    const std::filesystem::path folder = SeedFolder();
    ASSERT_FALSE(folder.empty()) << "no tests/fuzz/seeds/objects_file above the test";
    int wholeFiles = 0, bodies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The file is opened in binary so that no byte is translated on the way. The extra
        // parentheses around the first iterator are needed: without them the line would declare a
        // function and not a vector.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        EXPECT_LT(bytes.size(), 64u * 1024u) << entry.path();
        // Byte 0 only selects the mode, so the payload starts at byte 1. The assert above makes
        // begin() + 1 valid; a seed of one byte gives an empty stream.
        MemoryStream stream = StreamOf(std::vector<uint8_t>(bytes.begin() + 1, bytes.end()));
        GameObjectDatabase db;
        if (bytes[0] % 2 == 0) {
            EXPECT_EQ(ReadGameObjects(stream, db), ObjectsLoadResult::Ok) << entry.path();
            ++wholeFiles;
        } else {
            // Both readers take from the same stream, so the order matters: the avatars come first
            // in the body, and the second reader goes on where the first one stopped.
            EXPECT_TRUE(ReadAvatars(stream, db.avatars)) << entry.path();
            EXPECT_TRUE(ReadGameObjectTemplates(stream, db)) << entry.path();
            ++bodies;
        }
        EXPECT_GT(db.avatars.Count(), 0);
        EXPECT_FALSE(db.strings.empty()) << "the seed reaches the last section";
    }
    // An empty folder would run the loop zero times and pass, so at least one seed of each mode is
    // demanded here.
    EXPECT_GE(wholeFiles, 1);
    EXPECT_GE(bodies, 1);
}

}  // namespace

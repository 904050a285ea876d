/*
 * Saves object databases to memory, reads them back, and checks both what survives and what is
 * refused. MakeDatabase supplies the sample data, WriteFile turns a database into file bytes, and
 * ForRead copies those bytes into a fresh stream for ReadGameObjects. To damage a single field,
 * UnpackedBody takes the packed body out, a test patches or cuts it, and Repack wraps it in a
 * valid header again, so the reader gets as far as the section checks. The last tests leave the
 * file format and check lookups on avatars and castle templates.
 */
#include "game/media/LzBlock.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/ArtifactSet.h"
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A small database touching every section and every kind of record.
GameObjectDatabase MakeDatabase()
{
    // Avatars come first because AddSpriteCells further down looks them up by index: 0 is the
    // tree, 1 is the house. The footprints differ in length, two cells against one, so a template
    // that mixed up the avatars would show it.
    GameObjectDatabase db;
    Avatar tree;
    tree.nameTextId = 10;
    tree.layers = {{500, 1, -3, 4}};
    tree.footprint = {{0, 0, 0}, {-1, 1, 0}};
    tree.secondCells = {{2, -1}};
    Avatar house;
    house.nameTextId = 11;
    house.ambientSoundId = 7;
    house.layers = {{500, 0, 0, 0}, {501, 2, 8, -8}};
    house.footprint = {{0, 0, 0}};
    db.avatars.avatars = {tree, house};

    HeroTemplate hero;
    hero.heroClass = 3;
    hero.pictureSpriteId = 900;
    hero.portraitSpriteId = 950;
    hero.nameTextId = 600;
    hero.bonus[StatAttack] = 2;
    // A negative income and, above it, a positive attack bonus make the round trip cover both
    // signs of the stored bonus values.
    hero.bonus[StatGoldIncome] = -5;
    hero.skills = {{4, 1}, {21, 2}};
    // 45 is the highest spell id that a read keeps; the hero spell test below shows 46 being
    // dropped. A larger number here would break the equality check on heroes.
    hero.spells = {0, 45, 12};
    hero.recruitCost = ResourceSet{{2500, 0, 0, 0, 0, 0, 0}};
    // The list holds copies of hero, so the indexes are set on the stored elements and match their
    // positions. The second, default hero covers a record whose lists are empty.
    db.heroTemplates = {hero, HeroTemplate{}};
    db.heroTemplates[0].templateIndex = 0;
    db.heroTemplates[1].templateIndex = 1;

    db.pathElementKinds = {{1, 320, 1400, 0, 3}, {0, 321, 1420, 1, -1}};

    // One template is made for each kind in numeric order, so position and kind number agree.
    // Tests rely on this when they pick out entry 0, 8 or 16 directly.
    for (uint32_t kind = 0; kind < VisitableKindCount; ++kind) {
        auto t = MakeVisitableTemplate(kind);
        t->templateIndex = static_cast<uint16_t>(kind);
        t->nameTextId = static_cast<uint16_t>(100 + kind);
        t->firstVisitTextId = 200;
        t->alreadyVisitedTextId = 201;
        // Only the fields belonging to the kind are filled in. Kinds that reach the default branch
        // keep their initial values and are still written and compared.
        VisitableKindFields& f = t->fields;
        switch (t->kind) {
        case VisitableKind::Stables:
            f.travelPointBonus = -400;
            break;
        case VisitableKind::ManaSource:
            f.spellPointMultiplier = 2;
            break;
        case VisitableKind::LuckMoraleSite:
            f.moraleBonus = -1;
            f.luckBonus = 2;
            break;
        case VisitableKind::PrimarySkillSite:
            f.primarySkillGains = {1, 0, 0, 2};
            break;
        case VisitableKind::Dwelling:
            f.creature = 44;
            break;
        case VisitableKind::Shrine:
            f.spellLevel = 3;
            break;
        case VisitableKind::Treasury: {
            TreasuryRecord record;
            record.chance = 30;
            record.guards.SetSlot(0, 9, 12);
            record.items = {{RewardKind::Resource, 0, 1000}, {RewardKind::Artifact, 0xFF02, 1}};
            // The second record stays at its defaults, so a treasury with an empty record is
            // written next to one with guards and two items.
            f.treasury = {record, TreasuryRecord{}};
            break;
        }
        case VisitableKind::TravelGate:
            f.gateFlags = 3;
            f.gateGroup = 4;
            break;
        case VisitableKind::KeymasterTent:
            f.keyColour = 5;
            break;
        case VisitableKind::ResourceCache:
            f.resources = ResourceSet{{0, 5, 5, 0, 0, 0, 0}};
            break;
        default:
            break;
        }
        // Both calls have to come before the push_back, which moves t away and leaves it null. The
        // order matters too: the house's cell enters the footprint first and the tree's two cells
        // follow, one column to the right.
        t->AddSpriteCells(db.avatars, 1, 0, 0);
        t->AddSpriteCells(db.avatars, 0, 1, 0);
        db.visitableTemplates.push_back(std::move(t));
    }

    auto mine = std::make_unique<OwnableTemplate>();
    mine->sightRadius = 3;
    mine->nameTextId = 50;
    mine->captureTextId = 51;
    mine->AddSpriteCells(db.avatars, 1, 0, 0);
    db.ownableTemplates.push_back(std::move(mine));
    // The mine and the tower share one list but differ in class, so the reader has to recreate the
    // right class for each entry. The tower also gets no sprite cells, which covers an ownable
    // with empty part lists.
    auto tower = std::make_unique<BonusOwnableTemplate>();
    tower->kind = 1;
    tower->templateIndex = 1;
    tower->captureSpriteId = 77;
    tower->kingdomBonus[StatSightBonus] = 2;
    db.ownableTemplates.push_back(std::move(tower));

    // The bound is inclusive, so the random race gets a castle too, seven in all. Size cycles
    // through 1, 2, 3 and orientation through 0, 1; for example race 5 has size 1 + 5 % 3 = 3 and
    // orientation 1. All share layout group 2, which the variant lookup at the end depends on.
    for (uint32_t race = 0; race <= RandomCastleRace; ++race) {
        auto castle = std::make_unique<CastleTemplate>();
        castle->templateIndex = static_cast<uint16_t>(race);
        castle->race = race;
        castle->size = 1 + race % 3;
        castle->gateOrientation = race % 2;
        castle->layoutGroup = 2;
        castle->nameTextId = static_cast<uint16_t>(UiTextId::CastleTypeNames + race);
        castle->AddSpriteCells(db.avatars, 0, 0, 0);
        db.castleTemplates.push_back(std::move(castle));
    }

    auto sword = std::make_unique<BonusArtifactTemplate>();
    sword->nameTextId = 800;
    sword->type = 1;
    sword->level = 2;
    sword->bodySlotKind = 4;
    sword->spriteId = 700;
    sword->bonus[StatAttack] = 3;
    db.artifacts.templates.push_back(std::move(sword));
    // A plain artifact beside the sword's bonus class: after reading, only the sword may return a
    // bonus table.
    auto orb = std::make_unique<ArtifactTemplate>();
    orb->type = 2;
    orb->requiredSkill = 5;
    orb->minimumHeroLevel = 10;
    db.artifacts.templates.push_back(std::move(orb));

    db.obstacleKinds = {{0x0F, 1500, -4, 6, 2, 0}, {0x01, 1501, 0, 0, 1, 9}};
    // The entry without text sits between two others, so a reader that skipped it would move the
    // last string and change the count.
    db.strings = {String(u"Credits"), String(), String(u"Zed")};
    return db;
}

// EXPECT_TRUE is used because the ASSERT macros return without a value and can't compile in a
// function that returns a stream. A failed write therefore marks the test as failed, but the
// stream still goes back to the caller.
MemoryStream WriteFile(const GameObjectDatabase& db)
{
    MemoryStream file;
    EXPECT_TRUE(WriteGameObjects(db, file));
    return file;
}

// The bytes go in through MutableData instead of the write calls, so the copy hasn't been advanced
// by writing. SetSize is needed because the constructor argument only makes room, and the copied
// bytes must also count as content.
MemoryStream ForRead(const MemoryStream& written)
{
    MemoryStream copy(written.Size());
    std::memcpy(copy.MutableData(), written.Data(), written.Size());
    copy.SetSize(written.Size());
    return copy;
}

TEST(ObjectsFile, EverySectionRoundTrips)
{
    const GameObjectDatabase original = MakeDatabase();
    MemoryStream file = ForRead(WriteFile(original));
    GameObjectDatabase read;
    ASSERT_EQ(ReadGameObjects(file, read), ObjectsLoadResult::Ok);

    EXPECT_EQ(read.avatars.avatars, original.avatars.avatars);
    EXPECT_EQ(read.heroTemplates, original.heroTemplates);
    EXPECT_EQ(read.pathElementKinds, original.pathElementKinds);
    EXPECT_EQ(read.obstacleKinds, original.obstacleKinds);
    ASSERT_EQ(read.strings.size(), 3u);
    EXPECT_EQ(read.strings[0].View(), u"Credits");
    EXPECT_TRUE(read.strings[1].IsEmpty());

    // The size is asserted, not just expected, because the loop indexes both lists and would run
    // past the end of a shorter one.
    ASSERT_EQ(read.visitableTemplates.size(), VisitableKindCount);
    for (size_t i = 0; i < VisitableKindCount; ++i) {
        const VisitableTemplate& a = *original.visitableTemplates[i];
        const VisitableTemplate& b = *read.visitableTemplates[i];
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.fields, a.fields) << i;
        EXPECT_EQ(b.spriteParts, a.spriteParts);
        EXPECT_EQ(b.footprint, a.footprint);
        EXPECT_EQ(b.templateIndex, i);
        EXPECT_EQ(b.nameTextId, a.nameTextId);
    }
    // Each kind gets its own template class.
    EXPECT_NE(QueryAs<DwellingTemplate>(read.visitableTemplates[8].get()), nullptr);
    EXPECT_EQ(QueryAs<DwellingTemplate>(read.visitableTemplates[9].get()), nullptr);
    // QueryAs matches the exact class: a dwelling is held through a VisitableTemplate pointer, yet
    // asking for VisitableTemplate gives null. Entry 0, which has no class of its own, does answer
    // to it.
    EXPECT_EQ(QueryAs<VisitableTemplate>(read.visitableTemplates[8].get()), nullptr);
    EXPECT_NE(QueryAs<VisitableTemplate>(read.visitableTemplates[0].get()), nullptr);

    ASSERT_EQ(read.ownableTemplates.size(), 2u);
    EXPECT_EQ(QueryAs<BonusOwnableTemplate>(read.ownableTemplates[0].get()), nullptr);
    const auto* tower = QueryAs<BonusOwnableTemplate>(read.ownableTemplates[1].get());
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->kingdomBonus[StatSightBonus], 2);
    EXPECT_EQ(tower->captureSpriteId, 77u);
    EXPECT_EQ(read.ownableTemplates[0]->sightRadius, 3);

    ASSERT_EQ(read.castleTemplates.size(), 7u);
    // Names are numbered from CastleTypeNames by race, so race 3 giving 733 also pins that
    // constant to 730.
    EXPECT_EQ(read.castleTemplates[3]->nameTextId, 733);  // a Dungeon castle
    EXPECT_EQ(read.castleTemplates[5]->size, 3u);

    ASSERT_EQ(read.artifacts.Count(), 2);
    ASSERT_NE(read.artifacts.Find(0)->BonusTable(), nullptr);
    EXPECT_EQ((*read.artifacts.Find(0)->BonusTable())[StatAttack], 3);
    EXPECT_EQ(read.artifacts.Find(1)->BonusTable(), nullptr);
    EXPECT_EQ(read.artifacts.Find(1)->requiredSkill, 5);
    // The database was written with two artifacts, neither using sprite 833, so this id is
    // answered by the set itself and not by the stored list. An ordinary id past the list, such as
    // 2, gives null.
    EXPECT_EQ(read.artifacts.Find(UltimateArtifactId)->spriteId, 833u);
    EXPECT_EQ(read.artifacts.Find(2), nullptr);
}

TEST(ObjectsFile, HeaderChecks)
{
    struct Case {
        const char* what;
        uint32_t magic;
        uint16_t version;
        ObjectsLoadResult expected;
    };
    // Each row changes one thing in a six-byte header. The last row is a valid header with nothing
    // after it: that passes the header check and fails only when the avatars are read, hence
    // BadAvatars and not Corrupted.
    const Case cases[] = {
        {"version 6", ObjectsFileMagic, 6, ObjectsLoadResult::Corrupted},
        {"version 8", ObjectsFileMagic, 8, ObjectsLoadResult::Corrupted},
        {"bad magic", 0x4A424F48, 7, ObjectsLoadResult::Corrupted},
        {"empty body", ObjectsFileMagic, 7, ObjectsLoadResult::BadAvatars},
    };
    for (const Case& c : cases) {
        MemoryStream file(6);
        // The header is four bytes of magic followed by two of version, copied in the host's byte
        // order. This matches the file only on a host that stores integers the way the reader
        // expects.
        std::memcpy(file.MutableData(), &c.magic, 4);
        std::memcpy(file.MutableData() + 4, &c.version, 2);
        file.SetSize(6);
        GameObjectDatabase db;
        EXPECT_EQ(ReadGameObjects(file, db), c.expected) << c.what;
    }
    // One byte less than the header, so there is no complete version to read.
    MemoryStream shortFile(5);
    shortFile.SetSize(5);
    GameObjectDatabase db;
    EXPECT_EQ(ReadGameObjects(shortFile, db), ObjectsLoadResult::Corrupted);
}

// A packed body that does not unpack is the file's own damage, told as such before any section is read;
// the database keeps what it held.
TEST(ObjectsFile, ABodyThatDoesNotUnpackIsACorruptedFile)
{
    const MemoryStream sound = ForRead(WriteFile(MakeDatabase()));
    // The damage functions index fixed positions such as 6 and 10 and halve the rest, so the file
    // must be comfortably longer than its header.
    ASSERT_GT(sound.Size(), 64u);
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>& file);
    };
    // Positions count from the start of the file, and the packed block begins at 6, after the
    // header. Lambdas without captures convert to the plain function pointer in Case. Each one
    // gets its own copy of the bytes, so damage doesn't add up between rows.
    const Case cases[] = {
        {"the block's head flipped", [](std::vector<uint8_t>& f) { f[6] ^= 0xFF; }},
        {"the declared size flipped", [](std::vector<uint8_t>& f) { f[10] ^= 0x40; }},
        {"the block cut in half", [](std::vector<uint8_t>& f) { f.resize(6 + (f.size() - 6) / 2); }},
        {"the block's last byte gone", [](std::vector<uint8_t>& f) { f.pop_back(); }},
        {"a byte past the block", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        {"the block's end marker flipped", [](std::vector<uint8_t>& f) { f[f.size() - 2] ^= 0xFF; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(sound.Data(), sound.Data() + sound.Size());
        c.damage(bytes);
        MemoryStream file(static_cast<uint32_t>(bytes.size()));
        std::memcpy(file.MutableData(), bytes.data(), bytes.size());
        file.SetSize(static_cast<uint32_t>(bytes.size()));
        GameObjectDatabase db;
        // A marker string put in before the read shows whether a refused file touched the
        // database.
        db.strings = {String(u"previous")};
        EXPECT_EQ(ReadGameObjects(file, db), ObjectsLoadResult::Corrupted) << c.what;
        ASSERT_EQ(db.strings.size(), 1u) << c.what;
        EXPECT_EQ(db.strings[0].View(), u"previous") << c.what;
    }
}

// Rewrites the unpacked body of a file and packs it again, so tests can damage single fields.
MemoryStream Repack(const MemoryStream& body)
{
    // The header is written unpacked and only the body goes through PackDataBody. Since the result
    // unpacks properly, a bad value inside is reported by a section check and not as Corrupted.
    MemoryStream file;
    file.WriteU32(ObjectsFileMagic);
    file.WriteU16(ObjectsFileVersion);
    PackDataBody(DataFileKind::Objects, body.Data(), body.Size(), file);
    return ForRead(file);
}

MemoryStream UnpackedBody(const GameObjectDatabase& db)
{
    MemoryStream file = ForRead(WriteFile(db));
    MemoryStream body;
    // The offset 6 skips the header, which isn't part of the packed block.
    UnpackDataBody(DataFileKind::Objects, file.MutableData() + 6, file.Size() - 6, body);
    return body;
}

TEST(ObjectsFile, TruncatedBodiesFailAndLeaveTheDatabaseAsItWas)
{
    const MemoryStream body = UnpackedBody(MakeDatabase());
    GameObjectDatabase db = MakeDatabase();
    db.strings = {String(u"previous")};
    // The cuts fall from the very start, where even the two-byte avatar count is incomplete, to
    // one byte short of the end. Either section error is accepted, as it depends on where the cut
    // lands. The same db is used throughout, so every failure must leave it intact for the next
    // round.
    for (uint32_t cut : {1u, 20u, body.Size() / 2, body.Size() - 1}) {
        MemoryStream truncated(cut);
        std::memcpy(truncated.MutableData(), body.Data(), cut);
        truncated.SetSize(cut);
        MemoryStream file = Repack(truncated);
        const ObjectsLoadResult result = ReadGameObjects(file, db);
        EXPECT_TRUE(result == ObjectsLoadResult::BadAvatars || result == ObjectsLoadResult::BadTemplates) << cut;
        ASSERT_EQ(db.strings.size(), 1u);
        EXPECT_EQ(db.strings[0].View(), u"previous");
        EXPECT_EQ(db.visitableTemplates.size(), VisitableKindCount);
    }
}

// The part lists of a read take their room from the database's part store, which goes with them: a
// second read replaces lists and store together, a refused read leaves both, and a list copied out owns
// its room.
TEST(ObjectsFile, ReadPartListsLiveInTheDatabasesStore)
{
    const GameObjectDatabase original = MakeDatabase();
    GameObjectDatabase read;
    // The lambda captures read by reference, so one check serves both rounds and the refused read.
    // It compares resource addresses, because equal contents alone wouldn't show where a list
    // takes its memory from.
    const auto everyListIn = [&read](std::pmr::memory_resource* store) {
        for (const Avatar& a : read.avatars.avatars)
            if (a.layers.get_allocator().resource() != store || a.footprint.get_allocator().resource() != store ||
                a.secondCells.get_allocator().resource() != store)
                return false;
        for (const HeroTemplate& h : read.heroTemplates)
            if (h.skills.get_allocator().resource() != store || h.spells.get_allocator().resource() != store)
                return false;
        const auto inStore = [store](const ObjectTemplate& t) {
            return t.spriteParts.get_allocator().resource() == store && t.footprint.get_allocator().resource() == store;
        };
        for (const auto& t : read.visitableTemplates)
            if (!inStore(*t))
                return false;
        for (const auto& t : read.ownableTemplates)
            if (!inStore(*t))
                return false;
        for (const auto& t : read.castleTemplates)
            if (!inStore(*t))
                return false;
        return true;
    };
    for (int round = 0; round < 2; ++round) {
        MemoryStream file = ForRead(WriteFile(original));
        ASSERT_EQ(ReadGameObjects(file, read), ObjectsLoadResult::Ok) << round;
        ASSERT_NE(read.partStore, nullptr);
        EXPECT_TRUE(everyListIn(read.partStore.get())) << round;
        EXPECT_EQ(read.avatars.avatars, original.avatars.avatars) << round;
        EXPECT_EQ(read.visitableTemplates[16]->footprint, original.visitableTemplates[16]->footprint) << round;
    }

    // The raw pointer is kept only to compare identity: after the refused read the database must
    // still hold this very store, not an equal new one.
    std::pmr::memory_resource* const store = read.partStore.get();
    MemoryStream tooMany;
    tooMany.WriteU16(0xFFFF);  // more avatars than the body holds
    MemoryStream refused = Repack(tooMany);
    EXPECT_EQ(ReadGameObjects(refused, read), ObjectsLoadResult::BadAvatars);
    EXPECT_EQ(read.partStore.get(), store);
    EXPECT_TRUE(everyListIn(store));
    EXPECT_EQ(read.avatars.avatars, original.avatars.avatars);

    // The copies must be made before ClearTemplates. Copying a pmr vector takes the default
    // resource instead of the source's, so these lists stay valid once the store is gone; a moved
    // list would have kept the store's resource.
    const Avatar kept = read.avatars.avatars[0];
    const CastleTemplate keptCastle = *read.castleTemplates[0];
    read.ClearTemplates();
    EXPECT_EQ(read.partStore, nullptr);
    EXPECT_EQ(kept.layers.get_allocator().resource(), std::pmr::get_default_resource());
    EXPECT_EQ(kept, original.avatars.avatars[0]);
    EXPECT_EQ(keptCastle.footprint, original.castleTemplates[0]->footprint);
}

TEST(ObjectsFile, OutOfRangeValuesAreRejected)
{
    // A database with one record of each checked kind, then each value pushed out of range in the body.
    GameObjectDatabase small;
    // An avatar with empty lists has a fixed size of 7 bytes, which keeps the offsets below
    // computable by hand.
    small.avatars.avatars = {Avatar{}};
    auto gate = MakeVisitableTemplate(8);
    gate->fields.creature = 3;
    gate->AddSpriteCells(small.avatars, 0, 0, 0);
    small.visitableTemplates.push_back(std::move(gate));
    const MemoryStream body = UnpackedBody(small);

    // Offsets in the body: avatars section is 2 + (2 + 2 + 1 + 1 + 1) bytes, then 0 heroes (2), 0 path
    // kinds (2), then the visitable section: count (2), kind (2), three text ids (6), creature (2), parts.
    const uint32_t visitable = 2 + 7 + 2 + 2;
    struct Patch {
        const char* what;
        uint32_t offset;
        uint16_t value;
    };
    // With visitable = 2 + 7 + 2 + 2 = 13, the kind sits at 15, the creature at 23 and the first
    // part's avatar index at 27, after a two-byte part count. Each value is the first one past its
    // range: avatar index 1, for instance, when only avatar 0 exists. A change to the layout of an
    // earlier section moves all three.
    const Patch patches[] = {
        {"visitable kind 17", visitable + 2, 17},
        {"dwelling creature 45", visitable + 2 + 2 + 6, 45},
        {"sprite part of a missing avatar", visitable + 2 + 2 + 6 + 2 + 2, 1},
    };
    for (const Patch& p : patches) {
        MemoryStream damaged(body.Size());
        std::memcpy(damaged.MutableData(), body.Data(), body.Size());
        damaged.SetSize(body.Size());
        std::memcpy(damaged.MutableData() + p.offset, &p.value, 2);
        MemoryStream file = Repack(damaged);
        GameObjectDatabase db;
        EXPECT_EQ(ReadGameObjects(file, db), ObjectsLoadResult::BadTemplates) << p.what;
        EXPECT_TRUE(db.visitableTemplates.empty()) << p.what;
        // The section readers on their own refuse it too, and what they leave names no missing avatar.
        damaged.Rewind();
        GameObjectDatabase direct;
        // The avatars have to be read first: the template reader continues from the same stream
        // position and checks part indexes against the avatars just loaded.
        ASSERT_TRUE(ReadAvatars(damaged, direct.avatars)) << p.what;
        EXPECT_FALSE(ReadGameObjectTemplates(damaged, direct)) << p.what;
        for (const auto& t : direct.visitableTemplates)
            for (const SpritePart& part : t->spriteParts)
                EXPECT_LT(part.avatarIndex, direct.avatars.avatars.size()) << p.what;
    }
    // The unpatched body must read cleanly, which shows that the refusals above came from the
    // patched values and not from the repacking.
    MemoryStream file = Repack(body);
    GameObjectDatabase db;
    EXPECT_EQ(ReadGameObjects(file, db), ObjectsLoadResult::Ok);
}

TEST(ObjectsFile, HeroSpellsPastTheTableAreDroppedInOrderAndEmptyBonusesAreZero)
{
    GameObjectDatabase db;
    HeroTemplate hero;
    // 46 and 900 lie past the spell table, while 45 is its last id. Bad entries in the middle are
    // removed without failing the read or reordering the rest, so five ids become 3, 7, 45.
    hero.spells = {3, 46, 7, 900, 45};
    db.heroTemplates = {hero};
    MemoryStream file = ForRead(WriteFile(db));
    GameObjectDatabase read;
    ASSERT_EQ(ReadGameObjects(file, read), ObjectsLoadResult::Ok);
    EXPECT_EQ(read.heroTemplates[0].spells, (std::pmr::vector<uint16_t>{3, 7, 45}));
    for (int32_t v : read.heroTemplates[0].bonus)
        EXPECT_EQ(v, 0);
}

TEST(ObjectsFile, ArtifactsNamingNoSlotOrSkillAreRejected)
{
    struct Case {
        const char* what;
        uint32_t slotKind;
        int32_t skill;
        ObjectsLoadResult expected;
    };
    // The first row sits on both upper limits and must pass. The others each break one limit: -1
    // means no skill, so the second row fails for its slot alone.
    const Case cases[] = {
        {"last slot kind", MaxBodySlotKind, 21, ObjectsLoadResult::Ok},
        {"slot kind past the doll", MaxBodySlotKind + 1, -1, ObjectsLoadResult::BadTemplates},
        {"skill past the table", 0, 22, ObjectsLoadResult::BadTemplates},
        {"negative skill other than none", 0, -2, ObjectsLoadResult::BadTemplates},
    };
    for (const Case& c : cases) {
        GameObjectDatabase db;
        auto orb = std::make_unique<ArtifactTemplate>();
        orb->type = 2;
        orb->bodySlotKind = c.slotKind;
        orb->requiredSkill = c.skill;
        db.artifacts.templates.push_back(std::move(orb));
        MemoryStream file = ForRead(WriteFile(db));
        GameObjectDatabase read;
        EXPECT_EQ(ReadGameObjects(file, read), c.expected) << c.what;
    }
}

TEST(ObjectsFile, ListsReachingTheReservedIdsAreRejected)
{
    GameObjectDatabase artifacts;
    // A list of exactly UltimateArtifactId entries is already refused, although its highest index
    // is one lower. Removing a single entry makes it acceptable, which fixes the limit from both
    // sides.
    for (uint32_t i = 0; i < UltimateArtifactId; ++i) {
        auto t = std::make_unique<ArtifactTemplate>();
        t->type = 2;
        artifacts.artifacts.templates.push_back(std::move(t));
    }
    MemoryStream file = ForRead(WriteFile(artifacts));
    GameObjectDatabase read;
    EXPECT_EQ(ReadGameObjects(file, read), ObjectsLoadResult::BadTemplates);
    artifacts.artifacts.templates.pop_back();
    file = ForRead(WriteFile(artifacts));
    EXPECT_EQ(ReadGameObjects(file, read), ObjectsLoadResult::Ok);

    GameObjectDatabase avatars;
    // resize adds default avatars, so the count is the only thing wrong with this list.
    avatars.avatars.avatars.resize(PathElementDecoration);
    file = ForRead(WriteFile(avatars));
    EXPECT_EQ(ReadGameObjects(file, read), ObjectsLoadResult::BadAvatars);
}

TEST(ObjectsFile, AvatarSecondCellsKeepNegativeOffsets)
{
    GameObjectDatabase db;
    Avatar flagged;
    // Offsets on both sides of zero are used because reading a signed value as unsigned would
    // bring -3 back as a large positive number.
    flagged.secondCells = {{-3, -1}, {2, 5}};
    db.avatars.avatars = {flagged};
    MemoryStream file = ForRead(WriteFile(db));
    GameObjectDatabase read;
    ASSERT_EQ(ReadGameObjects(file, read), ObjectsLoadResult::Ok);
    EXPECT_EQ(read.avatars.avatars[0].secondCells, flagged.secondCells);
}

TEST(ObjectsFile, WriterRefusesValuesItsFieldsCannotHold)
{
    GameObjectDatabase db;
    HeroTemplate hero;
    // An i16 ends at 32767, and cutting 40000 down to 16 bits would store -25536. The writer has
    // to report failure instead. WriteFile isn't used here because it expects success.
    hero.bonus[StatGoldIncome] = 40000;  // stored as i16
    db.heroTemplates = {hero};
    MemoryStream file;
    EXPECT_FALSE(WriteGameObjects(db, file));
}

TEST(AvatarList, FindBySpriteWantsASingleLayer)
{
    AvatarList list;
    Avatar two;
    two.layers = {{42, 0, 0, 0}, {43, 0, 0, 0}};
    Avatar one;
    one.layers = {{42, 0, 0, 0}};
    list.avatars = {two, one};
    // Sprite 42 also appears in entry 0, but that avatar has two layers and is passed over. Sprite
    // 43 exists only there, so the search ends with -1.
    EXPECT_EQ(list.FindBySprite(42), 1);
    EXPECT_EQ(list.FindBySprite(43), -1);
}

TEST(ObjectTemplates, FindTemplateVariantAndFootprints)
{
    GameObjectDatabase db = MakeDatabase();
    // Moving castle 4 out of the shared group leaves it without siblings, which sets up the
    // fallback below.
    db.castleTemplates[4]->layoutGroup = 9;
    // The lookup starts from a template index and wants the same layout group with another race.
    // Castle 6 finds castle 2 although their sizes are 1 and 3, so size plays no part. Without a
    // match, or with an index outside the list such as 99, the given index comes back unchanged.
    EXPECT_EQ(FindTemplateVariant(db.castleTemplates, 6, 2), 2);
    EXPECT_EQ(FindTemplateVariant(db.castleTemplates, 4, 1), 4);  // group 9 has no Stronghold
    EXPECT_EQ(FindTemplateVariant(db.castleTemplates, 99, 1), 99);
    // The second part's avatar footprint, moved by the part's offset, follows the first's.
    const auto& fp = db.visitableTemplates[0]->footprint;
    // The house gives the first cell. The tree's entries {0, 0, 0} and {-1, 1, 0} carry their
    // offset in the last two numbers, so shifting by (1, 0) gives (1, 0) and (2, 0).
    ASSERT_EQ(fp.size(), 3u);
    EXPECT_EQ(fp[1], (CellOffset{1, 0}));
    EXPECT_EQ(fp[2], (CellOffset{2, 0}));
}

}  // namespace

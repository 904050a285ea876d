// The dialogs of map events, each opened by the model event that opens it on the main sample map (Twin
// Rivers: every site, item, event and group) and answered through the real frame loop: what the dialog
// draws, where its buttons stand, what it answers and what the model then changed. Every row runs three
// ways: answered as the row scripts it, with the last tap doubled (the dialog must end once and the model
// act once), and ended by a quit (the model then does what "No" or the first offer does). A dialog with
// buttons only also stays open through a tap outside it.
#include "game/model/program/HeadlessServices.h"
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "device/Window.h"
#include "game/ai/AiPlayer.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/armies/LeaveGuardsDialog.h"
#include "game/dialogs/info/SkillInfoDialog.h"
#include "game/dialogs/visits/GuardsDialog.h"
#include "game/dialogs/visits/LevelUpDialog.h"
#include "game/dialogs/visits/NecromancyDialog.h"
#include "game/dialogs/visits/NewWeekDialog.h"
#include "game/dialogs/visits/RewardsDialog.h"
#include "game/dialogs/visits/TreasureChestDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/model/armies/CreatureRecord.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroStat.h"
#include "game/model/heroes/Player.h"
#include "game/model/heroes/SecondarySkillTable.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/SkillEntry.h"
#include "game/widgets/ToggleButton.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/SampleGameFolders.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The battles the guards' Yes starts, counted.
class CountingBattles : public NullBattleStarter {
public:
    void HeroVsVisitableConstruction(Hero&, VisitableConstruction& site) override { sites.push_back(&site); }
    void HeroVsOwnable(Hero&, OwnableConstruction&) override { ++ownables; }
    void HeroVsMapItem(Hero&, MapItem& item) override { items.push_back(&item); }
    std::vector<VisitableConstruction*> sites;
    std::vector<MapItem*> items;
    int ownables = 0;
};

enum class Mode {
    Answer,
    DoubleTap,
    Quit
};

class MapEventDialogs;

// One row: the world set up, the model event that opens the dialog, what it draws, the taps that answer it
// (returning the last, which the double-tap runs give twice), and what the model changed.
struct EventRow {
    std::string name;
    bool buttonOnly = true;
    bool opens = true;
    std::function<void(MapEventDialogs&)> prepare;
    std::function<void(MapEventDialogs&)> event;
    std::function<void(MapEventDialogs&, Dialog&)> drawn;
    std::function<Point(MapEventDialogs&, Dialog&)> answer;
    std::function<void(MapEventDialogs&, bool answered)> changed;
};

// The content area of a framed dialog on the screen.
Rect EventClientOf(const View& dialog)
{
    const Rect r = dialog.AbsoluteRect();
    return Rect{r.x + 16, r.y + 16, r.w - 32, r.h - 32};
}

Point EventCentre(const Rect& r)
{
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

std::string EventUtf8(const String& text)
{
    return text.ToUtf8();
}

class MapEventDialogs : public DialogFixture, public ::testing::WithParamInterface<std::tuple<size_t, Mode>> {
public:
    // The rows reach the fixture's picture checks and the harness.
    using DialogFixture::CountColour;
    using DialogFixture::CountSprite;
    using DialogFixture::FramedIn;
    using DialogFixture::h;
    using DialogFixture::ReferenceSurface;
    using DialogFixture::SameRegion;
    using DialogFixture::Snapshot;

    MapEventDialogs()
    {
        game.SetViewFactory(&screens);
        InstallComputerPlayers();
    }
    ~MapEventDialogs() override
    {
        h.OnEveryFrame(nullptr);
        dialogs.Uninstall();
        Services().battles = nullptr;
        Services().computers = savedComputers.computers;
        Services().computerHooks = savedComputers.computerHooks;
        game.DestroyViews();
        game.GetWorld().Clear();
    }

    // Twin Rivers with its first kingdom played by the one human and no other player: nothing but the
    // rows' events opens a dialog.
    bool StartTwinRivers()
    {
        if (!game.Init(String(u""))) {
            ADD_FAILURE() << "the game does not start";
            return false;
        }
        ScenarioInfo info;
        const String path = MapsFolder + String(u"twinrivers.zvm");
        if (!ReadScenarioFile(path, info)) {
            ADD_FAILURE() << "no " << EventUtf8(path);
            return false;
        }
        info.filePath = path;
        for (size_t i = 0; i < info.slots.size(); ++i)
            info.slots[i].control = i == 0 ? PlayerSlot::ControlHuman : PlayerSlot::ControlComputer;
        ScenarioInfo::NormalizePlayers(info);
        if (!game.LoadGame(info, true)) {
            ADD_FAILURE() << "Twin Rivers does not load";
            return false;
        }
        h.Step(2);
        Player* human = GameWorld().ActiveHuman();
        if (human == nullptr || human->HeroCount() == 0)
            return false;
        hero = human->HeroAt(0);
        dialogs.Install();
        Services().battles = &battles;
        return true;
    }

    ::World& GameWorld() { return game.GetWorld(); }
    Player& Human() { return *GameWorld().ActiveHuman(); }
    int32_t Gold() { return Human().GetResource(0); }

    // Runs the model's side without dialogs (the headless defaults), as a set-up step.
    void Quietly(const std::function<void()>& step)
    {
        dialogs.Uninstall();
        step();
        dialogs.Install();
    }

    template <class T, class Listed>
    T* FirstOf(const std::vector<std::unique_ptr<Listed>>& objects)
    {
        for (const auto& object : objects)
            if (T* found = QueryAs<T>(object.get()))
                return found;
        return nullptr;
    }

    VisitableConstruction* GuardedSite()
    {
        for (const auto& site : GameWorld().Constructions())
            if (site->Guards().StackCount() > 0)
                return site.get();
        return nullptr;
    }

    // The human's own mine.
    OwnableConstruction* OwnMine() { return Human().OwnedCount() > 0 ? Human().OwnedAt(0) : nullptr; }

    // The hero's skills replaced by the pairs.
    void SetSkills(const std::vector<std::pair<int, int>>& skills)
    {
        hero->Skills().Clear();
        for (const auto& [skill, level] : skills)
            hero->Skills().Add(skill, level);
    }

    // Enough experience for the next level.
    void GainLevel() { hero->AddExperience(ExperienceForLevel(hero->Level() + 1) - hero->Experience()); }

    void Drag(ArmyStrip* from, int32_t fromCell, ArmyStrip* to, int32_t toCell)
    {
        const Point a = EventCentre(from->CellRect(fromCell));
        const Point b = EventCentre(to->CellRect(toCell));
        h.PenDown(a.x, a.y);
        h.PenMove(a.x + 8, a.y);
        h.PenMove(b.x, b.y);
        h.PenUp(b.x, b.y);
    }

    ModelServices savedComputers = Services();
    SampleGameFolders folders{"zv-dialogs-map-events"};
    ScreenFactory screens;
    Game game;
    GameDialogs dialogs{h.Dispatcher()};
    CountingBattles battles;
    Hero* hero = nullptr;

    // What the rows remember between their steps.
    LevelUpChoice offered;
    int32_t goldBefore = 0;
    int32_t experienceBefore = 0;
    int32_t levelBefore = 0;
    Army armyBefore;
    Army garrisonBefore;
    RewardItemList rewards;
    MapObject* item = nullptr;
    MapConstruction* site = nullptr;
    WeekInfo week;
    int32_t expectedSkill = -1;
};

// ---- Level-up.

// The level-up rows: the skills the hero knows decide the offers (a full list with nothing to raise
// offers nothing, a full list with one skill below Expert offers that one, room to learn offers two).
EventRow LevelUpRow(const std::string& name, std::vector<std::pair<int, int>> skills, int offers)
{
    EventRow row;
    row.name = name;
    row.prepare = [skills](MapEventDialogs& t) {
        t.SetSkills(skills);
        t.levelBefore = t.hero->Level();
    };
    row.event = [](MapEventDialogs& t) { t.GainLevel(); };
    row.drawn = [offers](MapEventDialogs& t, Dialog& dialog) {
        auto* levelUp = dynamic_cast<LevelUpDialog*>(&dialog);
        ASSERT_NE(levelUp, nullptr);
        t.offered = LevelUpChoice{0, levelUp->FirstOffer(), levelUp->SecondOffer()};
        const Rect c = EventClientOf(dialog);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), t.Human().Colour()));
        EXPECT_EQ(c.w, LevelUpDialog::ContentWidth);
        // The caption line, the portrait in its sunken box and the four primary skill icons.
        EXPECT_GT(t.CountColour(Rect{c.x, c.y, c.w, 12}, TextStylePreset::Caption.draw.colour), 20);
        EXPECT_EQ(t.CountSprite(Rect{c.x + 21, c.y + 18, 32, 20}, t.hero->Template().portraitSpriteId), 1);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(t.CountSprite(Rect{c.x + 56, c.y + 17, c.w - 56, 12}, UiSprite::PrimarySkillSmall + i), 1) << i;
        EXPECT_NE(EventUtf8(levelUp->PrimaryLine()).find("#FAF5"), std::string::npos);
        const int32_t firstLevel = t.hero->Skills().LevelOf(t.offered.firstSkill) + 1;
        if (offers == 0) {
            EXPECT_EQ(t.offered.firstSkill, -1);
            EXPECT_EQ(c.h, 76);
        }
        if (offers == 1) {
            EXPECT_NE(t.offered.firstSkill, -1);
            EXPECT_EQ(t.offered.secondSkill, -1);
            // "Your hero has learned:" and the skill's row below it, its icon at the row's left.
            EXPECT_EQ(t.CountSprite(Rect{c.x + 5, c.y + 47, c.w - 10, c.h - 47 - 20}, 738 + t.offered.firstSkill), 1);
            EXPECT_EQ(firstLevel, 2);  // held at Advanced: offered at Expert
        }
        if (offers == 2) {
            ASSERT_NE(t.offered.secondSkill, -1);
            EXPECT_EQ(dialog.FindChild(DialogOk), nullptr);
            // Two rows at the Part's places, each with its skill's icon and an info button beside it.
            for (int i = 0; i < 2; ++i) {
                const int32_t top = c.y + c.h - (i == 0 ? 62 : 29);
                View* row = dialog.FindChild(LevelUpDialog::FirstChoiceId + i);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->AbsoluteRect(), (Rect{c.x + 5, top, c.w - 36, 28}));
                const int32_t skill = i == 0 ? t.offered.firstSkill : t.offered.secondSkill;
                EXPECT_EQ(t.CountSprite(Rect{c.x + 5, top, 36, 28}, 738 + skill), 1) << skill;
                EXPECT_EQ(t.CountSprite(Rect{c.x + c.w - 30, top, 25, 28}, UiSprite::TapLook), 1);
            }
            EXPECT_EQ(firstLevel, 1);  // held at Basic: offered at Advanced
            EXPECT_EQ(t.hero->Skills().LevelOf(t.offered.secondSkill), -1);  // new: offered at Basic
        }
    };
    row.answer = [offers](MapEventDialogs& t, Dialog& dialog) {
        const Rect c = EventClientOf(dialog);
        t.expectedSkill = t.offered.firstSkill;
        if (offers < 2)
            return EventCentre(Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19});
        // The icon beside the second row explains the skill and chooses nothing.
        bool explained = false;
        t.h.After(3, [&t, &explained] {
            auto* info = dynamic_cast<SkillInfoDialog*>(t.h.Dispatcher().TopModal());
            ASSERT_NE(info, nullptr);
            EXPECT_NE(EventUtf8(info->Description()), "");
            explained = true;
            t.h.PostTap(160, 120);
        });
        t.h.Tap(c.x + c.w - 30 + 12, c.y + c.h - 29 + 14);
        EXPECT_TRUE(explained);
        EXPECT_EQ(dialog.Result(), DialogRunning);
        t.expectedSkill = t.offered.secondSkill;
        return EventCentre(Rect{c.x + 5, c.y + c.h - 29, c.w - 36, 28});
    };
    row.changed = [offers](MapEventDialogs& t, bool answered) {
        EXPECT_EQ(t.hero->Level(), t.levelBefore + 1);
        const int32_t taken = answered ? t.expectedSkill : t.offered.firstSkill;
        if (offers == 0) {
            EXPECT_EQ(t.hero->Skills().Count(), MaxKnownSkills);
            return;
        }
        const int32_t other = taken == t.offered.firstSkill ? t.offered.secondSkill : t.offered.firstSkill;
        EXPECT_GE(t.hero->Skills().LevelOf(taken), 0);
        if (offers == 1) {
            EXPECT_EQ(t.hero->Skills().LevelOf(taken), 2);
        } else {
            EXPECT_EQ(t.hero->Skills().LevelOf(other), other == t.offered.firstSkill ? 0 : -1);
        }
    };
    return row;
}

// ---- Necromancy.

EventRow NecromancyRow(bool room)
{
    EventRow row;
    row.name = room ? "NecromancyRaisesIntoTheArmy" : "NecromancyWithoutRoomTellsNothing";
    row.opens = room;
    row.prepare = [room](MapEventDialogs& t) {
        t.SetSkills({{SkillNecromancy, 0}});
        Army& army = t.hero->GetArmy();
        army.Clear();
        army.SetSlot(0, 1, 10);
        if (!room)
            for (int slot = 1; slot < ArmySlotCount; ++slot)
                army.SetSlot(slot, 1 + slot, 3);
        t.armyBefore = army;
    };
    row.event = [](MapEventDialogs& t) { EXPECT_EQ(t.hero->RaiseUndead(50), t.armyBefore.StackCount() < 7 ? 5 : 0); };
    row.drawn = [](MapEventDialogs& t, Dialog& dialog) {
        auto* necromancy = dynamic_cast<NecromancyDialog*>(&dialog);
        ASSERT_NE(necromancy, nullptr);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), t.Human().Colour()));
        EXPECT_NE(EventUtf8(necromancy->Sentence()).find("raise 5 of the enemy's dead"), std::string::npos);
        // The raised stack as an army cell below the sentence, drawn as the routine draws it.
        const Rect cell = necromancy->CellRect(EventClientOf(dialog));
        Surface reference = t.ReferenceSurface();
        DrawDialogBackground(reference, dialog.AbsoluteRect(), t.Human().Colour(), true);
        DrawArmyCell(reference, cell, 30, 5, 2);
        EXPECT_TRUE(t.SameRegion(reference, cell));
        EXPECT_GT(t.CountColour(Rect{EventClientOf(dialog).x, EventClientOf(dialog).y, EventClientOf(dialog).w, 15},
                                TextStylePreset::Title.draw.colour),
                  20);
    };
    row.answer = [](MapEventDialogs&, Dialog& dialog) {
        const Rect c = EventClientOf(dialog);
        return EventCentre(Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19});
    };
    row.changed = [room](MapEventDialogs& t, bool) {
        if (!room) {
            EXPECT_EQ(t.hero->GetArmy(), t.armyBefore);
            return;
        }
        EXPECT_EQ(t.hero->GetArmy().CountOf(30), 5);  // raised whatever the dialog's end
    };
    return row;
}

// ---- Rewards.

// Items of the kinds a site or event gives, in the order the rows take them.
RewardItemList RewardSample(int32_t artifact, int32_t creature)
{
    return {
        {RewardKind::Resource, 0, 500},  // gold
        {RewardKind::Experience, 0, 250},
        {RewardKind::SpellPoints, 0, 5},
        {RewardKind::TravelPoints, 0, 200},
        {RewardKind::Morale, 0, 0},  // neutral
        {RewardKind::Luck, 0, -1},  // bad
        {RewardKind::Artifact, artifact, 0},  // no amount
        {RewardKind::Creatures, creature, 12},  // the count without sign
    };
}

struct RewardExpectation {
    uint32_t sprite;
    const char* text;
};

EventRow RewardsRow(int32_t count)
{
    EventRow row;
    row.name = "EventRewardsOf" + std::to_string(count) + "Items";
    row.buttonOnly = false;
    row.prepare = [count](MapEventDialogs& t) {
        auto* event = t.FirstOf<MapEvent>(t.GameWorld().MapEvents());
        ASSERT_NE(event, nullptr);
        t.item = event;
        // The creatures join the hero's own stack of them.
        t.hero->GetArmy().Clear();
        t.hero->GetArmy().SetSlot(0, 1, 10);
        const RewardItemList sample = RewardSample(1, 1);
        RewardItemList list;
        for (int32_t i = 0; i < count; ++i)
            list.push_back(sample[static_cast<size_t>(i) % sample.size()]);
        event->Rewards() = list;
        event->SetMessage(String());
        event->SetRewardText(String(u"You find a purse."));
        event->Guards().Clear();
        t.rewards = list;
        t.goldBefore = t.Gold();
    };
    row.event = [](MapEventDialogs& t) {
        auto* event = QueryAs<MapEvent>(t.item);
        ASSERT_NE(event, nullptr);
        EXPECT_TRUE(event->Trigger(*t.hero, true, true));
    };
    row.drawn = [count](MapEventDialogs& t, Dialog& dialog) {
        auto* rewards = dynamic_cast<RewardsDialog*>(&dialog);
        ASSERT_NE(rewards, nullptr);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), t.Human().Colour()));
        const int32_t shown = std::min(count, 8);
        ASSERT_EQ(rewards->Shown().size(), static_cast<size_t>(shown));
        // The Part's rows: columns of the first row, then the rest centred 54 pixels lower.
        constexpr int32_t Columns[] = {0, 1, 2, 3, 4, 3, 3, 4, 4};
        const int32_t columns = Columns[shown];
        const int32_t rowCount = shown > 4 ? 2 : 1;
        const Rect c = EventClientOf(dialog);
        EXPECT_EQ(c.w, std::max(180, 54 * columns + 20));
        const RewardExpectation looks[] = {
            {1370, "+500"}, {124, "+250"}, {121, "+5"}, {122, "+200"}, {116, "0"}, {120, "-1"}, {0, ""}, {0, "12"},
        };
        for (int32_t i = 0; i < shown; ++i) {
            const bool second = i >= columns;
            const int32_t inRow = second ? shown - columns : columns;
            const int32_t left = c.x + c.w / 2 - 26 * inRow + 52 * (second ? i - columns : i) + 2;
            const int32_t top = c.y + c.h - 54 * rowCount + 5 + (second ? 54 : 0);
            auto* button = dynamic_cast<RewardItemButton*>(dialog.FindChild(RewardsDialog::FirstItemId + i));
            ASSERT_NE(button, nullptr) << i;
            EXPECT_EQ(button->AbsoluteRect(), (Rect{left, top, 48, 40})) << i;
            const RewardExpectation& look = looks[i % 8];
            const uint32_t sprite = i % 8 == 6 ? Services().database->artifacts.Find(1)->spriteId
                : i % 8 == 7                   ? 861 + 1
                                               : look.sprite;
            EXPECT_EQ(button->Sprite(), sprite) << i;
            // Centred on the frame; a portrait's box may reach past it.
            const Size size = TheSpriteManager.GetSize(sprite);
            const Rect around{left + 24 - size.w / 2 - 1, top + 20 - size.h / 2 - 1, size.w + 2, size.h + 2};
            EXPECT_EQ(t.CountSprite(around, sprite), 1) << i;
            EXPECT_EQ(EventUtf8(button->AmountText()), look.text) << i;
            // The amount in yellow just below the frame; nothing there for an artifact.
            const int yellow = t.CountColour(Rect{left, top + 40, 48, 11}, TextStylePreset::Caption.draw.colour);
            if (look.text[0] == '\0') {
                EXPECT_EQ(yellow, 0) << i;
            } else {
                EXPECT_GT(yellow, 3) << i;
            }
        }
        if (shown == 5) {
            // Three, and 54 pixels lower two, each row centred on the dialog.
            const Rect a = dialog.FindChild(200)->AbsoluteRect(), b = dialog.FindChild(202)->AbsoluteRect();
            const Rect d = dialog.FindChild(203)->AbsoluteRect(), e = dialog.FindChild(204)->AbsoluteRect();
            EXPECT_EQ((a.x + b.x + 48) / 2, c.x + c.w / 2);
            EXPECT_EQ((d.x + e.x + 48) / 2, c.x + c.w / 2);
            EXPECT_EQ(d.y, a.y + 54);
        }
    };
    row.answer = [](MapEventDialogs&, Dialog& dialog) {
        // A tap on the first item closes the list.
        return EventCentre(dialog.FindChild(RewardsDialog::FirstItemId)->AbsoluteRect());
    };
    row.changed = [](MapEventDialogs& t, bool) {
        // The event paid before the dialog showed it: its gold once, whatever the dialog's end.
        int32_t gold = 0;
        for (const RewardItem& reward : t.rewards)
            gold += reward.kind == RewardKind::Resource ? reward.amount : 0;
        EXPECT_EQ(t.Gold(), t.goldBefore + gold);
    };
    return row;
}

// ---- New week and month.

EventRow NewWeekRow(const std::string& name, bool dayEight, WeekInfo news, const char* line1, const char* line2,
                    const char* line3)
{
    EventRow row;
    row.name = name;
    row.buttonOnly = false;
    row.prepare = [dayEight, news](MapEventDialogs& t) {
        if (dayEight) {
            // Six days without dialogs; the seventh turn's end begins day 8 and the week.
            t.Quietly([&t] {
                for (int steps = 0; t.GameWorld().Day() < 7 && steps < 100000; ++steps) {
                    if (t.GameWorld().CurrentPlayer() == &t.Human())
                        t.GameWorld().NextPlayer();
                    else
                        t.GameWorld().Tick(0x10000);
                }
            });
        } else {
            t.GameWorld().SetWeekNews(news);
        }
    };
    row.event = [dayEight](MapEventDialogs& t) {
        if (dayEight) {
            // The human's turn ends; the computers play theirs, and the human's next turn is the week's.
            t.GameWorld().NextPlayer();
            for (int steps = 0; t.GameWorld().CurrentPlayer() != &t.Human() && steps < 100000; ++steps)
                t.GameWorld().Tick(0x10000);
            EXPECT_EQ(t.GameWorld().Day(), 8);
        } else {
            t.Human().OnTurnStart(true, true);
        }
    };
    row.drawn = [dayEight, line1, line2, line3](MapEventDialogs& t, Dialog& dialog) {
        auto* week = dynamic_cast<NewWeekDialog*>(&dialog);
        ASSERT_NE(week, nullptr);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), t.Human().Colour()));
        EXPECT_EQ(week->Week(), t.GameWorld().WeekNews());
        if (dayEight) {
            EXPECT_EQ(EventUtf8(week->Title()), "New Week");
            EXPECT_EQ(EventUtf8(week->Line1()),
                      "Astrologers Proclaim Week of the " +
                          EventUtf8(UiTextString(213 + t.GameWorld().WeekNews().nameIndex)) + ".");
        } else {
            EXPECT_EQ(EventUtf8(week->Title()), "New Month");
            EXPECT_EQ(EventUtf8(week->Line1()), line1);
            EXPECT_EQ(EventUtf8(week->Line2()), line2);
            EXPECT_EQ(EventUtf8(week->Line3()), line3);
        }
        // The creature's line takes room only when there is one.
        const Rect c = EventClientOf(dialog);
        const int32_t lines = WrappedHeight(week->Title(), 140, TextStylePreset::Title) +
            WrappedHeight(week->Line1(), 140, TextStylePreset::SmallCaption) +
            WrappedHeight(week->Line2(), 140, TextStylePreset::Body) + 10 + 34;
        EXPECT_EQ(c.h,
                  week->Line3().IsEmpty() ? lines
                                          : lines + WrappedHeight(week->Line3(), 140, TextStylePreset::Body) + 5);
        EXPECT_EQ(c.w, 150);
        EXPECT_GT(t.CountColour(c, TextStylePreset::Title.draw.colour), 20);
        EXPECT_GT(t.CountColour(c, TextStylePreset::Body.draw.colour), 20);
    };
    row.answer = [](MapEventDialogs&, Dialog& dialog) { return EventCentre(EventClientOf(dialog)); };
    row.changed = [](MapEventDialogs& t, bool) { EXPECT_EQ(t.h.Dispatcher().ModalCount(), 0u); };
    return row;
}

// ---- Treasure chest.

EventRow ChestRow(bool takeExperience)
{
    EventRow row;
    row.name = takeExperience ? "ChestExperience" : "ChestGold";
    row.prepare = [](MapEventDialogs& t) {
        auto* chest = t.FirstOf<TreasureChest>(t.GameWorld().MapItems());
        ASSERT_NE(chest, nullptr);
        chest->value = 1000;
        t.item = chest;
        // Far enough from the next level that the chest's experience raises none; the levels this gains
        // may bring skills, which go before the bonus is set.
        t.Quietly([&t] { t.hero->AddExperience(3200 - t.hero->Experience()); });
        t.SetSkills({});
        t.hero->OwnBonuses()[StatExperiencePercent] += 10 - t.hero->GetStat(StatExperiencePercent);
        t.goldBefore = t.Gold();
        t.experienceBefore = t.hero->Experience();
    };
    row.event = [](MapEventDialogs& t) { t.hero->VisitMapItem(*QueryAs<TreasureChest>(t.item), false); };
    row.drawn = [](MapEventDialogs& t, Dialog& dialog) {
        auto* chest = dynamic_cast<TreasureChestDialog*>(&dialog);
        ASSERT_NE(chest, nullptr);
        // The dialog holds the hero who opened the chest and gives its caller back both offers.
        EXPECT_EQ(&chest->Opener(), t.hero);
        EXPECT_EQ(chest->GoldAmount(), 1250);
        EXPECT_EQ(chest->ExperienceAmount(), 1100);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), t.Human().Colour()));
        const Rect c = EventClientOf(dialog);
        const Rect r = dialog.AbsoluteRect();
        const struct {
            int32_t id;
            int32_t x;
            uint32_t sprite;
            const char* caption;
        } options[] = {{100, 34, 123, "1250"}, {101, 100, 124, "1100"}};
        for (const auto& option : options) {
            auto* button = dynamic_cast<ChestOptionButton*>(dialog.FindChild(option.id));
            ASSERT_NE(button, nullptr);
            const Rect place{r.x + option.x, c.y + c.h - 51, 50, 50};
            EXPECT_EQ(button->AbsoluteRect(), place);
            EXPECT_EQ(EventUtf8(button->Caption()), option.caption);
            EXPECT_EQ(t.CountSprite(Rect{place.x, place.y, 50, 36}, option.sprite), 1);
        }
        EXPECT_GT(t.CountColour(Rect{c.x, c.y, c.w, 15}, TextStylePreset::Title.draw.colour), 20);
    };
    row.answer = [takeExperience](MapEventDialogs&, Dialog& dialog) {
        return EventCentre(dialog.FindChild(takeExperience ? 101 : 100)->AbsoluteRect());
    };
    row.changed = [takeExperience](MapEventDialogs& t, bool answered) {
        // Taken once: exactly the offer, and the chest is gone.
        const bool experience = answered && takeExperience;
        EXPECT_EQ(t.Gold(), t.goldBefore + (experience ? 0 : 1250));
        EXPECT_EQ(t.hero->Experience(), t.experienceBefore + (experience ? 1100 : 0));
        for (const auto& item : t.GameWorld().MapItems())
            EXPECT_NE(item.get(), t.item);
    };
    return row;
}

// ---- Guards.

EventRow GuardsRow(bool fight)
{
    EventRow row;
    row.name = fight ? "GuardsYesFights" : "GuardsNoLeaves";
    row.prepare = [](MapEventDialogs& t) {
        VisitableConstruction* guarded = t.GuardedSite();
        ASSERT_NE(guarded, nullptr);
        t.site = guarded;
    };
    row.event = [](MapEventDialogs& t) { t.hero->ActivateObject(*t.site); };
    row.drawn = [](MapEventDialogs& t, Dialog& dialog) {
        auto* guards = dynamic_cast<GuardsDialog*>(&dialog);
        ASSERT_NE(guards, nullptr);
        auto* guarded = static_cast<VisitableConstruction*>(t.site);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), t.Human().Colour()));
        EXPECT_EQ(EventUtf8(guards->Dismay()),
                  "Much to your dismay, the " + EventUtf8(guarded->Name()) + " is guarded by:");
        // Words for the counts, as a construction asks.
        const std::vector<String> lines = guards->GuardLines();
        ASSERT_EQ(lines.size(), static_cast<size_t>(guarded->Guards().StackCount()));
        const CreatureStack first = guarded->Guards()[0];
        EXPECT_EQ(EventUtf8(lines[0]), EventUtf8(FormatCreatureGroup(first.type, first.count, 1)));
        const Rect c = EventClientOf(dialog);
        EXPECT_EQ(dialog.FindChild(DialogYes)->AbsoluteRect(), (Rect{c.x + c.w / 2 - 45, c.y + c.h - 20, 40, 19}));
        EXPECT_EQ(dialog.FindChild(DialogNo)->AbsoluteRect(), (Rect{c.x + c.w / 2 + 5, c.y + c.h - 20, 40, 19}));
        EXPECT_GT(t.CountColour(c, TextStylePreset::SmallBody.draw.colour), 20);
    };
    row.answer = [fight](MapEventDialogs&, Dialog& dialog) {
        const Rect c = EventClientOf(dialog);
        return EventCentre(Rect{c.x + c.w / 2 + (fight ? -45 : 5), c.y + c.h - 20, 40, 19});
    };
    row.changed = [fight](MapEventDialogs& t, bool answered) {
        if (fight && answered) {
            ASSERT_EQ(t.battles.sites.size(), 1u);
            EXPECT_EQ(t.battles.sites[0], t.site);
        } else {
            EXPECT_TRUE(t.battles.sites.empty());
        }
    };
    return row;
}

// A guarded map item asks in the neutral frame with exact counts; its stacks in slots 0, 3 and 6 give
// three lines in slot order, no gaps.
EventRow GuardedItemRow()
{
    EventRow row;
    row.name = "GuardedItemCountsExactly";
    row.prepare = [](MapEventDialogs& t) {
        auto* pile = t.FirstOf<ResourcePile>(t.GameWorld().MapItems());
        ASSERT_NE(pile, nullptr);
        t.item = pile;
        pile->SetMessage(String());
        pile->Guards().Clear();
        pile->Guards().SetSlot(0, 2, 7);
        pile->Guards().SetSlot(3, 8, 12);
        pile->Guards().SetSlot(6, 14, 1);
    };
    row.event = [](MapEventDialogs& t) { t.hero->VisitMapItem(*QueryAs<ResourcePile>(t.item), false); };
    row.drawn = [](MapEventDialogs& t, Dialog& dialog) {
        auto* guards = dynamic_cast<GuardsDialog*>(&dialog);
        ASSERT_NE(guards, nullptr);
        EXPECT_EQ(guards->FrameColour(), -1);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), -1));
        const std::vector<String> lines = guards->GuardLines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(EventUtf8(lines[0]), "7 " + EventUtf8(UiTextString(CreatureGroupText(2))));
        EXPECT_EQ(EventUtf8(lines[1]), "12 " + EventUtf8(UiTextString(CreatureGroupText(8))));
        EXPECT_EQ(EventUtf8(lines[2]), "1 " + EventUtf8(UiTextString(CreatureGroupText(14))));
        // Three guard lines of 10 pixels in the height.
        const Rect c = EventClientOf(dialog);
        const int32_t texts =
            WrappedHeight(UiTextString(QueryAs<ResourcePile>(t.item)->NameTextId()), 140, TextStylePreset::Title) +
            WrappedHeight(guards->Dismay(), 140, TextStylePreset::SmallCaption) +
            WrappedHeight(UiTextString(GuardsDialog::FightText), 140, TextStylePreset::Caption);
        EXPECT_EQ(c.h, texts + 30 + 49);
    };
    row.answer = [](MapEventDialogs&, Dialog& dialog) {
        const Rect c = EventClientOf(dialog);
        return EventCentre(Rect{c.x + c.w / 2 - 45, c.y + c.h - 20, 40, 19});
    };
    row.changed = [](MapEventDialogs& t, bool answered) {
        // Yes starts the battle for the item; the item stays on the map either way until it is won.
        EXPECT_EQ(t.battles.items.size(), answered ? 1u : 0u);
        EXPECT_EQ(t.FirstOf<ResourcePile>(t.GameWorld().MapItems()), t.item);
    };
    return row;
}

// Entries the game cannot show (a kind it does not know, a resource or an artifact outside its tables)
// are the invalid-entry icon with its words; the ultimate artifact has its own icon. No model event can
// hand these over (the model applies only what it knows), so the row calls the seam itself.
EventRow InvalidRewardsRow()
{
    EventRow row;
    row.name = "RewardsTheGameCannotShow";
    row.buttonOnly = false;
    row.prepare = [](MapEventDialogs& t) {
        t.rewards = {{static_cast<RewardKind>(12), 0, 5},
                     {RewardKind::Resource, 9, 100},
                     {RewardKind::Artifact, 999, 0},
                     {RewardKind::Artifact, 0xF00, 0}};
        t.goldBefore = t.Gold();
    };
    row.event = [](MapEventDialogs& t) {
        Installed<VisitDialogs>().ShowRewards(*t.hero, String(u"Ruins"), String(), t.rewards);
    };
    row.drawn = [](MapEventDialogs& t, Dialog& dialog) {
        const struct {
            uint32_t sprite;
            const char* text;
        } looks[] = {{72, "Invalid Entry"}, {72, "Invalid Entry"}, {72, "Invalid Entry"}, {833, ""}};
        for (int i = 0; i < 4; ++i) {
            auto* button = dynamic_cast<RewardItemButton*>(dialog.FindChild(RewardsDialog::FirstItemId + i));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Sprite(), looks[i].sprite) << i;
            EXPECT_EQ(EventUtf8(button->AmountText()), looks[i].text) << i;
            EXPECT_EQ(t.CountSprite(button->AbsoluteRect(), looks[i].sprite), 1) << i;
        }
        EXPECT_GT(t.CountColour(EventClientOf(dialog), TextStylePreset::Title.draw.colour), 20);
    };
    row.answer = [](MapEventDialogs&, Dialog& dialog) { return EventCentre(EventClientOf(dialog)); };
    row.changed = [](MapEventDialogs& t, bool) { EXPECT_EQ(t.Gold(), t.goldBefore); };
    return row;
}

// ---- Leave guards.

EventRow LeaveGuardsRow()
{
    EventRow row;
    row.name = "LeaveGuardsAtOwnMine";
    row.prepare = [](MapEventDialogs& t) {
        OwnableConstruction* mine = t.OwnMine();
        ASSERT_NE(mine, nullptr);
        t.site = mine;
        mine->Guards().Clear();
        mine->Guards().SetSlot(0, 3, 4);
        mine->Guards().SetSlot(2, 5, 6);
        t.hero->GetArmy().Clear();
        t.hero->GetArmy().SetSlot(0, 1, 10);
        t.armyBefore = t.hero->GetArmy();
        t.garrisonBefore = mine->Guards();
    };
    row.event = [](MapEventDialogs& t) { t.hero->ActivateObject(*t.site); };
    row.drawn = [](MapEventDialogs& t, Dialog& dialog) {
        auto* leave = dynamic_cast<LeaveGuardsDialog*>(&dialog);
        ASSERT_NE(leave, nullptr);
        EXPECT_TRUE(t.FramedIn(dialog.AbsoluteRect(), t.Human().Colour()));
        const Rect c = EventClientOf(dialog);
        EXPECT_EQ(c.w, 280);
        EXPECT_EQ(c.h, 116);
        EXPECT_EQ(leave->GarrisonStrip()->CellRect(0).x, c.x + 5);
        EXPECT_EQ(leave->GarrisonStrip()->CellRect(0).y, c.y + 20);
        EXPECT_EQ(leave->HeroStrip()->CellRect(0).y, c.y + 55);
        EXPECT_EQ(leave->SplitToggle()->AbsoluteRect(), (Rect{c.x + 257, c.y + 20, 18, 69}));
        EXPECT_EQ(leave->GarrisonStrip()->GetArmy(), &static_cast<OwnableConstruction*>(t.site)->Guards());
        EXPECT_EQ(leave->HeroStrip()->GetArmy(), &t.hero->GetArmy());
        EXPECT_GT(t.CountColour(Rect{c.x, c.y, c.w, 15}, TextStylePreset::Title.draw.colour), 20);
    };
    row.answer = [](MapEventDialogs& t, Dialog& dialog) {
        auto& leave = static_cast<LeaveGuardsDialog&>(dialog);
        // The hero's last stack stays with the hero.
        t.Drag(leave.HeroStrip(), 0, leave.GarrisonStrip(), 1);
        EXPECT_EQ(t.hero->GetArmy(), t.armyBefore);
        // The garrison goes with the hero, to its last stack.
        t.Drag(leave.GarrisonStrip(), 0, leave.HeroStrip(), 1);
        t.Drag(leave.GarrisonStrip(), 2, leave.HeroStrip(), 2);
        t.h.Step(1);
        t.Snapshot("-moved");
        const Rect c = EventClientOf(dialog);
        return EventCentre(Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19});
    };
    row.changed = [](MapEventDialogs& t, bool answered) {
        auto* mine = static_cast<OwnableConstruction*>(t.site);
        if (!answered) {
            EXPECT_EQ(t.hero->GetArmy(), t.armyBefore);
            EXPECT_EQ(mine->Guards(), t.garrisonBefore);
            return;
        }
        EXPECT_EQ(mine->Guards().StackCount(), 0);
        EXPECT_EQ(t.hero->GetArmy()[0], (CreatureStack{1, 10}));
        EXPECT_EQ(t.hero->GetArmy()[1], (CreatureStack{3, 4}));
        EXPECT_EQ(t.hero->GetArmy()[2], (CreatureStack{5, 6}));
    };
    return row;
}

constexpr int Leadership = 1;

const std::vector<EventRow>& EventRows()
{
    static const std::vector<EventRow> rows = [] {
        std::vector<EventRow> all;
        std::vector<std::pair<int, int>> expert;
        for (int skill = 0; skill < MaxKnownSkills; ++skill)
            expert.push_back({skill, 2});
        std::vector<std::pair<int, int>> oneBelow = expert;
        oneBelow[3].second = 1;
        all.push_back(LevelUpRow("LevelUpWithoutOffers", expert, 0));
        all.push_back(LevelUpRow("LevelUpWithOneOffer", oneBelow, 1));
        all.push_back(LevelUpRow("LevelUpWithTwoOffers", {{Leadership, 0}}, 2));
        all.push_back(NecromancyRow(true));
        all.push_back(NecromancyRow(false));
        for (int32_t count : {1, 2, 3, 4, 5, 6, 7, 8, 10})
            all.push_back(RewardsRow(count));
        all.push_back(InvalidRewardsRow());
        all.push_back(NewWeekRow("NewWeekOnDayEight", true, {}, "", "", ""));
        all.push_back(NewWeekRow("NewMonthOfThePlague", false, WeekInfo{1, WeekKind::Plague, -1, 4},
                                 "Astrologers Proclaim Month of the PLAGUE!", "All Populations are Halved.", ""));
        all.push_back(NewWeekRow("NewMonthWithACreatureWeek", false, WeekInfo{1, WeekKind::WeekOfCreature, 0, 2},
                                 "Astrologers Proclaim Month of the Ladybug.", "All Dwellings Increase in Population.",
                                 "Peasants growth +5."));
        all.push_back(NewWeekRow("NewMonthOfACreature", false, WeekInfo{1, WeekKind::MonthOfCreature, 0, 9},
                                 "Astrologers Proclaim Month of the Beetle.", "All Dwellings Increase in Population.",
                                 "Peasants Population Doubles!"));
        all.push_back(ChestRow(false));
        all.push_back(ChestRow(true));
        all.push_back(GuardsRow(true));
        all.push_back(GuardsRow(false));
        all.push_back(GuardedItemRow());
        all.push_back(LeaveGuardsRow());
        return all;
    }();
    return rows;
}

TEST_P(MapEventDialogs, OpensDrawsAnswersAndTheModelActs)
{
    const EventRow& row = EventRows()[std::get<0>(GetParam())];
    const Mode mode = std::get<1>(GetParam());
    ASSERT_TRUE(StartTwinRivers());
    row.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());

    bool opened = false;
    bool acted = false;
    h.After(3, [&] {
        acted = true;
        auto* dialog = static_cast<Dialog*>(h.Dispatcher().TopModal());
        if (dialog == nullptr)
            return;
        opened = true;
        row.drawn(*this, *dialog);
        Snapshot();
        if (row.buttonOnly) {
            h.Tap(2, 2);
            EXPECT_EQ(h.Dispatcher().TopModal(), dialog);
            EXPECT_EQ(dialog->Result(), DialogRunning);
        }
        if (mode == Mode::Quit) {
            device::PostQuitMessage(0);
            return;
        }
        const Point last = row.answer(*this, *dialog);
        h.PostTap(last.x, last.y);
        if (mode == Mode::DoubleTap)
            h.PostTap(last.x, last.y);
    });
    row.event(*this);
    h.Step(4);
    EXPECT_TRUE(acted);
    EXPECT_EQ(opened, row.opens);
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
    row.changed(*this, mode != Mode::Quit);
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<size_t, Mode>>& info)
{
    const Mode mode = std::get<1>(info.param);
    return EventRows()[std::get<0>(info.param)].name +
        (mode == Mode::Answer          ? ""
             : mode == Mode::DoubleTap ? "_DoubleTap"
                                       : "_Quit");
}

INSTANTIATE_TEST_SUITE_P(TwinRivers, MapEventDialogs,
                         ::testing::Combine(::testing::Range<size_t>(0, EventRows().size()),
                                            ::testing::Values(Mode::Answer, Mode::DoubleTap, Mode::Quit)),
                         RowName);

}  // namespace

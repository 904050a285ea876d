/*
 * Plays a computer kingdom's turn as a series of small steps. OnTurnStart resets the per-turn
 * state, picks the main hero and builds the castle plans. ProcessTurn then lets the current hero
 * walk or decide, moves on to the next hero when that one is done, and at last tries to hire
 * before EndTurn. The activations, the decision counter and the plans carry state between these
 * calls and hold for one turn. The classes at the end adapt the kingdom to the interfaces the game
 * model calls, once InstallComputerPlayers has stored them.
 */
#include "game/ai/AiPlayer.h"

#include "game/ai/AiHero.h"
#include "game/ai/AiLog.h"
#include "game/ai/AiPathMap.h"
#include "game/combat/rules/ArmyTossing.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/Passability.h"
#include "game/model/world/PlayerVisibility.h"
#include "game/model/world/World.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// Shared by WantsHeroMeeting and MeetHeroes: the trial on copies foretells the real exchange only
// while both use the same flags and the same target.
inline constexpr uint32_t MeetingTossFlags = TossByValue | TossBySpeed | TossLeaveOneBehind;
// Indexed by difficulty 0 to 4: the percentage of puzzle pieces that must be revealed before the
// search starts, so a higher difficulty starts earlier.
inline constexpr std::array<int, 5> ObelisksNeededPercent = {100, 90, 80, 70, 50};
// This cap holds even where WantedHeroCount asks for more; ChooseHeroToRecruit then finds nobody
// and the turn ends.
inline constexpr int MaxHeroesForHire = 4;

World* TheWorld()
{
    return Services().world;
}

// Four fifths of the joint strength, rounded up: armies of 700 and 303 make 1003, and 1003 - 200
// gives 803.
uint32_t MeetingTarget(const Hero& main, const Hero& other)
{
    const uint32_t s = main.GetArmy().Strength() + other.GetArmy().Strength();
    return s - s / 5;
}

}  // namespace

uint32_t HeroWorth(const Hero& hero)
{
    const StatTable& own = hero.BaseStats();
    // Summed in 64 bits and clamped, so negative skills end at 0 instead of wrapping to a huge
    // worth. Attack 3, defence 2, spell power 1 and knowledge 1 give 30 + 24 + 6 = 60.
    const int64_t worth = 10 * int64_t{own[StatAttack]} + 8 * (int64_t{own[StatDefence]} + own[StatSpellPower]) +
        6 * int64_t{own[StatKnowledge]};
    return static_cast<uint32_t>(std::clamp<int64_t>(worth, 0, UINT32_MAX));
}

AiPlayer::AiPlayer(int32_t typeByte, int32_t colour, int32_t faction, int32_t mapWidth, int32_t mapHeight)
    : Player(typeByte, colour, faction, mapWidth, mapHeight),
      m_budget(Resources()),
      m_danger(colour),
      m_mapWidth(mapWidth),
      m_mapHeight(mapHeight)
{ }

PathMap& AiPlayer::Paths()
{
    return SharedPathMap(m_mapWidth, m_mapHeight);
}

AiPlayer::~AiPlayer()
{
    // The plans were built with a reference to this player, so they are dropped here, while the
    // other members still exist, and not left to member destruction.
    m_budget.Clear();
    m_plans.clear();
}

// Looks the id up afresh on each call, so a main hero that has left the kingdom gives null;
// callers must check for it.
Hero* AiPlayer::MainHero() const
{
    if (m_mainHero == NoMainHero)
        return nullptr;
    for (int i = 0; i < HeroCount(); ++i)
        if (HeroAt(i)->TemplateId() == m_mainHero)
            return HeroAt(i);
    return nullptr;
}

// ---- The turn.

void AiPlayer::OnTurnStart(bool newWeek, bool skipEvents)
{
    (void)newWeek;
    (void)skipEvents;  // a computer's saved day never had its events
    World* world = TheWorld();
    m_budget.Clear();
    m_plans.clear();
    m_activations.clear();
    m_decidingHero = NoMainHero;
    m_decisions = 0;
    AiLog(u"***************************\n");
    AiLog(u"* %s %s\n", UiTextString(UiTextId::ColourNames + Colour()).Chars(), UiTextString(UiTextId::Player).Chars());
    AiLog(u"***************************\n");
    // A target chosen on an earlier day is kept while its cell stays clear. Choosing again may
    // draw a new random cell, which would send the hero elsewhere.
    if (world && (m_ultimateTarget == InvalidMapPoint || !IsClearGround(*world, m_ultimateTarget)))
        SetupUltimateSeek();
    SelectMainHero();
    Installed<ModelGame>().ApplyTimedEvents(*this);
    if (HeroCount() > 0) {
        SetCurrentHero(HeroAt(0));
        // ProcessCurrentHero walks a non-empty path before it plans anything, so a path left from
        // an earlier day must go first. The other heroes get the same treatment in ProcessTurn
        // when their turn comes.
        HeroAt(0)->ClearPath();
        HeroAt(0)->ResumeMove();
    }
    UpdateFog();
    m_danger.Update();
    // Every castle gets a plan here, even one that cannot build today, because ChooseHeroToRecruit
    // finds its taverns through this list. A plan that cannot be allocated is skipped.
    for (int i = 0; i < CastleCount(); ++i)
        if (auto plan = std::unique_ptr<CastlePlan>(new (std::nothrow) CastlePlan(*this, *CastleAt(i))))
            m_plans.push_back(std::move(plan));
}

// Does at most one thing per call and returns; the turn ends only when the call falls through to
// EndTurn.
void AiPlayer::ProcessTurn(int32_t elapsed)
{
    (void)elapsed;
    World* world = TheWorld();
    if (!world || world->CurrentPlayer() != this)
        return;
    if (Hero* current = CurrentHero()) {
        // Read before the step, since the hero object may be gone afterwards; StillPlaying then
        // compares ids and leaves this pointer alone.
        const uint16_t id = current->TemplateId();
        const bool acted = ProcessCurrentHero();
        // The hero may have left the map, and with it the turn may have passed: nothing more this frame.
        if (!StillPlaying(id))
            return;
        if (acted)
            return;
        // Getting the first hero back means the round is complete, so control falls through to
        // hiring. A kingdom with a single hero gets there at once.
        Hero* next = NextHero();
        if (next && next != HeroAt(0)) {
            next->ClearPath();
            next->ResumeMove();
            return;
        }
    }
    // A successful hire returns without ending the turn, so the next call starts again from the
    // current hero.
    if (static_cast<uint32_t>(HeroCount()) < WantedHeroCount()) {
        AiLog(u"-- We have not enough heroes, so, try to recruit:\n");
        if (TavernBuilding* tavern = ChooseHeroToRecruit())
            if (Hero* hired = tavern->RecruitHero()) {
                AiLog(u"\t\tRecruit new hero %s.\n", hired->GetName().Chars());
                return;
            }
        // Nothing to hire (or the hire failed): the turn ends, or every hero would replay each frame.
        AiLog(u"\t\tNo heroes to recruit :(\n");
    }
    EndTurn();
}

// Looks up the world and the current hero anew, so it can be asked after a call that removed the
// hero or passed the turn.
bool AiPlayer::StillPlaying(uint16_t heroId) const
{
    World* world = TheWorld();
    const Hero* current = CurrentHero();
    return world && world->CurrentPlayer() == this && current && current->TemplateId() == heroId;
}

// Needs a current hero. True means it did something and should be called again; false means it is
// finished for now and the next hero may go. Steps along an existing path do not count as
// decisions.
bool AiPlayer::ProcessCurrentHero()
{
    Hero& hero = *CurrentHero();
    if (!hero.GetPath().IsEmpty())
        return hero.Step() != 0;
    // The counter belongs to one hero at a time and restarts when another becomes current.
    if (hero.TemplateId() != m_decidingHero) {
        m_decidingHero = hero.TemplateId();
        m_decisions = 0;
    }
    if (m_decisions >= DecisionLimit) {
        // The increment past the limit makes the message and the hit count happen once: the call
        // that finds 200 leaves 201, and later calls for this hero just return false.
        if (m_decisions++ == DecisionLimit) {
            ++m_limitHits;
            AiLog(u"-- %s has taken %d decisions this turn, so, lets wait\n", hero.GetName().Chars(),
                  static_cast<int>(DecisionLimit));
        }
        return false;
    }
    ++m_decisions;
    ++m_totalDecisions;
    // What the planning rates is what the kingdom sees now; having seen it, a walk need not stop for it.
    UpdateVisibleObjects();
    ClearVisibilityChanges();
    // Built anew for each decision, because the context takes the hero's position and army
    // strength when it is constructed.
    AiHero context(hero, m_danger);
    return context.ProcessTurn(VisibleObjects());
}

void AiPlayer::EndTurn()
{
    // The budget is served while the plans still exist. Passing the turn comes last, as another
    // player may be current once NextPlayer returns.
    m_budget.Update();
    m_plans.clear();
    if (World* world = TheWorld())
        world->NextPlayer();
}

void AiPlayer::SelectCastle(Castle* castle)
{
    if (!castle || !HasCastle(castle))
        return;
    // Only a kingdom without a current castle switches to the new one; an existing choice stays.
    if (!CurrentCastle())
        SetCurrentCastle(castle);
    AiLog(u"New castle captured! So, add it to list.\n");
    // Without a plan the castle is also passed over by ChooseHeroToRecruit until the next turn
    // start builds the full list.
    if (castle->CanBuildToday())
        if (auto plan = std::unique_ptr<CastlePlan>(new (std::nothrow) CastlePlan(*this, *castle)))
            m_plans.push_back(std::move(plan));
}

bool AiPlayer::ActivatedHere(const Hero& hero) const
{
    // Both hero and cell must match: a hero that moves on may activate things elsewhere, but
    // coming back to a noted cell in the same turn still counts as activated.
    for (const Activation& activation : m_activations)
        if (activation.hero == hero.TemplateId() && activation.cell == hero.Position())
            return true;
    return false;
}

void AiPlayer::NoteActivation(const Hero& hero)
{
    if (!ActivatedHere(hero))
        m_activations.push_back({hero.TemplateId(), hero.Position()});
}

// ---- Kingdom decisions.

void AiPlayer::SelectMainHero()
{
    // The present main hero sets the mark and must be strictly beaten, so the role does not flip
    // between equals. With no present main hero and every worth at 0, nobody is chosen.
    Hero* best = MainHero();
    uint32_t bestWorth = best ? HeroWorth(*best) : 0;
    for (int i = 0; i < HeroCount(); ++i) {
        const uint32_t worth = HeroWorth(*HeroAt(i));
        if (worth > bestWorth) {
            best = HeroAt(i);
            bestWorth = worth;
        }
    }
    m_mainHero = best ? best->TemplateId() : NoMainHero;
}

// The smaller of castles + 1 and map size class + 2: three castles on a map of class 1 give min(4,
// 3) = 3. With no castle the kingdom still wants one hero.
uint32_t AiPlayer::WantedHeroCount() const
{
    const World* world = TheWorld();
    const uint32_t byCastles = static_cast<uint32_t>(CastleCount()) + 1;
    const uint32_t byMap = static_cast<uint32_t>((world ? world->MapSizeClass() : 0) + 2);
    return std::min(byCastles, byMap);
}

TavernBuilding* AiPlayer::ChooseHeroToRecruit()
{
    TavernBuilding* chosen = nullptr;
    int32_t bestScore = 0;
    for (const auto& plan : m_plans) {
        Castle& castle = plan->GetCastle();
        // The plans date from the turn start, so ownership is checked again. A castle that already
        // has a visiting hero is passed over.
        if (HeroCount() >= MaxHeroesForHire || !HasCastle(&castle) || castle.VisitingHero())
            continue;
        TavernBuilding* tavern = castle.GetTavern(true);
        Hero* hero = tavern ? tavern->HeroForHire() : nullptr;
        if (!hero)
            continue;
        // Asks the budget what it would release towards this hero's cost, not what the treasury
        // holds, so resources reserved elsewhere can rule out the hire.
        ResourceSet available;
        m_budget.Available(hero->Template().recruitCost, available);
        if (available.AffordableCount(hero->Template().recruitCost) == 0)
            continue;
        AiTargetScan scan(*hero, m_danger, this, castle.Position(), 1000);
        const int32_t score = scan.Score(VisibleObjects());
        // The first candidate is taken even with a score of 0; after that a higher score is
        // needed, so ties go to the earlier plan.
        if (!chosen || score > bestScore) {
            chosen = tavern;
            bestScore = score;
        }
    }
    return chosen;
}

// Rates the hero at each castle without a visitor and returns the best, or null when there is
// none. Fog and danger are refreshed first, so that the scores rest on the present state.
Castle* AiPlayer::ChooseCastleForHero(Hero& hero)
{
    UpdateFog();
    m_danger.Update();
    Castle* chosen = nullptr;
    int32_t bestScore = 0;
    for (int i = 0; i < CastleCount(); ++i) {
        Castle* castle = CastleAt(i);
        if (castle->VisitingHero())
            continue;
        AiTargetScan scan(hero, m_danger, this, castle->Position(), 1000);
        const int32_t score = scan.Score(VisibleObjects());
        if (!chosen || score > bestScore) {
            chosen = castle;
            bestScore = score;
        }
    }
    return chosen;
}

void AiPlayer::SetupUltimateSeek()
{
    World* world = TheWorld();
    AiLog(u"Setup Ultimate seek position: ");
    const int pieces = RevealedPuzzlePieces(*this);
    if (!world || world->ultimateFound || pieces == 0) {
        AiLog(u"No obelisks opened or there is no ultimate.\n");
        m_ultimateTarget = InvalidMapPoint;
        return;
    }
    const int percent = pieces * 100 / PuzzlePieceCount;
    AiLog(u"%d of %d obelisks opened (%d%%). ", pieces, PuzzlePieceCount, percent);
    const int difficulty = std::clamp(world->Difficulty(), 0, 4);
    // The percentage is cut to a whole number before the test: at difficulty 2, which needs 80, a
    // value of 79.9 counts as 79 and is refused.
    if (percent < ObelisksNeededPercent[static_cast<size_t>(difficulty)]) {
        AiLog(u"Not enough obelisks.\n");
        m_ultimateTarget = InvalidMapPoint;
        return;
    }
    // The more pieces are known, the closer the guess: 100% gives 9 / 10 = 0, the exact cell; 90
    // to 99% gives 1; anything lower gives 2.
    const int radius = std::min((109 - percent) / 10, 2);
    AiLog(u"Search with %d cells radius. ", radius);
    m_ultimateTarget = world->ultimateCell;
    if (radius > 0) {
        std::vector<MapPoint> candidates;
        // Collects the clear cells of a square around the true cell, at most 25 for radius 2. One
        // random draw then picks among them.
        for (int32_t y = m_ultimateTarget.y - radius; y <= m_ultimateTarget.y + radius; ++y)
            for (int32_t x = m_ultimateTarget.x - radius; x <= m_ultimateTarget.x + radius; ++x)
                if (IsClearGround(*world, {x, y}))
                    candidates.push_back({x, y});
        // With no clear cell around, the target stays the artifact's own cell (and no draw is made).
        if (!candidates.empty())
            m_ultimateTarget =
                candidates[static_cast<size_t>(world->Random().Random(static_cast<int>(candidates.size())))];
    }
    AiLog(u"Select cell at (%d,%d)\n", m_ultimateTarget.x, m_ultimateTarget.y);
}

// Turns a missing amount into a small number that the target ratings add to their divisors. With
// 7500 gold reserved and 3000 in stock, 4500 / 1000 gives 4; 7 missing wood gives 3; other
// resources count one for one. An unknown resource or a covered reserve gives 0.
int32_t AiPlayer::ResourceShortfall(int resource) const
{
    if (resource < 0 || resource >= ResourceKindCount)
        return 0;
    const int64_t s = std::max<int64_t>(0, int64_t{m_budget.Reserved()[resource]} - GetResource(resource));
    const int64_t scaled = resource == Gold ? s / 1000 : (resource == Ore || resource == Wood) ? s / 2 : s;
    return static_cast<int32_t>(std::min<int64_t>(scaled, INT32_MAX));
}

// ---- Hero meetings.

bool AiPlayer::WantsHeroMeeting(Hero& a, Hero& b) const
{
    const Hero* main = MainHero();
    // One of the two must be the main hero, and the last test below refuses a hero paired with
    // itself.
    const Hero* other = &a == main ? &b : &b == main ? &a : nullptr;
    if (!main || !other || other == main)
        return false;
    // The exchange is tried on copies, so asking changes nothing. The meeting is worthwhile when
    // the main army would come out strictly stronger.
    Army mainCopy = main->GetArmy();
    Army otherCopy = other->GetArmy();
    TossArmies(mainCopy, otherCopy, MeetingTossFlags, MeetingTarget(*main, *other));
    if (main->GetArmy().Strength() < mainCopy.Strength())
        return true;
    std::vector<uint16_t> artifacts;
    other->Artifacts().ListAll(artifacts);
    // Failing a stronger army, one artifact that the main hero could put on is reason enough.
    for (uint16_t id : artifacts)
        if (main->Artifacts().CanAutoEquip(id))
            return true;
    return false;
}

void AiPlayer::MeetHeroes(Hero& a, Hero& b)
{
    Hero* main = MainHero();
    Hero* other = &a == main ? &b : &b == main ? &a : nullptr;
    if (!main || !other || other == main)
        return;
    TossArmies(main->GetArmy(), other->GetArmy(), MeetingTossFlags, MeetingTarget(*main, *other));
    std::vector<uint16_t> pooled;
    // Both heroes are stripped into one pool, so the main hero gets first choice of everything.
    main->Artifacts().TakeAll(pooled);
    other->Artifacts().TakeAll(pooled);
    for (uint16_t id : pooled)
        main->Artifacts().AutoEquip(id);
    // What ended up in the main hero's backpack is offered to the other hero to wear; whatever
    // then lies in that hero's backpack goes back to the main hero to carry.
    std::vector<uint16_t> spare;
    main->Artifacts().TakeBackpack(spare);
    for (uint16_t id : spare)
        other->Artifacts().AutoEquip(id);
    std::vector<uint16_t> rest;
    other->Artifacts().TakeBackpack(rest);
    for (uint16_t id : rest)
        main->Artifacts().AddToBackpack(id);
}

void AiPlayer::OnHeroVanquished(Hero& hero)
{
    AiLog(u"Hero %s vanquished!\n", hero.GetName().Chars());
    if (hero.TemplateId() == m_mainHero) {
        // The id is cleared first, so that the lost hero does not enter the new comparison as the
        // one to beat.
        m_mainHero = NoMainHero;
        SelectMainHero();
    }
    m_danger.Update();
}

// ---- Answers to the map objects.

bool AiPlayer::JoinGuard(Army& army, const CreatureStack& group)
{
    AiLog(u"Process join guard: \n");
    // The type indexes the creature table further down, so it must be in range before anything
    // else happens.
    if (group.IsEmpty() || group.count <= 0 || group.type < 0 || group.type >= CreatureCount)
        return false;
    if (army.AddCreatures(group.type, group.count))
        return true;
    // Merging equal kinds can free a slot, hence the second attempt.
    if (army.MergeDuplicates() && army.AddCreatures(group.type, group.count))
        return true;
    const int weakest = army.WeakestStack();
    if (weakest < 0)
        return false;
    const CreatureStack& held = army[weakest];
    const int64_t heldWorth = int64_t{held.count} * CreatureOf(held.type).value;
    const int64_t groupWorth = int64_t{group.count} * CreatureOf(group.type).value;
    // A tie keeps the present stack: 5 creatures of value 100 do not replace 10 of value 50. The
    // products are 64-bit, so large groups compare correctly.
    if (groupWorth <= heldWorth)
        return false;
    army.SetSlot(weakest, group.type, group.count);
    return true;
}

void AiPlayer::ProcessChest(Hero& hero, TreasureChest& chest)
{
    AiLog(u"Process chest: ");
    if (hero.Level() >= 15) {
        AiLog(u"Level >= 15 - select gold\n");
        chest.GiveGold(hero);
    } else {
        AiLog(u"Level < 15 - select experience\n");
        chest.GiveExperience(hero);
    }
}

// Buys as many of the offered creatures as the budget releases money for. On false the stack and
// the treasury are unchanged.
bool AiPlayer::RecruitFromDwelling(Army& army, CreatureStack& stack)
{
    if (stack.IsEmpty() || stack.type < 0 || stack.type >= CreatureCount || stack.count <= 0)
        return false;
    const ResourceSet& price = CreatureOf(stack.type).cost;
    ResourceSet whole;
    // The price of the whole offer, capped at INT32_MAX for each resource, is what the budget is
    // asked for. At 200 gold each, 10 creatures ask for 2000; if 1300 is released, 6 are bought.
    for (int k = 0; k < ResourceKindCount; ++k)
        whole[k] = static_cast<int32_t>(std::min<int64_t>(int64_t{price[k]} * stack.count, INT32_MAX));
    ResourceSet available;
    m_budget.Available(whole, available);
    const int32_t n = std::min(stack.count, available.AffordableCount(price));
    // The creatures must find a place before anything is paid, so a refused group costs nothing.
    if (n <= 0 || !JoinGuard(army, {stack.type, n}))
        return false;
    for (int k = 0; k < ResourceKindCount; ++k)
        AddResource(k, static_cast<int32_t>(-int64_t{price[k]} * n));
    // Reports the number bought back to the caller, not the number left over.
    stack.count = n;
    return true;
}

// ---- The services the model calls.

namespace {

// Passes the model's calls to the AiPlayer behind the Player. For a player of another kind the
// query gives null and the call does nothing, or answers false.
class AiHeroHooks final : public ComputerHeroHooks {
public:
    void MeetHeroes(Player& player, Hero& hero, Hero& other) override
    {
        if (AiPlayer* ai = QueryAs<AiPlayer>(&player))
            ai->MeetHeroes(hero, other);
    }
    // A walk cut short by new sightings needs nothing of the planner: the hero's next step plans afresh
    // from where it stands.
    void OnHeroStopped(Player& player) override { (void)player; }
    bool RecruitFromDwelling(Player& player, Army& army, CreatureStack& stack) override
    {
        AiPlayer* ai = QueryAs<AiPlayer>(&player);
        return ai && ai->RecruitFromDwelling(army, stack);
    }
    void SetupUltimateSeek(Player& player) override
    {
        if (AiPlayer* ai = QueryAs<AiPlayer>(&player))
            ai->SetupUltimateSeek();
    }
    void OnHeroVanquished(Player& player, Hero& hero) override
    {
        if (AiPlayer* ai = QueryAs<AiPlayer>(&player))
            ai->OnHeroVanquished(hero);
    }
    void ProcessChest(Player& player, Hero& hero, TreasureChest& chest) override
    {
        (void)player;
        AiPlayer::ProcessChest(hero, chest);
    }
};

class AiComputerPlayers final : public ComputerPlayers {
public:
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        // A failed allocation comes back as an empty pointer, not as an exception.
        return std::unique_ptr<Player>(new (std::nothrow) AiPlayer(typeByte, colour, faction, width, height));
    }
    int JoinGuard(Player& player, Army& army, const CreatureStack& group) override
    {
        (void)player;
        return AiPlayer::JoinGuard(army, group) ? 1 : 0;
    }
};

}  // namespace

ComputerPlayers& AiComputerPlayersService()
{
    // Created on first use and kept until the program exits, so the address stored by
    // InstallComputerPlayers stays valid. The hooks below work the same way.
    static AiComputerPlayers computers;
    return computers;
}

ComputerHeroHooks& AiHeroHooksService()
{
    static AiHeroHooks heroHooks;
    return heroHooks;
}

void InstallComputerPlayers()
{
    Services().computers = &AiComputerPlayersService();
    Services().computerHooks = &AiHeroHooksService();
}

/*
 * Shows what the castle's dwellings have for sale and passes creatures between them, the garrison
 * and a visiting hero. The page hands its castle to the grid, the castle button and the two army
 * strips, and each SetCastle looks up the dwellings and the visitor again. A tap on a dwelling
 * goes to the grid, which runs the recruit dialog and writes the remaining stock back; a tap on
 * the portrait goes to the page, which switches to the hero screen. The buttons hold plain
 * pointers into the castle's data, so SetCastle must be called again when that data is replaced.
 */
#include "game/screens/castle/RecruitPage.h"

#include "game/dialogs/armies/RecruitDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/CreatureTable.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/ToggleButton.h"
#include "game/widgets/WidgetState.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

namespace {

constexpr int32_t GrowthText = 48;

}  // namespace

// ---- A dwelling.

DwellingButton::DwellingButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : Button(owner, listener, rect, id, ViewVisible)
{ }

void DwellingButton::SetDwelling(DwellingBuilding* dwelling)
{
    m_dwelling = dwelling;
    // The constructor leaves out the enabled flag, so a button takes no part until it is given a
    // dwelling here.
    SetEnabled(dwelling != nullptr);
    Invalidate();
}

void DwellingButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    // Darkened before the bevel is drawn, so an empty button keeps a clear edge.
    if (m_dwelling == nullptr)
        DarkenRect75(*surface, r);
    DrawBevel(*surface, r, WidgetState(*this));
    const CreatureId creature = m_dwelling != nullptr ? m_dwelling->Creature() : NoCreature;
    // The creature number indexes the portraits, the names and the creature table, so a dwelling
    // with a number outside the table shows only its bevel and outline.
    if (creature >= 0 && creature < CreatureCount) {
        const SpriteId portrait = UiSprite::CreaturePortrait + static_cast<SpriteId>(creature);
        // Centred by its box whatever its anchor (battle figures hang from their feet).
        Rect placed;
        // Finds where the portrait's box goes in the 40 x 38 area under the name. The anchor is
        // then taken off the drawing position so that the box, not the anchor, lands there.
        PlaceRect(placed, TheSpriteManager.GetSize(portrait), r.x + 1, r.y + 11, 40, 38, AlignNone);
        const Point anchor = TheSpriteManager.GetAnchor(portrait);
        TheSpriteManager.Draw(portrait, *surface, placed.x - anchor.x, placed.y - anchor.y);

        const Rect nameRect{r.x + 1, r.y + 1, 102, 12};
        // The title names hold three entries for each creature, and the first is used: creature 4
        // reads entry 12.
        TheTextComposer.DrawDefault(*surface, nameRect.Origin(),
                                    String(u"#FFF6") + UiText(UiTextId::CreatureTitleNames + 3 * creature), nameRect,
                                    AlignNone, Point{});
        Rect column{r.x + 41, r.y + 13, r.w - 41, 24};
        // Draws a line and moves the column down by advance, so the order of the calls is the
        // order on screen: the stock at 13 below the button's top, the growth at 24 and the cost
        // at 37.
        const auto line = [&](const String& text, int32_t advance) {
            TheTextComposer.DrawDefault(*surface, column.Origin(), text, column, AlignTop, Point{});
            column.y += advance;
        };
        const int32_t stock = m_dwelling->Stock();
        line(
            String::Format(u"#S0#FB95%s: #S1%s%d", UiText(UiTextId::Available), stock > 0 ? u"#FFF0" : u"#FCA6", stock),
            11);
        line(String::Format(u"#S0#FB95%s: #S1#FCA6%d", UiText(GrowthText), m_dwelling->WeeklyGrowth()), 13);
        line(String(u"#S1#FFED") + FormatResourceSet(CreatureOf(creature).cost), 0);
    }
    Rect outline = r;
    outline.Inflate(1);
    FrameRect(*surface, outline, 0, 255);
}

// ---- The dwellings.

DwellingGrid::DwellingGrid(ViewDispatcher* owner, CommandListener* pageListener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, GridId, ViewVisibleEnabled), m_pageListener(pageListener)
{
    // Fills three columns and two rows with a pixel between buttons for their outlines: k = 4 goes
    // to x 107, y 54. The grid measures 320 x 107 in all, the rectangle the page gives it.
    for (int32_t k = 0; k < ButtonCount; ++k)
        m_buttons[static_cast<size_t>(k)] =
            AddNewChild<DwellingButton>(owner, this, Rect{107 * (k % 3), 54 * (k / 3), 106, 53}, FirstButtonId + k);
}

void DwellingGrid::SetCastle(Castle* castle)
{
    m_castle = castle;
    // Counts the buttons filled so far. It moves on only for a built dwelling, so other buildings
    // leave no gaps, and the last loop empties the rest, which is all six when there is no castle.
    size_t next = 0;
    if (castle != nullptr) {
        const BuildingList& buildings = castle->Buildings();
        // The buildings come from the data, which may hold more dwellings than there are buttons.
        for (int i = 0; i < buildings.Count() && next < m_buttons.size(); ++i) {
            auto* dwelling = QueryAs<DwellingBuilding>(buildings.At(i));
            if (dwelling != nullptr && dwelling->IsBuilt())
                m_buttons[next++]->SetDwelling(dwelling);
        }
    }
    for (; next < m_buttons.size(); ++next)
        m_buttons[next]->SetDwelling(nullptr);
}

void DwellingGrid::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)code;
    (void)value;
    // The cast gives null for a null sender or another kind of view, and an empty button gives a
    // null dwelling; both end at the check below.
    auto* button = dynamic_cast<DwellingButton*>(sender);
    DwellingBuilding* dwelling = button != nullptr ? button->Dwelling() : nullptr;
    if (dwelling == nullptr || m_castle == nullptr || Owner() == nullptr)
        return;
    // The dialog works on a local stack filled from the dwelling. Only DialogOk carries its count
    // back as the new stock; any other result leaves the dwelling as it was.
    CreatureStack stack;
    stack.Set(dwelling->Creature(), dwelling->Stock());
    RecruitDialog dialog(Owner(), stack, m_castle->Garrison(), m_castle->Owner());
    if (dialog.DoModal() == DialogOk)
        dwelling->SetStock(stack.count);
    Invalidate();
}

// ---- The page.

RecruitPage::RecruitPage(ViewDispatcher* owner)
    : CastlePage(owner),
      m_grid(AddNewChild<DwellingGrid>(owner, this, Rect{0, 0, 320, 107})),
      m_split(nullptr),
      m_castleButton(AddNewChild<CastleButton>(owner, this, Rect{0, 108, 32, 20}, CastleButtonId)),
      m_portrait(nullptr),
      m_garrison(nullptr),
      m_heroArmy(nullptr)
{
    // Created ahead of the strips because both take the toggle as an argument.
    m_split = AddNewChild<ToggleButton>(owner, this, Rect{0, 129, 32, 32}, UiSprite::SplitToggle, SplitToggleId,
                                        ViewVisibleEnabled, false);
    m_portrait = AddNewChild<HeroButton>(owner, this, Rect{0, 162, 32, 20}, HeroButtonId);
    m_garrison = AddNewChild<ArmyStrip>(owner, this, Point{33, 108}, m_split, Size{40, 37}, GarrisonStripId);
    m_heroArmy = AddNewChild<ArmyStrip>(owner, this, Point{33, 146}, m_split, Size{40, 36}, HeroStripId);
    // Partners are set in both directions, once both strips exist.
    m_garrison->AddPartner(m_heroArmy);
    m_heroArmy->AddPartner(m_garrison);
}

void RecruitPage::SetCastle(Castle* castle)
{
    m_castle = castle;
    m_grid->SetCastle(castle);
    m_castleButton->SetCastle(castle);
    // May be null. The portrait and the lower strip are then given null as well, which removes a
    // hero who has left since the last call.
    Hero* visitor = castle != nullptr ? castle->VisitingHero() : nullptr;
    m_garrison->SetArmy(castle != nullptr ? &castle->Garrison() : nullptr, nullptr, true);
    m_portrait->SetHero(visitor);
    m_heroArmy->SetArmy(visitor != nullptr ? &visitor->GetArmy() : nullptr, visitor, false);
    Invalidate();
}

void RecruitPage::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)code;
    (void)value;
    // The grid handles its own buttons, so of the page's controls only the portrait leads to an
    // action here.
    if (sender == nullptr || sender->Id() != HeroButtonId)
        return;
    Hero* hero = m_portrait->GetHero();
    Player* owner = hero != nullptr ? hero->Owner() : nullptr;
    if (owner == nullptr)
        return;
    // The hero becomes the owner's current one before the screen changes, and the call is left out
    // when he already is.
    if (owner->CurrentHero() != hero)
        owner->SetCurrentHero(hero);
    // The Game keeps this screen while the hero screen is shown, and shows it again afterwards.
    TheGame.SwitchView(GameViewIndex::Hero);
    // The view is looked up after the switch and given the hero through its hooks; if there is no
    // such view or it has no hero hooks, this step is skipped.
    if (GameView* view = TheGame.ViewAt(GameViewIndex::Hero); view != nullptr && view->HeroHooks() != nullptr)
        view->HeroHooks()->SetHero(*hero);
}

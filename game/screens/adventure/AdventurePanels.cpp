/*
 * Builds the adventure screen's bottom controls: a side panel holding a hero page and a castle
 * page, and a banner naming the current player. The pages keep no hero or castle of their own but
 * ask the installed World for the current one at each draw and click. Child buttons report to
 * their page's OnCommand, which picks the action by the sender's id. End turn is the exception,
 * reporting to the listener given to the side panel.
 */
#include "game/screens/adventure/AdventurePanels.h"

#include <algorithm>

#include "game/dialogs/armies/SpellBookDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/model/world/World.h"
#include "game/widgets/BackgroundPanel.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/CastleListPopup.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/HeroListPopup.h"
#include "game/widgets/IconButton.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr uint32_t Shown = ViewVisibleEnabled;
// These are the bars' full scales, not limits on the hero: 300 travel points draw the same full
// bar as 250.
constexpr int32_t MaxTravelPoints = 250;
constexpr int32_t MaxSpellPoints = 100;
constexpr uint16_t TravelColour = 0x05E0;
constexpr uint16_t SpellColour = 0x241F;
constexpr uint16_t NoHeroColour = 0xC618;
// Indexed by player colour, so the index must be clamped to 0..5 before reading, as
// PlayerBannerText does.
constexpr const char16_t* PlayerColourMarkup[6] = {u"#FF99", u"#F8E8", u"#F99F", u"#F7EE", u"#FE7E", u"#FEE7"};

// Null without a World or a current player; the hero and castle lookups below pass that null on,
// so their callers have one pointer to test.
Player* CurrentPlayer()
{
    World* world = Services().world;
    return world != nullptr ? world->CurrentPlayer() : nullptr;
}

Hero* CurrentHero()
{
    Player* player = CurrentPlayer();
    return player != nullptr ? player->CurrentHero() : nullptr;
}

Castle* CurrentCastle()
{
    Player* player = CurrentPlayer();
    return player != nullptr ? player->CurrentCastle() : nullptr;
}

// A press reported as a double click must run its command too, or it would be lost.
bool IsClick(int32_t code)
{
    return code == NotifyClick || code == NotifyDoubleClick;
}

// Unlike CurrentHero, this follows the active human, who need not be the player whose turn it is:
// during a computer's turn the two can differ.
Hero* ActiveHumansHero()
{
    World* world = Services().world;
    return world != nullptr && world->ActiveHuman() != nullptr ? world->ActiveHuman()->CurrentHero() : nullptr;
}

// The hero and castle lists open upwards from the page's picture button, their left edge at its left.
template <class List>
void ShowListAbove(const View& button)
{
    // Does nothing while another popup is open, so a second click cannot stack a list on the
    // first.
    ViewDispatcher* dispatcher = button.Owner();
    if (dispatcher == nullptr || dispatcher->Popup() != nullptr)
        return;
    const Rect at = button.AbsoluteRect();
    dispatcher->ShowPopup(std::make_unique<List>(dispatcher), Point{at.x, at.y}, Rect{0, 0, 320, 240},
                          AlignLeft | AlignBottom);
}

}  // namespace

// Both bars share the id PanelBars; only the flag tells which points a bar shows.
PointsBar::PointsBar(ViewDispatcher* owner, const Rect& rect, bool spellPoints)
    : View(owner, rect, ViewKindPlain, PanelBars, Shown), m_spellPoints(spellPoints)
{ }

void PointsBar::Draw()
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    const Rect r = AbsoluteRect();
    // Without a hero the bar is still drawn, empty and in its own colour, so the panel's layout
    // stays whole.
    const Hero* hero = CurrentHero();
    if (hero == nullptr)
        DrawProgressBar(false, *target, r, NoHeroColour, 0, m_spellPoints ? MaxSpellPoints : MaxTravelPoints);
    else if (m_spellPoints)
        DrawProgressBar(false, *target, r, SpellColour, std::min(hero->SpellPoints(), MaxSpellPoints), MaxSpellPoints);
    else
        DrawProgressBar(false, *target, r, TravelColour, std::min(hero->TravelPoints(), MaxTravelPoints),
                        MaxTravelPoints);
    // Darkening works on the finished pixels, so it has to follow the bar's drawing.
    if (!IsEnabled())
        DarkenRect75(*target, r);
}

// ---- The hero page.

HeroPanel::HeroPanel(ViewDispatcher* owner, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 0, Shown),
      m_portrait(AddNewChild<HeroButton>(owner, this, Rect{0, 0, 32, 20}, PanelPortrait))
{
    // The two bars sit above the buttons: they span x 33 to 94 and 96 to 157, filling the 158 wide
    // page beside the portrait.
    AddNewChild<PointsBar>(owner, Rect{33, 0, 62, 3}, false);
    AddNewChild<PointsBar>(owner, Rect{96, 0, 62, 3}, true);
    // Buttons are 20 wide at a step of 21, leaving a one pixel gap; the last starts at 138 and
    // ends flush with the page at 158.
    static constexpr struct {
        SpriteId sprite;
        int32_t id;
        int32_t x;
    } buttons[] = {{UiSprite::OpenHeroScreen, PanelOpenScreen, 33},
                   {UiSprite::ShowOnMap, PanelShow, 54},
                   {UiSprite::NextHero, PanelNext, 75},
                   {UiSprite::ContinuePath, PanelProceed, 96},
                   {UiSprite::HeroSpellBook, PanelSpellBook, 117},
                   {UiSprite::Dig, PanelDig, 138}};
    for (const auto& button : buttons)
        AddNewChild<IconButton>(owner, this, Rect{button.x, 4, 20, 16}, button.sprite, button.id, Shown);
}

// A page that is itself disabled shows no hero, even when the player has one.
void HeroPanel::Refresh()
{
    m_portrait->SetHero(IsSelfEnabled() ? CurrentHero() : nullptr);
}

// Paints nothing itself; refreshing here lets the portrait follow a change of current hero without
// being told.
void HeroPanel::Draw()
{
    Refresh();
}

void HeroPanel::OnCommand(View* sender, int32_t code, int32_t /*value*/)
{
    if (sender == nullptr || !IsClick(code))
        return;
    // Either pointer may be null, so each case tests the one it uses.
    Player* player = CurrentPlayer();
    Hero* hero = CurrentHero();
    switch (sender->Id()) {
    case PanelOpenScreen:
        if (hero != nullptr) {
            // The switch comes first and the hero is handed over afterwards, through the hooks of
            // the view found at that index. Without such a view or hooks the switch still stands.
            TheGame.SwitchView(GameViewIndex::Hero);
            if (GameView* view = TheGame.ViewAt(GameViewIndex::Hero); view != nullptr && view->HeroHooks() != nullptr)
                view->HeroHooks()->SetHero(*hero);
        }
        break;
    case PanelShow:
        if (hero != nullptr)
            hero->ResumeMove();
        break;
    case PanelNext:
        if (player != nullptr)
            player->NextHero();
        break;
    case PanelProceed:
        if (hero != nullptr)
            hero->Proceed();
        break;
    case PanelSpellBook:
        // The spell is cast only after the modal dialog returns CastId; any other result leaves
        // the hero as it was. The book lives until the end of this block, so its selection can
        // still be read.
        if (Hero* caster = ActiveHumansHero(); caster != nullptr && Owner() != nullptr) {
            SpellBookDialog book(Owner(), *caster, SpellBookDialog::FromAdventureMap);
            if (book.DoModal() == SpellBookDialog::CastId)
                caster->CastAdventureSpell(book.SelectedSpell());
        }
        break;
    case PanelDig:
        if (Hero* digger = ActiveHumansHero())
            digger->Dig();
        break;
    case PanelPortrait:
        ShowListAbove<HeroListPopup>(*sender);
        break;
    default:
        break;
    }
    // Reached by every accepted click, as commands such as PanelNext may change what the bars and
    // portrait show.
    Invalidate();
}

// ---- The castle page.

CastlePanel::CastlePanel(ViewDispatcher* owner, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 0, Shown),
      m_picture(AddNewChild<CastleButton>(owner, this, Rect{0, 0, 32, 20}, PanelPortrait))
{
    // A plain strip takes the place of the hero page's bars, keeping the buttons at the same
    // height on both pages.
    AddNewChild<BackgroundPanel>(owner, Rect{33, 0, 62, 3});
    AddNewChild<IconButton>(owner, this, Rect{33, 4, 20, 16}, UiSprite::OpenCastleScreen, PanelOpenScreen, Shown);
    AddNewChild<IconButton>(owner, this, Rect{54, 4, 20, 16}, UiSprite::ShowOnMap, PanelShow, Shown);
    AddNewChild<IconButton>(owner, this, Rect{75, 4, 20, 16}, UiSprite::NextCastle, PanelNext, Shown);
}

// Follows the hero page's rule: no castle is shown while the page itself is disabled.
void CastlePanel::Refresh()
{
    m_picture->SetCastle(IsSelfEnabled() ? CurrentCastle() : nullptr);
}

void CastlePanel::Draw()
{
    Refresh();
}

// Works as the hero page's handler does, but all its commands use the current player and castle;
// none asks for the active human.
void CastlePanel::OnCommand(View* sender, int32_t code, int32_t /*value*/)
{
    if (sender == nullptr || !IsClick(code))
        return;
    Player* player = CurrentPlayer();
    Castle* castle = CurrentCastle();
    switch (sender->Id()) {
    case PanelOpenScreen:
        if (castle != nullptr) {
            // As with the hero, the castle is bound after the switch, through the target view's
            // hooks.
            TheGame.SwitchView(GameViewIndex::Castle);
            if (GameView* view = TheGame.ViewAt(GameViewIndex::Castle);
                view != nullptr && view->CastleHooks() != nullptr)
                view->CastleHooks()->SetCastle(*castle);
        }
        break;
    case PanelShow:
        if (castle != nullptr)
            castle->Select();
        break;
    case PanelNext:
        if (player != nullptr)
            player->NextCastle();
        break;
    case PanelPortrait:
        ShowListAbove<CastleListPopup>(*sender);
        break;
    default:
        break;
    }
    Invalidate();
}

// ---- The side panel.

SidePanel::SidePanel(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 0, Shown),
      m_heroPage(AddNewChild<HeroPanel>(owner, Rect{0, 1, 158, 20})),
      m_castlePage(nullptr)
{
    // Children are added from left to right, which is why the castle page is created here and
    // starts as null above. One column stays free between neighbours: the hero page ends at 158
    // and this strip starts at 159.
    AddNewChild<BackgroundPanel>(owner, Rect{159, 1, 7, 20});
    m_castlePage = AddNewChild<CastlePanel>(owner, Rect{167, 1, 95, 20});
    AddNewChild<BackgroundPanel>(owner, Rect{263, 1, 7, 20});
    // The last two buttons are placed from the right edge. In a 320 wide panel they start at 271
    // and 296, the first just past the free column at 270.
    AddNewChild<IconButton>(owner, this, Rect{rect.w - 49, 1, 24, 20}, UiSprite::WorldOverview, PanelOverview, Shown);
    AddNewChild<IconButton>(owner, listener, Rect{rect.w - 24, 1, 24, 20}, UiSprite::EndTurn, PanelEndTurn, Shown);
}

void SidePanel::Draw()
{
    // The black fill shows through the top row and the free columns between the children as
    // separating lines.
    if (Surface* target = BackBuffer())
        FillRect(*target, AbsoluteRect(), 0, 255);
}

void SidePanel::OnCommand(View* sender, int32_t code, int32_t /*value*/)
{
    // Only the overview button is handled here, since end turn was given the outside listener.
    if (sender != nullptr && IsClick(code) && sender->Id() == PanelOverview)
        TheGame.SwitchView(GameViewIndex::WorldOverview);
}

// ---- The banner.

String PlayerBannerText(int32_t colour)
{
    // Colours outside the table are pulled to its nearest end, so 7 reads entry 5. The same index
    // picks the colour's name, whose text ids must run on from ColourNames in the table's order.
    const int32_t c = std::clamp(colour, 0, 5);
    return String(u"#S2") + PlayerColourMarkup[c] + UiText(UiTextId::ColourNames + c) + u" " + UiText(UiTextId::Player);
}

// Starts with no view flags, unlike the panels above, which start visible and enabled.
PlayerBanner::PlayerBanner(ViewDispatcher* owner, const Rect& rect) : View(owner, rect, ViewKindPlain, 0, 0)
{ }

void PlayerBanner::Draw()
{
    Surface* target = BackBuffer();
    const Player* player = CurrentPlayer();
    if (target == nullptr || player == nullptr)
        return;
    const Rect r = AbsoluteRect();
    // The tile id is the base plus the clamped colour, matching the clamp used for the text, so
    // tile and name agree.
    TheSpriteManager.TileRect(UiSprite::BannerTile + static_cast<SpriteId>(std::clamp(player->Colour(), 0, 5)), *target,
                              r);
    // The bevel and then the text go over the tiles; tiling later would cover both.
    DrawBevel(*target, r, 0);
    TheTextComposer.DrawDefault(*target, Point{r.x, r.y}, PlayerBannerText(player->Colour()), r, 0, Point{0, 0});
}

/*
 * Runs the adventure screen: pen and key input, map scrolling, the survey map, the message lines
 * and cell information, and the panels around the map. Pen-down plans a trial path and puts a
 * cursor on the cell, and OnClick then turns that cursor and preview into a hero's path, a move or
 * a castle selection. Held keys and touched edge strips set direction bits that Update merges into
 * one scroll. Update also ages the messages and steps the map animation, and it returns false
 * while a dialog, popup or animation holds the game. World, player and hero are looked up anew
 * through Services() on each use, and OnWorldReplaced must drop what still refers to the old game.
 */
#include "game/screens/adventure/AdventureScreen.h"
#include "device/Session.h"

#include <algorithm>
#include <array>

#include "game/dialogs/menus/MainMenuPopup.h"
#include "game/media/Fixed.h"
#include "game/media/MapSprite.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/model/castles/Castle.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/Passability.h"
#include "game/model/world/World.h"
#include "game/screens/adventure/AdventurePanels.h"
#include "game/screens/adventure/InfoBar.h"
#include "game/screens/adventure/QuickInfoPopups.h"
#include "game/screens/map/MapView.h"
#include "vuvoz/gfx/Blit.h"
#include "vuvoz/gfx/Downscale.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/ViewDispatcher.h"
#include <cmath>
#include <tuple>

namespace {

// Pixels a second by the map scroll setting.
constexpr std::array<int32_t, 5> ScrollSpeeds = {100, 175, 250, 400, 600};
// A hero needs more than this many travel points to raise the end-turn question: 28 asks, 27 does
// not.
constexpr int32_t EndTurnReminderPoints = 27;
constexpr int32_t EndTurnQuestionText = 164;
// The right end of a 320-pixel-wide screen, directly under the 15-pixel info bar.
constexpr Point MenuAnchor{320, 15};
constexpr TextStyle MessageStyle{1, 0xFFFF, 0, TextDecoration::Outline, 255};

World* TheMapWorld()
{
    return Services().world;
}

// Null when there is no world, no current player or no hero chosen, so callers must test the
// result before use.
Hero* CurrentHero()
{
    World* world = TheMapWorld();
    Player* player = world != nullptr ? world->CurrentPlayer() : nullptr;
    return player != nullptr ? player->CurrentHero() : nullptr;
}

// Compares x and y with the path's end. The emptiness test comes first because an empty path has
// no last step to read; it gives false.
bool IsLastStepOf(const Hero& hero, MapPoint cell)
{
    const Path& path = hero.GetPath();
    return !path.IsEmpty() && path.LastStep().x == cell.x && path.LastStep().y == cell.y;
}

}  // namespace

// The map takes the height left between the 15-pixel info bar and the 21-pixel bottom bar, hence h
// - 36: 204 rows when h is 240. The side panel and the banner share one rectangle, and
// EnableControls shows one and hides the other.
AdventureScreen::AdventureScreen(ViewDispatcher* owner)
    : GameView(owner, GameViewIndex::MainMenu, true),
      m_mapView(std::make_unique<MapView>(Rect{0, 15, GetRect().w, GetRect().h - 36}, *this))
{
    const int32_t w = GetRect().w;
    const int32_t h = GetRect().h;
    m_infoBar = AddNewChild<InfoBar>(owner, this, Rect{0, 0, w, 15});
    m_sidePanel = AddNewChild<SidePanel>(owner, this, Rect{0, h - 21, w, 21});
    m_banner = AddNewChild<PlayerBanner>(owner, Rect{0, h - 21, w, 21});
    LayoutScrollZones();
}

AdventureScreen::~AdventureScreen()
{
    // Queued timers carry a pointer to this screen, so they must go before it does.
    if (Owner() != nullptr)
        Owner()->RemoveTimers(this);
    m_mapView->Reset();
}

// A strip's index is its bit in the scroll masks, so this order has to match both StripBitsAt and
// the scroll keys 1 to 4. The strips overlap in the corners on purpose of the mask: a touch there
// sets two bits and scrolls diagonally.
void AdventureScreen::LayoutScrollZones()
{
    const int32_t w = GetRect().w;
    const int32_t h = GetRect().h;
    m_strips[0] = Rect{0, 14, w, 14};  // top: up
    m_strips[1] = Rect{0, h - 36, w, 14};  // bottom: down
    m_strips[2] = Rect{0, 14, 14, h - 35};  // left
    m_strips[3] = Rect{w - 15, 14, 14, h - 35};  // right
}

// Returns one bit for each strip under the point, or 0 over the open map. A touch at (5, 20) lies
// in the top strip (bit 0) and the left strip (bit 2) and gives 1 + 4 = 5.
uint8_t AdventureScreen::StripBitsAt(Point point) const
{
    uint8_t bits = 0;
    for (int strip = 0; strip < 4; ++strip)
        if (RectContainsPoint(m_strips[strip], point))
            bits |= static_cast<uint8_t>(1u << strip);
    return bits;
}

// Walks from the oldest message. The index must be below the number of messages, since the
// iterator is dereferenced without a check.
const String& AdventureScreen::MessageAt(size_t index) const
{
    auto it = m_messages.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return it->text;
}

// ---- Pen.

void AdventureScreen::StartLongPress(Point point)
{
    // -1 means that no press is being timed. A count already running goes on undisturbed, so one
    // press never has two timers feeding it.
    if (m_longPress != -1)
        return;
    // From here on the field holds the milliseconds counted so far, which OnTimer raises step by
    // step.
    m_longPress = 0;
    m_longPressPoint = point;
    if (Owner() != nullptr)
        Owner()->AddTimer(LongPressStepMs, LongPressTimer, this);
}

void AdventureScreen::CancelLongPress()
{
    m_longPress = -1;
    m_longPressPoint = InvalidPoint;
    // A timer left queued would start a second count on the next press and fire it early.
    if (Owner() != nullptr)
        Owner()->RemoveTimers(this);
}

// Plans into a local path instead of the hero's own and returns the cursor sprite that tells the
// outcome. On success the result is kept in m_preview for TakePreview; without a path m_preview
// stays invalid.
SpriteId AdventureScreen::PreviewTo(Hero& hero, MapPoint cell)
{
    m_preview.valid = false;
    Path preview(Point{hero.Position().x, hero.Position().y});
    if (!hero.PlanPathTo(preview, cell.x, cell.y))
        return MapSprite::CursorNoPath;
    // A cost equal to the remaining points still counts as reachable today; one point more gives
    // the other cursor.
    const SpriteId sprite =
        preview.TotalCost() > hero.TravelPoints() ? MapSprite::CursorBeyondToday : MapSprite::CursorReachable;
    m_preview.heroId = hero.TemplateId();
    m_preview.cell = cell;
    m_preview.path = std::move(preview);
    m_preview.valid = true;
    return sprite;
}

// Hands the previewed path to the hero if it still fits: same hero, same cell, hero standing still
// on the path's origin, and the cell not already the end of its path. True means the path is set
// but no move was ordered, so a first tap lays the path and a second tap on its last step orders
// the walk.
bool AdventureScreen::TakePreview(Hero& hero, MapPoint cell)
{
    const bool same = m_preview.valid && m_preview.heroId == hero.TemplateId() && m_preview.cell == cell &&
        !hero.IsMoving() && !IsLastStepOf(hero, cell) &&
        m_preview.path.origin == Point{hero.Position().x, hero.Position().y};
    // A preview is good for one attempt, whether or not it matched.
    m_preview.valid = false;
    if (!same)
        return false;
    hero.SetPath(m_preview.path);
    return true;
}

// Chooses among dragging the map (hand mode), scrolling from an edge strip, showing information at
// once (help mode), stopping a walking hero, and previewing a path. The last also starts the
// long-press count.
void AdventureScreen::OnPenDown(Point point)
{
    m_preview.valid = false;
    if (m_handMode != 0) {
        // The drag is measured from this point and this map origin, not from the previous move, so
        // rounding or clamping cannot add up.
        m_dragStart = point;
        m_dragOrigin = m_mapView->Origin();
        return;
    }
    const uint8_t strips = StripBitsAt(point);
    m_penScroll |= strips;
    if (strips == 0) {
        if (m_helpMode != 0) {
            ShowCellInfo(point);
        } else {
            const MapPoint cell = m_mapView->CellAtScreen(point);
            Hero* hero = CurrentHero();
            const World* world = TheMapWorld();
            if (hero == nullptr) {
                StartLongPress(point);
                // The cursor is set even without a hero, because OnClick selects a castle only in
                // the cell the cursor marks.
                m_mapView->SetCursor(cell, MapSprite::CursorNoPath);
            } else if (hero->IsMoving()) {
                // This touch only asks for a stop: no cursor is set and no long press begins.
                hero->RequestStop();
            } else {
                StartLongPress(point);
                // Never the hero's own cell: planning there would visit what it stands on.
                if (!(cell == hero->Position()) && world != nullptr && world->Contains(cell.x, cell.y) &&
                    !IsLastStepOf(*hero, cell))
                    m_mapView->SetCursor(cell, PreviewTo(*hero, cell));
            }
        }
    }
    Invalidate();
}

// Adds one step to the count and queues the next, until LongPressMs is reached and the cell's
// information opens.
void AdventureScreen::OnTimer(int32_t param)
{
    if (param != LongPressTimer)
        return;
    // OnPenMove ends a count by writing -1 without removing its timer, so a late tick arrives here
    // and must neither count nor queue another.
    if (m_longPress == -1) {
        m_longPressPoint = InvalidPoint;
        return;
    }
    m_longPress += LongPressStepMs;
    if (m_longPress < LongPressMs) {
        if (Owner() != nullptr)
            Owner()->AddTimer(LongPressStepMs, LongPressTimer, this);
        return;
    }
    // Copied first, because the field is reset before ShowCellInfo needs the point.
    const Point point = m_longPressPoint;
    // With the cursor gone, a click that ends this press no longer counts as being at the cursor,
    // so it neither selects a castle nor takes up the preview.
    m_mapView->ClearCursor();
    m_longPress = -1;
    m_longPressPoint = InvalidPoint;
    ShowCellInfo(point);
    Invalidate();
}

void AdventureScreen::OnPenMove(Point point)
{
    if (m_handMode != 0) {
        // Hand mode can begin while the pen is already down; OnKeyDown then leaves no start point,
        // and the first move supplies it.
        if (m_dragStart == InvalidPoint)
            m_dragStart = point;
        // The map follows the pen, so the origin moves the opposite way. With the origin at (100,
        // 50), a drag from (200, 120) to (180, 130) scrolls to (120, 40).
        m_mapView->ScrollTo(Point{m_dragOrigin.x + m_dragStart.x - point.x, m_dragOrigin.y + m_dragStart.y - point.y});
        Invalidate();
        return;
    }
    const uint8_t strips = StripBitsAt(point);
    if (strips != m_penScroll) {
        // Assigned, not merged: sliding off a strip stops its scrolling and sliding onto another
        // starts that one.
        m_penScroll = strips;
        Invalidate();
    }
    const MapPoint cell = m_mapView->CellAtScreen(point);
    // A cursor is only moved here, never created. After a press that set none, such as one that
    // stopped the hero, dragging across cells previews nothing.
    if (m_penScroll != 0 || m_mapView->CursorCell() == InvalidMapPoint || cell == m_mapView->CursorCell())
        return;
    // Leaving the pressed cell ends the long press. The timer still queued is ignored by OnTimer
    // or removed on pen-up.
    m_longPress = -1;
    Hero* hero = CurrentHero();
    const World* world = TheMapWorld();
    SpriteId sprite = MapSprite::CursorNoPath;
    if (hero != nullptr && !(cell == hero->Position()) && world != nullptr && world->Contains(cell.x, cell.y))
        sprite = PreviewTo(*hero, cell);
    m_mapView->SetCursor(cell, sprite);
    Invalidate();
}

// m_cellPopup is a plain pointer to a child view, so it is cleared together with the removal. The
// view itself goes to DeleteLater rather than being destroyed on the spot; without a dispatcher it
// dies at the end of this function.
void AdventureScreen::CloseCellPopup()
{
    if (m_cellPopup == nullptr)
        return;
    std::unique_ptr<View> popup = RemoveChild(m_cellPopup);
    m_cellPopup = nullptr;
    if (popup != nullptr && Owner() != nullptr)
        Owner()->DeleteLater(std::move(popup));
    Invalidate();
}

// Ends the information popup, the strip scrolling, the drag and the long press. The cursor and the
// preview are left alone, because OnClick reads them.
void AdventureScreen::OnPenUp(Point /*point*/)
{
    CloseCellPopup();
    if (m_penScroll != 0) {
        m_penScroll = 0;
        Invalidate();
    }
    m_dragStart = InvalidPoint;
    CancelLongPress();
}

void AdventureScreen::OnClick(Point point)
{
    if (m_handMode != 0 || m_helpMode != 0)
        return;
    World* world = TheMapWorld();
    if (world == nullptr)
        return;
    const MapPoint cell = m_mapView->CellAtScreen(point);
    MapEntity* object = world->ObjectAt(cell.x, cell.y);
    // True when the click falls in the cell marked by the cursor. It is false on the last step of
    // the hero's path, since OnPenDown sets no cursor there.
    const bool atCursor = cell == m_mapView->CursorCell();
    Castle* castle = QueryAs<Castle>(object);
    // Applies to the castle's cells other than its Position(), which is left to the hero as a
    // destination. The first tap on an own castle makes it current and the next opens its screen.
    // A tap on another player's castle ends here without moving the hero.
    if (atCursor && castle != nullptr && !(cell == castle->Position())) {
        Player* player = world->CurrentPlayer();
        if (player != nullptr && castle->Owner() == player->Colour()) {
            if (player->CurrentCastle() == castle)
                TheGame.SwitchView(GameViewIndex::Castle);
            else
                player->SetCurrentCastle(castle);
        }
    } else if (Hero* hero = CurrentHero()) {
        // The target is the object's own position, which may differ from the tapped cell, so the
        // previewed path is not used.
        if (atCursor &&
            (QueryAs<OwnableConstruction>(object) != nullptr || QueryAs<VisitableConstruction>(object) != nullptr))
            hero->SetTargetAndMove(object->Position());
        else if (atCursor ? !TakePreview(*hero, cell) : IsLastStepOf(*hero, cell))
            hero->SetTargetAndMove(cell);  // unless the walk the pen previewed is the hero's now
    }
    m_preview.valid = false;
    m_mapView->ClearCursor();
    Invalidate();
}

// ---- Keys.

bool AdventureScreen::OnKeyDown(int32_t key)
{
    CloseCellPopup();
    if (key >= 1 && key <= 4) {
        // Keys 1 to 4 map to bits 0 to 3, in the same order as the edge strips.
        m_keyScroll |= static_cast<uint8_t>(1u << (key - 1));
        RefreshEnabled();
    } else if (key == TheSettings.Get(SettingKeySurveyMap)) {
        SetZoomedOut(true);
        RefreshEnabled();
    } else if (key == TheSettings.Get(SettingKeyHandMode)) {
        m_handMode = 1;
        // Clears any earlier start so that the next pen move begins the drag, measured from the
        // origin stored below.
        m_dragStart = InvalidPoint;
        m_dragOrigin = m_mapView->Origin();
    } else if (key == TheSettings.Get(SettingKeyHelpMode)) {
        m_helpMode = 1;
    } else {
        return false;
    }
    RefreshEnabled();
    Invalidate();
    return true;
}

bool AdventureScreen::OnKeyUp(int32_t key)
{
    if (key >= 1 && key <= 4)
        m_keyScroll &= static_cast<uint8_t>(~(1u << (key - 1)));
    else if (key == TheSettings.Get(SettingKeySurveyMap))
        SetZoomedOut(false);
    else if (key == TheSettings.Get(SettingKeyHandMode))
        m_handMode = 0;
    else if (key == TheSettings.Get(SettingKeyHelpMode))
        m_helpMode = 0;
    else
        return false;
    RefreshEnabled();
    Invalidate();
    return true;
}

// Derives the enabled states from the mode fields, so it must run after each change to them. The
// screen is disabled during the survey map or while a scroll key is held; hand and help mode
// disable the info bar and side panel instead.
void AdventureScreen::RefreshEnabled()
{
    SetEnabled(m_controlsEnabled != 0 && m_survey == 0 && m_keyScroll == 0);
    EnablePanels(m_handMode == 0 && m_helpMode == 0);
}

void AdventureScreen::EndModes()
{
    // Update calls this on every frame spent under a dialog or popup, so it returns early when
    // there is nothing to end and avoids needless redraws.
    if (m_keyScroll == 0 && m_survey == 0 && m_handMode == 0 && m_helpMode == 0)
        return;
    m_keyScroll = 0;
    SetZoomedOut(false);
    m_handMode = 0;
    m_helpMode = 0;
    RefreshEnabled();
    Invalidate();
}

// Runs on gaining and on losing the view alike, so a key whose release went elsewhere cannot leave
// a mode switched on.
void AdventureScreen::OnActivate(bool active)
{
    (void)active;
    CloseCellPopup();
    m_keyScroll = 0;
    SetZoomedOut(false);
    m_handMode = 0;
    m_helpMode = 0;
    RefreshEnabled();
}

// ---- The survey map.

void AdventureScreen::SetZoomedOut(bool on)
{
    // A repeated key press changes nothing, so the costly picture is drawn once per switch. It is
    // a snapshot and does not follow later changes on the map.
    if ((m_survey != 0) == on)
        return;
    m_survey = on ? 1 : 0;
    if (!on) {
        m_surveyPicture.Free();
        Invalidate();
        return;
    }
    // n is the power of two of the reduction: 1 draws a 640 by 412 area and halves it, 2 draws
    // 1280 by 824 and quarters it. Both end as 320 by 206.
    const uint32_t n = TheSettings.Get(SettingSurveyMapScale4x) != 0 ? 2 : 1;
    const int32_t scale = 1 << n;
    Surface area(Size{320 << n, 206 << n});
    const Point origin = m_mapView->Origin();
    // Shifts the origin so that the view's centre stays in the middle. At scale 2 the x origin
    // moves by 160 - 320 = -160, and half of the 640-pixel area brings it back to origin.x + 160.
    m_mapView->DrawArea(area, Point{origin.x + 160 - 160 * scale, origin.y + 103 - 103 * scale}, false,
                        InvalidMapPoint);
    m_surveyPicture.Create(Size{320, 206});
    if (TheSettings.Get(SettingSmoothSurveyMap) != 0)
        DownscaleAverage(area, m_surveyPicture, n);
    else
        DownscaleNearest(area, m_surveyPicture, n);
    Invalidate();
}

// ---- The frame.

bool AdventureScreen::Update(int32_t elapsed)
{
    ViewDispatcher* dispatcher = Owner();
    // A dialog or a popup over the screen: its key releases go there, so the screen's keys end now; the
    // World waits, and so does a walk, which could otherwise reach what the popup lists. The cell's quick
    // information closes too: what it shows may not outlive a battle or a visit the dialog belongs to.
    if (dispatcher != nullptr && (dispatcher->HasModal() || dispatcher->Popup() != nullptr)) {
        CloseCellPopup();
        EndModes();
        return false;
    }
    const uint8_t scroll = static_cast<uint8_t>(m_keyScroll | m_penScroll);
    if (scroll != 0) {
        // The clamp keeps a stored setting outside 0 to 4 from reading past the speed table.
        const size_t speedIndex = static_cast<size_t>(std::clamp<int32_t>(TheSettings.Get(SettingMapScroll), 0, 4));
        // Elapsed time is in 1/65536 second, so the product holds whole pixels above bit 16 and a
        // fraction below, which is carried over. At 250 pixels a second and elapsed 2048 it is
        // 512000: 7 pixels now and 53248 carried. The next equal frame reaches 565248 and moves 8.
        // Without the carry, slow speeds would lose pixels on every frame.
        const int64_t owed = int64_t{ScrollSpeeds[speedIndex]} * std::max<int32_t>(elapsed, 0) + m_scrollCarry;
        const int32_t step = static_cast<int32_t>(owed >> 16);
        m_scrollCarry = static_cast<int32_t>(owed & 0xFFFF);
        Point origin = m_mapView->Origin();
        // Each direction is tested on its own, so two bits scroll diagonally and opposite ones
        // cancel out.
        if ((scroll & ScrollUp) != 0)
            origin.y -= step;
        if ((scroll & ScrollDown) != 0)
            origin.y += step;
        if ((scroll & ScrollLeft) != 0)
            origin.x -= step;
        if ((scroll & ScrollRight) != 0)
            origin.x += step;
        m_mapView->ScrollTo(origin);
        Invalidate();
    } else {
        m_scrollCarry = 0;
    }

    bool changed = false;
    for (auto it = m_messages.begin(); it != m_messages.end();) {
        it->remaining -= elapsed;
        if (it->remaining < 0) {
            // erase returns the following element, so the loop must continue without advancing
            // again.
            it = m_messages.erase(it);
            changed = true;
            continue;
        }
        if (it->remaining < MessageFade) {
            // Turns the time since the fade began into a level from 0 to 9, at 18 levels a second
            // rounded up. A quarter of a second in, 16384 * 18 is 4.5 in fixed point and gives
            // level 5. DrawMessages derives both opacity and line spacing from it.
            it->level = static_cast<uint8_t>(std::clamp(FixedCeil(int64_t{MessageFade - it->remaining} * 18), 0, 9));
            changed = true;
        }
        ++it;
    }
    // While the map reports a running step the frame is redrawn and false is returned, which keeps
    // the game from advancing.
    if (m_mapView->Tick(elapsed)) {
        Invalidate();
        return false;
    }
    if (changed)
        Invalidate();
    return true;
}

void AdventureScreen::Draw()
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    const Rect r = AbsoluteRect();
    // The survey picture replaces the map, strips and messages altogether.
    if (m_survey != 0) {
        Blit(m_surveyPicture, *target, Point{r.x, r.y + 14});
        return;
    }
    m_mapView->Draw();
    DrawStrips(*target);
    DrawMessages(*target);
    // The info bar's shadow over the map.
    DarkenRect50(*target, Rect{r.x, r.y + 14, r.w, 1});
    DarkenRect75(*target, Rect{r.x, r.y + 14, r.w, 1});
    DarkenRect50(*target, Rect{r.x, r.y + 15, r.w, 1});
    DarkenRect75(*target, Rect{r.x, r.y + 16, r.w, 1});
}

void AdventureScreen::DrawStrips(Surface& target)
{
    const Rect r = AbsoluteRect();
    const int32_t x = r.x;
    const int32_t y = r.y;
    const int32_t w = r.w;
    const int32_t h = r.h;
    constexpr uint16_t white = 0xFFFF;
    constexpr uint32_t markAlpha = 64;
    // Three short marks along the inner edge of the top and bottom strips: at both ends and in the
    // middle. The columns below do the same for the side strips.
    for (int32_t row : {y + 28, y + h - 36}) {
        HLine(target, Point{x, row}, x + 18, white, markAlpha);
        HLine(target, Point{x + w / 2 - 9, row}, x + w / 2 + 9, white, markAlpha);
        HLine(target, Point{x + w - 19, row}, x + w - 1, white, markAlpha);
    }
    const int32_t middle = y + 14 + (h - 35) / 2;
    for (int32_t column : {x + 14, x + w - 15}) {
        VLine(target, Point{column, y + 14}, y + 32, white, markAlpha);
        VLine(target, Point{column, middle - 9}, middle + 9, white, markAlpha);
        VLine(target, Point{column, y + h - 22 - 18}, y + h - 22, white, markAlpha);
    }
    // Keys and pen light the same strips, so the highlight shows what Update is scrolling by.
    const uint8_t active = static_cast<uint8_t>(m_keyScroll | m_penScroll);
    constexpr uint32_t stripAlpha = 48;
    if ((active & ScrollUp) != 0)
        FillRect(target, Rect{x, y + 14, w, 14}, white, stripAlpha);
    if ((active & ScrollDown) != 0)
        FillRect(target, Rect{x, y + h - 35, w, 14}, white, stripAlpha);
    if ((active & ScrollLeft) != 0)
        FillRect(target, Rect{x, y + 14, 14, h - 35}, white, stripAlpha);
    if ((active & ScrollRight) != 0)
        FillRect(target, Rect{x + w - 14, y + 14, 14, h - 35}, white, stripAlpha);
}

void AdventureScreen::DrawMessages(Surface& target)
{
    const World* world = TheMapWorld();
    if (world == nullptr || world->ActiveHuman() == nullptr)
        return;
    Point pen{18, 33};
    for (const FloatingText& message : m_messages) {
        // A fading line rises by its level and leaves the next one only 10 - level pixels lower,
        // so the lines below close up smoothly. With the first line at level 5, it is drawn at y
        // 28 and the second at 38 instead of 43.
        pen.y -= message.level;
        // The prefix carries the opacity in two hex digits: FF at level 0, 82 at level 5 and 1E at
        // level 9. Update's limit of 9 keeps the value from going below zero.
        const String line = String::Format(u"#A%02X", 255 - 25 * message.level) + message.text;
        TheTextComposer.Draw(MessageStyle, target, pen, line, NullRect, 0, Point{0, 0});
        pen.y += 10;
    }
}

// ---- Commands.

void AdventureScreen::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)value;
    // Double clicks count as clicks, so a quick second tap on a button is not lost.
    if (sender == nullptr || (code != NotifyClick && code != NotifyDoubleClick))
        return;
    if (sender->Id() == PanelEndTurn)
        EndTurn();
    else if (sender->Id() == InfoBar::MenuCommand)
        ShowMenu();
}

void AdventureScreen::EndTurn()
{
    World* world = TheMapWorld();
    Player* player = world != nullptr ? world->CurrentPlayer() : nullptr;
    if (player == nullptr)
        return;
    if (TheSettings.Get(SettingShowHeroReminder) != 0) {
        for (int i = 0; i < player->HeroCount(); ++i) {
            // The first hero above the limit raises the one question, and any answer but yes
            // leaves before the save and the change of player. After a yes the loop stops, so
            // further heroes do not ask again.
            if (player->HeroAt(i)->TravelPoints() > EndTurnReminderPoints) {
                if (Installed<VisitDialogs>().Ask(player->Colour(), String(), UiTextString(EndTurnQuestionText)) !=
                    DialogYes)
                    return;
                break;
            }
        }
    }
    // A failed autosave has shown its own messages; the turn ends all the same. The disk's wait (the
    // flush and the move over the slot) finishes on the save writer, outside this frame.
    device::NoteFrameWork("end-turn");
    // Saving comes before NextPlayer so that the autosave belongs to the turn being ended.
    std::ignore = SaveGameInBackground(SaveSlotPath(SaveFolder, AutosaveSlot));
    world->NextPlayer();
}

// ---- What the Game calls.

void AdventureScreen::AddMessage(const String& text)
{
    FloatingText message;
    message.remaining = MessageLifetime;
    message.text = text;
    // Appended at the end, so the newest message is drawn lowest.
    m_messages.push_back(std::move(message));
    Invalidate();
}

MapPoint AdventureScreen::MapCenterCell() const
{
    return m_mapView->CenterCell();
}

void AdventureScreen::CenterMapOn(MapPoint cell, Point offset)
{
    m_mapView->CenterOnCell(cell, offset);
}

void AdventureScreen::AddMapText(const String& text, MapPoint cell)
{
    m_mapView->AddFloatingText(text, cell);
    Invalidate();
}

// Returns false, with no animation started, when the hero has no path left to step along.
bool AdventureScreen::AnimateHeroStep(Hero& hero)
{
    if (hero.GetPath().IsEmpty())
        return false;
    // The running animation is taken out and destroyed before the new one is constructed. Passing
    // the new one straight to SetAnimation would construct it while the old one still exists.
    std::unique_ptr<MapAnimation> running = m_mapView->TakeAnimation();
    running.reset();
    m_mapView->SetAnimation(std::make_unique<HeroStepAnimation>(hero));
    Invalidate();
    return true;
}

void AdventureScreen::StartCrossFade()
{
    Surface* picture = BackBuffer();
    if (picture == nullptr)
        return;
    std::unique_ptr<MapAnimation> running = m_mapView->TakeAnimation();
    running.reset();
    // Built from the back buffer as it stands, so this has to be called before the new scene is
    // drawn over the old picture.
    m_mapView->SetAnimation(std::make_unique<CrossFade>(*picture));
    Invalidate();
}

// A fade that gives way to a walking step is dropped, not queued, and the caller is not told.
void AdventureScreen::StartFade(uint32_t sprite, MapPoint cell)
{
    // A walking step is never cut short by a fade: its hero would be left half-way with no step to end.
    if (QueryAs<HeroStepAnimation>(m_mapView->Animation()) != nullptr)
        return;
    m_mapView->SetAnimation(std::make_unique<FadeAnimation>(sprite, cell));
    Invalidate();
}

void AdventureScreen::InvalidateTerrain()
{
    m_mapView->InvalidateTerrain();
    Invalidate();
}

void AdventureScreen::OnWorldReplaced()
{
    // Everything that points into the old game goes, unstepped: the animation's hero is gone with it.
    m_mapView->Reset();
    m_mapView->ClearFloatingTexts();
    m_mapView->ClearCursor();
    m_mapView->InvalidateTerrain();
    m_messages.clear();
    CloseCellPopup();
    // A press begun over the old map must not open information about the new one.
    CancelLongPress();
    m_penScroll = 0;
    m_dragStart = InvalidPoint;
    EndModes();
    Invalidate();
}

// ---- The panels.

void AdventureScreen::EnablePanels(bool enabled)
{
    m_infoBar->SetEnabled(enabled);
    m_infoBar->Invalidate();
    m_sidePanel->SetEnabled(enabled);
    m_sidePanel->Invalidate();
}

// Does nothing while a popup is open, so a double click, which OnCommand also lets through, cannot
// stack a second menu.
void AdventureScreen::ShowMenu()
{
    // The adventure menu drops down from the info bar's right end.
    if (Owner() != nullptr && Owner()->Popup() == nullptr)
        Owner()->ShowPopup(std::make_unique<MainMenuPopup>(Owner()), MenuAnchor, Rect{0, 0, 320, 240},
                           AlignTop | AlignRight);
}

// Holds only until the next RefreshEnabled, which sets the side panel again from the hand and help
// modes.
void AdventureScreen::EnableSidePanel(bool enabled)
{
    m_sidePanel->SetEnabled(enabled);
    m_sidePanel->Invalidate();
}

// Switches the bottom bar between the human's side panel and the other player's banner. A page is
// enabled only if the player has a current hero or castle for it, but both are refreshed
// regardless so that no old picture stays.
void AdventureScreen::EnableControls(Player& player, bool isActiveHuman)
{
    m_controlsEnabled = isActiveHuman ? 1 : 0;
    RefreshEnabled();
    m_sidePanel->SetVisible(isActiveHuman);
    m_banner->SetVisible(!isActiveHuman);
    m_sidePanel->CastlePage()->SetEnabled(isActiveHuman && player.CurrentCastle() != nullptr);
    m_sidePanel->HeroPage()->SetEnabled(isActiveHuman && player.CurrentHero() != nullptr);
    m_sidePanel->CastlePage()->Refresh();
    m_sidePanel->HeroPage()->Refresh();
    m_sidePanel->Invalidate();
    m_banner->Invalidate();
    Invalidate();
}

// Applies the same rule as EnableControls to the hero page alone, reading the state from the
// world. It is for a change of hero within a turn; UpdateCastleButton is its counterpart.
void AdventureScreen::UpdateHeroButton()
{
    const World* world = TheMapWorld();
    const Player* player = world != nullptr ? world->CurrentPlayer() : nullptr;
    m_sidePanel->HeroPage()->SetEnabled(world != nullptr && world->ActiveHuman() != nullptr && player != nullptr &&
                                        player->CurrentHero() != nullptr);
    m_sidePanel->HeroPage()->Refresh();
    m_sidePanel->Invalidate();
}

void AdventureScreen::UpdateCastleButton()
{
    const World* world = TheMapWorld();
    const Player* player = world != nullptr ? world->CurrentPlayer() : nullptr;
    m_sidePanel->CastlePage()->SetEnabled(world != nullptr && world->ActiveHuman() != nullptr && player != nullptr &&
                                          player->CurrentCastle() != nullptr);
    m_sidePanel->CastlePage()->Refresh();
    m_sidePanel->Invalidate();
}

void AdventureScreen::ShowCellInfo(Point point)
{
    World* world = TheMapWorld();
    if (world == nullptr)
        return;
    const MapPoint cell = m_mapView->CellAtScreen(point);
    if (!world->Contains(cell.x, cell.y))
        return;
    CloseCellPopup();
    const Player* human = world->ActiveHuman();
    std::unique_ptr<FramedPopup> popup;
    // All four bits set means fully unexplored. Starting from 15 makes every cell uncharted when
    // there is no active human to ask; a partly explored cell goes on to the description.
    uint8_t unexplored = 15;
    uint8_t hidden = 15;
    if (human != nullptr)
        human->Fog().GetCellMasks(cell.x, cell.y, unexplored, hidden);
    if (unexplored == 15) {
        popup = std::make_unique<TextPopup>(Owner(), String(u"Uncharted Territory"));
    } else {
        String name;
        MapEntity* object = GetCellDescription(*world, cell, name);
        if (object == nullptr) {
            popup = std::make_unique<TextPopup>(Owner(), name);
        } else {
            const Hero* hero = CurrentHero();
            // Level 1 is the base. The hero's own level counts only if fog does not hide the
            // object's position, and level 2 only within the radius.
            int32_t level = 1;
            if (hero != nullptr && human != nullptr &&
                !human->Fog().IsCellHidden(object->Position().x, object->Position().y)) {
                int32_t radius = 0;
                level = hero->ObjectInfoLevel(radius);
                const int64_t dx = object->Position().x - hero->Position().x;
                const int64_t dy = object->Position().y - hero->Position().y;
                // The distance is cut to a whole number before comparing. With radius 5, an offset
                // of (5, 3) measures 5.83, becomes 5 and keeps level 2, while (6, 0) drops to
                // level 1.
                if (level == 2 && static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) > radius)
                    level = 1;
            }
            const int32_t humanColour = human != nullptr ? human->Colour() : -2;
            // The first matching type decides the popup. The player's own constructions, castles
            // and heroes get level 2 at any distance.
            if (const VisitableConstruction* site = QueryAs<VisitableConstruction>(object)) {
                popup = std::make_unique<GuardedObjectPopup>(Owner(), *site, level, hero);
            } else if (const OwnableConstruction* ownable = QueryAs<OwnableConstruction>(object)) {
                popup =
                    std::make_unique<OwnedObjectPopup>(Owner(), *ownable, ownable->Owner() == humanColour ? 2 : level);
            } else if (const Castle* castle = QueryAs<Castle>(object)) {
                popup = std::make_unique<CastlePopup>(Owner(), *castle, castle->Owner() == humanColour ? 2 : level);
            } else if (const MapItem* item = AsMapItem(object)) {
                popup = std::make_unique<TextPopup>(Owner(), UiTextString(item->NameTextId()));
            } else if (const MapGuard* guard = QueryAs<MapGuard>(object)) {
                popup = std::make_unique<CreaturePopup>(Owner(), *guard, level, hero);
            } else if (const Hero* other = QueryAs<Hero>(object)) {
                popup = std::make_unique<HeroPopup>(Owner(), *other, other->Owner() == human ? 2 : level);
            }
        }
    }
    // An object of none of these types shows nothing; the earlier popup is already closed by then.
    if (popup == nullptr)
        return;
    // The pointer is taken before the move, since AddChild receives the ownership and leaves popup
    // empty.
    FramedPopup* shown = popup.get();
    AddChild(std::move(popup));
    m_cellPopup = shown;
    shown->PlaceAt(point, CellInfoArea, AlignRight | AlignBottom);
    Invalidate();
}

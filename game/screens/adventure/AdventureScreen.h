#pragma once
// The adventure screen, game view 1: the map view between the info bar at the top and the side panel (or,
// on another player's turn, the player banner) at the bottom, with status messages and, while the pen is
// held on a cell, a quick-info popup. It turns pen and keys into scrolling, hero movement, castle
// selection and cell information, shows the survey map while its key is held, and decides in its update on
// which frames the World may advance. It stays alive while other views are shown (until the main menu).
//
// Modes: hand mode (the map follows the pen) and help mode (a tap shows the cell's information) last while
// their keys are held, the survey map while its key is held; key scrolling while a direction key is held,
// pen scrolling while the pen stays in a strip along the map's edges. Switching views, and any dialog or
// popup opening over the screen, end every mode and key scroll: the key releases would not reach it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "game/media/SpriteId.h"
#include "game/model/program/GameView.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/world/Path.h"
#include "game/screens/map/FloatingText.h"
#include "vuvoz/gfx/Surface.h"

class InfoBar;
class PlayerBanner;
class SidePanel;
class Hero;
class MapView;

enum ScrollBit : uint8_t {
    ScrollUp = 1,
    ScrollDown = 2,
    ScrollLeft = 4,
    ScrollRight = 8
};

class AdventureScreen : public GameView, public AdventureScreenHooks {
public:
    // How long a message line stays, in 16.16 seconds; it fades over its last half second.
    static constexpr int32_t MessageLifetime = 4 << 16;
    static constexpr int32_t MessageFade = 1 << 15;
    // Holding the pen this long on a cell shows its information.
    static constexpr int32_t LongPressMs = 1000;
    static constexpr int32_t LongPressStepMs = 100;
    static constexpr int32_t LongPressTimer = 1;
    // The area a quick-info popup is kept in.
    static constexpr Rect CellInfoArea{14, 28, 292, 176};

    explicit AdventureScreen(ViewDispatcher* owner);
    ~AdventureScreen() override;

    // ---- The toolkit's operations.
    void OnTimer(int32_t param) override;
    void Draw() override;
    void OnPenDown(Point point) override;
    void OnPenUp(Point point) override;
    void OnClick(Point point) override;
    void OnPenMove(Point point) override;
    bool OnKeyDown(int32_t key) override;
    bool OnKeyUp(int32_t key) override;
    bool Update(int32_t elapsed) override;
    void OnActivate(bool active) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // ---- What the Game calls.
    AdventureScreenHooks* AdventureHooks() override { return this; }
    void AddMessage(const String& text) override;
    MapPoint MapCenterCell() const override;
    void CenterMapOn(MapPoint cell, Point offset) override;
    void AddMapText(const String& text, MapPoint cell) override;
    void EnableSidePanel(bool enabled) override;
    void EnableControls(Player& player, bool isActiveHuman) override;
    void UpdateHeroButton() override;
    void UpdateCastleButton() override;
    bool AnimateHeroStep(Hero& hero) override;
    void StartCrossFade() override;
    void StartFade(uint32_t sprite, MapPoint cell) override;
    void InvalidateTerrain() override;
    void OnWorldReplaced() override;

    // Shows what stands on the cell under the point in a popup near it.
    void ShowCellInfo(Point point);
    // Takes the survey picture (on) or drops it.
    void SetZoomedOut(bool on);
    // The end-turn command: the reminder, the autosave, the next player.
    void EndTurn();

    // ---- State, for the tests.
    MapView& Map() const { return *m_mapView; }
    InfoBar* TopBar() const { return m_infoBar; }
    SidePanel* Side() const { return m_sidePanel; }
    PlayerBanner* Banner() const { return m_banner; }
    size_t MessageCount() const { return m_messages.size(); }
    const String& MessageAt(size_t index) const;
    uint8_t PenScrollBits() const { return m_penScroll; }
    uint8_t KeyScrollBits() const { return m_keyScroll; }
    bool HandMode() const { return m_handMode != 0; }
    bool HelpMode() const { return m_helpMode != 0; }
    bool SurveyShown() const { return m_survey != 0; }
    const Surface& SurveyPicture() const { return m_surveyPicture; }
    int32_t LongPressCounter() const { return m_longPress; }
    View* CellPopup() const { return m_cellPopup; }
    bool ControlsEnabled() const { return m_controlsEnabled != 0; }
    // The strips along the map's edges.
    const Rect& ScrollStrip(int index) const { return m_strips[static_cast<size_t>(index)]; }

private:
    void LayoutScrollZones();
    uint8_t StripBitsAt(Point point) const;
    void StartLongPress(Point point);
    void CancelLongPress();
    // The preview of a walk to the cell: its cursor sprite. A walk found is kept for the tap that ends
    // the gesture.
    SpriteId PreviewTo(Hero& hero, MapPoint cell);
    // Gives the hero the walk previewed to the cell in this gesture, when it still starts where the hero
    // stands; false when there is none, and the walk is to be planned.
    bool TakePreview(Hero& hero, MapPoint cell);
    void CloseCellPopup();
    // Key scrolls and modes end (a view switch, a dialog or popup over the screen).
    void EndModes();
    // The screen takes pen input while the turn is the active human's and no key scroll or survey runs.
    void RefreshEnabled();
    // The info bar and the side panel take the pen (not in hand or help mode).
    void EnablePanels(bool enabled);
    void ShowMenu();
    void DrawMessages(Surface& target);
    void DrawStrips(Surface& target);

    std::unique_ptr<MapView> m_mapView;
    std::list<FloatingText> m_messages;
    View* m_cellPopup = nullptr;
    InfoBar* m_infoBar = nullptr;
    SidePanel* m_sidePanel = nullptr;
    PlayerBanner* m_banner = nullptr;
    uint8_t m_handMode = 0;
    Point m_dragStart{32767, 32767};
    Point m_dragOrigin{0, 0};
    uint8_t m_helpMode = 0;
    uint8_t m_penScroll = 0;
    uint8_t m_keyScroll = 0;
    // The fraction of a pixel the scrolling owes, 16.16: the speeds hold however short the frames are.
    int32_t m_scrollCarry = 0;
    uint8_t m_survey = 0;
    Surface m_surveyPicture;
    int32_t m_longPress = -1;
    Point m_longPressPoint = InvalidPoint;
    // The walk the last preview found, planned again by nobody when the tap takes it.
    struct PreviewedWalk {
        bool valid = false;
        uint16_t heroId = 0;
        MapPoint cell{0, 0};
        Path path;
    };
    PreviewedWalk m_preview;
    Rect m_strips[4];
    // The turn's own switch (EnableControls), kept apart from what key scrolling and the survey disable.
    uint8_t m_controlsEnabled = 1;
};

#pragma once
// The castle screen's recruit page: the castle's built dwellings (creature, weekly growth, creatures
// available, price of one), each opening the recruit dialog that buys into the garrison; under them the
// garrison and the visiting hero's army as two strips that trade stacks, the split toggle they share,
// and the visiting hero's portrait, which opens the hero screen.

#include <array>
#include <cstdint>

#include "game/screens/castle/CastlePage.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/CommandListener.h"

class ArmyStrip;
class CastleButton;
class DwellingBuilding;
class HeroButton;
class ToggleButton;

class DwellingButton : public Button {
public:
    DwellingButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    // The dwelling shown (null: none); enabled exactly while it shows one.
    void SetDwelling(DwellingBuilding* dwelling);
    DwellingBuilding* Dwelling() const { return m_dwelling; }
    void Draw() override;

private:
    DwellingBuilding* m_dwelling = nullptr;
};

class DwellingGrid : public View, public CommandListener {
public:
    static constexpr int32_t GridId = 101;
    static constexpr int32_t FirstButtonId = 50;
    static constexpr int32_t ButtonCount = 6;

    DwellingGrid(ViewDispatcher* owner, CommandListener* pageListener, const Rect& rect);

    // The castle's built dwellings in list order, one a button; the buttons left over are dark.
    void SetCastle(Castle* castle);
    DwellingButton* ButtonAt(int32_t index) const { return m_buttons[static_cast<size_t>(index)]; }
    // A dwelling tapped: the recruit dialog over its stock, buying into the garrison.
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    CommandListener* m_pageListener;  // kept, not used
    Castle* m_castle = nullptr;
    std::array<DwellingButton*, ButtonCount> m_buttons{};  // children
};

class RecruitPage : public CastlePage, public CommandListener {
public:
    static constexpr int32_t CastleButtonId = 110;
    static constexpr int32_t SplitToggleId = 111;
    static constexpr int32_t HeroButtonId = 112;
    static constexpr int32_t GarrisonStripId = 102;
    static constexpr int32_t HeroStripId = 103;

    explicit RecruitPage(ViewDispatcher* owner);

    void SetCastle(Castle* castle) override;
    void OnShow() override { SetCastle(m_castle); }
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    DwellingGrid* Grid() const { return m_grid; }
    ArmyStrip* GarrisonStrip() const { return m_garrison; }
    ArmyStrip* HeroStrip() const { return m_heroArmy; }
    HeroButton* Portrait() const { return m_portrait; }
    ToggleButton* SplitToggle() const { return m_split; }

private:
    Castle* m_castle = nullptr;
    DwellingGrid* m_grid;  // children
    ToggleButton* m_split;
    CastleButton* m_castleButton;
    HeroButton* m_portrait;
    ArmyStrip* m_garrison;
    ArmyStrip* m_heroArmy;
};

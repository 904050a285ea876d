#pragma once
// The castle screen's mage guild page: the spells each built guild level offers, as a pyramid of spell
// buttons (level 1 the bottom row of five, level 5 the single button at the top); a tap shows the spell.

#include <array>
#include <cstdint>

#include "game/screens/castle/CastlePage.h"
#include "vuvoz/ui/CommandListener.h"

class SpellButton;

class MageGuildPage : public CastlePage, public CommandListener {
public:
    static constexpr int32_t LevelCount = 5;
    static constexpr int32_t ButtonCount = 15;
    static constexpr int32_t FirstButtonId = 110;

    explicit MageGuildPage(ViewDispatcher* owner);

    void SetCastle(Castle* castle) override;
    void OnShow() override { SetCastle(m_castle); }
    // A spell tapped: its name, first description and icon in a message.
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // Row of guild level (1-5), the index-th button from the left.
    SpellButton* ButtonAt(int32_t level, int32_t index) const;
    // The buttons a guild level has: 6 - level.
    static int32_t RowSize(int32_t level) { return LevelCount + 1 - level; }

private:
    Castle* m_castle = nullptr;
    std::array<SpellButton*, ButtonCount> m_buttons{};  // children, level 1 first, left to right
};

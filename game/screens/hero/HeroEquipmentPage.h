#pragma once

// The hero screen's second page: the worn artifacts on a paper doll and the backpack in a column beside
// it, one group of cells between which artifacts are dragged (wearing one applies its effect, taking it
// off removes it).

#include "game/model/heroes/ArtifactSet.h"
#include "game/screens/hero/HeroScreenPage.h"
#include "game/widgets/ArtifactCell.h"
#include "vuvoz/ui/CommandListener.h"

class HeroEquipmentPage : public HeroScreenPage, public CommandListener {
public:
    static constexpr int32_t BackpackId = 101;
    static constexpr int32_t DollSlotIds = 110;  // + slot
    static constexpr Point DollOrigin{65, 5};

    explicit HeroEquipmentPage(ViewDispatcher* owner);

    void SetHero() override;
    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    ArtifactList* Backpack() const { return m_backpack; }
    ArtifactDollSlot* DollSlot(int32_t slot) const { return m_slots[slot]; }

private:
    // Destroyed before the children (the view's base frees them), so the cells find no group to leave.
    ArtifactCellGroup m_group;
    ArtifactList* m_backpack = nullptr;  // children
    ArtifactDollSlot* m_slots[ArtifactSlotCount] = {};
};

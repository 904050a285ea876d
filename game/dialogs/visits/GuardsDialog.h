#pragma once
// GuardsDialog: the hero reached a guarded place. It names the place, lists the guarding stacks in slot
// order (their counts in words or exact, as the caller asks) and asks whether to fight: "Yes" answers
// DialogYes, "No" DialogNo, and nothing else ends it.

#include "game/media/UiTextIds.h"
#include "game/model/armies/Army.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

#include <vector>

class GuardsDialog : public FramedDialog {
public:
    static constexpr int32_t DismayText = 63;  // "Much to your dismay, the %s is guarded by:"
    static constexpr int32_t FightText = 64;  // "Do you wish to fight the guards?"
    static constexpr int32_t ContentWidth = 150;
    static constexpr int32_t TextWidth = 140;
    static constexpr int32_t GuardLineHeight = 10;

    // Count modes of the guard lines: words ("Few", "Pack") or numbers.
    static constexpr int32_t VagueCounts = 1;
    static constexpr int32_t ExactCounts = 2;

    GuardsDialog(ViewDispatcher* owner, const String& siteName, const Army& guards, int32_t frameColour,
                 int32_t countMode);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    const String& Dismay() const { return m_dismay; }
    // The guard lines as drawn, one a non-empty slot in slot order.
    std::vector<String> GuardLines() const;

private:
    String m_siteName;
    String m_dismay;
    const Army& m_guards;
    int32_t m_countMode;
};

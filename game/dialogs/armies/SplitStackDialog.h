#pragma once
// SplitStackDialog: divides the creatures of one army slot between it and another slot (empty, or of
// the same creature) with a slider. Keep flags: bit 0 the source must keep at least one creature, bit 1
// the target must receive at least one. Ok writes both slots and answers 0; Cancel, or a quit, changes
// nothing.

#include "vuvoz/ui/FramedDialog.h"

struct CreatureStack;
class GameScrollBar;

class SplitStackDialog : public FramedDialog {
public:
    static constexpr int32_t KeepSource = 1;
    static constexpr int32_t KeepTarget = 2;
    static constexpr int32_t SliderId = 101;

    SplitStackDialog(ViewDispatcher* owner, int32_t frameColour, CreatureStack& source, CreatureStack& target,
                     int32_t keepFlags);

    Size GetContentSize() override { return Size{180, 119}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    int32_t Total() const { return m_total; }
    int32_t Left() const { return m_left; }
    GameScrollBar* Slider() const { return m_slider; }

private:
    int32_t KeepSourceBit() const { return (m_keepFlags & KeepSource) != 0 ? 1 : 0; }
    int32_t KeepTargetBit() const { return (m_keepFlags & KeepTarget) != 0 ? 1 : 0; }
    void Apply();

    int32_t m_keepFlags;
    int32_t m_total;
    int32_t m_left;
    CreatureStack& m_source;
    CreatureStack& m_target;
    GameScrollBar* m_slider = nullptr;  // a child
};

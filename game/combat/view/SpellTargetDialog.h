#pragma once
// SpellTargetDialog: picks one of the stacks on a battlefield cell as a spell's target (a living stack
// over the corpses of gone ones, or stacks of both sides). Each candidate is a caption button; four show
// at a time along a scroll bar. Choosing takes two taps, the candidate and then Ok. DoModal answers 0
// with the chosen index written to the caller's variable, 1 for Cancel (the variable untouched); a quit
// ends it with -1, which the caller treats as Cancel.

#include <vector>

#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class BattleUnit;
class CaptionButton;
class GameScrollBar;

class SpellTargetDialog : public FramedDialog {
public:
    static constexpr int32_t ScrollBarId = 101;
    static constexpr int32_t VisibleButtons = 4;

    SpellTargetDialog(ViewDispatcher* owner, const std::vector<BattleUnit*>& candidates,
                      const std::vector<String>& captions, int32_t colour, int32_t* chosenIndex);

    Size GetContentSize() override { return Size{200, 84}; }
    void OnCreate() override;
    void OnClick(Point point) override;
    void OnPenUp(Point point) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    const std::vector<CaptionButton*>& Buttons() const { return m_buttons; }
    GameScrollBar* ScrollBar() const { return m_scrollBar; }
    // The caption buttons share Ok's id 0, so the two text buttons are told apart by themselves.
    View* OkButton() const { return m_ok; }
    View* CancelButton() const { return m_cancel; }

private:
    void LayOutButtons();

    std::vector<BattleUnit*> m_candidates;
    std::vector<String> m_captions;
    int32_t* m_chosenIndex;
    std::vector<CaptionButton*> m_buttons;  // children
    GameScrollBar* m_scrollBar = nullptr;
    View* m_ok = nullptr;
    View* m_cancel = nullptr;
};

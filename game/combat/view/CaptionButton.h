#pragma once
// CaptionButton: a 30 x 30 selectable cell showing a battle stack's creature with a caption under it (a
// count or a hit-point text), drawn as a battle army cell. A click first reaches the parent's click slot
// (the owning dialog clears every selection there) and then selects the button; nobody is notified.

#include "vuvoz/base/String.h"
#include "vuvoz/ui/Control.h"

class BattleUnit;

class CaptionButton : public Control {
public:
    static constexpr int32_t Side = 30;

    CaptionButton(ViewDispatcher* owner, CommandListener* listener, Point point, int32_t id, const BattleUnit* value,
                  const String& caption);

    void Draw() override;
    void OnClick(Point point) override;
    void Select(Point point);
    void ClearSelection();

    bool IsSelected() const { return m_selected != 0; }
    const BattleUnit* Value() const { return m_value; }
    const String& Caption() const { return m_caption; }

private:
    const BattleUnit* m_value;
    String m_caption;
    uint8_t m_selected = 0;
};

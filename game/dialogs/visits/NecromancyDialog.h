#pragma once
// NecromancyDialog: after a won battle the hero's necromancy raised some of the enemy's dead. It tells
// how many and of which kind, and shows them as an army cell; "Ok" is the only way out.

#include "game/model/armies/Army.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class NecromancyDialog : public FramedDialog {
public:
    static constexpr int32_t NecromancyTitle = 386;  // "Necromancy"
    static constexpr int32_t SentenceText = 277;  // "... raise %d of the enemy's dead ... as %s."
    static constexpr int32_t ContentWidth = 150;

    NecromancyDialog(ViewDispatcher* owner, int32_t colour, CreatureId creature, int32_t count);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    const String& Sentence() const { return m_sentence; }
    // The army cell's rect for a body rect (the sentence's wrapped height decides its top).
    Rect CellRect(const Rect& bodyRect) const;

private:
    CreatureId m_creature;
    int32_t m_count;
    String m_sentence;
};

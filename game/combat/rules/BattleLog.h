#pragma once

// Where a battle's texts go: the combat log's lines (mark-up text) and short texts floating over a
// cell. The battle's controller is the sink; the interactive driver shows them, the automatic one drops
// them.

#include "vuvoz/base/Rect.h"
#include "vuvoz/base/String.h"

class BattleLog {
public:
    virtual ~BattleLog() = default;
    virtual void AddLogLine(const String& text) = 0;
    virtual void ShowFloatingText(const String& text, Point cell) = 0;
    // False for a sink that drops every text: the battle then leaves the frequent ones (strikes,
    // losses, rounds, waits and defends) unwritten.
    virtual bool KeepsTexts() const { return true; }
};

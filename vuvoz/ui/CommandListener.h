#pragma once

// CommandListener: what a control reports to. Every screen and dialog listens to its own controls; the
// sender's id tells which control spoke, the code what happened and the value its detail.

#include <cstdint>

class View;

enum NotifyCode : int32_t {
    NotifyClick = 0,  // button click; a tab bar's selected cell tapped again (value: the cell)
    NotifyDoubleClick = 1,  // a button clicked again within 500 ms
    NotifyTabSelected = 2,  // another tab cell became selected (value: the cell)
    NotifyToggleChanged = 3,  // the game's toggle widgets
    NotifyScrollLineBack = 4,  // scroll bar back arrow (value: new position)
    NotifyScrollLineForward = 5,  // scroll bar forward arrow
    NotifyScrollPageBack = 6,
    NotifyScrollPageForward = 7,
    NotifyScrollThumb = 8,  // thumb dragged
    NotifySelectionChanged = 9,  // list selection (value: new selection, -1 none)
    NotifyItemActivated = 10,  // the selected list item tapped twice within 500 ms (value: the item)
};

class CommandListener {
public:
    virtual ~CommandListener() = default;
    virtual void OnCommand(View* sender, int32_t code, int32_t value) = 0;
};

#pragma once

// Dialog: a root view that runs modally. DoModal sizes and centres it on the logical screen, lets it
// build its children, puts it on the dispatcher's modal stack and runs the application's frame function
// in a loop of its own until a result is set; the client's tick, the timers and painting go on under it,
// and dialogs opened from a dialog's handler nest the same way. The top dialog receives every pen event
// (a tap outside it still reaches it) and the keys; keys it leaves go to the client's hot keys.
//
// Dialogs live on their caller's stack: built, run with DoModal, read, destroyed. The first EndDialog
// wins, and from then on the dialog hears no pen or key event. A quit message consumed by the dialog's loop ends the
// dialog with -1 (unless a result was set before it), and with it every loop around it and every dialog opened after it
// (Application::RunFrame).

#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/View.h"

enum DialogButtonId : int32_t {
    DialogRunning = -1,
    DialogOk = 0,
    DialogCancel = 1,
    DialogYes = 2,
    DialogNo = 3,
};

class Dialog : public View, public CommandListener {
public:
    explicit Dialog(ViewDispatcher* owner);
    ~Dialog() override;

    // The size the dialog wants.
    virtual Size GetSize() = 0;
    // Builds the children, once, after layout.
    virtual void OnCreate() = 0;
    // Told the screen rect chosen for the dialog before it is set.
    virtual void OnLayout(const Rect& rect);

    // Runs the dialog; returns its result (-1 when the application quit while it ran).
    int32_t DoModal();
    // Sets the result while it is still -1; false (and no change) once one was set.
    bool EndDialog(int32_t result);
    int32_t Result() const { return m_result; }
    bool IsRunning() const { return m_running; }
    // Sizes the dialog and centres it on the logical screen.
    void Layout();

    // Marks the dialog dirty and invalidates the main view, which then repaints under it.
    void Invalidate() override;
    // A dialog with a result takes no further input: a tap queued behind the one that ended it (a row of
    // a list tapped in the same frame as Ok) must not change what the caller reads afterwards.
    bool TakesInput() const override { return m_result == DialogRunning; }

    // The standard listener: a click ends the dialog with the sender's id.
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    int32_t m_result = DialogRunning;
    bool m_running = false;
};

// The game's standard dialog listener: NotifyClick ends the dialog with the sender's id; every other
// code (a double click among them) is ignored, so a double tap never ends a dialog twice.
struct DialogCommand {
    static void OnCommand(Dialog& dialog, View* sender, int32_t code, int32_t value);
};

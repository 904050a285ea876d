#include "vuvoz/ui/Dialog.h"

#include "vuvoz/ui/ViewDispatcher.h"

Dialog::Dialog(ViewDispatcher* owner) : View(owner, Rect{0, 0, 0, 0}, ViewKindDialog, 0, ViewEnabled)
{ }

Dialog::~Dialog() = default;

void Dialog::OnLayout(const Rect&)
{ }

void Dialog::Layout()
{
    ViewDispatcher* owner = Owner();
    int32_t width = owner != nullptr ? owner->ScreenWidth() : 0;
    int32_t height = owner != nullptr ? owner->ScreenHeight() : 0;
    Rect rect;
    // Centred on both axes; a dialog larger than the screen starts left of or above it.
    PlaceRect(rect, GetSize(), 0, 0, width, height, AlignNone);
    OnLayout(rect);
    SetRect(rect);
}

int32_t Dialog::DoModal()
{
    ViewDispatcher* owner = Owner();
    if (owner == nullptr) {
        return m_result;
    }
    Layout();
    OnCreate();
    SetVisible(true);
    Invalidate();
    owner->PushModal(this);
    m_running = true;

    // A dialog deleted by a handler while it runs is a caller's fault; its destructor has taken it off
    // the stack already, and nothing of it is touched here afterwards.
    ViewWatch self(this);
    for (;;) {
        bool goOn = owner->RunFrame();
        if (!self.IsAlive()) {
            return DialogRunning;
        }
        if (!goOn || m_result != DialogRunning) {
            break;
        }
    }
    m_running = false;
    if (owner->TopModal() == this) {
        owner->PopModal();
    } else {
        owner->RemoveModal(this);
    }
    return m_result;
}

bool Dialog::EndDialog(int32_t result)
{
    if (m_result != DialogRunning) {
        return false;
    }
    m_result = result;
    return true;
}

void Dialog::Invalidate()
{
    MarkDirty();
    if (Owner() != nullptr && Owner()->MainView() != nullptr) {
        Owner()->MainView()->Invalidate();
    }
}

void Dialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    DialogCommand::OnCommand(*this, sender, code, value);
}

void DialogCommand::OnCommand(Dialog& dialog, View* sender, int32_t code, int32_t)
{
    if (code == NotifyClick && sender != nullptr) {
        dialog.EndDialog(sender->Id());
    }
}

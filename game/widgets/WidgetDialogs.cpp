/*
 * Keeps the one dialogs pointer all callers share.
 */
#include "game/widgets/WidgetDialogs.h"

namespace {

WidgetDialogs* installedDialogs = nullptr;

}  // namespace

void SetWidgetDialogs(WidgetDialogs* dialogs)
{
    // The previous dialogs are not deleted; null uninstalls.
    installedDialogs = dialogs;
}

WidgetDialogs* InstalledWidgetDialogs()
{
    return installedDialogs;
}

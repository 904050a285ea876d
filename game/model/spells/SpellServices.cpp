/*
 * Holds one shared SpellServices record, made on the first call, and reads the installed dialogs
 * and feedback from it anew on each request.
 */
#include "game/model/spells/SpellServices.h"

SpellServices& InstalledSpellServices()
{
    static SpellServices services;
    return services;
}

SpellDialogs& SpellDialogsOrDefault()
{
    static SpellDialogs fallback;
    SpellDialogs* installed = InstalledSpellServices().dialogs;
    return installed ? *installed : fallback;
}

SpellFeedback& SpellFeedbackOrDefault()
{
    static SpellFeedback fallback;
    SpellFeedback* installed = InstalledSpellServices().feedback;
    return installed ? *installed : fallback;
}

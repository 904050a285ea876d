/*
 * Finds the display and key library's functions by name and keeps them in one process-wide table
 * that can be called at any time. Load fills a local table first and copies it over the global one
 * only when the required entries are there, so callers see either a full set or the table as it
 * was. Unload frees the library and puts the failing functions back.
 */
#include "vuvoz/platform/Gapi.h"

#include <cstdlib>

namespace {

template <typename F>
F Lookup(device::ModuleHandle module, const char* name)
{
    return reinterpret_cast<F>(device::FindExport(module, name));
}

void UnloadAtExit()
{
    Gapi.Unload();
}

[[maybe_unused]] const bool GapiInitialised = (GapiTable::InitGlobal(), true);

}  // namespace

GapiTable Gapi;

int GapiTable::Fail()
{
    return 0;
}
int GapiTable::FailOpenDisplay(device::WindowHandle, uint32_t)
{
    return 0;
}
void* GapiTable::FailBeginDraw()
{
    return nullptr;
}
device::GXDisplayProperties GapiTable::NoProperties()
{
    return {};
}
int GapiTable::FailSetViewport(uint32_t, uint32_t, uint32_t, uint32_t)
{
    return 0;
}
device::GXKeyList GapiTable::NoKeys(int)
{
    return {};
}

void GapiTable::InitGlobal()
{
    Gapi.Clear();
    // Registered once at start-up; Unload checks the handle, so the exit call does no harm when
    // the library was never loaded.
    std::atexit(UnloadAtExit);
}

void GapiTable::Clear()
{
    *this = GapiTable{};
}

bool GapiTable::Load()
{
    // The display and the input both come through here; answering early keeps a single handle,
    // which the single FreeModule in Unload balances.
    if (module != nullptr)
        return true;
    // The library's name, copied as the system's loader wants it.
    char16_t name[260] = u"gx.dll";
    device::ModuleHandle library = device::LoadModule(name);
    if (library == nullptr)
        return false;
    GapiTable loaded;
    loaded.module = nullptr;
    loaded.openDisplay = Lookup<device::GapiOpenDisplayFunction>(library, device::GapiOpenDisplayName);
    loaded.closeDisplay = Lookup<device::GapiIntFunction>(library, device::GapiCloseDisplayName);
    loaded.beginDraw = Lookup<device::GapiBeginDrawFunction>(library, device::GapiBeginDrawName);
    loaded.endDraw = Lookup<device::GapiIntFunction>(library, device::GapiEndDrawName);
    loaded.suspend = Lookup<device::GapiIntFunction>(library, device::GapiSuspendName);
    loaded.resume = Lookup<device::GapiIntFunction>(library, device::GapiResumeName);
    loaded.displayProperties =
        Lookup<device::GapiDisplayPropertiesFunction>(library, device::GapiDisplayPropertiesName);
    loaded.setViewport = Lookup<device::GapiSetViewportFunction>(library, device::GapiSetViewportName);
    loaded.isDisplayDramBuffer = Lookup<device::GapiIntFunction>(library, device::GapiIsDisplayDRAMBufferName);
    loaded.openInput = Lookup<device::GapiIntFunction>(library, device::GapiOpenInputName);
    loaded.closeInput = Lookup<device::GapiIntFunction>(library, device::GapiCloseInputName);
    loaded.defaultKeys = Lookup<device::GapiDefaultKeysFunction>(library, device::GapiDefaultKeysName);
    if (loaded.openDisplay == nullptr || loaded.closeDisplay == nullptr || loaded.beginDraw == nullptr ||
        loaded.endDraw == nullptr || loaded.suspend == nullptr || loaded.resume == nullptr ||
        loaded.displayProperties == nullptr || loaded.openInput == nullptr || loaded.closeInput == nullptr ||
        loaded.defaultKeys == nullptr) {
        // No entry of the global table points into the library yet, and its module stays null, so
        // a later call starts again from LoadModule.
        device::FreeModule(library);
        return false;
    }
    if (loaded.setViewport == nullptr)
        loaded.setViewport = &GapiTable::FailSetViewport;
    if (loaded.isDisplayDramBuffer == nullptr)
        loaded.isDisplayDramBuffer = &GapiTable::Fail;
    // The handle travels with the entries in one copy, so IsLoaded turns true only together with a
    // complete table.
    loaded.module = library;
    *this = loaded;
    return true;
}

void GapiTable::Unload()
{
    // The handle must be freed before Clear, which overwrites it with null; a second Unload then
    // has nothing to free.
    if (module != nullptr)
        device::FreeModule(module);
    Clear();
}

#pragma once

// The display and key library's entry points, found by name the first time the display or the input
// opens (the program does not link against the library). One table serves the whole process.
//
// Whenever the library is not loaded, every entry is a stand-in that answers failure (0, or null from
// begin-draw), so that closing a display or an input that never opened does nothing and nothing ever
// calls through a null entry.

#include "device/Gapi.h"
#include "device/Module.h"

struct GapiTable {
    // The stand-ins of an unloaded library.
    static int Fail();
    static int FailOpenDisplay(device::WindowHandle, uint32_t);
    static void* FailBeginDraw();
    static device::GXDisplayProperties NoProperties();
    static int FailSetViewport(uint32_t, uint32_t, uint32_t, uint32_t);
    static device::GXKeyList NoKeys(int);

    device::ModuleHandle module = nullptr;
    device::GapiOpenDisplayFunction openDisplay = &FailOpenDisplay;
    device::GapiIntFunction closeDisplay = &Fail;
    device::GapiBeginDrawFunction beginDraw = &FailBeginDraw;
    device::GapiIntFunction endDraw = &Fail;
    device::GapiIntFunction suspend = &Fail;
    device::GapiIntFunction resume = &Fail;
    device::GapiDisplayPropertiesFunction displayProperties = &NoProperties;
    device::GapiSetViewportFunction setViewport = &FailSetViewport;  // optional
    device::GapiIntFunction isDisplayDramBuffer = &Fail;  // optional
    device::GapiIntFunction openInput = &Fail;
    device::GapiIntFunction closeInput = &Fail;
    device::GapiDefaultKeysFunction defaultKeys = &NoKeys;

    // The start-up initialiser: Clear, and Unload at process exit.
    static void InitGlobal();
    // Every entry the failing stand-in, no library.
    void Clear();
    // Loads the library once per process; later calls answer true at once. False, with the table as it
    // was and the library released, when the library or one of its ten required functions is missing.
    // A missing viewport or DRAM-buffer function is replaced by a stand-in that answers 0.
    bool Load();
    // Releases the library; the table is cleared.
    void Unload();
    bool IsLoaded() const { return module != nullptr; }
};

extern GapiTable Gapi;

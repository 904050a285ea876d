#pragma once

// System libraries loaded by name, their functions looked up by export name.
//
// Nothing is loaded from disk: the device knows four libraries and binds their exports to its own
// functions: "gx.dll" (the display and key library, device/Gapi.h, under the decorated names the library
// exports), "coredll.dll" ("SystemIdleTimerReset"), "aygshell.dll" ("SHFullScreen"; device/Shell.h) and
// "imgdecmp.dll" (the image decoder, "DecompressImageIndirect"; device/ImageDecoder.h).
// Names are compared without regard to case. The shell library has no "SHCloseApps": there are no
// other applications here that the program could ask to close.

namespace device {

struct ModuleRecord;
using ModuleHandle = ModuleRecord*;
using ExportedFunction = void (*)();

// Null when the library does not exist. Every successful load must be matched by a FreeModule.
ModuleHandle LoadModule(const char16_t* name);
void FreeModule(ModuleHandle module);
// Null when the library has no such export.
ExportedFunction FindExport(ModuleHandle module, const char* name);

}  // namespace device

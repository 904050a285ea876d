/*
 * Resolves library and export names against a fixed table of functions linked into the program. A
 * handle is the address of the library's record in one process-wide map, so it stays valid after
 * FreeModule and ResetModules. LoadModule raises the record's reference count, and FindExport
 * answers only while that count is above zero. The headless functions hide a library or single
 * exports; ResetModules undoes the hiding but leaves the counts as they are.
 */
#include "device/Module.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/DeviceState.h"
#include "device/Gapi.h"
#include "device/ImageDecoder.h"
#include "device/Shell.h"
#include "device/Utf16.h"

struct device::ModuleRecord {
    std::string name;  // lower case
    int32_t references = 0;
    // Checked by LoadModule only: a handle taken before the library was hidden still finds its
    // exports.
    bool hidden = false;
    std::set<std::string> hiddenExports;
};

namespace device {

namespace {

struct ExportEntry {
    const char* module;
    const char* name;
    ExportedFunction function;
};

// Lets functions of different signatures share one table. Whoever gets the pointer must cast it
// back to the function's real type before calling it.
template <typename F>
ExportedFunction Exported(F function)
{
    return reinterpret_cast<ExportedFunction>(function);
}

const std::vector<ExportEntry>& Exports()
{
    static const std::vector<ExportEntry> exports = {
        {"gx.dll", GapiOpenDisplayName, Exported(&GapiOpenDisplay)},
        {"gx.dll", GapiCloseDisplayName, Exported(&GapiCloseDisplay)},
        {"gx.dll", GapiBeginDrawName, Exported(&GapiBeginDraw)},
        {"gx.dll", GapiEndDrawName, Exported(&GapiEndDraw)},
        {"gx.dll", GapiSuspendName, Exported(&GapiSuspend)},
        {"gx.dll", GapiResumeName, Exported(&GapiResume)},
        {"gx.dll", GapiDisplayPropertiesName, Exported(&GapiGetDisplayProperties)},
        {"gx.dll", GapiSetViewportName, Exported(&GapiSetViewport)},
        {"gx.dll", GapiIsDisplayDRAMBufferName, Exported(&GapiIsDisplayDRAMBuffer)},
        {"gx.dll", GapiOpenInputName, Exported(&GapiOpenInput)},
        {"gx.dll", GapiCloseInputName, Exported(&GapiCloseInput)},
        {"gx.dll", GapiDefaultKeysName, Exported(&GapiGetDefaultKeys)},
        {"coredll.dll", "SystemIdleTimerReset", Exported(&SystemIdleTimerReset)},
        {"aygshell.dll", "SHFullScreen", Exported(&ShellFullScreen)},
        {"imgdecmp.dll", DecompressImageIndirectName, Exported(&DecompressImageIndirect)},
    };
    return exports;
}

// Only ASCII letters are folded; the bytes of longer UTF-8 characters lie outside A-Z and pass
// unchanged.
std::string LowerName(const char16_t* name)
{
    std::string text = Utf8FromUtf16(name);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return text;
}

std::map<std::string, ModuleRecord>& Modules()
{
    // Built on first use and never freed, so handles hold until the process ends. Map nodes do not
    // move, which keeps the record addresses stable.
    static auto* modules = [] {
        auto* table = new std::map<std::string, ModuleRecord>;
        for (const char* name : {"gx.dll", "coredll.dll", "aygshell.dll", "imgdecmp.dll"})
            (*table)[name].name = name;
        return table;
    }();
    return *modules;
}

ModuleRecord* Known(const char16_t* name)
{
    if (name == nullptr)
        return nullptr;
    // A find rather than an index, so asking for an unknown name does not add a record for it.
    auto found = Modules().find(LowerName(name));
    return found == Modules().end() ? nullptr : &found->second;
}

}  // namespace

ModuleHandle LoadModule(const char16_t* name)
{
    ModuleRecord* module = Known(name);
    if (module == nullptr || module->hidden)
        return nullptr;
    ++module->references;
    return module;
}

void FreeModule(ModuleHandle module)
{
    // A free too many is ignored, so the count does not go below zero and spoil the next load.
    if (module != nullptr && module->references > 0)
        --module->references;
}

ExportedFunction FindExport(ModuleHandle module, const char* name)
{
    if (module == nullptr || name == nullptr || module->references <= 0)
        return nullptr;
    if (module->hiddenExports.count(name) != 0)
        return nullptr;
    for (const ExportEntry& entry : Exports()) {
        // The std::string makes this compare characters, not addresses. Export names must match in
        // case, unlike library names.
        if (module->name == entry.module && std::string(entry.name) == name)
            return entry.function;
    }
    return nullptr;
}

void ResetModules()
{
    for (auto& [name, module] : Modules()) {
        module.hidden = false;
        module.hiddenExports.clear();
    }
}

namespace headless {

void SetModuleHidden(const char16_t* name, bool hidden)
{
    if (ModuleRecord* module = Known(name))
        module->hidden = hidden;
}

void SetExportHidden(const char16_t* name, const char* exportName, bool hidden)
{
    ModuleRecord* module = Known(name);
    if (module == nullptr || exportName == nullptr)
        return;
    if (hidden)
        module->hiddenExports.insert(exportName);
    else
        module->hiddenExports.erase(exportName);
}

int32_t ModuleReferences(const char16_t* name)
{
    ModuleRecord* module = Known(name);
    return module == nullptr ? 0 : module->references;
}

}  // namespace headless

}  // namespace device

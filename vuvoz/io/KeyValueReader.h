#pragma once

// The key=value text reader: configuration-style files of lines "key=value", with "//" comment lines,
// each pair handed to a listener. It works on 8-bit text (NarrowString) and passes bytes through as
// they are. The input is untrusted: any length, any bytes, with or without a final newline.

#include "vuvoz/base/NarrowString.h"
#include "vuvoz/base/String.h"

#include <cstddef>
#include <cstdint>

class KeyValueListener {
public:
    virtual ~KeyValueListener() = default;
    // Both key and value are trimmed and non-empty.
    virtual void OnKeyValue(const NarrowString& key, const NarrowString& value) = 0;
};

class KeyValueFile {
public:
    // The longest piece of a line read at once; a longer line arrives as several pieces, each handled
    // as a line of its own.
    static constexpr uint32_t MaxPiece = 1023;

    // False when the file cannot be opened (and no calls); true once the whole file was read.
    [[nodiscard]] static bool Parse(const String& path, KeyValueListener& listener);
    // The same on text already in memory.
    static void ParseText(const char* text, size_t size, KeyValueListener& listener);
    // One piece of a line (the newline, if any, included).
    static void ParseLine(const char* piece, uint32_t length, KeyValueListener& listener);
};

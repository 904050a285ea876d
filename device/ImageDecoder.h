#pragma once

// The system image decoder: .gif and .jpg pictures into a device bitmap. The program finds it by name,
// as "DecompressImageIndirect" in "imgdecmp.dll" (device/Module.h).
//
// The decoder pulls the file through the caller's data callback into the caller's buffer and tells which
// format it is by its first bytes ("GIF" or the JPEG start marker), not by any name. The bitmap holds the
// picture at 24 bits per pixel (blue, green, red), its bottom row stored first, every row padded to a
// multiple of 4 bytes, as a 24-bit .bmp file holds its pixels. The desktop has no device context to make
// the bitmap compatible with, so the request carries none.
//
// Every file is untrusted: a picture wider or taller than the request allows, or with more pixels than
// MaxDecodedPixels, is refused before its pixels are allocated; a file that ends early, has damaged data
// (whatever the library would warn about and patch over), or holds a format other than the two is refused.
// A refused picture makes no bitmap. Only the first picture of an animated GIF is decoded, though the file
// must still be whole up to its trailer.

#include <cstdint>

namespace device {

struct DecodedBitmap;
using BitmapHandle = DecodedBitmap*;

// What a decoded bitmap is: rows of bytesPerRow bytes, the bottom row first.
struct BitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
    int32_t bitsPerPixel = 0;
    const uint8_t* bits = nullptr;
};
// False (info untouched) for a null bitmap.
bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo& info);
// Null is ignored.
void DeleteBitmap(BitmapHandle bitmap);

// Up to bytes of file data into buffer; the count given, 0 at the end of the data.
using ImageDataCallback = uint32_t (*)(uint8_t* buffer, uint32_t bytes, void* user);
// Told as rows are decoded (complete false), and once more when the picture is whole (complete true).
using ImageProgressCallback = void (*)(BitmapHandle bitmap, bool complete, void* user);

// The most pixels a picture may declare (2048 x 2048): a larger one is refused before its data is decoded,
// so that a small file declaring a huge screen cannot take seconds and hundreds of megabytes to fill it.
inline constexpr uint64_t MaxDecodedPixels = uint64_t(1) << 22;
// A buffer smaller than this cannot hold a format's signature.
inline constexpr uint32_t MinImageBufferBytes = 16;
// A progressive JPEG of more scans than this is taken for a hostile one (real files have a dozen).
inline constexpr int32_t MaxJpegScans = 256;

struct DecompressImageRequest {
    uint32_t size = sizeof(DecompressImageRequest);  // any other value: the request is refused
    uint8_t* buffer = nullptr;  // the caller's buffer through which the data is pulled
    uint32_t bufferBytes = 0;  // its size, at least MinImageBufferBytes
    uint32_t bufferCurrent = 0;  // bytes of file data already at its start
    BitmapHandle* bitmap = nullptr;  // receives the bitmap (null on failure); the caller deletes it
    int32_t bitsPerPixel = 24;  // the only depth made
    void* user = nullptr;  // handed to both callbacks
    int32_t scale = 100;  // percent; only 100 (no scaling) is made
    int32_t maxWidth = 0;  // larger pictures are refused
    int32_t maxHeight = 0;
    ImageDataCallback readData = nullptr;
    ImageProgressCallback progress = nullptr;  // may be null
    // -1: a GIF's transparent pixels, and the part of its screen its picture leaves uncovered, take the
    // screen's background colour; otherwise they take this colour, 0x00RRGGBB.
    int32_t transparentColour = -1;
};

// Decodes the file the request's callback gives into a new bitmap; false, with no bitmap made, on a
// refused request or picture.
bool DecompressImageIndirect(DecompressImageRequest* request);
inline constexpr char DecompressImageIndirectName[] = "DecompressImageIndirect";

}  // namespace device

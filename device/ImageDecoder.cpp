#include "device/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>

struct device::DecodedBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
    std::unique_ptr<uint8_t[]> bits;

    // Row y of the picture, counted from the top (stored bottom row first).
    uint8_t* PictureRow(int32_t y) { return bits.get() + size_t(height - 1 - y) * size_t(bytesPerRow); }
};

namespace device {

namespace {

// The caller's buffer and callback, read from one byte at a time or in runs.
struct DataPuller {
    DecompressImageRequest* request = nullptr;
    uint32_t position = 0;  // next unread byte in the buffer
    uint32_t filled = 0;  // bytes of data in the buffer
    bool ended = false;  // the callback has nothing more

    uint8_t* Buffer() { return request->buffer; }

    // More data after what the buffer holds, up to its end; false when there is none.
    bool Append()
    {
        if (ended || filled >= request->bufferBytes)
            return false;
        const uint32_t room = request->bufferBytes - filled;
        uint32_t got = request->readData(request->buffer + filled, room, request->user);
        if (got > room)
            got = room;  // never trust more than was asked for
        if (got == 0)
            ended = true;
        filled += got;
        return got > 0;
    }
    // The buffer emptied and filled afresh.
    bool Refill()
    {
        position = filled = 0;
        return Append();
    }
    uint32_t Read(uint8_t* to, uint32_t n)
    {
        uint32_t done = 0;
        while (done < n) {
            if (position == filled && !Refill())
                break;
            uint32_t run = filled - position;
            if (run > n - done)
                run = n - done;
            std::memcpy(to + done, Buffer() + position, run);
            position += run;
            done += run;
        }
        return done;
    }
};

enum class ImageKind {
    Unknown,
    Gif,
    Jpeg
};

// The format by its first bytes, which stay in the buffer for the decoder.
ImageKind Recognise(DataPuller& data)
{
    while (data.filled - data.position < 3 && data.Append()) { }
    if (data.filled - data.position < 3)
        return ImageKind::Unknown;
    const uint8_t* p = data.Buffer() + data.position;
    if (p[0] == 'G' && p[1] == 'I' && p[2] == 'F')
        return ImageKind::Gif;
    if (p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return ImageKind::Jpeg;
    return ImageKind::Unknown;
}

// A bitmap of the given size, its pixels and row padding unset; null when the size is refused or the
// memory cannot be had.
// Whether a picture of this declared size may be decoded at all: checked before any of its data is, so
// that a few bytes declaring a huge picture cost no more than a few bytes.
bool SizeAllowed(const DecompressImageRequest& request, int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > request.maxWidth || height > request.maxHeight)
        return false;
    return uint64_t(width) * uint64_t(height) <= MaxDecodedPixels;
}

std::unique_ptr<DecodedBitmap> AllocateBitmap(const DecompressImageRequest& request, int64_t width, int64_t height)
{
    if (!SizeAllowed(request, width, height))
        return nullptr;
    const uint64_t rowBytes = (uint64_t(width) * 3 + 3) & ~uint64_t(3);
    auto bitmap = std::make_unique<DecodedBitmap>();
    bitmap->width = int32_t(width);
    bitmap->height = int32_t(height);
    bitmap->bytesPerRow = int32_t(rowBytes);
    bitmap->bits.reset(new (std::nothrow) uint8_t[rowBytes * uint64_t(height)]);
    if (!bitmap->bits)
        return nullptr;
    return bitmap;
}

void ClearRowPadding(DecodedBitmap& bitmap)
{
    const size_t used = size_t(bitmap.width) * 3;
    if (used == size_t(bitmap.bytesPerRow))
        return;
    for (int32_t y = 0; y < bitmap.height; ++y)
        std::memset(bitmap.PictureRow(y) + used, 0, size_t(bitmap.bytesPerRow) - used);
}

// A bitmap of the given size, its row padding zeroed; null as AllocateBitmap.
std::unique_ptr<DecodedBitmap> MakeBitmap(const DecompressImageRequest& request, int64_t width, int64_t height)
{
    std::unique_ptr<DecodedBitmap> bitmap = AllocateBitmap(request, width, height);
    if (bitmap)
        ClearRowPadding(*bitmap);
    return bitmap;
}

void Progress(const DecompressImageRequest& request, DecodedBitmap* bitmap, bool complete)
{
    if (request.progress != nullptr)
        request.progress(bitmap, complete, request.user);
}

// --- JPEG ---------------------------------------------------------------------------------------------

// libjpeg reports every error through error_exit, which must not return: it jumps back to the decode
// call. Warnings mean damaged data that the library would patch over; they are taken as errors too.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

void JpegEmitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        JpegErrorExit(info);
}

void JpegOutputMessage(j_common_ptr)
{ }

// The data callback as libjpeg's source, straight through the caller's buffer.
struct JpegSource {
    jpeg_source_mgr manager;
    DataPuller* data;
};

void JpegInitSource(j_decompress_ptr)
{ }
void JpegTermSource(j_decompress_ptr)
{ }

boolean JpegFillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    // A file that ends before its end marker is refused, rather than padded out as the library would.
    if (!source->data->Refill())
        ERREXIT(info, JERR_INPUT_EOF);
    source->manager.next_input_byte = source->data->Buffer();
    source->manager.bytes_in_buffer = source->data->filled;
    return TRUE;
}

void JpegSkipInput(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    while (count > 0) {
        if (source->manager.bytes_in_buffer == 0)
            JpegFillInput(info);
        const size_t run =
            size_t(count) < source->manager.bytes_in_buffer ? size_t(count) : source->manager.bytes_in_buffer;
        source->manager.next_input_byte += run;
        source->manager.bytes_in_buffer -= run;
        count -= long(run);
    }
}

// Stops a file that keeps adding progressive scans.
void JpegProgress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxJpegScans)
        JpegErrorExit(info);
}

// Everything the decode touches after setjmp lives here, outside the frame that calls setjmp.
struct JpegJob {
    jpeg_decompress_struct info;
    JpegErrors errors;
    JpegSource source;
    jpeg_progress_mgr progress;
    DecompressImageRequest* request = nullptr;
    std::unique_ptr<DecodedBitmap> bitmap;
};

// Only C structures and the job's own members between setjmp and the last libjpeg call, so that the
// jump skips no destructor.
bool RunJpeg(JpegJob& job)
{
    if (setjmp(job.errors.escape) != 0)
        return false;
    jpeg_read_header(&job.info, TRUE);
    // Every colour model the library turns into RGB (grey and YCbCr; CMYK files are refused below).
    job.info.out_color_space = JCS_EXT_BGR;
    job.info.scale_num = 1;
    job.info.scale_denom = 1;
    job.info.buffered_image = FALSE;
    job.info.quantize_colors = FALSE;
    jpeg_calc_output_dimensions(&job.info);
    job.bitmap = MakeBitmap(*job.request, job.info.output_width, job.info.output_height);
    if (!job.bitmap)
        return false;
    jpeg_start_decompress(&job.info);
    if (job.info.output_components != 3 || job.info.output_width != JDIMENSION(job.bitmap->width) ||
        job.info.output_height != JDIMENSION(job.bitmap->height))
        return false;
    while (job.info.output_scanline < job.info.output_height) {
        JSAMPROW row = job.bitmap->PictureRow(int32_t(job.info.output_scanline));
        if (jpeg_read_scanlines(&job.info, &row, 1) != 1)
            return false;
        Progress(*job.request, job.bitmap.get(), false);
    }
    // Reads on to the end marker, so that a file cut after its last row is still refused.
    jpeg_finish_decompress(&job.info);
    return true;
}

std::unique_ptr<DecodedBitmap> DecodeJpeg(DecompressImageRequest& request, DataPuller& data)
{
    auto job = std::make_unique<JpegJob>();
    job->request = &request;
    job->info.err = jpeg_std_error(&job->errors.manager);
    job->errors.manager.error_exit = JpegErrorExit;
    job->errors.manager.emit_message = JpegEmitMessage;
    job->errors.manager.output_message = JpegOutputMessage;
    // jpeg_create_decompress reports through error_exit only when out of memory.
    if (setjmp(job->errors.escape) != 0)
        return nullptr;
    jpeg_create_decompress(&job->info);
    job->source.data = &data;
    job->source.manager.init_source = JpegInitSource;
    job->source.manager.fill_input_buffer = JpegFillInput;
    job->source.manager.skip_input_data = JpegSkipInput;
    job->source.manager.resync_to_restart = jpeg_resync_to_restart;
    job->source.manager.term_source = JpegTermSource;
    job->source.manager.next_input_byte = data.Buffer() + data.position;
    job->source.manager.bytes_in_buffer = data.filled - data.position;
    job->info.src = &job->source.manager;
    job->progress.progress_monitor = JpegProgress;
    job->info.progress = &job->progress;

    const bool decoded = RunJpeg(*job);
    jpeg_destroy_decompress(&job->info);
    if (!decoded)
        return nullptr;
    return std::move(job->bitmap);
}

// --- GIF ----------------------------------------------------------------------------------------------

int GifRead(GifFileType* file, GifByteType* to, int n)
{
    if (n <= 0)
        return 0;
    return int(static_cast<DataPuller*>(file->UserData)->Read(to, uint32_t(n)));
}

struct GifCloser {
    void operator()(GifFileType* file) const
    {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

// Skips an extension's data blocks.
bool SkipExtension(GifFileType* file, GifByteType* block)
{
    while (block != nullptr) {
        if (DGifGetExtensionNext(file, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

void PutColour(uint8_t* to, uint32_t rgb)
{
    to[0] = uint8_t(rgb);
    to[1] = uint8_t(rgb >> 8);
    to[2] = uint8_t(rgb >> 16);
}

uint32_t MapColour(const ColorMapObject* map, int index)
{
    const GifColorType& c = map->Colors[index];
    return uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
}

// The first picture of the file, drawn onto its screen.
bool DecodeGifPicture(GifFileType* file, const DecompressImageRequest& request, int transparent,
                      std::unique_ptr<DecodedBitmap>& result)
{
    if (DGifGetImageDesc(file) == GIF_ERROR)
        return false;
    const GifImageDesc& frame = file->Image;
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : file->SColorMap;
    if (map == nullptr || map->Colors == nullptr || map->ColorCount <= 0 || frame.Width <= 0 || frame.Height <= 0 ||
        frame.Left < 0 || frame.Top < 0)
        return false;
    // A picture that reaches past its screen widens the screen.
    const int64_t right = int64_t(frame.Left) + frame.Width, bottom = int64_t(frame.Top) + frame.Height;
    const int64_t width = file->SWidth > right ? file->SWidth : right;
    const int64_t height = file->SHeight > bottom ? file->SHeight : bottom;
    if (!SizeAllowed(request, width, height))
        return false;
    // The bitmap is made once the first line has decoded, and its row padding cleared once the whole
    // picture has: a damaged file that declares a large screen costs little more than its own data.
    std::unique_ptr<DecodedBitmap> bitmap;

    uint32_t background = 0;
    if (request.transparentColour != -1)
        background = uint32_t(request.transparentColour) & 0xFFFFFF;
    else if (file->SColorMap != nullptr && file->SBackGroundColor < file->SColorMap->ColorCount)
        background = MapColour(file->SColorMap, file->SBackGroundColor);
    std::unique_ptr<GifPixelType[]> line(new (std::nothrow) GifPixelType[size_t(frame.Width)]);
    if (!line)
        return false;
    // An interlaced picture comes in four passes: every 8th row from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    static constexpr int32_t PassStart[4] = {0, 4, 2, 1}, PassStep[4] = {8, 8, 4, 2};
    const int32_t passes = frame.Interlace ? 4 : 1;
    for (int32_t pass = 0; pass < passes; ++pass) {
        const int32_t start = frame.Interlace ? PassStart[pass] : 0, step = frame.Interlace ? PassStep[pass] : 1;
        for (int32_t y = start; y < frame.Height; y += step) {
            if (DGifGetLine(file, line.get(), frame.Width) == GIF_ERROR)
                return false;
            if (!bitmap && !(bitmap = AllocateBitmap(request, width, height)))
                return false;
            uint8_t* row = bitmap->PictureRow(frame.Top + y) + 3 * size_t(frame.Left);
            for (int32_t x = 0; x < frame.Width; ++x) {
                const int index = line[x];
                if (index == transparent) {
                    PutColour(row + 3 * x, background);
                    continue;
                }
                // A pixel with no colour in the map is damage, not a colour.
                if (index >= map->ColorCount)
                    return false;
                PutColour(row + 3 * x, MapColour(map, index));
            }
            Progress(request, bitmap.get(), false);
        }
    }
    // The screen around the picture, filled only once the picture has decoded, so that a cut or damaged
    // file on a large screen costs no more than its own data.
    ClearRowPadding(*bitmap);
    for (int32_t y = 0; y < bitmap->height; ++y) {
        uint8_t* row = bitmap->PictureRow(y);
        const bool beside = y >= frame.Top && y < frame.Top + frame.Height;
        for (int32_t x = 0; x < bitmap->width; ++x) {
            if (beside && x == frame.Left) {
                x += frame.Width - 1;
                continue;
            }
            PutColour(row + 3 * x, background);
        }
    }
    result = std::move(bitmap);
    return true;
}

std::unique_ptr<DecodedBitmap> DecodeGif(const DecompressImageRequest& request, DataPuller& data)
{
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> file(DGifOpen(&data, GifRead, &error));
    if (!file)
        return nullptr;
    std::unique_ptr<DecodedBitmap> bitmap;
    int transparent = -1;  // from the graphic control block that comes before the first picture
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file.get(), &type) == GIF_ERROR)
            return nullptr;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            if (!bitmap) {
                if (!DecodeGifPicture(file.get(), request, transparent, bitmap))
                    return nullptr;
            } else {
                // Later pictures of an animation: their data is read past, not decoded.
                int codeSize = 0;
                GifByteType* block = nullptr;
                if (DGifGetImageDesc(file.get()) == GIF_ERROR ||
                    DGifGetCode(file.get(), &codeSize, &block) == GIF_ERROR)
                    return nullptr;
                while (block != nullptr) {
                    if (DGifGetCodeNext(file.get(), &block) == GIF_ERROR)
                        return nullptr;
                }
            }
            break;
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(file.get(), &code, &block) == GIF_ERROR)
                return nullptr;
            // Graphic control: block[0] is its length (4), then flags (bit 0: a transparent index),
            // delay (2 bytes) and the index.
            if (code == GRAPHICS_EXT_FUNC_CODE && !bitmap && block != nullptr && block[0] >= 4)
                transparent = (block[1] & 1) != 0 ? block[4] : -1;
            if (!SkipExtension(file.get(), block))
                return nullptr;
            break;
        }
        case TERMINATE_RECORD_TYPE:
            return bitmap;  // null for a file with no picture at all
        default:
            return nullptr;
        }
    }
}

}  // namespace

bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo& info)
{
    if (bitmap == nullptr)
        return false;
    info.width = bitmap->width;
    info.height = bitmap->height;
    info.bytesPerRow = bitmap->bytesPerRow;
    info.bitsPerPixel = 24;
    info.bits = bitmap->bits.get();
    return true;
}

void DeleteBitmap(BitmapHandle bitmap)
{
    delete bitmap;
}

bool DecompressImageIndirect(DecompressImageRequest* request)
{
    if (request == nullptr || request->size != sizeof(DecompressImageRequest))
        return false;
    if (request->bitmap != nullptr)
        *request->bitmap = nullptr;
    if (request->bitmap == nullptr || request->buffer == nullptr || request->readData == nullptr ||
        request->bufferBytes < MinImageBufferBytes || request->bufferCurrent > request->bufferBytes ||
        request->bitsPerPixel != 24 || request->scale != 100 || request->maxWidth <= 0 || request->maxHeight <= 0)
        return false;
    DataPuller data;
    data.request = request;
    data.filled = request->bufferCurrent;

    std::unique_ptr<DecodedBitmap> bitmap;
    switch (Recognise(data)) {
    case ImageKind::Gif:
        bitmap = DecodeGif(*request, data);
        break;
    case ImageKind::Jpeg:
        bitmap = DecodeJpeg(*request, data);
        break;
    case ImageKind::Unknown:
        break;
    }
    if (!bitmap)
        return false;
    Progress(*request, bitmap.get(), true);
    *request->bitmap = bitmap.release();
    return true;
}

}  // namespace device

/*
 * Decodes PNG, GIF and WebP files into plain 0x00RRGGBB pixels, so that captures in different
 * formats can be compared with one another. Each reader works alone and shares no state with the
 * others. One that cannot open or decode its file records a test failure and returns what it has
 * so far, often nothing, so the calling test runs on and has to cope with an empty result. For the
 * animations a frame is the whole canvas as a viewer would show it, not just the rectangle stored
 * in the file.
 */
#include "tests/programs/ravik-capture/decoded.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/demux.h>

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace capture_test {

Picture read_png(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture p;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
        return p;
    }
    // Set between the two libpng calls: the first fills in the file's own format, and the second
    // converts to the one asked for here. PNG_IMAGE_SIZE depends on it too, so the buffer must be
    // sized afterwards.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
        return p;
    }
    // The size is filled in only after a complete read, so a failed one returns a picture of 0 x
    // 0.
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    // Three bytes make one pixel: FFh 80h 00h becomes 0x00FF8000.
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        p.rgb.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    }
    return p;
}

Animation read_gif(const std::string& path)
{
    Animation a;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // If opening fails there is no handle and the reason is in error; if reading fails it is in
    // the handle, which still has to be closed.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read " << path << ": " << GifErrorString(gif ? gif->Error : error);
        if (gif) {
            DGifCloseFile(gif, &error);
        }
        return a;
    }
    const ColorMapObject* map = gif->SColorMap;
    a.colors = map ? map->ColorCount : 0;
    // The canvas starts black and lives through the whole loop, since a frame may store only the
    // part that changed.
    Picture canvas{gif->SWidth, gif->SHeight,
                   std::vector<std::uint32_t>(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0)};
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0") {
                a.loops = true;
            }
        }
        // These defaults stand for a frame without a graphics control block: no delay and no
        // transparent index. NO_TRANSPARENT_COLOR is -1, which no pixel index equals.
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        // The loop below only paints over the canvas. A frame that asks to be cleared or undone
        // afterwards would be shown wrongly, so such disposal modes fail the test.
        EXPECT_TRUE(control.DisposalMode == DISPOSE_DO_NOT || control.DisposalMode == DISPOSAL_UNSPECIFIED);
        const GifImageDesc& d = image.ImageDesc;
        // A frame's own color table takes precedence over the global one.
        const ColorMapObject* colors = d.ColorMap ? d.ColorMap : map;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                // A transparent pixel leaves what the earlier frames drew there.
                if (index == control.TransparentColor) {
                    continue;
                }
                const GifColorType c = colors->Colors[index];
                canvas.rgb[static_cast<std::size_t>(d.Top + y) * canvas.width + d.Left + x] =
                    std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
            }
        }
        // A copy, because the next frame goes on drawing on the same canvas.
        a.frames.push_back(canvas);
        a.delays.push_back(control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return a;
}

Animation read_webp(const std::string& path)
{
    Animation a;
    const std::string bytes = ravik_test::read_file(path);
    // Only points into bytes, which therefore has to outlive the decoder.
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) {
        ADD_FAILURE() << "libwebp cannot read " << path;
        return a;
    }
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    // In WebP a loop count of 0 means to repeat forever.
    a.loops = info.loop_count == 0;
    int before_ms = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* rgba = nullptr;
        int timestamp_ms = 0;
        if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp_ms)) {
            ADD_FAILURE() << "libwebp cannot decode a frame of " << path;
            break;
        }
        Picture p{static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height), {}};
        for (std::size_t i = 0; i < static_cast<std::size_t>(p.width) * p.height; ++i) {
            // Alpha is dropped from the result, so a pixel that is not opaque has to be reported
            // here.
            EXPECT_EQ(rgba[4 * i + 3], 0xFF);
            p.rgb.push_back(std::uint32_t{rgba[4 * i]} << 16 | std::uint32_t{rgba[4 * i + 1]} << 8 | rgba[4 * i + 2]);
        }
        a.frames.push_back(std::move(p));
        // The decoder gives each frame's end.
        a.delays.push_back(timestamp_ms - before_ms);
        // The next delay is counted from this frame's end: ends at 40 and 100 ms give delays of 40
        // and 60 ms.
        before_ms = timestamp_ms;
    }
    WebPAnimDecoderDelete(decoder);
    return a;
}

}  // namespace capture_test

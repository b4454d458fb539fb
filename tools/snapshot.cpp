// Runs the sign on the emulated PC with a virtual clock and the real DOS/V
// font, and writes the VGA's picture after a number of column steps as a
// PNG: the README's picture comes from here.
//
//   snapshot OUT.png STEPS TEXT [/wN]      (TEXT in the locale's charset)

#include <png.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/dosv/dosv_font.h"
#include "pc/pc.h"
#include "pc/startup/command_line.h"
#include "pc/startup/program_main.h"
#include "pc/text/cp932.h"
#include "pc/vga/frame.h"

namespace {

bool write_png(const char* path, const pc::Frame& frame)
{
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(frame.width) * 3);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            std::uint32_t p = frame.rgb[static_cast<std::size_t>(y * frame.width + x)];
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(p >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

// Counts the sign's pauses and takes the picture at the last one.
class CameraHost final : public pc::Host {
public:
    CameraHost(pc::Pc*& board, const char* path, long steps) : board_(board), path_(path), steps_(steps) {}

    bool has_screen() const override { return false; }
    void present(const pc::Frame&) override {}
    std::optional<std::uint8_t> read_key() override { return std::nullopt; }
    void restore() override {}

    void wait(pc::Clock& clock, pc::Clock::duration deadline) override
    {
        clock.sleep_until(deadline);
        if (++taken_ < steps_) {
            return;
        }
        pc::Frame frame;
        board_->vga().scanout(frame);
        bool ok = write_png(path_, frame);
        std::exit(ok ? EXIT_SUCCESS : EXIT_FAILURE);
    }

private:
    pc::Pc*& board_;
    const char* path_;
    long steps_;
    long taken_ = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    if (argc < 4) {
        std::fprintf(stderr, "usage: snapshot OUT.png STEPS TEXT [/wN]\n");
        return EXIT_FAILURE;
    }
    const char* path = argv[1];
    long steps = std::strtol(argv[2], nullptr, 10);

    pc::DosvFont font(pc::find_font_files());
    pc::VirtualClock clock;
    pc::Pc* board = nullptr;
    pc::Pc pc(pc::Pc::Devices{
        .clock = &clock,
        .font = [&font](std::uint16_t code, std::uint8_t w, std::uint8_t h, std::uint8_t* d) {
            return font.read_pattern(code, w, h, d);
        },
        .console = nullptr,
        .attach_host = [&] { return std::make_unique<CameraHost>(board, path, steps); },
        .terminate = [](std::uint8_t code) { std::exit(code); },
    });
    board = &pc;
    pc::plug_in(&pc);

    std::vector<std::string> words{"RAVIK.EXE"};
    for (int i = 3; i < argc; ++i) {
        words.push_back(pc::text::argument_to_cp932(argv[i]));
    }
    pc::CommandLine command_line(std::move(words));
    return program_main(command_line.argc(), command_line.argv());
}

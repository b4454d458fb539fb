// ravik-bootdisk: a floppy disk image that boots a PC into the sign, for
// any text, for a shop's old PC or an emulator.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_file.h"
#include "pc/text/cp932.h"
#include "programs/ravik-bootdisk/boot_disk.h"
#include "programs/ravik-bootdisk/bootdisk_options.h"
#include "programs/ravik-bootdisk/start_file.h"
#include "ravik_version.h"

namespace {

constexpr int EXIT_USAGE = 2;

int fail(std::string_view message)
{
    std::fprintf(stderr, "ravik-bootdisk: %.*s\n", static_cast<int>(message.size()), message.data());
    return EXIT_FAILURE;
}

int usage_error(std::string_view message)
{
    std::fprintf(stderr, "ravik-bootdisk: %.*s\nTry 'ravik-bootdisk --help' for more information.\n",
                 static_cast<int>(message.size()), message.data());
    return EXIT_USAGE;
}

// Text for standard output, and its end: a full disk or a closed pipe is
// an error, not a success that printed nothing.
int print(const char* text)
{
    if (std::fputs(text, stdout) == EOF || std::fflush(stdout) != 0) {
        return fail(output::cannot_write("standard output", errno));
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    bootdisk::Options options;
    try {
        options = bootdisk::parse_options(argc, argv);
    } catch (const bootdisk::UsageError& e) {
        return usage_error(e.what());
    }
    if (options.help) {
        return print(bootdisk::HELP_TEXT);
    }
    if (options.version) {
        return print(("ravik-bootdisk (ravik) " + std::string(RAVIK_VERSION) + "\n").c_str());
    }

    try {
        // The sign's arguments as ravik converts its own, for DOS.
        std::vector<std::string> arguments;
        for (const std::string& argument : options.sign_arguments) {
            arguments.push_back(pc::text::argument_to_cp932(argument));
        }
        const std::string image = bootdisk::boot_disk_image(arguments);
        output::OutputFile file(options.output, "a disk image");
        if (!file.write(image.data(), image.size())) {
            throw file.write_error();
        }
        file.commit();
    } catch (const bootdisk::CommandLineError& e) {
        return usage_error(e.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        // An output that cannot be written, a conversion that failed.
        return fail(e.what());
    }
    return EXIT_SUCCESS;
}

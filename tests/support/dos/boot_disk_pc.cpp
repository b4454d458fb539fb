/*
 * Boots an emulator once for a whole run and sorts what came out of it back into batches. run()
 * puts a floppy image with a generated AUTOEXEC.BAT into a temporary folder, passes it to the
 * derived class's boot(), and decodes the standard output into stretches. Stretches are matched to
 * batches by position alone, which works because start_file() puts one mark between neighbouring
 * batches.
 */
#include "tests/support/dos/boot_disk_pc.h"

#include <string_view>

#include "programs/ravik-bootdisk/fat12_image.h"
#include "tests/support/built_programs.h"
#include "tests/support/dos/host_stream.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace boot_disk {

namespace {

constexpr const char* POWER_OFF = "POWEROFF.COM";
constexpr std::size_t SHOWN_LOG_BYTES = 2000;

}  // namespace

std::string start_file(const std::vector<dos_pc::Batch>& batches)
{
    std::string start = "@ECHO OFF\r\n";
    for (std::size_t i = 0; i < batches.size(); ++i) {
        // The mark only separates: three batches get two marks and so decode to three stretches,
        // the count run() checks for.
        if (i > 0) {
            start += batch_mark_line() + "\r\n";
        }
        for (const std::string& line : batches[i]) {
            start += line + "\r\n";
        }
    }
    return start + "POWEROFF\r\n";
}

std::string image(const dos_pc::Disk& disk, const std::vector<dos_pc::Batch>& batches)
{
    // Read first, kept while the image is made: ImageFile holds views.
    const std::string boot_sector = ravik_test::read_file(RAVIK_BOOT_SECTOR);
    std::vector<std::pair<std::string, std::string>> programs;
    for (const std::string& name : disk.programs) {
        programs.emplace_back(name, ravik_test::read_file(ravik_test::dos_programs() / name));
    }
    programs.emplace_back(POWER_OFF, ravik_test::read_file(ravik_test::dos_programs() / POWER_OFF));
    const std::string kernel = ravik_test::read_file(RAVIK_KERNEL);
    const std::string start = start_file(batches);

    std::vector<bootdisk::ImageFile> files = {
        {"RAVIK.SYS", kernel, bootdisk::ATTRIBUTE_READ_ONLY | bootdisk::ATTRIBUTE_SYSTEM}};
    for (const auto& [name, bytes] : programs) {
        files.push_back({name, bytes});
    }
    for (const auto& [name, bytes] : disk.files) {
        files.push_back({name, bytes});
    }
    files.push_back({"AUTOEXEC.BAT", start});
    return bootdisk::make_floppy_image(boot_sector, files);
}

dos_pc::Run BootDiskPc::run(const dos_pc::Disk& disk, const std::vector<dos_pc::Batch>& batches,
                            std::chrono::seconds time_limit)
{
    // Must live until boot() returns, as the emulator reads the image from here.
    const ravik_test::TempFolder folder("boot-disk");
    const std::filesystem::path disk_image = folder / "TEST.IMG";
    ravik_test::write_file(disk_image, image(disk, batches));
    const ravik_test::Outcome o = boot(disk_image, time_limit);
    const HostStream stream = decode(o.output);

    dos_pc::Run run;
    // Reaching POWEROFF is not enough: a lost mark would merge two batches' files into one
    // stretch, and the count shows that.
    run.completed = stream.powered_off && stream.stretches.size() == batches.size();
    for (const Stretch& stretch : stream.stretches) {
        dos_pc::Files files;
        for (const CreatedFile& file : stretch.files) {
            files.put(file.name, file.bytes);
        }
        // Set even when no program ended, so that an empty list differs from a PC that does not
        // report ends at all.
        files.ended.emplace();
        for (const ProgramEnd& end : stretch.ended) {
            files.ended->push_back({end.name, end.code});
        }
        run.batches.push_back(std::move(files));
    }
    // A run cut short has fewer stretches; empty Files fill the rest, so that a caller can index
    // by batch.
    run.batches.resize(batches.size());
    if (!run.completed) {
        // There is no stretch when the kernel never started, and back() would then be undefined.
        const std::string console = stream.stretches.empty() ? "" : stream.stretches.back().console;
        // The console keeps its end, the standard error its start: 5000 bytes of console are shown
        // from byte 3000 on.
        run.log = name() +
                  (o.exited ? " ended with status " + std::to_string(o.status) : " was stopped at its time limit") +
                  (stream.kernel_started ? "; the last console text: " : "; the kernel never started: ") +
                  console.substr(console.size() > SHOWN_LOG_BYTES ? console.size() - SHOWN_LOG_BYTES : 0) +
                  "\nits standard error: " + o.errors.substr(0, SHOWN_LOG_BYTES);
    }
    return run;
}

}  // namespace boot_disk

// QEMU and Bochs as DosPcs: each run boots a floppy image of the boot disk
// (programs/bootdisk) made for it, whose AUTOEXEC.BAT holds the batches'
// lines, a mark between two batches, and POWEROFF at the end.  What the
// programs write comes out through port E9h (host_stream.h), never from
// the screen.  The batches follow one another in one boot, so a batch
// finds the resident programs of the ones before it.
#pragma once

#include <filesystem>
#include <memory>

#include "tests/support/child_process.h"
#include "tests/support/dos/dos_pc.h"

namespace boot_disk {

// The start file for these batches.
std::string start_file(const std::vector<dos_pc::Batch>& batches);
// The floppy image: the boot disk's boot sector and kernel, POWEROFF.COM,
// the disk's programs and files, and the start file.
std::string image(const dos_pc::Disk& disk, const std::vector<dos_pc::Batch>& batches);

class BootDiskPc : public dos_pc::DosPc {
public:
    dos_pc::Run run(const dos_pc::Disk& disk, const std::vector<dos_pc::Batch>& batches,
                    std::chrono::seconds time_limit) override;

protected:
    // The emulator booted from the image, to its end: what it wrote on its
    // standard output carries port E9h.
    virtual ravik_test::Outcome boot(const std::filesystem::path& image, std::chrono::seconds time_limit) = 0;
};

std::unique_ptr<dos_pc::DosPc> qemu();
std::unique_ptr<dos_pc::DosPc> bochs();

}  // namespace boot_disk

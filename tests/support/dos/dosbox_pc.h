// DOSBox as a DosPc: each batch a headless run of its own on a fresh drive
// C: that holds the disk's files, its lines in a batch file, since DOSBox's
// prompt cannot type Shift-JIS.
#pragma once

#include "tests/support/dos/dos_pc.h"

namespace dos_pc {

class DosboxPc : public DosPc {
public:
    std::string name() const override { return "DOSBox"; }
    std::string unavailable_reason() const override;
    Run run(const Disk& disk, const std::vector<Batch>& batches, std::chrono::seconds time_limit) override;
};

}  // namespace dos_pc

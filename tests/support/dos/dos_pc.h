// The PCs the DOS programs are checked on, behind one interface: DOSBox,
// with its own DOS on a host folder, and QEMU and Bochs, each booting the
// boot disk's own DOS from a floppy image made for the run.  A test names
// the programs and files a run needs and its batches of DOS command lines
// (Shift-JIS where the text is); each PC runs them and gives back the files
// the programs made.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dos_pc {

// What a run starts with: programs the build made (dos_programs()) and
// files the test wrote, under their DOS names.
struct Disk {
    std::vector<std::string> programs;
    std::vector<std::pair<std::string, std::string>> files;
};

using Batch = std::vector<std::string>;

struct ProgramEnd {
    std::string name;
    int code = 0;
};

// The files one batch made, by DOS name in capitals; a name made twice
// holds what was made last.
class Files {
public:
    void put(const std::string& name, std::string bytes);
    // Throws std::runtime_error if the batch made no such file.
    const std::string& read(const std::string& name) const;
    bool exists(const std::string& name) const;

    // The programs that ended, in order, with their exit codes, on a PC that
    // tells them.
    std::optional<std::vector<ProgramEnd>> ended;

private:
    std::map<std::string, std::string> files_;
};

struct Run {
    // Every line of every batch ran, within the time limit.
    bool completed = false;
    std::vector<Files> batches;
    // Why the run did not complete: the PC's own words.
    std::string log;
};

class DosPc {
public:
    virtual ~DosPc() = default;
    virtual std::string name() const = 0;
    // Empty when the PC can run here; otherwise why not, for GTEST_SKIP().
    virtual std::string unavailable_reason() const = 0;
    // The batches run one after another, each from where the one before
    // left the PC (resident programs stay), their files kept apart.
    virtual Run run(const Disk& disk, const std::vector<Batch>& batches, std::chrono::seconds time_limit) = 0;

    Run run(const Disk& disk, const Batch& lines, std::chrono::seconds time_limit = std::chrono::seconds(60))
    {
        return run(disk, std::vector<Batch>{lines}, time_limit);
    }
};

enum class Kind { dosbox, qemu, bochs };

std::unique_ptr<DosPc> make(Kind kind);

// For INSTANTIATE_TEST_SUITE_P: every PC, and its name as the test's and
// in GoogleTest's messages.
const std::vector<Kind>& every_kind();
std::string name_of(const ::testing::TestParamInfo<Kind>& info);
void PrintTo(Kind kind, std::ostream* out);

}  // namespace dos_pc

// In a TEST_P over dos_pc::Kind: the PC, or the test skipped with why.
#define DOS_PC_OR_SKIP(pc)                                                                                             \
    const std::unique_ptr<dos_pc::DosPc> pc = dos_pc::make(GetParam());                                                \
    if (std::string why = pc->unavailable_reason(); !why.empty()) {                                                    \
        GTEST_SKIP() << why;                                                                                           \
    }

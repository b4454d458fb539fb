/*
 * Gives each batch a DOSBox and a drive of its own, so batches can run side by side and share
 * nothing on disk. run() starts them in groups on threads, and run_batch() fills a drive, runs the
 * lines from a batch file and collects the files that were not there before.
 */
#include "tests/support/dos/dosbox_pc.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>

#include "tests/support/built_programs.h"
#include "tests/support/dos/dosbox_session.h"
#include "tests/support/files.h"

namespace dos_pc {

namespace {

namespace fs = std::filesystem;

constexpr const char* LINES_FILE = "RUN.BAT";
// DOSBox runs as fast as it can: a few at a time keep the cores busy
// without starving each other's timers.
constexpr std::size_t RUNS_AT_ONCE = 4;

struct BatchRun {
    bool completed = false;
    Files files;
};

BatchRun run_batch(const Disk& disk, const Batch& lines, std::chrono::seconds time_limit)
{
    dosbox::Drive drive;
    // Names on the drive before the run. New files are told by name alone, so a given file that a
    // program rewrites is not among the results.
    std::set<std::string> given;
    for (const std::string& program : disk.programs) {
        drive.put(ravik_test::dos_programs() / program, program);
        given.insert(program);
    }
    for (const auto& [name, bytes] : disk.files) {
        drive.write(name, bytes);
        given.insert(name);
    }
    std::string batch;
    for (const std::string& line : lines) {
        batch += line + "\r\n";
    }
    drive.write(LINES_FILE, batch);
    given.insert(LINES_FILE);

    BatchRun result;
    // Only status 0 counts as completed; a run killed at the time limit gives -1.
    result.completed = dosbox::run(drive, {std::string("CALL ") + LINES_FILE}, time_limit) == 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(drive.path())) {
        const std::string name = entry.path().filename().string();
        if (!given.contains(name)) {
            result.files.put(name, ravik_test::read_file(entry.path()));
        }
    }
    return result;
}

}  // namespace

std::string DosboxPc::unavailable_reason() const { return dosbox::unavailable_reason(); }

Run DosboxPc::run(const Disk& disk, const std::vector<Batch>& batches, std::chrono::seconds time_limit)
{
    Run run;
    run.completed = true;
    // A group ends before the next starts: ten batches run as 4, 4 and 2.
    for (std::size_t first = 0; first < batches.size(); first += RUNS_AT_ONCE) {
        std::vector<std::future<BatchRun>> running;
        for (std::size_t i = first; i < std::min(batches.size(), first + RUNS_AT_ONCE); ++i) {
            // The references stay valid because each future is waited for before run() returns.
            // launch::async forces a thread; a deferred call would run only inside get(), one
            // after another.
            running.push_back(
                std::async(std::launch::async, run_batch, std::cref(disk), std::cref(batches[i]), time_limit));
        }
        // Collected in starting order, not finishing order, so that run.batches lines up with
        // batches.
        for (std::future<BatchRun>& batch : running) {
            BatchRun done = batch.get();
            // One failed batch marks the whole run, but the files of the others are still kept.
            run.completed = run.completed && done.completed;
            run.batches.push_back(std::move(done.files));
        }
    }
    if (!run.completed) {
        run.log = "DOSBox did not end well; its log is above";
    }
    return run;
}

}  // namespace dos_pc

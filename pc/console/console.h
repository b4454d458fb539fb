// DOS standard output.  To a file or a pipe the program's bytes go out as
// they are (code page 932); to a terminal whose locale is not CP932 they are
// transcoded to the locale's charset, or to UTF-8 in the C locale, so that
// the text reads right.  A text for people wherever it goes (a help) is
// transcoded to files and pipes too.
//
// DOS tells a program nothing of a write that failed; the console keeps the
// first failure for the program's start-up to report once the program ends.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "pc/console/console_output.h"

namespace pc {

enum class ConsoleReader {
    // A terminal gets the locale's charset; a file or a pipe, a program
    // perhaps, the bytes as they are.
    as_the_output_is,
    // A person, wherever the output goes.
    person,
};

class Console final : public ConsoleOutput {
public:
    // fd: where standard output goes.  Whether it is a terminal is decided
    // here, once.
    explicit Console(int fd, ConsoleReader reader = ConsoleReader::as_the_output_is);
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void write(std::string_view bytes) override;
    void flush() override;
    void finish() override;

    // Why a write failed, the first time one did (ENOSPC on a full disk,
    // EPIPE from a pipe nobody reads); nothing is written after it.
    std::error_code write_error() const { return write_error_; }

private:
    void write_all(std::string_view bytes);

    int fd_ = -1;
    bool transcode_ = false;
    std::string pending_;
    std::error_code write_error_;
};

}  // namespace pc

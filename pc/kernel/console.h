// DOS standard output.  To a file or a pipe the program's bytes go out as
// they are (code page 932); to a terminal whose locale is not CP932 they are
// transcoded to the locale's charset, or to UTF-8 in the C locale, so that
// the text reads right.
#pragma once

#include <string>
#include <string_view>

#include "pc/kernel/console_output.h"

namespace pc {

class Console final : public ConsoleOutput {
public:
    // fd: where standard output goes.  Whether it is a terminal is decided
    // here, once.
    explicit Console(int fd);
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void write(std::string_view bytes) override;
    void flush() override;
    void finish() override;

private:
    int fd_ = -1;
    bool transcode_ = false;
    std::string pending_;
};

}  // namespace pc

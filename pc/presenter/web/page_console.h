// DOS standard output on the page: the program's CP932 bytes shown as text,
// as a UTF-8 terminal shows them on Linux.
#pragma once

#include <string>
#include <string_view>

#include "pc/console/console_output.h"
#include "pc/text/cp932_table.h"

namespace pc::web {

class PageConsole final : public ConsoleOutput {
public:
    explicit PageConsole(const text::Cp932Table& cp932) : cp932_(cp932) {}

    void write(std::string_view bytes) override { pending_.append(bytes); }
    void flush() override;
    void finish() override;

private:
    void print(std::string_view cp932);

    const text::Cp932Table& cp932_;
    std::string pending_;
};

}  // namespace pc::web

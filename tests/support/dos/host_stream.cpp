/*
 * Turns the byte stream of a boot into stretches of console text, program ends and files. Plain
 * bytes are console text; an escape byte starts a record, whose letter tells how to read what
 * follows. decode() feeds both into the last stretch, and a batch mark in the console text opens a
 * new one. Records carry no overall length, so decoding stops at the first that is cut short or
 * unknown.
 */
#include "tests/support/dos/host_stream.h"

#include <cstdint>
#include <optional>

namespace boot_disk {

namespace {

// In console text this byte comes doubled, and record() turns the pair back into one.
constexpr char ESCAPE = '\xFF';
constexpr char KERNEL_STARTED = 'B';
constexpr char PROGRAM_STARTED = 'S';
constexpr char PROGRAM_ENDED = 'X';
constexpr char FILE_CREATED = 'F';
constexpr char FILE_WRITTEN = 'W';
constexpr std::string_view POWER_OFF = "POWEROFF.COM";
constexpr std::string_view BATCH_MARK = "ravik test batch";

// Steps through the bytes without passing their end: at_ stays at most the size, and a read that
// lacks bytes gives nullopt and leaves at_ where it was.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool done() const { return at_ >= bytes_.size(); }
    std::optional<char> byte()
    {
        if (done()) {
            return std::nullopt;
        }
        return bytes_[at_++];
    }
    std::optional<std::string> name()
    {
        const std::size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        std::string name(bytes_.substr(at_, end - at_));
        at_ = end + 1;
        return name;
    }
    std::optional<std::string_view> take(std::size_t count)
    {
        // Subtracting cannot wrap, since at_ is never beyond the size.
        if (bytes_.size() - at_ < count) {
            return std::nullopt;
        }
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// A console byte; a batch mark line closes the stretch and opens the next.
void console_byte(HostStream& stream, char byte)
{
    std::string& console = stream.stretches.back().console;
    console += byte;
    const std::string mark = std::string(BATCH_MARK) + "\r\n";
    // Tested after each byte, so the mark is found even if records came between its characters.
    // Text before it on the same line stays in the console.
    if (console.ends_with(mark)) {
        console.resize(console.size() - mark.size());
        // May move the stretches in memory, so console must not be used after this.
        stream.stretches.emplace_back();
    }
}

// Searches from the newest, so that after a name is created twice, writes go to the later file.
CreatedFile* latest(Stretch& stretch, const std::string& name)
{
    for (auto file = stretch.files.rbegin(); file != stretch.files.rend(); ++file) {
        if (file->name == name) {
            return &*file;
        }
    }
    return nullptr;
}

// One record after its escape byte; false when the stream ends within it or
// the power-off has come.
bool record(HostStream& stream, Reader& in, char letter)
{
    Stretch& stretch = stream.stretches.back();
    if (letter == ESCAPE) {
        console_byte(stream, ESCAPE);
        return true;
    }
    const std::optional<std::string> name = in.name();
    if (!name) {
        return false;
    }
    switch (letter) {
    case KERNEL_STARTED: return true;
    case PROGRAM_STARTED:
        if (*name == POWER_OFF) {
            stream.powered_off = true;
            return false;
        }
        return true;
    case PROGRAM_ENDED: {
        // Two bytes: how the program ended, then its exit code.
        const std::optional<std::string_view> how_code = in.take(2);
        if (!how_code) {
            return false;
        }
        // char may be signed; without the cast a code of FFh would become -1 instead of 255.
        stretch.ended.push_back(
            {*name, static_cast<std::uint8_t>((*how_code)[0]), static_cast<std::uint8_t>((*how_code)[1])});
        return true;
    }
    case FILE_CREATED: stretch.files.push_back({*name, {}}); return true;
    case FILE_WRITTEN: {
        const std::optional<std::string_view> count = in.take(2);
        if (!count) {
            return false;
        }
        // The count has its low byte first: 34h 12h means 1234h, or 4660 bytes.
        const std::optional<std::string_view> bytes =
            in.take(static_cast<std::uint8_t>((*count)[0]) | static_cast<std::uint8_t>((*count)[1]) << 8);
        if (!bytes) {
            return false;
        }
        // A write to a file not created in this stretch is dropped, yet its bytes have been
        // consumed, so the next record is still read from its start.
        if (CreatedFile* file = latest(stretch, *name)) {
            file->bytes += *bytes;
        }
        return true;
    }
    default: return false;  // not the kernel's: the stream is not to be trusted past it
    }
}

}  // namespace

std::string batch_mark_line() { return "@ECHO " + std::string(BATCH_MARK); }

HostStream decode(std::string_view bytes)
{
    HostStream stream;
    // The braces make a string of these two characters; parentheses would choose the constructor
    // taking a count and a character.
    const std::size_t start = bytes.find(std::string{ESCAPE, KERNEL_STARTED});
    if (start == std::string_view::npos) {
        return stream;
    }
    stream.kernel_started = true;
    stream.stretches.emplace_back();
    // Starts at the escape byte itself, so the loop reads the kernel's first record like the
    // others.
    Reader in(bytes.substr(start));
    while (std::optional<char> byte = in.byte()) {
        if (*byte != ESCAPE) {
            console_byte(stream, *byte);
            continue;
        }
        const std::optional<char> letter = in.byte();
        if (!letter || !record(stream, in, *letter)) {
            break;
        }
    }
    return stream;
}

}  // namespace boot_disk

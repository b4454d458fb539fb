#include "programs/bootdisk/start_file.h"

#include <stdint.h>

#include "programs/bootdisk/console.h"
#include "programs/bootdisk/dos_names.h"
#include "programs/bootdisk/fat12.h"
#include "programs/bootdisk/file_handles.h"
#include "programs/bootdisk/linear_memory.h"
#include "programs/bootdisk/program_run.h"
#include "programs/bootdisk/stop.h"

enum : uint8_t {
    // DOS reads at most 127 bytes of a batch line and passes at most 126
    // of its command tail.
    LINE_MOST_BYTES = 127,
    TAIL_MOST_BYTES = 126,
    END_OF_TEXT = 0x1A,  // Ctrl+Z: the end of a text file
    STEM_BYTES = 8,
    EXTENSION_BYTES = 3,
};

static const char START_FILE_NAME[NAME_BYTES] = {'A', 'U', 'T', 'O', 'E', 'X', 'E', 'C', 'B', 'A', 'T'};
static const char SIGN_STEM[STEM_BYTES] = {'R', 'A', 'V', 'I', 'K', ' ', ' ', ' '};
static const char* const PROGRAM_EXTENSIONS[] = {"COM", "EXE"};
static const char PROMPT[] = "A:\\>";

static const char BAD_COMMAND[] = "Bad command or file name\r\n";
static const char TOO_BIG[] = "Program too big to fit in memory\r\n";
static const char FILE_CREATION_ERROR[] = "File creation error\r\n";
static const char AGAIN[] = "\r\nPress any key to show the sign again.\r\n";
static const char GOING_ON[] = "Going on in 10 seconds, or at a key.\r\n";
// The BIOS timer ticks 18.2 times a second.
enum : uint16_t { ERROR_PAUSE_TICKS = 182 };

struct StartFile {
    FileCursor file;
    bool echo = true;
    bool sign_line_seen = false;
    bool sign_ran = false;
    uint32_t first_sign_line = 0;  // where in the file
};

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

static char* skip_blanks(char* p)
{
    while (is_blank(*p)) {
        ++p;
    }
    return p;
}

static char capital(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// Whether the word, of length bytes, is the command in capitals.
static bool is_word(const char* word, uint8_t length, const char* command)
{
    uint8_t i = 0;
    for (; i < length && command[i] != 0; ++i) {
        if (capital(word[i]) != command[i]) {
            return false;
        }
    }
    return i == length && command[i] == 0;
}

// The next line, its line feed and carriage return dropped, cut at
// LINE_MOST_BYTES; false at the end of the file.
static bool read_line(StartFile* start, char line[LINE_MOST_BYTES + 1])
{
    uint8_t length = 0;
    bool any = false;
    for (;;) {
        char c = 0;
        uint32_t done = 0;
        if (file_read(&start->file, kernel_address(&c), 1, &done) != FileError::none) {
            stop("AUTOEXEC.BAT cannot be read: the disk is damaged.");
        }
        if (done == 0 || c == END_OF_TEXT) {
            start->file.position = start->file.size;
            break;
        }
        any = true;
        if (c == '\n') {
            break;
        }
        if (c != '\r' && length < LINE_MOST_BYTES) {
            line[length++] = c;
        }
    }
    line[length] = 0;
    return any;
}

// Takes "> NAME" out of the line; NAME, or an empty name when the line has
// none.  A '>' between double quotes belongs to an argument.
static bool take_redirection(char* line, char name[LINE_MOST_BYTES + 1])
{
    bool quoted = false;
    for (char* p = line; *p != 0; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        }
        if (*p != '>' || quoted) {
            continue;
        }
        char* from = skip_blanks(p + 1);
        uint8_t length = 0;
        while (from[length] != 0 && !is_blank(from[length])) {
            name[length] = from[length];
            ++length;
        }
        name[length] = 0;
        // The rest of the line closes up over it.
        char* rest = from + length;
        while ((*p++ = *rest++) != 0) {
        }
        return true;
    }
    return false;
}

static void write_output(const char* text)
{
    uint16_t count = 0;
    while (text[count] != 0) {
        ++count;
    }
    uint16_t done = 0;
    handle_write(STANDARD_OUTPUT, kernel_address(text), count, &done);
}

// ECHO, ECHO ON, ECHO OFF, ECHO text; "ECHO." is an empty line.
static void echo(char* arguments, StartFile* start)
{
    if (*arguments != '.') {
        char* word = skip_blanks(arguments);
        if (*word == 0) {
            write_output(start->echo ? "ECHO is on\r\n" : "ECHO is off\r\n");
            return;
        }
        uint8_t length = 0;
        while (word[length] != 0 && !is_blank(word[length])) {
            ++length;
        }
        if (*skip_blanks(word + length) == 0 && (is_word(word, length, "ON") || is_word(word, length, "OFF"))) {
            start->echo = length == 2;
            return;
        }
    }
    // The separator after ECHO is not shown.
    write_output(arguments + 1);
    write_output("\r\n");
}

static bool same(const char* a, const char* b, uint8_t count)
{
    for (uint8_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// The program a command names: as given when it has an extension, else
// NAME.COM, then NAME.EXE.
static const DirectoryEntry* find_program(char entry_name[NAME_BYTES])
{
    char* extension = entry_name + STEM_BYTES;
    if (*extension != ' ') {
        for (const char* runnable : PROGRAM_EXTENSIONS) {
            if (same(extension, runnable, EXTENSION_BYTES)) {
                return volume_find_file(entry_name);
            }
        }
        return nullptr;
    }
    for (const char* runnable : PROGRAM_EXTENSIONS) {
        for (uint8_t i = 0; i < EXTENSION_BYTES; ++i) {
            extension[i] = runnable[i];
        }
        if (const DirectoryEntry* entry = volume_find_file(entry_name)) {
            return entry;
        }
    }
    return nullptr;
}

static void say_load_error(LoadError error, const DirectoryEntry& file)
{
    char name[SHOWN_NAME_BYTES];
    shown_name(file.name, name);
    switch (error) {
    case LoadError::too_big: console_write_text(TOO_BIG); return;
    case LoadError::unreadable:
        console_write_text(name);
        console_write_text(": a sector of it cannot be read.\r\n");
        return;
    default:
        console_write_text(name);
        console_write_text(" is damaged.\r\n");
        return;
    }
}

// False when the line failed, and has said so.
static bool run_command(char* command, StartFile* start, uint32_t line_start)
{
    char* end = command;
    while (*end != 0 && !is_blank(*end)) {
        ++end;
    }
    const uint8_t length = (uint8_t)(end - command);
    if (is_word(command, length, "REM")) {
        return true;
    }
    if (is_word(command, length, "ECHO") || (length == 5 && is_word(command, 4, "ECHO") && command[4] == '.')) {
        echo(command + 4, start);
        return true;
    }

    // The tail keeps what separates it from the command, as DOS passes it.
    uint8_t tail_length = 0;
    while (end[tail_length] != 0 && tail_length < TAIL_MOST_BYTES) {
        ++tail_length;
    }
    const char separator = *end;
    *end = 0;
    char entry_name[NAME_BYTES];
    const bool named = directory_name(command, entry_name);
    *end = separator;
    const bool sign = named && same(entry_name, SIGN_STEM, STEM_BYTES);
    const DirectoryEntry* program = named ? find_program(entry_name) : nullptr;
    if (sign && !start->sign_line_seen) {
        start->sign_line_seen = true;
        start->first_sign_line = line_start;
    }
    if (program == nullptr) {
        console_write_text(BAD_COMMAND);
        return false;
    }
    const LoadError error = run_program(*program, end, tail_length);
    if (error != LoadError::none) {
        say_load_error(error, *program);
        return false;
    }
    start->sign_ran = start->sign_ran || sign;
    return true;
}

// A line that fails keeps its message on the screen for a while, where the
// sign would cover it at once; a kiosk that nobody attends goes on.
static void run_line(char* line, StartFile* start, uint32_t line_start)
{
    char* command = skip_blanks(line);
    bool shown = start->echo;
    if (*command == '@') {
        shown = false;
        command = skip_blanks(command + 1);
    }
    // An empty line, or a label (":NAME", "::" for a remark).
    if (*command == 0 || *command == ':') {
        return;
    }
    if (shown) {
        console_write_text(PROMPT);
        console_write_text(command);
        console_write_text("\r\n");
    }
    bool ran = false;
    char output[LINE_MOST_BYTES + 1];
    if (take_redirection(command, output) && (output[0] == 0 || handles_redirect_output(output) != DosError::none)) {
        console_write_text(FILE_CREATION_ERROR);
    } else {
        ran = run_command(command, start, line_start);
    }
    handles_reset_standard();
    if (!ran) {
        console_write_text(GOING_ON);
        console_pause(ERROR_PAUSE_TICKS);
    }
}

void run_start_file()
{
    const DirectoryEntry* entry = volume_find_file(START_FILE_NAME);
    if (entry == nullptr) {
        stop("There is no AUTOEXEC.BAT on the disk, so no sign to show.");
    }
    StartFile start;
    file_open(&start.file, *entry);
    handles_reset_standard();
    for (;;) {
        char line[LINE_MOST_BYTES + 1];
        const uint32_t line_start = start.file.position;
        if (read_line(&start, line)) {
            run_line(line, &start, line_start);
            continue;
        }
        if (start.sign_ran) {
            console_write_text(AGAIN);
            console_wait_for_key();
            start.sign_ran = false;
            start.file.position = start.first_sign_line;
            continue;
        }
        if (start.sign_line_seen) {
            stop("RAVIK, on its line of AUTOEXEC.BAT, could not be run, so there is no sign to show.");
        }
        stop("AUTOEXEC.BAT has no line that runs RAVIK, so there is no sign to show.");
    }
}

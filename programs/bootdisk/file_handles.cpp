/*
 * Keeps one table of handles, whose index is the number a program holds, and sends reads and
 * writes to the console, a disk file or a host file by the slot's kind. Slots 0 to 2 become the
 * console in handles_reset_standard, 3 and 4 are never opened, and 5 to 12 go to opened and
 * created files. Each of those records its owner, so that handles_close_owned can release them
 * together.
 */
#include "programs/bootdisk/file_handles.h"

#include "programs/bootdisk/console.h"
#include "programs/bootdisk/dos_names.h"
#include "programs/bootdisk/host_port.h"
#include "programs/bootdisk/linear_memory.h"

enum : uint16_t {
    STANDARD_HANDLES = 3,
    FIRST_FILE_HANDLE = 5,
    FILE_HANDLES = 8,
    HANDLE_COUNT = FIRST_FILE_HANDLE + FILE_HANDLES,
};
// The mode is the low three bits of the access byte: 40h counts as reading, while 42h gives 2 and
// is refused.
enum : uint8_t { ACCESS_MODE_MASK = 0x07, ACCESS_READ = 0x00 };

enum class HandleKind : uint8_t { closed, console, disk_file, host_file };

// The defaults make a closed slot, so assigning Handle{} both closes a handle and clears the
// cursor and name of its last use.
struct Handle {
    HandleKind kind = HandleKind::closed;
    uint16_t owner = 0;
    FileCursor file;                   // a disk file's
    char name[SHOWN_NAME_BYTES] = {};  // a host file's
};

static Handle handles[HANDLE_COUNT];

// Until this has run the standard handles are closed and writes to them fail. It overwrites a
// redirection, so handles_redirect_output has to come after it.
void handles_reset_standard()
{
    for (uint16_t i = 0; i < STANDARD_HANDLES; ++i) {
        handles[i] = Handle{};
        handles[i].kind = HandleKind::console;
    }
}

static Handle* open_handle(uint16_t handle)
{
    if (handle >= HANDLE_COUNT || handles[handle].kind == HandleKind::closed) {
        return nullptr;
    }
    return &handles[handle];
}

// Finds the lowest closed slot without reserving it: it stays free until the caller sets its kind,
// so a later failure has nothing to undo.
static DosError free_handle(uint16_t* handle)
{
    for (uint16_t i = FIRST_FILE_HANDLE; i < HANDLE_COUNT; ++i) {
        if (handles[i].kind == HandleKind::closed) {
            *handle = i;
            return DosError::none;
        }
    }
    return DosError::too_many_open_files;
}

static DosError make_host_file(const char* name, uint16_t owner, Handle* handle)
{
    char entry_name[NAME_BYTES];
    // Checked before the slot is touched, so a bad name leaves a redirected output as it was.
    if (!directory_name(name, entry_name)) {
        return DosError::file_not_found;
    }
    *handle = Handle{};
    handle->kind = HandleKind::host_file;
    handle->owner = owner;
    // The host gets the name by way of the directory's form: a:\out.txt becomes OUT.TXT.
    shown_name(entry_name, handle->name);
    host_file_created(handle->name);
    return DosError::none;
}

DosError handle_create(const char* name, uint16_t owner, uint16_t* handle)
{
    DosError error = free_handle(handle);
    if (error == DosError::none) {
        error = make_host_file(name, owner, &handles[*handle]);
    }
    return error;
}

DosError handles_redirect_output(const char* name) { return make_host_file(name, 0, &handles[STANDARD_OUTPUT]); }

DosError handle_open(const char* name, uint8_t access, uint16_t owner, uint16_t* handle)
{
    char entry_name[NAME_BYTES];
    const DirectoryEntry* entry = directory_name(name, entry_name) ? volume_find_file(entry_name) : nullptr;
    if (entry == nullptr) {
        return DosError::file_not_found;
    }
    // The disk is never written.
    if ((access & ACCESS_MODE_MASK) != ACCESS_READ) {
        return DosError::access_denied;
    }
    DosError error = free_handle(handle);
    if (error == DosError::none) {
        Handle& opened = handles[*handle];
        opened = Handle{};
        opened.kind = HandleKind::disk_file;
        opened.owner = owner;
        file_open(&opened.file, *entry);
    }
    return error;
}

DosError handle_close(uint16_t handle)
{
    Handle* h = open_handle(handle);
    if (h == nullptr) {
        return DosError::invalid_handle;
    }
    *h = Handle{};
    return DosError::none;
}

DosError handle_read(uint16_t handle, uint32_t to, uint16_t count, uint16_t* done)
{
    Handle* h = open_handle(handle);
    *done = 0;
    if (h == nullptr) {
        return DosError::invalid_handle;
    }
    switch (h->kind) {
    case HandleKind::console: *done = console_read_line(to, count); return DosError::none;
    case HandleKind::disk_file: {
        uint32_t read = 0;
        const FileError error = file_read(&h->file, to, count, &read);
        *done = (uint16_t)read;
        return error == FileError::none ? DosError::none : DosError::read_fault;
    }
    default: return DosError::access_denied;
    }
}

DosError handle_write(uint16_t handle, uint32_t from, uint16_t count, uint16_t* done)
{
    Handle* h = open_handle(handle);
    *done = 0;
    if (h == nullptr) {
        return DosError::invalid_handle;
    }
    switch (h->kind) {
    case HandleKind::console:
        for (uint16_t i = 0; i < count; ++i) {
            console_write(linear_read_byte(from + i));
        }
        break;
    case HandleKind::host_file:
        // A write of nothing sets a DOS file's length to its position,
        // which for a file only ever appended to changes nothing.
        if (count != 0) {
            host_file_written(h->name, from, count);
        }
        break;
    default: return DosError::access_denied;
    }
    *done = count;
    return DosError::none;
}

// Passes over the standard handles, so a redirected output, whose owner is 0, stays open.
void handles_close_owned(uint16_t owner)
{
    for (uint16_t i = FIRST_FILE_HANDLE; i < HANDLE_COUNT; ++i) {
        if (handles[i].kind != HandleKind::closed && handles[i].owner == owner) {
            handles[i] = Handle{};
        }
    }
}

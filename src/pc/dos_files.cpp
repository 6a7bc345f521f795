// DOS file handles over host files and the character devices. Positions are DOS's
// 32-bit unsigned file pointers: a seek before the start wraps to a huge position, from
// which reads give nothing and writes fail, as on a FAT drive.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>

#include "pc/dos.h"
#include "pc/dos_devices.h"
#include "pc/dos_drive.h"
#include "pc/dos_handles.h"
#include "pc/dos_host.h"
#include "pc/memory.h"

namespace pc {
namespace {

// Files may not grow past 2 GB; larger positions come only from wrapped seeks.
constexpr uint64_t largest_file = 0x7FFFFFFF;

// A slot is free while kind is closed. fd is used only for files and device only for devices. The
// DOS file pointer lives in position, and reads and writes pass it to pread or pwrite, so the host
// descriptor's own offset is never used.
struct Handle {
    enum class Kind { closed, file, device } kind = Kind::closed;
    int fd = -1;
    Device device = Device::none;
    uint32_t position = 0;
    // The low three bits of the open mode; sharing bits are dropped.
    uint8_t access = 0;  // 0 read, 1 write, 2 read/write
};

// The index is the DOS handle number and also the byte offset past 18h in the PSP's job file
// table.
std::array<Handle, handle_count> handles;

// Keeps the PSP's job file table in step: FFh for a free slot.
void update_job_file_table(int index) {
    uint8_t value = 0xFF;
    const Handle& h = handles[index];
    if (h.kind == Handle::Kind::device) {
        value = h.device == Device::aux ? 0 : h.device == Device::prn ? 2 : 1;
    } else if (h.kind == Handle::Kind::file) {
        value = uint8_t(3 + index);
    }
    poke8(dos_psp_segment(), uint16_t(0x18 + index), value);
}

// Takes the lowest free slot. When every slot is taken, the host descriptor is closed so it does
// not leak; device handles carry fd -1 and are not closed.
uint16_t take_handle(Handle handle, uint16_t& number) {
    for (int i = 0; i < handle_count; ++i) {
        if (handles[i].kind == Handle::Kind::closed) {
            handles[i] = handle;
            update_job_file_table(i);
            number = uint16_t(i);
            return 0;
        }
    }
    if (handle.fd >= 0) close(handle.fd);
    return dos_error::too_many_open_files;
}

// The host path of the file the program last opened for reading, outside its own
// directory (settings, drivers): the picture or text it shows.
std::string last_opened;

// Callers turn a null result into error 06h.
Handle* find_handle(uint16_t number) {
    if (number >= handle_count || handles[number].kind == Handle::Kind::closed) return nullptr;
    return &handles[number];
}

bool host_stat(const std::string& path, struct stat& info) { return stat(path.c_str(), &info) == 0; }

// Only the owner's write bit decides.
bool read_only(const struct stat& info) { return !(info.st_mode & S_IWUSR); }

uint16_t open_error(int error) {
    // Every errno except ENOENT becomes 05h.
    return error == ENOENT ? dos_error::file_not_found : dos_error::access_denied;
}

void close_handle(Handle& h) {
    if (h.kind == Handle::Kind::file) close(h.fd);
    // Resets the slot to closed; the caller updates the job file table afterwards.
    h = Handle{};
}

}  // namespace

// Directories get only the directory bit. Files get archive, plus read-only when the owner cannot
// write. Names with a leading dot, other than "." and "..", are hidden. System and volume are
// never set.
uint8_t host_attributes(const std::string& host_name, const struct stat& info) {
    uint8_t attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes |= dos_attribute::directory;
    } else {
        attributes |= dos_attribute::archive;
        if (read_only(info)) attributes |= dos_attribute::read_only;
    }
    if (!host_name.empty() && host_name[0] == '.' && host_name != "." && host_name != "..") {
        attributes |= dos_attribute::hidden;
    }
    return attributes;
}

void dos_date_time(time_t stamp, uint16_t& date, uint16_t& time) {
    std::tm local{};
    localtime_r(&stamp, &local);
    int year = local.tm_year + 1900;
    if (year < 1980) {
        date = (1 << 5) | 1;  // 1 January 1980, the first day DOS can stamp
        time = 0;
        return;
    }
    if (year > 2107) year = 2107;
    // Bits are (year - 1980) << 9, month << 5, day for the date, and hour << 11, minute << 5,
    // second / 2 for the time. 15 March 1995 at 14:30:45 gives date 1E6Fh and time 73D6h. The year
    // is capped at 2107, the largest that 7 bits hold.
    date = uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

uint16_t dos_open(const char* name, uint8_t access_mode, uint16_t& handle) {
    uint8_t access = access_mode & 0x07;
    if (access > 2) return dos_error::invalid_access_mode;
    ResolvedName resolved = resolve_dos_name(name, false);
    // Device names open whatever their directory part, because resolve_dos_name returns before it
    // checks that part.
    if (resolved.device != Device::none) {
        Handle h;
        h.kind = Handle::Kind::device;
        h.device = resolved.device;
        h.access = access;
        return take_handle(h, handle);
    }
    if (resolved.error) return resolved.error;
    if (resolved.host_path.empty()) return dos_error::file_not_found;
    struct stat info {};
    if (!host_stat(resolved.host_path, info)) return dos_error::file_not_found;
    if (S_ISDIR(info.st_mode)) return dos_error::access_denied;
    // Read-only is checked from the mode bits before the open, so the refusal does not depend on
    // host privileges.
    if (access != 0 && read_only(info)) return dos_error::access_denied;
    static constexpr int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    int fd = ::open(resolved.host_path.c_str(), flags[access] | O_CLOEXEC);
    if (fd < 0) return open_error(errno);
    Handle h;
    h.kind = Handle::Kind::file;
    h.fd = fd;
    h.access = access;
    uint16_t error = take_handle(h, handle);
    // The test of rfind at 0 is a prefix test, so only files read from outside the program's host
    // directory are recorded, and only once a handle was actually obtained.
    if (error == 0 && access == 0 && resolved.host_path.rfind(program_host_directory(), 0) != 0)
        last_opened = resolved.host_path;
    return error;
}

std::string dos_last_opened_file() { return last_opened; }

uint16_t dos_create(const char* name, uint16_t attributes, uint16_t& handle) {
    ResolvedName resolved = resolve_dos_name(name, false);
    // Creating a device name opens it for reading and writing instead.
    if (resolved.device != Device::none) return dos_open(name, 2, handle);
    if (resolved.error) return resolved.error;
    if (!resolved.name_valid || resolved.last == "." || resolved.last == "..")
        return dos_error::path_not_found;
    std::string path = resolved.host_path;
    if (!path.empty()) {
        struct stat info {};
        if (host_stat(path, info) && (S_ISDIR(info.st_mode) || read_only(info)))
            return dos_error::access_denied;
    } else {
        path = host_join(resolved.directory, new_host_name(resolved.last));
    }
    // An existing file is truncated, and a new one is made with mode 0666 before the host umask.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // ENOENT is reported as 05h rather than 02h, since the directory was found to exist during
    // resolution.
    if (fd < 0) return open_error(errno == ENOENT ? EACCES : errno);
    // A read-only attribute takes effect for later opens; this handle stays writable.
    if (attributes & dos_attribute::read_only) {
        struct stat info {};
        if (fstat(fd, &info) == 0) fchmod(fd, info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    }
    Handle h;
    h.kind = Handle::Kind::file;
    h.fd = fd;
    h.access = 2;
    // If the table is full, the descriptor is closed but the file stays created or truncated.
    return take_handle(h, handle);
}

uint16_t dos_close(uint16_t handle) {
    Handle* h = find_handle(handle);
    if (!h) return dos_error::invalid_handle;
    close_handle(*h);
    // Runs after the reset, so the job file table shows FFh for the freed slot.
    update_job_file_table(handle);
    return 0;
}

uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    Handle* h = find_handle(handle);
    if (!h) return dos_error::invalid_handle;
    // A null buffer is allowed only with a count of zero.
    if (h->access == 1 || (!buffer && count)) return dos_error::access_denied;
    if (h->kind == Handle::Kind::device) {
        done = device_read(h->device, static_cast<uint8_t*>(buffer), count);
        // Device reads never fail; done counts only what the device delivered.
        return 0;
    }
    // A position past 7FFFFFFFh can only come from a wrapped seek; the read succeeds with 0 bytes.
    if (h->position > largest_file) return 0;
    ssize_t got = pread(h->fd, buffer, count, off_t(h->position));
    if (got < 0) return dos_error::access_denied;
    // At end of file pread returns 0, so done is 0 and the call still succeeds.
    done = uint16_t(got);
    h->position += done;
    return 0;
}

uint16_t dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    done = 0;
    Handle* h = find_handle(handle);
    if (!h) return dos_error::invalid_handle;
    if (h->access == 0 || (!buffer && count)) return dos_error::access_denied;
    if (h->kind == Handle::Kind::device) {
        done = device_write(h->device, static_cast<const uint8_t*>(buffer), count);
        return 0;
    }
    // Past the largest file the drive is full: nothing is written (not an error).
    if (uint64_t(h->position) + count > largest_file) return 0;
    if (count == 0) {
        // A write of no bytes cuts or extends the file to the file pointer.
        if (ftruncate(h->fd, off_t(h->position)) != 0) return dos_error::access_denied;
        return 0;
    }
    ssize_t put = pwrite(h->fd, buffer, count, off_t(h->position));
    if (put < 0) return dos_error::access_denied;
    // done may be less than count after a partial host write.
    done = uint16_t(put);
    h->position += done;
    return 0;
}

uint16_t dos_seek(uint16_t handle, uint8_t method, int32_t offset, uint32_t& position) {
    Handle* h = find_handle(handle);
    if (!h) return dos_error::invalid_handle;
    // An invalid handle is reported before an invalid method.
    if (method > 2) return dos_error::invalid_function;
    if (h->kind == Handle::Kind::device) {
        position = 0;
        return 0;
    }
    uint32_t origin = 0;
    if (method == 1) origin = h->position;
    if (method == 2) {
        struct stat info {};
        if (fstat(h->fd, &info) != 0) return dos_error::access_denied;
        origin = uint32_t(info.st_size);
    }
    // The sum wraps in 32 bits: method 0 with offset -10 gives FFFFFFF6h, and this is not an
    // error.
    h->position = origin + uint32_t(offset);
    position = h->position;
    return 0;
}

uint16_t dos_delete(const char* name) {
    ResolvedName resolved = resolve_dos_name(name, false);
    // Device names cannot be deleted (05h).
    if (resolved.device != Device::none) return dos_error::access_denied;
    if (resolved.error) return resolved.error;
    if (resolved.host_path.empty()) return dos_error::file_not_found;
    struct stat info {};
    if (!host_stat(resolved.host_path, info)) return dos_error::file_not_found;
    // Directories and read-only files give 05h rather than being removed.
    if (S_ISDIR(info.st_mode) || read_only(info)) return dos_error::access_denied;
    if (unlink(resolved.host_path.c_str()) != 0) return open_error(errno);
    return 0;
}

uint16_t dos_rename(const char* old_name, const char* new_name) {
    ResolvedName from = resolve_dos_name(old_name, false);
    if (from.device != Device::none) return dos_error::access_denied;
    if (from.error) return from.error;
    if (from.host_path.empty()) return dos_error::file_not_found;
    ResolvedName to = resolve_dos_name(new_name, false);
    if (to.device != Device::none) return dos_error::access_denied;
    if (to.error) return to.error;
    if (!to.name_valid || to.last == "." || to.last == "..") return dos_error::path_not_found;
    // DOS never replaces a file by renaming another onto it.
    if (!to.host_path.empty()) return dos_error::access_denied;
    // The new host name is made in the target's directory, so a host rename can also move the
    // entry between directories; host failures such as EXDEV become 05h through open_error.
    std::string path = host_join(to.directory, new_host_name(to.last));
    if (::rename(from.host_path.c_str(), path.c_str()) != 0) return open_error(errno);
    return 0;
}

uint16_t dos_get_attributes(const char* name, uint16_t& attributes) {
    ResolvedName resolved = resolve_dos_name(name, false);
    if (resolved.device != Device::none) return dos_error::file_not_found;
    if (resolved.error) return resolved.error;
    if (resolved.host_path.empty()) return dos_error::file_not_found;
    struct stat info {};
    if (!host_stat(resolved.host_path, info)) return dos_error::file_not_found;
    size_t slash = resolved.host_path.find_last_of('/');
    // Attributes are derived from the host name and mode; nothing is stored on the file.
    attributes = host_attributes(resolved.host_path.substr(slash + 1), info);
    return 0;
}

uint16_t dos_set_attributes(const char* name, uint16_t attributes) {
    ResolvedName resolved = resolve_dos_name(name, false);
    if (resolved.device != Device::none) return dos_error::file_not_found;
    if (resolved.error) return resolved.error;
    if (resolved.host_path.empty()) return dos_error::file_not_found;
    struct stat info {};
    if (!host_stat(resolved.host_path, info)) return dos_error::file_not_found;
    // Requesting the directory or volume bit, or targeting a directory, gives 05h. Hidden, system
    // and archive bits are accepted but change nothing.
    if ((attributes & (dos_attribute::directory | dos_attribute::volume)) || S_ISDIR(info.st_mode)) {
        return dos_error::access_denied;
    }
    mode_t mode = info.st_mode & 07777;
    // Setting read-only clears every write bit; clearing it restores only the owner's. The 07777
    // mask keeps the permission and special bits.
    mode = (attributes & dos_attribute::read_only) ? mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)
                                                   : mode | S_IWUSR;
    if (chmod(resolved.host_path.c_str(), mode) != 0) return dos_error::access_denied;
    return 0;
}

uint16_t handle_device_information(uint16_t handle, uint16_t& information) {
    Handle* h = find_handle(handle);
    if (!h) return dos_error::invalid_handle;
    // For a file, the low six bits hold the drive number counted from A, so 2 is C:. Devices set
    // bit 7, and CON, NUL and CLOCK$ add their standard-device bits.
    information = 0x0002;
    if (h->kind == Handle::Kind::device) {
        information = 0x0080;
        if (h->device == Device::con) information |= 0x0003;  // standard input and output
        if (h->device == Device::nul) information |= 0x0004;
        if (h->device == Device::clock) information |= 0x0008;
    }
    return 0;
}

// Closes every slot, including the standard ones, and marks each one free (FFh) in the job file
// table.
void close_process_handles() {
    for (int i = 0; i < handle_count; ++i) {
        close_handle(handles[i]);
        update_job_file_table(i);
    }
}

void handles_power_on() {
    close_process_handles();
    last_opened.clear();
    // Standard input, output and error on CON, then AUX and PRN.
    const Device standard[] = {Device::con, Device::con, Device::con, Device::aux, Device::prn};
    // Handles 0 to 4 become CON, CON, CON, AUX and PRN with read/write access, so the job file
    // table then starts 1, 1, 1, 0, 2, followed by FFh for the other slots.
    for (int i = 0; i < 5; ++i) {
        handles[i].kind = Handle::Kind::device;
        handles[i].device = standard[i];
        handles[i].access = 2;
    }
    for (int i = 0; i < handle_count; ++i) update_job_file_table(i);
}

}  // namespace pc

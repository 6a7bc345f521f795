// DOS find first / find next. The search state lives in the DTA's 21 reserved bytes, as
// in DOS, so that searches with different DTAs can run interleaved:
//   00h drive (3 = C:), 01h-0Bh the 11-byte template, 0Ch attribute mask,
//   0Dh word: index of the next entry to look at (FFFFh: search ended),
//   0Fh word: slot of the directory listing, 11h dword: the slot's serial number.
// A slot holds one directory's listing, taken at find first in host name order (the
// order that also fixes the short aliases); slots are reused oldest first, and a DTA
// whose slot was reused for another directory ends with "no more files".
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <ctime>
#include <vector>

#include "pc/dos.h"
#include "pc/dos_drive.h"
#include "pc/dos_handles.h"
#include "pc/power_on.h"

namespace pc {
namespace {

struct FoundEntry {
    NameForm form;
    uint8_t attributes;
    uint16_t time, date;
    uint32_t size;
};

struct Listing {
    std::string directory;
    std::vector<FoundEntry> entries;
    uint32_t serial = 0;  // 0: free
    uint64_t last_use = 0;
};

constexpr int slot_count = 32;
constexpr uint16_t search_ended = 0xFFFF;
constexpr uint8_t device_attribute = 0x40;
constexpr uint8_t excluding_bits = dos_attribute::hidden | dos_attribute::system | dos_attribute::directory;

std::array<Listing, slot_count> listings;
uint32_t next_serial = 1;
uint64_t use_counter = 0;
uint8_t* current_dta = nullptr;

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | uint32_t(get16(p + 2)) << 16; }
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, uint16_t(v));
    put16(p + 2, uint16_t(v >> 16));
}

FoundEntry entry_for(const std::string& host_name, const NameForm& form, const struct stat& info) {
    FoundEntry entry{form, host_attributes(host_name, info), 0, 0, 0};
    dos_date_time(info.st_mtime, entry.date, entry.time);
    if (!S_ISDIR(info.st_mode)) entry.size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : uint32_t(info.st_size);
    return entry;
}

void read_listing(Listing& listing, const std::string& directory, bool drive_root) {
    listing.directory = directory;
    listing.entries.clear();
    struct stat info {};
    // "." and ".." appear in every directory except a drive's root.
    if (!drive_root && stat(directory.c_str(), &info) == 0) {
        NameForm dot;
        dot.fill(' ');
        dot[0] = '.';
        listing.entries.push_back(entry_for(".", dot, info));
        dot[1] = '.';
        std::string parent = directory.substr(0, directory.find_last_of('/'));
        if (stat(parent.empty() ? "/" : parent.c_str(), &info) == 0)
            listing.entries.push_back(entry_for("..", dot, info));
    }
    for (const ShortName& name : host_short_names(directory)) {
        // Only files and directories are DOS entries; dangling links, sockets and the like are not.
        if (stat(host_join(directory, name.host_name).c_str(), &info) != 0) continue;
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
        listing.entries.push_back(entry_for(name.host_name, name.form, info));
    }
}

int listing_slot(const std::string& directory) {
    int oldest = 0;
    for (int i = 0; i < slot_count; ++i) {
        if (listings[i].serial != 0 && listings[i].directory == directory) return i;
        if (listings[i].last_use < listings[oldest].last_use) oldest = i;
    }
    listings[oldest].serial = next_serial++;
    return oldest;
}

void fill_found(uint8_t* dta, const FoundEntry& entry) {
    dta[dta_offset::attribute] = entry.attributes;
    put16(dta + dta_offset::time, entry.time);
    put16(dta + dta_offset::date, entry.date);
    put32(dta + dta_offset::size, entry.size);
    std::memset(dta + dta_offset::name, 0, 13);
    std::string text = name_form_text(entry.form);
    std::memcpy(dta + dta_offset::name, text.data(), text.size());
}

// Goes on from the entry index kept in the DTA.
uint16_t search_on(uint8_t* dta) {
    uint16_t index = get16(dta + 0x0D);
    uint16_t slot = get16(dta + 0x0F);
    if (index == search_ended || slot >= slot_count || listings[slot].serial == 0 ||
        listings[slot].serial != get32(dta + 0x11)) {
        return dos_error::no_more_files;
    }
    Listing& listing = listings[slot];
    listing.last_use = ++use_counter;
    NameForm pattern;
    std::memcpy(pattern.data(), dta + 1, pattern.size());
    uint8_t mask = dta[0x0C];
    for (size_t i = index; i < listing.entries.size(); ++i) {
        const FoundEntry& entry = listing.entries[i];
        // Hidden, system and directory entries need their bit in the mask; read-only and
        // archive never keep an entry out.
        if (entry.attributes & excluding_bits & ~mask) continue;
        if (!name_form_matches(pattern, entry.form)) continue;
        put16(dta + 0x0D, uint16_t(i + 1));
        fill_found(dta, entry);
        return 0;
    }
    put16(dta + 0x0D, search_ended);
    return dos_error::no_more_files;
}

}  // namespace

void dos_set_dta(uint8_t* dta) { current_dta = dta; }
uint8_t* dos_get_dta() { return current_dta; }

uint16_t dos_find_first(const char* pattern, uint16_t attribute_mask) {
    uint8_t* dta = current_dta;
    if (!dta) return dos_error::invalid_function;
    std::memset(dta, 0, 0x15);
    dta[0] = 3;
    put16(dta + 0x0D, search_ended);
    ResolvedName resolved = resolve_dos_name(pattern, true);
    if (resolved.device != Device::none) {
        // A device is found under its own name, with the time of the call.
        FoundEntry entry{};
        std::string name = device_name(resolved.device);
        entry.form.fill(' ');
        std::memcpy(entry.form.data(), name.data(), name.size());
        entry.attributes = device_attribute;
        std::time_t now = std::time(nullptr);
        uint16_t time_unused = 0;
        dos_date_time(now, entry.date, time_unused);
        uint32_t hundredths = clock_peek();
        uint32_t seconds = hundredths / 100;
        entry.time = uint16_t((seconds / 3600) << 11 | (seconds / 60 % 60) << 5 | (seconds % 60) / 2);
        fill_found(dta, entry);
        return 0;
    }
    if (resolved.error) return resolved.error;
    if (!resolved.name_valid) return dos_error::file_not_found;
    std::memcpy(dta + 1, resolved.form.data(), resolved.form.size());
    dta[0x0C] = uint8_t(attribute_mask);
    // A mask of exactly 08h asks for the volume label only; the host drive has none.
    if ((attribute_mask & 0xFF) == dos_attribute::volume) return dos_error::no_more_files;
    int slot = listing_slot(resolved.directory);
    read_listing(listings[slot], resolved.directory, resolved.drive_root);
    put16(dta + 0x0D, 0);
    put16(dta + 0x0F, uint16_t(slot));
    put32(dta + 0x11, listings[slot].serial);
    return search_on(dta);
}

uint16_t dos_find_next() {
    if (!current_dta) return dos_error::no_more_files;
    return search_on(current_dta);
}

void find_power_on() {
    for (Listing& listing : listings) listing = Listing{};
    current_dta = nullptr;
}

}  // namespace pc

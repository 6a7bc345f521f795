#include "pc/dos_names.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace pc {
namespace {

// Characters MS-DOS refuses inside a name (its terminator table), besides 00h-1Fh.
constexpr std::string_view refused_characters = " \"+,./:;<=>[\\]|";

bool name_character(unsigned char c) {
    return c >= 0x20 && refused_characters.find(char(c)) == std::string_view::npos && c != '*' && c != '?';
}

char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

struct DeviceEntry {
    const char* name;
    Device device;
};
constexpr DeviceEntry device_table[] = {
    {"CON", Device::con},   {"NUL", Device::nul},   {"PRN", Device::prn},   {"LPT1", Device::lpt1},
    {"LPT2", Device::lpt2}, {"LPT3", Device::lpt3}, {"AUX", Device::aux},   {"COM1", Device::com1},
    {"COM2", Device::com2}, {"COM3", Device::com3}, {"COM4", Device::com4}, {"CLOCK$", Device::clock},
};

// A host name that DOS can show unchanged: 1-8 name characters, optionally a dot and
// 1-3 extension characters, ASCII only, no reserved device name.
bool host_name_fits(const std::string& host, NameForm& form) {
    if (host.empty() || host[0] == '.' || host.back() == '.') return false;
    size_t dot = host.find('.');
    if (dot != std::string::npos && host.find('.', dot + 1) != std::string::npos) return false;
    size_t name_length = dot == std::string::npos ? host.size() : dot;
    size_t extension_length = dot == std::string::npos ? 0 : host.size() - dot - 1;
    if (name_length > 8 || extension_length > 3) return false;
    for (char c : host) {
        if (c != '.' &&
            (static_cast<unsigned char>(c) >= 0x80 || !name_character(static_cast<unsigned char>(c)))) {
            return false;
        }
    }
    if (device_of_name(host) != Device::none) return false;
    return parse_name_component(host, false, form);
}

// The characters an alias keeps from a host name: letters, digits and the punctuation
// DOS allows, upper-cased; other characters become `_` (one per UTF-8 character);
// dots and spaces are dropped.
std::string alias_characters(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '.' || c == ' ') continue;
        if (c >= 0x80 && c < 0xC0) continue;  // UTF-8 continuation byte
        out += (c < 0x80 && name_character(c)) ? upper(char(c)) : '_';
    }
    return out;
}

NameForm make_form(const std::string& name, const std::string& extension) {
    NameForm form;
    form.fill(' ');
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 8), form.begin());
    std::copy_n(extension.begin(), std::min<size_t>(extension.size(), 3), form.begin() + 8);
    return form;
}

// `next_tail` remembers, for each alias stem, the first number not yet tried: forms only ever
// get taken, so every smaller number stays taken, and a folder of many names with one stem
// costs one try per name instead of a search from 1 each time.
// The stem and extension an alias of this host name is made from.
void alias_parts(const std::string& host, std::string& base, std::string& extension) {
    size_t start = host.find_first_not_of('.');
    std::string_view rest =
        start == std::string::npos ? std::string_view() : std::string_view(host).substr(start);
    size_t dot = rest.rfind('.');
    base = alias_characters(dot == std::string_view::npos ? rest : rest.substr(0, dot));
    extension = dot == std::string_view::npos ? std::string() : alias_characters(rest.substr(dot + 1));
    if (base.empty()) base = "_";
}

NameForm make_alias(const std::string& host, const std::set<NameForm>& taken,
                    std::map<std::string, unsigned>& next_tail) {
    std::string base, extension;
    alias_parts(host, base, extension);
    // An alias keeps at most six characters of the stem and three of the extension.
    unsigned& n = next_tail[base.substr(0, 6) + '.' + extension.substr(0, 3)];
    if (n == 0) n = 1;
    for (;; ++n) {
        std::string tail = "~" + std::to_string(n);
        NameForm form = make_form(base.substr(0, 8 - tail.size()) + tail, extension);
        if (!taken.count(form)) return form;
    }
}

std::vector<std::string> host_entry_names(const std::string& host_directory) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(host_directory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                names.emplace_back(entry->d_name);
            }
        }
        closedir(dir);
    }
    return names;
}

// Short names of a directory's entries, given in byte order (see host_short_names).
std::vector<ShortName> short_names_of(const std::vector<std::string>& names) {
    std::vector<ShortName> result(names.size());
    std::vector<bool> fits(names.size());
    std::set<NameForm> taken;
    std::map<std::string, unsigned> next_tail;
    // Names that fit claim their own form first, so that no alias can shadow one.
    for (size_t i = 0; i < names.size(); ++i) {
        result[i].host_name = names[i];
        fits[i] = host_name_fits(names[i], result[i].form) && taken.insert(result[i].form).second;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (fits[i]) continue;
        result[i].form = make_alias(names[i], taken, next_tail);
        taken.insert(result[i].form);
    }
    return result;
}

// The first character and the extension every DOS name this host name may get has: each of
// its aliases (the stem keeps at least its first character for any number below a million),
// and its own form when it fits, which a fitting name's alias characters equal. Names whose
// keys differ never compete for a form. Made as make_alias makes a stem and an extension,
// from their first characters only.
NameForm form_key(const std::string& host) {
    NameForm key;
    key.fill(' ');
    size_t start = host.find_first_not_of('.');
    std::string_view rest =
        start == std::string::npos ? std::string_view() : std::string_view(host).substr(start);
    size_t dot = rest.rfind('.');
    auto put = [](std::string_view text, char* to, size_t room) {
        size_t n = 0;
        for (size_t i = 0; i < text.size() && n < room; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '.' || c == ' ' || (c >= 0x80 && c < 0xC0)) continue;
            to[n++] = (c < 0x80 && name_character(c)) ? upper(char(c)) : '_';
        }
        return n;
    };
    if (put(dot == std::string_view::npos ? rest : rest.substr(0, dot), key.data(), 1) == 0) key[0] = '_';
    if (dot != std::string_view::npos) put(rest.substr(dot + 1), key.data() + 8, 3);
    return key;
}

}  // namespace

bool parse_name_component(std::string_view component, bool allow_wildcards, NameForm& form) {
    form.fill(' ');
    if (component.empty()) return false;
    int field_start = 0, field_size = 8, position = 0;
    bool in_extension = false, star = false;
    for (char raw : component) {
        unsigned char c = static_cast<unsigned char>(raw);
        if (c == '.') {
            if (in_extension) return false;
            in_extension = true;
            star = false;
            field_start = 8;
            field_size = 3;
            position = 0;
            continue;
        }
        if (c == '*' || c == '?') {
            if (!allow_wildcards) return false;
        } else if (!name_character(c)) {
            return false;
        }
        if (star) continue;  // characters after `*` in the same field are ignored
        if (c == '*') {
            for (int i = position; i < field_size; ++i) form[field_start + i] = '?';
            star = true;
            continue;
        }
        if (position < field_size) form[field_start + position++] = upper(char(c));
    }
    return form[0] != ' ';
}

std::string name_form_text(const NameForm& form) {
    std::string text(form.begin(), form.begin() + 8);
    text.erase(text.find_last_not_of(' ') + 1);
    std::string extension(form.begin() + 8, form.end());
    extension.erase(extension.find_last_not_of(' ') + 1);
    if (!extension.empty()) text += "." + extension;
    return text;
}

bool name_form_matches(const NameForm& pattern, const NameForm& name) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    }
    return true;
}

std::vector<ShortName> host_short_names(const std::string& host_directory) {
    std::vector<std::string> names = host_entry_names(host_directory);
    std::sort(names.begin(), names.end());
    return short_names_of(names);
}

std::string host_entry_dos_name(const std::string& host_directory, const std::string& host_name) {
    // Only the entries whose names share this one's key can take a form it could have: the
    // others need no alias made.
    const NameForm key = form_key(host_name);
    std::vector<std::string> names;
    bool present = false;
    for (std::string& name : host_entry_names(host_directory)) {
        if (form_key(name) != key) continue;
        present = present || name == host_name;
        names.push_back(std::move(name));
    }
    if (!present) return {};
    std::sort(names.begin(), names.end());
    for (const ShortName& entry : short_names_of(names))
        if (entry.host_name == host_name) return name_form_text(entry.form);
    return {};
}

std::string host_entry_with_form(const std::string& host_directory, const NameForm& form) {
    if (std::find(form.begin(), form.end(), '~') != form.end()) {
        for (ShortName& entry : host_short_names(host_directory)) {
            if (entry.form == form) return std::move(entry.host_name);
        }
        return {};
    }
    // Every alias holds a `~`, so this form can only be a host name shown unchanged: the
    // first such name in byte order claims it. No alias need be made.
    std::string found;
    for (std::string& name : host_entry_names(host_directory)) {
        if (name.size() > 12 || (!found.empty() && name >= found)) continue;
        NameForm own;
        if (host_name_fits(name, own) && own == form) found = std::move(name);
    }
    return found;
}

Device device_of_name(std::string_view last_component) {
    size_t end = last_component.find_first_of(".:");
    std::string_view base = last_component.substr(0, end);
    if (base.empty() || base.size() > 6) return Device::none;
    std::string upper_base;
    for (char c : base) upper_base += upper(c);
    for (const DeviceEntry& entry : device_table) {
        if (upper_base == entry.name) return entry.device;
    }
    return Device::none;
}

const char* device_name(Device device) {
    for (const DeviceEntry& entry : device_table) {
        if (entry.device == device) return entry.name;
    }
    return "";
}

}  // namespace pc

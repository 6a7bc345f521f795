// DOS (INT 21h) services over the host file system, presented as drive C:.
// Every call returns 0 on success or a DOS error number (the carry-set AX).
#pragma once
#include <cstdint>

namespace pc {

namespace dos_error {
constexpr uint16_t invalid_function = 0x01;
constexpr uint16_t file_not_found = 0x02;
constexpr uint16_t path_not_found = 0x03;
constexpr uint16_t too_many_open_files = 0x04;
constexpr uint16_t access_denied = 0x05;
constexpr uint16_t invalid_handle = 0x06;
constexpr uint16_t invalid_access_mode = 0x0C;
constexpr uint16_t no_more_files = 0x12;
}  // namespace dos_error

namespace dos_attribute {
constexpr uint8_t read_only = 0x01;
constexpr uint8_t hidden = 0x02;
constexpr uint8_t system = 0x04;
constexpr uint8_t volume = 0x08;
constexpr uint8_t directory = 0x10;
constexpr uint8_t archive = 0x20;
}  // namespace dos_attribute

// Disk transfer area as find first/next fill it.
namespace dta_offset {
constexpr int attribute = 0x15;
constexpr int time = 0x16;
constexpr int date = 0x18;
constexpr int size = 0x1A;
constexpr int name = 0x1E;  // 13 bytes, NUL-terminated 8.3 name
}  // namespace dta_offset
constexpr int dta_size = 43;

uint16_t dos_open(const char* name, uint8_t access_mode, uint16_t& handle);   // 3Dh
uint16_t dos_create(const char* name, uint16_t attributes, uint16_t& handle);  // 3Ch
uint16_t dos_close(uint16_t handle);                                           // 3Eh
uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);         // 3Fh
uint16_t dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done);  // 40h
// 42h: method 0 from the start, 1 from the current position, 2 from the end.
uint16_t dos_seek(uint16_t handle, uint8_t method, int32_t offset, uint32_t& position);
uint16_t dos_delete(const char* name);                          // 41h
// 56h: the new name must not exist yet (05h), its directory must (03h); one drive only.
uint16_t dos_rename(const char* old_name, const char* new_name);
uint16_t dos_get_attributes(const char* name, uint16_t& attributes);  // 43h/00h
uint16_t dos_set_attributes(const char* name, uint16_t attributes);   // 43h/01h: read-only bit only

void dos_set_dta(uint8_t* dta);  // 1Ah
uint8_t* dos_get_dta();          // 2Fh
uint16_t dos_find_first(const char* pattern, uint16_t attribute_mask);  // 4Eh
uint16_t dos_find_next();                                                // 4Fh

uint16_t dos_version();  // 30h: AL major, AH minor (5.0)
uint16_t dos_psp_segment();  // 62h
void dos_get_time(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths);  // 2Ch

uint8_t dos_direct_console_input();  // 07h: waits; an extended key comes as 00h, then its scan code
bool dos_key_waiting();              // 0Bh

// Host side: the host path that a DOS name stands for is in pc/dos_host.h.
}  // namespace pc

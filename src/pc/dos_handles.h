// Inside the PC model: the process's file handles and the DOS attributes of host entries.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace pc {

constexpr int handle_count = 20;  // the PSP's job file table

void handles_power_on();
// Closes every handle the program holds, the standard ones included.
void close_process_handles();
void find_power_on();
// IOCTL 00h device information word: 80h plus the device bits for a device, the
// drive number (2 = C:) for a file.
uint16_t handle_device_information(uint16_t handle, uint16_t& information);
// DOS attribute bits of a host entry: directory, read-only (no owner write permission),
// hidden (a dot-file), archive for files.
uint8_t host_attributes(const std::string& host_name, const struct stat& info);
// Packed DOS date and time of a host time stamp (local time).
void dos_date_time(time_t stamp, uint16_t& date, uint16_t& time);

}  // namespace pc

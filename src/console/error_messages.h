// The messages of the readers' error codes, shown by show_error.
#pragma once
#include <cstdint>

constexpr uint8_t error_message_count = 36;
extern const char* const error_messages[error_message_count];

// NUL-terminated byte strings, positions counting from 0. None of these routines checks a
// capacity: callers keep within their buffers (names, lines and words live in 90-byte buffers).
#pragma once
#include <cstdint>

constexpr int string_capacity = 90;  // bytes of a name, path, line or option word buffer

uint16_t string_length(const char* s);
void copy_string(char* dst, const char* src);
void append_string(char* dst, const char* src);
void append_char(char* dst, char c);
// src goes in before position pos of dst; nothing when src is empty or pos > length of dst.
void insert_string(char* dst, const char* src, uint16_t pos);
// Removes count characters from pos (fewer when the string ends first).
void delete_chars(char* s, uint16_t pos, uint16_t count);
// Byte-wise unsigned: -1, 0 or 1.
int compare_strings(const char* a, const char* b);
void upper_case_string(char* s);
// 1 when c occurs in s before its NUL.
uint16_t char_in_string(char c, const char* s);

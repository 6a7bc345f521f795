// Entry points shared by the fuzz targets and the regression replay test. Each runs one
// input, given as bytes, through the code that reads it in the real programs: the viewer's
// readers on a file of the PC's DOS drive drawn through the row pipeline, the option
// language, the configuration file, slideshow scripts, the utility's conversion on host
// files, print jobs for the printer at the end of a port, and machine code on the 8086.
#pragma once
#include <cstddef>
#include <cstdint>

void fuzz_gif(const uint8_t* data, size_t size);
void fuzz_tiff(const uint8_t* data, size_t size);
void fuzz_pcx(const uint8_t* data, size_t size);
void fuzz_text(const uint8_t* data, size_t size);
void fuzz_option_line(const uint8_t* data, size_t size);
void fuzz_slideshow(const uint8_t* data, size_t size);
void fuzz_deweave(const uint8_t* data, size_t size);
void fuzz_config_file(const uint8_t* data, size_t size);
void fuzz_pages(const uint8_t* data, size_t size);
void fuzz_cpu(const uint8_t* data, size_t size);
void fuzz_driver(const uint8_t* data, size_t size);

struct FuzzEntry {
    const char* name;  // also the folder of its regression inputs
    void (*run)(const uint8_t* data, size_t size);
};

// Every entry, ended by one with a null name.
extern const FuzzEntry fuzz_entries[];

// Extended video driver files: the input is a driver (the signature and interface version
// put in, so that its code runs), loaded from the program's directory, asked for its modes,
// and called with every function of the driver interface on the PC's 8086 with a small
// instruction budget. Whatever the code does, each call must come back.
#include <vector>

#include "fuzz_entries.h"
#include "fuzz_machine.h"
#include "pc/driver_area.h"
#include "pc/machine.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "video/mode_selection.h"
#include "video/video_driver.h"

void fuzz_driver(const uint8_t* data, size_t size) {
    fuzz_boot();
    std::vector<uint8_t> file(data, data + (size < pc::driver_area_size - 1 ? size : pc::driver_area_size - 1));
    if (file.size() < 32) file.resize(32, 0xCF);
    const uint8_t header[9] = {'T', 'A', 'R', 'N', 'Q', 'U', 'I', 'L', 4};
    for (int i = 0; i < 9; ++i) file[size_t(8 + i)] = header[i];
    fuzz_write_file("F.VDR", file.data(), file.size());
    try {
        copy_string(settings.video_driver_name, "F");
        uint16_t error = 0;
        load_video_driver(error);
        fuzz_expect(error == 0, "a driver file with its signature loads");
        video_mode_setup(0, error);
        DriverMode mode;
        driver_first_mode(mode);
        driver_set_mode(mode.mode_number);
        uint8_t palette[768] = {};
        driver_set_palette(palette);
        // Room for three bytes a pixel: a direct-colour mode takes its rows so.
        uint8_t pixels[3 * 64] = {1, 2, 3};
        driver_write_row(1, 2, 40, pixels);
        uint16_t answer = 0;
        driver_read_row(1, 2, 40, pixels, answer);
        for (uint8_t function : {driver_scroll_up, driver_scroll_down, driver_scroll_left, driver_scroll_right})
            driver_scroll(function, 3, answer);
        driver_leave_mode(mode.mode_number);
    } catch (const KeysUsedUp&) {
    } catch (const pc::ProgramExit&) {
        // The driver's code ended the program through DOS, as it would end the viewer.
    }
}

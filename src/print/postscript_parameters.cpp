#include <cstring>

#include "console/console.h"
#include "print/postscript_output.h"
#include "support/arithmetic.h"

char ps_parameters[90] = "";
uint16_t ps_bits_per_sample = 1;

namespace {

// The picture's own proportions when a size is below 0.10, which would scale it to almost
// nothing: the missing side follows the other one; with both missing the picture is printed
// at 100 pixels to the inch (254 hundredths of a centimetre per 100 pixels).
void substitute_sizes(uint16_t unit, uint16_t columns, uint16_t rows, uint16_t& width, uint16_t& height) {
    if (columns == 0 || rows == 0) return;
    if (width < 10 && height < 10) width = unit == 1 ? mul_div_word(columns, 254, 100) : columns;
    if (width < 10) width = mul_div_word(height, columns, rows);
    if (height < 10) height = mul_div_word(width, rows, columns);
}

}  // namespace

void ps_set_parameters(uint16_t orientation, uint16_t paper_height, uint16_t print_width,
                       uint16_t print_height, uint16_t left_margin, uint16_t top_margin, uint16_t unit,
                       uint16_t columns, uint16_t rows, uint16_t bits_per_sample) {
    substitute_sizes(unit, columns, rows, print_width, print_height);
    const uint16_t numbers[10] = {orientation, paper_height, print_width, print_height, left_margin,
                                  top_margin,  unit,         columns,     rows,         bits_per_sample};
    ps_parameters[0] = 0;
    for (uint16_t n : numbers) {
        char digits[8];
        format_number(n, 1, digits);
        std::strcat(ps_parameters, digits);
        std::strcat(ps_parameters, " ");
    }
    std::strcat(ps_parameters, "pgg\r\n");
    ps_bits_per_sample = bits_per_sample;
}

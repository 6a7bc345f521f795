/*
 * Two byte tables built at compile time: the identity, and each byte with its bits mirrored (bit i
 * to bit 7 - i). fill_order_table returns the mirrored one only for fill order 2.
 */
#include "readers/ccitt_bits.h"

namespace {

struct ByteOrders {
    uint8_t same[256];
    uint8_t reversed[256];
    constexpr ByteOrders() : same(), reversed() {
        for (int b = 0; b < 256; ++b) {
            same[b] = uint8_t(b);
            uint8_t r = 0;
            for (int i = 0; i < 8; ++i) r = uint8_t(r | ((b >> i) & 1) << (7 - i));
            reversed[b] = r;
        }
    }
};
constexpr ByteOrders byte_orders;

}  // namespace

const uint8_t* fill_order_table(uint16_t fill_order) {
    return fill_order == 2 ? byte_orders.reversed : byte_orders.same;
}

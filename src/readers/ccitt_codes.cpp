// T.4 code tables and the decision trees built from them.
#include "readers/ccitt_codes.h"

namespace {

// Code words written as bit strings read left to right, first bit first.
constexpr CcittCode code(const char* s, uint16_t run) {
    // Each character shifts the word left and appends its bit, so the first character ends up most
    // significant: "0111" gives bits 7 with length 4. The longest string in these tables has 13
    // characters, which fits the 16-bit word.
    uint16_t bits = 0;
    uint8_t length = 0;
    for (; *s; ++s, ++length) bits = uint16_t(bits << 1 | (*s == '1'));
    return {bits, length, run};
}

}  // namespace

// Indexed by run length: entry r is the white code for a run of r pixels, 0 to 63.
const CcittCode ccitt_white_terminating[64] = {
    code("00110101", 0),  code("000111", 1),    code("0111", 2),      code("1000", 3),
    code("1011", 4),      code("1100", 5),      code("1110", 6),      code("1111", 7),
    code("10011", 8),     code("10100", 9),     code("00111", 10),    code("01000", 11),
    code("001000", 12),   code("000011", 13),   code("110100", 14),   code("110101", 15),
    code("101010", 16),   code("101011", 17),   code("0100111", 18),  code("0001100", 19),
    code("0001000", 20),  code("0010111", 21),  code("0000011", 22),  code("0000100", 23),
    code("0101000", 24),  code("0101011", 25),  code("0010011", 26),  code("0100100", 27),
    code("0011000", 28),  code("00000010", 29), code("00000011", 30), code("00011010", 31),
    code("00011011", 32), code("00010010", 33), code("00010011", 34), code("00010100", 35),
    code("00010101", 36), code("00010110", 37), code("00010111", 38), code("00101000", 39),
    code("00101001", 40), code("00101010", 41), code("00101011", 42), code("00101100", 43),
    code("00101101", 44), code("00000100", 45), code("00000101", 46), code("00001010", 47),
    code("00001011", 48), code("01010010", 49), code("01010011", 50), code("01010100", 51),
    code("01010101", 52), code("00100100", 53), code("00100101", 54), code("01011000", 55),
    code("01011001", 56), code("01011010", 57), code("01011011", 58), code("01001010", 59),
    code("01001011", 60), code("00110010", 61), code("00110011", 62), code("00110100", 63),
};

// Same order as the white table: entry r is the black code for a run of r pixels.
const CcittCode ccitt_black_terminating[64] = {
    code("0000110111", 0),
    code("010", 1),
    code("11", 2),
    code("10", 3),
    code("011", 4),
    code("0011", 5),
    code("0010", 6),
    code("00011", 7),
    code("000101", 8),
    code("000100", 9),
    code("0000100", 10),
    code("0000101", 11),
    code("0000111", 12),
    code("00000100", 13),
    code("00000111", 14),
    code("000011000", 15),
    code("0000010111", 16),
    code("0000011000", 17),
    code("0000001000", 18),
    code("00001100111", 19),
    code("00001101000", 20),
    code("00001101100", 21),
    code("00000110111", 22),
    code("00000101000", 23),
    code("00000010111", 24),
    code("00000011000", 25),
    code("000011001010", 26),
    code("000011001011", 27),
    code("000011001100", 28),
    code("000011001101", 29),
    code("000001101000", 30),
    code("000001101001", 31),
    code("000001101010", 32),
    code("000001101011", 33),
    code("000011010010", 34),
    code("000011010011", 35),
    code("000011010100", 36),
    code("000011010101", 37),
    code("000011010110", 38),
    code("000011010111", 39),
    code("000001101100", 40),
    code("000001101101", 41),
    code("000011011010", 42),
    code("000011011011", 43),
    code("000001010100", 44),
    code("000001010101", 45),
    code("000001010110", 46),
    code("000001010111", 47),
    code("000001100100", 48),
    code("000001100101", 49),
    code("000001010010", 50),
    code("000001010011", 51),
    code("000000100100", 52),
    code("000000110111", 53),
    code("000000111000", 54),
    code("000000100111", 55),
    code("000000101000", 56),
    code("000001011000", 57),
    code("000001011001", 58),
    code("000000101011", 59),
    code("000000101100", 60),
    code("000001011010", 61),
    code("000001100110", 62),
    code("000001100111", 63),
};

// Make-up codes for multiples of 64 from 64 to 1728, in order: entry k codes a run of 64 * (k +
// 1).
const CcittCode ccitt_white_makeup[27] = {
    code("11011", 64),       code("10010", 128),      code("010111", 192),     code("0110111", 256),
    code("00110110", 320),   code("00110111", 384),   code("01100100", 448),   code("01100101", 512),
    code("01101000", 576),   code("01100111", 640),   code("011001100", 704),  code("011001101", 768),
    code("011010010", 832),  code("011010011", 896),  code("011010100", 960),  code("011010101", 1024),
    code("011010110", 1088), code("011010111", 1152), code("011011000", 1216), code("011011001", 1280),
    code("011011010", 1344), code("011011011", 1408), code("010011000", 1472), code("010011001", 1536),
    code("010011010", 1600), code("011000", 1664),    code("010011011", 1728),
};

// Black make-up codes in the same order as the white ones: entry k codes a run of 64 * (k + 1).
const CcittCode ccitt_black_makeup[27] = {
    code("0000001111", 64),      code("000011001000", 128),   code("000011001001", 192),
    code("000001011011", 256),   code("000000110011", 320),   code("000000110100", 384),
    code("000000110101", 448),   code("0000001101100", 512),  code("0000001101101", 576),
    code("0000001001010", 640),  code("0000001001011", 704),  code("0000001001100", 768),
    code("0000001001101", 832),  code("0000001110010", 896),  code("0000001110011", 960),
    code("0000001110100", 1024), code("0000001110101", 1088), code("0000001110110", 1152),
    code("0000001110111", 1216), code("0000001010010", 1280), code("0000001010011", 1344),
    code("0000001010100", 1408), code("0000001010101", 1472), code("0000001011010", 1536),
    code("0000001011011", 1600), code("0000001100100", 1664), code("0000001100101", 1728),
};

// Shared by both colours: entry k codes 1792 + 64 * k, up to 2560, which is ccitt_longest_run.
const CcittCode ccitt_extended_makeup[13] = {
    code("00000001000", 1792),  code("00000001100", 1856),  code("00000001101", 1920),
    code("000000010010", 1984), code("000000010011", 2048), code("000000010100", 2112),
    code("000000010101", 2176), code("000000010110", 2240), code("000000010111", 2304),
    code("000000011100", 2368), code("000000011101", 2432), code("000000011110", 2496),
    code("000000011111", 2560),
};

// Eleven zeros and a one; its run field holds ccitt_value::eol, which the tree leaf carries
// unchanged.
const CcittCode ccitt_eol = code("000000000001", ccitt_value::eol);

namespace {

// Beyond the recommendation: runs of 0 written with 8 to 10 zeros, and fill.
const CcittCode zero_runs_and_fill[4] = {
    code("000000001", 0),
    code("0000000001", 0),
    code("00000000001", 0),
    code("000000000000", ccitt_value::fill),
};

// A child of 0 can therefore only mean that no node has been attached yet; build turns the ones
// left over into invalid leaves.
constexpr uint16_t empty = 0;  // node 0 is the root, never anyone's child

// Walks the code's bits from the most significant down, adding interior nodes as needed, and puts
// the leaf on the child taken by the last bit. For white "0111": root child[0], then child[1]
// twice, and the final 1 stores ccitt_leaf + 2.
void add(CcittTree& tree, const CcittCode& c) {
    uint16_t node = 0;
    for (int i = c.length - 1; i >= 0; --i) {
        int bit = (c.bits >> i) & 1;
        uint16_t& next = tree.nodes[node].child[bit];
        if (i == 0) {
            next = uint16_t(ccitt_leaf + c.run);
            return;
        }
        // An empty child, or one holding a leaf, becomes a new interior node appended at
        // node_count with both children empty.
        if (next == empty || next >= ccitt_leaf) {
            next = tree.node_count;
            tree.nodes[tree.node_count++] = {{empty, empty}};
        }
        node = next;
    }
}

void add_all(CcittTree& tree, const CcittCode* codes, int n) {
    for (int i = 0; i < n; ++i) add(tree, codes[i]);
}

// Adds the colour's terminating and make-up codes, then the shared extended make-up codes, EOL and
// the zero-run and fill additions, so every leaf holds a run of 0 to 2560 or a ccitt_value code.
void build(CcittTree& tree, int black) {
    tree.node_count = 1;
    tree.nodes[0] = {{empty, empty}};
    add_all(tree, black ? ccitt_black_terminating : ccitt_white_terminating, 64);
    add_all(tree, black ? ccitt_black_makeup : ccitt_white_makeup, 27);
    add_all(tree, ccitt_extended_makeup, 13);
    add(tree, ccitt_eol);
    add_all(tree, zero_runs_and_fill, 4);
    // Bit strings that start no code word.
    for (uint16_t n = 0; n < tree.node_count; ++n)
        for (uint16_t& child : tree.nodes[n].child)
            if (child == empty) child = uint16_t(ccitt_leaf + ccitt_value::invalid);
    // Once every code is in, any child still empty has become an invalid leaf. Then, for each of
    // the 1024 ten-bit prefixes, the loop walks from the root, first bit first, and stops at the
    // first leaf; used counts the bits walked. "0111" followed by any six bits gives the leaf for
    // white run 2 with used 4. Ten zeros give an interior node with used 10, from which decode
    // goes on bit by bit.
    for (int bits = 0; bits < 1 << ccitt_lookup_bits; ++bits) {
        uint16_t at = 0;
        uint8_t used = 0;
        while (used < ccitt_lookup_bits && at < ccitt_leaf)
            at = tree.nodes[at].child[(bits >> (ccitt_lookup_bits - 1 - used++)) & 1];
        tree.first_bits[bits] = {at, used};
    }
}

// One tree per colour, index 0 white and 1 black; filled by ccitt_tree on the first call.
CcittTree trees[2];
bool built = false;

}  // namespace

// The first call builds both trees, whichever colour is asked for; any nonzero argument selects
// the black tree.
const CcittTree& ccitt_tree(int black) {
    if (!built) {
        build(trees[0], 0);
        build(trees[1], 1);
        built = true;
    }
    return trees[black ? 1 : 0];
}

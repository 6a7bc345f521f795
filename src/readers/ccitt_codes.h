// The run-length code words of ITU-T T.4 (modified Huffman): terminating codes for runs of
// 0-63 and make-up codes for 64-1728, for white and for black, the extended make-up codes
// for 1792-2560 common to both colours, and EOL. Two additions: 8, 9 or 10 zeros and a one
// decode as a run of 0, and twelve zeros decode as "fill".
//
// Each colour's code words are kept as a decision tree (a node holds the two successors,
// a leaf holds the run length or a special value); a table indexed by the next 10 bits
// gives the leaf or the node reached after them, so that most words take one look-up.
#pragma once
#include <cstdint>

struct CcittCode {
    uint16_t bits;   // the code word, right-aligned
    uint8_t length;  // its length in bits
    uint16_t run;    // run length, or one of the special values below
};

namespace ccitt_value {
constexpr uint16_t eol = 0x7FF0;
constexpr uint16_t fill = 0x7FF1;
constexpr uint16_t invalid = 0x7FF2;  // no code word starts so
}  // namespace ccitt_value

constexpr uint16_t ccitt_longest_run = 2560;

// The code lists, in the order of the recommendation's tables.
extern const CcittCode ccitt_white_terminating[64];
extern const CcittCode ccitt_black_terminating[64];
extern const CcittCode ccitt_white_makeup[27];
extern const CcittCode ccitt_black_makeup[27];
extern const CcittCode ccitt_extended_makeup[13];
extern const CcittCode ccitt_eol;

// Tree node: child[bit]; a child at or above ccitt_leaf is a leaf of value child - ccitt_leaf.
constexpr uint16_t ccitt_leaf = 0x8000;
struct CcittNode {
    uint16_t child[2];
};

// The first ccitt_lookup_bits bits: a leaf (value, bits it used) or the node after them.
constexpr int ccitt_lookup_bits = 10;
struct CcittLookup {
    uint16_t target;  // leaf (>= ccitt_leaf) or node index
    uint8_t used;
};

struct CcittTree {
    CcittNode nodes[512];
    uint16_t node_count;
    CcittLookup first_bits[1 << ccitt_lookup_bits];
};

// Index 0 white, 1 black; built on first use.
const CcittTree& ccitt_tree(int black);

/*
 * Changes the case of one UTF-16 unit by range tests: a fixed distance within a block, single
 * cases for letters whose partner lies elsewhere, and a shared parity test for blocks where the
 * cases alternate. The two directions are not exact inverses, since several small letters can
 * share one capital: 0x017F goes up to S, and S comes down to s.
 */
#include "platform/kernel/character_case.h"

namespace platform {

namespace {

constexpr char16_t Shift(char16_t ch, int delta) { return static_cast<char16_t>(ch + delta); }

bool Between(char16_t ch, char16_t first, char16_t last) { return ch >= first && ch <= last; }

// Blocks where upper and lower case alternate: the upper-case letter on the even unit
// (evenUpper) or on the odd one.
bool InPairBlock(char16_t ch, bool& evenUpper) {
    // The gaps between ranges are deliberate in effect: 0x0130, 0x0131, 0x0138, 0x0149, 0x0178 and
    // 0x017F have no partner next to them, so parity would give a wrong letter.
    if (Between(ch, 0x0100, 0x012F) || Between(ch, 0x0132, 0x0137) || Between(ch, 0x014A, 0x0177) ||
        Between(ch, 0x1E00, 0x1E95) || Between(ch, 0x1EA0, 0x1EFF) || Between(ch, 0x0460, 0x0481) ||
        Between(ch, 0x048A, 0x04BF)) {
        evenUpper = true;
        return true;
    }
    if (Between(ch, 0x0139, 0x0148) || Between(ch, 0x0179, 0x017E)) {
        evenUpper = false;
        return true;
    }
    return false;
}

}  // namespace

char16_t ToUpperCase(char16_t ch) {
    if (Between(ch, u'a', u'z')) return Shift(ch, -0x20);
    if (ch < 0x80) return ch;
    // 0x00F7 is the division sign, which sits among the letters but has no case; 0x00D7, the
    // multiplication sign, is left out of ToLowerCase likewise.
    if ((Between(ch, 0x00E0, 0x00FE) && ch != 0x00F7)) return Shift(ch, -0x20);
    if (ch == 0x00FF) return 0x0178;
    if (ch == 0x0131) return u'I';
    if (ch == 0x017F) return u'S';
    bool evenUpper = true;
    if (InPairBlock(ch, evenUpper)) {
        // 0x0101 is odd where capitals are even, so it is small and becomes 0x0100; 0x013A is even
        // where capitals are odd, so it becomes 0x0139.
        const bool isUpper = ((ch % 2) == 0) == evenUpper;
        return isUpper ? ch : Shift(ch, -1);
    }
    // Greek: final sigma shares the capital of sigma; the accented vowels sit apart.
    if (ch == 0x03C2) return 0x03A3;
    // Must follow the final sigma test: 0x03C2 lies in this range and would be shifted to 0x03A2,
    // which is no letter.
    if (Between(ch, 0x03B1, 0x03CB)) return Shift(ch, -0x20);
    if (ch == 0x03AC) return 0x0386;
    if (Between(ch, 0x03AD, 0x03AF)) return Shift(ch, -0x25);
    if (ch == 0x03CC) return 0x038C;
    if (Between(ch, 0x03CD, 0x03CE)) return Shift(ch, -0x3F);
    // Cyrillic.
    if (Between(ch, 0x0430, 0x044F)) return Shift(ch, -0x20);
    if (Between(ch, 0x0450, 0x045F)) return Shift(ch, -0x50);
    // Full-width Latin, as Chinese input methods type it.
    if (Between(ch, 0xFF41, 0xFF5A)) return Shift(ch, -0x20);
    return ch;
}

char16_t ToLowerCase(char16_t ch) {
    if (Between(ch, u'A', u'Z')) return Shift(ch, 0x20);
    if (ch < 0x80) return ch;
    if ((Between(ch, 0x00C0, 0x00DE) && ch != 0x00D7)) return Shift(ch, 0x20);
    if (ch == 0x0178) return 0x00FF;
    if (ch == 0x0130) return u'i';
    bool evenUpper = true;
    if (InPairBlock(ch, evenUpper)) {
        const bool isUpper = ((ch % 2) == 0) == evenUpper;
        return isUpper ? Shift(ch, 1) : ch;
    }
    // 0x03A2 is unassigned; shifting it would produce a final sigma.
    if (Between(ch, 0x0391, 0x03AB) && ch != 0x03A2) return Shift(ch, 0x20);
    if (ch == 0x0386) return 0x03AC;
    if (Between(ch, 0x0388, 0x038A)) return Shift(ch, 0x25);
    if (ch == 0x038C) return 0x03CC;
    if (Between(ch, 0x038E, 0x038F)) return Shift(ch, 0x3F);
    if (Between(ch, 0x0410, 0x042F)) return Shift(ch, 0x20);
    if (Between(ch, 0x0400, 0x040F)) return Shift(ch, 0x50);
    if (Between(ch, 0xFF21, 0xFF3A)) return Shift(ch, 0x20);
    return ch;
}

}  // namespace platform

/*
 * Renders a UTF-16 format string and its arguments into a fixed buffer. FormatWide copies plain
 * text and hands what follows a '%' to Convert, which parses flags, width, precision and size,
 * reads one argument from the shared va_list and sends its text through PutPadded to a
 * BoundedWriter. The writer drops overflow silently, so conversions after the buffer is full still
 * run and still read their arguments. Convert advances the format pointer on success alone, which
 * lets FormatWide copy an unknown conversion literally.
 */
#include "platform/kernel/wide_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

constexpr std::u16string_view kNull = u"(null)";

// Collects output and drops whatever goes past the room it was given.
class BoundedWriter {
public:
    BoundedWriter(char16_t* out, std::size_t room) : out_(out), room_(room) {}

    // written_ stops at room_, so it counts the characters stored, not the length the full text
    // would have had.
    void Put(char16_t ch) {
        if (written_ < room_) out_[written_++] = ch;
    }
    void Put(std::u16string_view text) {
        for (char16_t ch : text) Put(ch);
    }
    void Repeat(char16_t ch, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(ch);
    }
    std::size_t written() const { return written_; }

private:
    char16_t* out_;
    std::size_t room_;
    std::size_t written_ = 0;
};

enum class Size { kDefault, kShort, kLong, kLongLong };

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    std::size_t width = 0;
    // Kept apart from the value because an explicit precision of 0 differs from none: zero under
    // "%.0d" prints no digit, under "%d" it prints "0".
    bool hasPrecision = false;
    std::size_t precision = 0;
    Size size = Size::kDefault;
};

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// Leaves p on the first character that is no digit. Without digits the result is 0, so "%.d" means
// precision 0. Digits past the bound are still consumed, and the value stays below 1000000.
std::size_t ReadNumber(const char16_t*& p) {
    std::size_t value = 0;
    while (IsDigit(*p)) {
        // Widths beyond the output limit make no difference; keep the number bounded.
        if (value < 100000) value = value * 10 + static_cast<std::size_t>(*p - u'0');
        ++p;
    }
    return value;
}

// Width is a minimum and never cuts: "ab" at width 5 gets three spaces, before it or,
// left-aligned, after it; a longer body goes out whole.
void PutPadded(BoundedWriter& w, const Conversion& conversion, std::u16string_view body) {
    const std::size_t pad = conversion.width > body.size() ? conversion.width - body.size() : 0;
    if (!conversion.leftAlign) w.Repeat(u' ', pad);
    w.Put(body);
    if (conversion.leftAlign) w.Repeat(u' ', pad);
}

void PutNumber(BoundedWriter& w, const Conversion& conversion, bool negative,
               std::uint64_t magnitude, unsigned radix, bool upper) {
    const char16_t* digits = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string body;
    // Digits come out lowest first, hence the insertion at the front. Zero leaves the body empty,
    // and the minimum digit count below supplies its "0".
    while (magnitude != 0) {
        body.insert(body.begin(), digits[magnitude % radix]);
        magnitude /= radix;
    }
    const std::size_t minDigits = conversion.hasPrecision ? conversion.precision : 1;
    // Taken before the zeros go in, since afterwards a zero value could not be told from the body:
    // "%#x" of 0 prints "0" without a prefix.
    const bool wasZero = body.empty();
    if (body.size() < minDigits) body.insert(0, minDigits - body.size(), u'0');
    std::u16string prefix;
    if (negative) prefix = u"-";
    if (conversion.alternate && radix == 16 && !wasZero) prefix += upper ? u"0X" : u"0x";
    const std::size_t length = prefix.size() + body.size();
    // Zeros go between prefix and digits, so the sign or 0x stays in front: -42 under "%06d" has
    // length 3 and becomes "-00042". Left alignment or a precision turns this off, and PutPadded
    // fills with spaces: "%8.5d" of 42 gives three spaces and "00042".
    if (conversion.zeroPad && !conversion.leftAlign && !conversion.hasPrecision &&
        conversion.width > length) {
        body.insert(0, conversion.width - length, u'0');
    }
    PutPadded(w, conversion, prefix + body);
}

void PutSigned(BoundedWriter& w, const Conversion& conversion, std::int64_t value) {
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest int64 has no positive counterpart and negating it
    // signed would overflow; here it yields 2^63.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    PutNumber(w, conversion, negative, magnitude, 10, false);
}

// A short arrives promoted to int, so it is read as int and then cut: 65535 under "%hd" gives -1.
// kLong takes the default branch and reads 32 bits, whatever the host's own long is.
std::int64_t ReadSigned(std::va_list& args, Size size) {
    switch (size) {
        case Size::kLongLong:
            return va_arg(args, long long);
        case Size::kShort:
            return static_cast<short>(va_arg(args, int));
        default:
            return va_arg(args, int);
    }
}

std::uint64_t ReadUnsigned(std::va_list& args, Size size) {
    switch (size) {
        case Size::kLongLong:
            return va_arg(args, unsigned long long);
        case Size::kShort:
            return static_cast<unsigned short>(va_arg(args, unsigned int));
        default:
            return va_arg(args, unsigned int);
    }
}

// %f as the C library writes it: the precision (6 by default), the width, '-' and '0'.
void PutFixed(BoundedWriter& w, const Conversion& conversion, double value) {
    // Precision is bounded as widths are: more digits than the output holds change nothing.
    const int precision = conversion.hasPrecision
                              ? static_cast<int>(std::min<std::size_t>(conversion.precision, 400))
                              : 6;
    // Handled before the zero padding below, so these texts are filled with spaces even under the
    // '0' flag.
    if (std::isnan(value) || std::isinf(value)) {
        const std::u16string_view text = std::isnan(value) ? u"nan" : value < 0 ? u"-inf" : u"inf";
        PutPadded(w, conversion, text);
        return;
    }
    // Room for 309 digits before the point, the point, the precision and the sign.
    char digits[768];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc()) return;
    // to_chars writes no terminator; result.ptr marks the end of the digits.
    std::u16string body(digits, result.ptr);
    if (conversion.zeroPad && !conversion.leftAlign && conversion.width > body.size()) {
        // Zeros go in behind a minus sign: -1.5 under "%08.2f" is "-1.50", and three zeros at
        // index 1 make it "-0001.50".
        const std::size_t sign = body[0] == u'-' ? 1 : 0;
        body.insert(sign, conversion.width - body.size(), u'0');
    }
    PutPadded(w, conversion, body);
}

// One conversion starting after its '%'. Returns false, reading no argument, when the
// text is no conversion this formatter knows; p is then left where it started.
bool Convert(BoundedWriter& w, const char16_t*& p, std::va_list& args, bool floats) {
    // Parsing moves this copy, so every failing return leaves the caller's p untouched.
    const char16_t* q = p;
    Conversion conversion;
    for (;; ++q) {
        if (*q == u'-') {
            conversion.leftAlign = true;
        } else if (*q == u'0') {
            conversion.zeroPad = true;
        } else if (*q == u'#') {
            conversion.alternate = true;
        } else {
            break;
        }
    }
    conversion.width = ReadNumber(q);
    if (*q == u'.') {
        ++q;
        conversion.hasPrecision = true;
        conversion.precision = ReadNumber(q);
    }
    // h: short numbers, narrow characters; l: the phone's 32-bit long, wide characters.
    bool narrow = false;
    bool wide = false;
    if (*q == u'h') {
        conversion.size = Size::kShort;
        narrow = true;
        ++q;
    } else if (q[0] == u'l' && q[1] == u'l') {
        conversion.size = Size::kLongLong;
        q += 2;
    } else if (*q == u'l' || *q == u'w') {
        conversion.size = Size::kLong;
        wide = true;
        ++q;
    } else if (q[0] == u'I' && q[1] == u'6' && q[2] == u'4') {
        conversion.size = Size::kLongLong;
        q += 3;
    }
    const char16_t type = *q;
    switch (type) {
        case u'd':
        case u'i':
            PutSigned(w, conversion, ReadSigned(args, conversion.size));
            break;
        case u'u':
            PutNumber(w, conversion, false, ReadUnsigned(args, conversion.size), 10, false);
            break;
        case u'x':
        case u'X':
            PutNumber(w, conversion, false, ReadUnsigned(args, conversion.size), 16, type == u'X');
            break;
        case u'f':
            if (!floats) return false;
            PutFixed(w, conversion, va_arg(args, double));
            break;
        case u'c':
        case u'C': {
            // The capital letter flips the default: plain %c is wide and %C narrow, while h forces
            // narrow and l or w wide for both. Strings below follow the same rule.
            const bool isNarrow = type == u'C' ? !wide : narrow;
            const unsigned int value = va_arg(args, unsigned int);
            // The mask removes sign extension: a negative char passed as 0xFFFFFFE9 becomes 0xE9.
            // A zero character is stored and counted like any other.
            const auto ch = isNarrow ? static_cast<char16_t>(value & 0xFFu)
                                     : static_cast<char16_t>(value & 0xFFFFu);
            PutPadded(w, conversion, std::u16string_view(&ch, 1));
            break;
        }
        case u's':
        case u'S': {
            const bool isNarrow = type == u'S' ? !wide : narrow;
            // Owns the converted text that the view below points into, so it must live until
            // PutPadded has run.
            std::u16string converted;
            std::u16string_view text;
            if (isNarrow) {
                const char* s = va_arg(args, const char*);
                if (s == nullptr) {
                    text = kNull;
                } else {
                    converted = ToUtf16(s);
                    text = converted;
                }
            } else {
                const char16_t* s = va_arg(args, const char16_t*);
                text = s == nullptr ? kNull : std::u16string_view(s);
            }
            if (conversion.hasPrecision && text.size() > conversion.precision) {
                text = text.substr(0, conversion.precision);
            }
            PutPadded(w, conversion, text);
            break;
        }
        default:
            return false;
    }
    // Steps over the type letter, now that the argument has been consumed.
    p = q + 1;
    return true;
}

}  // namespace

std::size_t FormatWide(char16_t* out, std::size_t capacity, const char16_t* format,
                       std::va_list args, bool floats) {
    // With no room even for a terminator, nothing is written and no argument is read.
    if (out == nullptr || capacity == 0) return 0;
    // One character is held back for the terminator: capacity 4 and 12345 under "%d" give "123"
    // and a return of 3.
    BoundedWriter w(out, capacity - 1);
    // A copy of our own: a va_list parameter may be a pointer, which a reference cannot bind.
    std::va_list ap;
    va_copy(ap, args);
    if (format != nullptr) {
        const char16_t* p = format;
        while (*p != 0) {
            if (*p != u'%') {
                w.Put(*p++);
                continue;
            }
            ++p;
            if (*p == u'%') {
                w.Put(*p++);
                continue;
            }
            if (Convert(w, p, ap, floats)) continue;
            // Not a conversion: the '%' and the text up to and including the letter
            // that ended it stand as they are.
            w.Put(u'%');
            while (*p == u'-' || *p == u'0' || *p == u'#' || *p == u'.' || IsDigit(*p)) {
                w.Put(*p++);
            }
            // Takes the letter itself, so "%5q" comes out unchanged. A format that ends after the
            // '%' leaves just that sign, and the check keeps p from passing the terminator.
            if (*p != 0) w.Put(*p++);
        }
    }
    va_end(ap);
    out[w.written()] = 0;
    return w.written();
}

}  // namespace platform

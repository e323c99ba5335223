// The phone's string functions over UTF-16, thin wrappers of the formatter and case mapping.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/kernel/character_case.h"
#include "platform/kernel/wide_format.h"
#include "winstring.h"

namespace {

// The phone's output limit of wsprintfW, terminator included.
constexpr std::size_t kFormatLimit = 1024;

int Sign(int difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// Returns the difference of the first lower-cased units that differ, so "A" against "b" gives 97 -
// 98 = -1. Callers without a limit pass SIZE_MAX and rely on the stop at the terminator.
int CompareFolded(const WCHAR* lhs, const WCHAR* rhs, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const int a = platform::ToLowerCase(lhs[i]);
        const int b = platform::ToLowerCase(rhs[i]);
        if (a != b) return a - b;
        if (a == 0) return 0;
    }
    return 0;
}

bool IsBlank(WCHAR ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }

// Skips blanks, takes at most one sign and reads digits up to the first other character: " -12ab"
// gives -12, and text without digits gives 0.
LONG ParseDecimal(const WCHAR* str) {
    if (str == nullptr) return 0;
    while (IsBlank(*str)) ++str;
    bool negative = false;
    if (*str == u'+' || *str == u'-') negative = *str++ == u'-';
    // Accumulate the magnitude and stop growing past the largest one LONG can take.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT32_MAX) + 1;
    std::int64_t magnitude = 0;
    while (*str >= u'0' && *str <= u'9') {
        magnitude = magnitude * 10 + (*str - u'0');
        // Clamping at each digit keeps the next multiplication by ten well within 64 bits, however
        // many digits follow.
        if (magnitude > kLimit) magnitude = kLimit;
        ++str;
    }
    // The limit is one above INT32_MAX so that -2147483648 can be reached; a positive value is cut
    // to 2147483647 below.
    if (negative) return static_cast<LONG>(-magnitude);
    return static_cast<LONG>(magnitude > INT32_MAX ? INT32_MAX : magnitude);
}

}  // namespace

// The real size of lpOut is not known here, so the caller must provide room for the output up to
// kFormatLimit.
int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
    return static_cast<int>(platform::FormatWide(lpOut, kFormatLimit, lpFmt, arglist));
}

int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
    va_list args;
    va_start(args, lpFmt);
    const int written = wvsprintfW(lpOut, lpFmt, args);
    va_end(args);
    return written;
}

int _snwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...) {
    if (buffer == nullptr || count == 0) return -1;
    // One character of room more than the caller's tells a cut output from one that fits.
    std::vector<WCHAR> room(count + 1);
    va_list args;
    va_start(args, format);
    const std::size_t written = platform::FormatWide(room.data(), room.size(), format, args, true);
    va_end(args);
    // The result is terminated even when cut. With count 4, "abc" returns 3, while "abcd" leaves
    // "abc" and returns -1.
    const std::size_t kept = std::min(written, count - 1);
    std::copy_n(room.data(), kept, buffer);
    buffer[kept] = 0;
    return written > kept ? -1 : static_cast<int>(kept);
}

int lstrlenW(LPCWSTR lpString) {
    if (lpString == nullptr) return 0;
    return static_cast<int>(wcslen(lpString));
}

int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2) {
    if (lpString1 == nullptr || lpString2 == nullptr) {
        // A null string sorts before any other, and two nulls are equal.
        return Sign((lpString1 != nullptr) - (lpString2 != nullptr));
    }
    return Sign(wcscmp(lpString1, lpString2));
}

int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2) {
    if (lpString1 == nullptr || lpString2 == nullptr) {
        return Sign((lpString1 != nullptr) - (lpString2 != nullptr));
    }
    // _wcsicmp returns a plain difference of units, which Sign reduces to -1, 0 or 1.
    return Sign(_wcsicmp(lpString1, lpString2));
}

LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2) {
    if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
    return wcscpy(lpString1, lpString2);
}

// iMaxLength includes the terminator: 4 copies "abc" of "abcdef". Zero or less leaves the
// destination untouched, without even a terminator.
LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength) {
    if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
    if (iMaxLength <= 0) return lpString1;
    int i = 0;
    for (; i < iMaxLength - 1 && lpString2[i] != 0; ++i) lpString1[i] = lpString2[i];
    lpString1[i] = 0;
    return lpString1;
}

LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2) {
    if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
    return wcscat(lpString1, lpString2);
}

LONG _wtol(const WCHAR* str) { return ParseDecimal(str); }

int _wtoi(const WCHAR* str) { return ParseDecimal(str); }

// Only base 10 writes a minus sign; other bases show the 32-bit pattern, so -1 in base 16 is
// "ffffffff". A radix out of range gives an empty string.
WCHAR* _itow(int value, WCHAR* buffer, int radix) {
    if (buffer == nullptr) return nullptr;
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    const bool negative = radix == 10 && value < 0;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    // Negating in unsigned arithmetic also works for the lowest int, whose magnitude 2147483648
    // does not fit in an int.
    if (negative) magnitude = ~magnitude + 1;
    WCHAR digits[33];
    int count = 0;
    // Digits come out lowest first and are copied backwards afterwards. The body runs at least
    // once, so 0 gives "0"; base 2 needs at most 32 digits.
    do {
        const std::uint32_t digit = magnitude % static_cast<std::uint32_t>(radix);
        digits[count++] = static_cast<WCHAR>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        magnitude /= static_cast<std::uint32_t>(radix);
    } while (magnitude != 0);
    WCHAR* p = buffer;
    if (negative) *p++ = u'-';
    while (count > 0) *p++ = digits[--count];
    *p = 0;
    return buffer;
}

std::size_t wcslen(const WCHAR* str) {
    std::size_t length = 0;
    while (str[length] != 0) ++length;
    return length;
}

WCHAR* wcscpy(WCHAR* dest, const WCHAR* src) {
    WCHAR* p = dest;
    // The terminator is copied before the loop ends. dest must not start inside src, or that
    // terminator would be overwritten before it is read.
    while ((*p++ = *src++) != 0) {
    }
    return dest;
}

// Fills the rest of count with zeros, but adds no terminator when src has count units or more:
// "ab" with 4 gives two zeros, "abcd" with 4 gives none.
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, std::size_t count) {
    std::size_t i = 0;
    for (; i < count && src[i] != 0; ++i) dest[i] = src[i];
    for (; i < count; ++i) dest[i] = 0;
    return dest;
}

WCHAR* wcscat(WCHAR* dest, const WCHAR* src) {
    wcscpy(dest + wcslen(dest), src);
    return dest;
}

// count limits what is taken from src, not the size of dest, which needs room for its own text,
// count more units and the terminator.
WCHAR* wcsncat(WCHAR* dest, const WCHAR* src, std::size_t count) {
    WCHAR* p = dest + wcslen(dest);
    for (std::size_t i = 0; i < count && src[i] != 0; ++i) *p++ = src[i];
    *p = 0;
    return dest;
}

int wcscmp(const WCHAR* lhs, const WCHAR* rhs) { return wcsncmp(lhs, rhs, SIZE_MAX); }

// The terminator compares as the lowest unit, so "ab" sorts before "abc". A count of 0 makes any
// two strings equal.
int wcsncmp(const WCHAR* lhs, const WCHAR* rhs, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (lhs[i] != rhs[i]) return lhs[i] < rhs[i] ? -1 : 1;
        if (lhs[i] == 0) return 0;
    }
    return 0;
}

int _wcsicmp(const WCHAR* lhs, const WCHAR* rhs) { return CompareFolded(lhs, rhs, SIZE_MAX); }

int wcsicmp(const WCHAR* lhs, const WCHAR* rhs) { return CompareFolded(lhs, rhs, SIZE_MAX); }

int _wcsnicmp(const WCHAR* lhs, const WCHAR* rhs, std::size_t count) {
    return CompareFolded(lhs, rhs, count);
}

const WCHAR* wcschr(const WCHAR* str, WCHAR ch) {
    for (;; ++str) {
        // Tested before the end check, so searching for 0 finds the terminator itself.
        if (*str == ch) return str;
        if (*str == 0) return nullptr;
    }
}

WCHAR* wcschr(WCHAR* str, WCHAR ch) {
    // The cast to const selects the other overload; without it this function would call itself
    // forever.
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(str), ch));
}

const WCHAR* wcsrchr(const WCHAR* str, WCHAR ch) {
    const WCHAR* found = nullptr;
    for (;; ++str) {
        if (*str == ch) found = str;
        if (*str == 0) return found;
    }
}

WCHAR* wcsrchr(WCHAR* str, WCHAR ch) {
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(str), ch));
}

const WCHAR* wcsstr(const WCHAR* str, const WCHAR* substr) {
    const std::size_t length = wcslen(substr);
    if (length == 0) return str;
    for (; *str != 0; ++str) {
        // wcsncmp stops at the first difference, so a remainder shorter than substr ends the
        // comparison at its terminator and nothing past it is read.
        if (wcsncmp(str, substr, length) == 0) return str;
    }
    return nullptr;
}

WCHAR* wcsstr(WCHAR* str, const WCHAR* substr) {
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(str), substr));
}

WCHAR towupper(WCHAR ch) { return platform::ToUpperCase(ch); }

WCHAR towlower(WCHAR ch) { return platform::ToLowerCase(ch); }

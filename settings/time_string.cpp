#include "settings/time_string.h"

#include <stdint.h>

namespace {

bool IsBlank(WCHAR ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// One "%d": blanks, an optional sign, at least one digit. The text is the data, never a
// format, so hostile strings ("%n%s") are only characters that fail to match.
bool ReadNumber(LPCWSTR& p, int64_t* pnValue) {
    LPCWSTR q = p;
    while (IsBlank(*q)) q++;
    bool bNegative = false;
    if (*q == '+' || *q == '-') {
        bNegative = *q == '-';
        q++;
    }
    if (*q < '0' || *q > '9') return false;
    int64_t nValue = 0;
    while (*q >= '0' && *q <= '9') {
        if (nValue <= INT32_MAX) nValue = nValue * 10 + (*q - '0');  // saturates below
        q++;
    }
    if (bNegative) nValue = -nValue;
    if (nValue > INT32_MAX) nValue = INT32_MAX;
    if (nValue < INT32_MIN) nValue = INT32_MIN;
    *pnValue = nValue;
    p = q;
    return true;
}

LPWSTR WriteNumber(LPWSTR p, int nValue) {
    int64_t n = nValue;
    if (n < 0) {
        *p++ = '-';
        n = -n;
    }
    WCHAR szDigits[12];
    int cch = 0;
    do {
        szDigits[cch++] = (WCHAR)('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (cch > 0) *p++ = szDigits[--cch];
    return p;
}

}  // namespace

int ParseTimeString(LPCWSTR pszTime) {
    // The pattern "%d-%d-%d %d:%d:%d": six numbers, each but the first after its separator.
    static const WCHAR c_achSeparators[6] = {0, '-', '-', ' ', ':', ':'};
    int64_t anFields[6] = {0, 0, 0, 0, 0, 0};
    if (pszTime != NULL) {
        LPCWSTR p = pszTime;
        for (int i = 0; i < 6; i++) {
            WCHAR chSeparator = c_achSeparators[i];
            if (chSeparator == ' ') {
                while (IsBlank(*p)) p++;  // a blank in the pattern matches any run of blanks
            } else if (chSeparator != 0) {
                if (*p != chSeparator) break;
                p++;
            }
            if (!ReadNumber(p, &anFields[i])) break;
        }
    }
    // Each field is within 32 bits, so the sum is exact in 64. Beyond 32 bits it stays at the
    // nearest 32-bit number: wrapped, a time of hundreds of thousands of hours could land on a
    // time of day ("1193047:0:0" on 00:31:44) and fire, or show as a negative one.
    int64_t nSeconds = anFields[3] * 3600 + anFields[4] * 60 + anFields[5];
    if (nSeconds > INT32_MAX) nSeconds = INT32_MAX;
    if (nSeconds < INT32_MIN) nSeconds = INT32_MIN;
    return (int)nSeconds;
}

void FormatTimeString(int nSeconds, LPWSTR pszTime) {
    static const WCHAR c_szDate[] = u"2007-5-10 ";
    LPWSTR p = pszTime;
    for (int i = 0; c_szDate[i] != 0; i++) *p++ = c_szDate[i];
    p = WriteNumber(p, nSeconds / 3600);
    *p++ = ':';
    p = WriteNumber(p, (nSeconds % 3600) / 60);
    *p++ = ':';
    p = WriteNumber(p, nSeconds % 60);
    *p = 0;
}

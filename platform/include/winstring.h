// The phone's string functions: wsprintfW, the lstr* family, number conversions and the
// wide C functions over UTF-16. The C library's wcs* functions take wchar_t, which is 32 bits
// here; these take WCHAR (char16_t), so they are overloads and both can be used side by side.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "wintypes.h"

// Formats into lpOut, which must hold 1024 characters: longer output is cut there and
// terminated. Conversions: %c %C %d %i %u %x %X %s %S with the flags '-', '0' and '#',
// a width, a precision and the sizes h, l (32 bits, as on the phone) and ll or I64.
// %s takes a const WCHAR* (null prints "(null)"), %c a WCHAR promoted to int; %S and %hs
// take a UTF-8 const char*. Anything else after a '%' is copied as it stands and reads no
// argument. Returns the characters written, the terminator not counted.
int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist);

// The C library's formatter: the conversions of wsprintfW and %f (a double, as printf
// writes it). Writes at most count - 1 characters and always terminates (count > 0);
// returns the characters written, or -1 when the output was cut.
int _snwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);

// The lstr* functions accept null: lstrlenW(NULL) is 0, a null string sorts first,
// and a copy to or from null does nothing and returns NULL.
int lstrlenW(LPCWSTR lpString);
// Ordinal comparisons by UTF-16 code unit; the case-insensitive one folds Latin, Greek,
// Cyrillic and full-width Latin letters to lower case first. Return -1, 0 or 1.
int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2);
// Copies at most iMaxLength - 1 characters and always terminates (iMaxLength > 0).
LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2);

// Leading blanks, an optional sign, decimal digits up to the first non-digit. A value
// beyond the 32-bit range saturates at LONG's limits (the phone's long is 32 bits).
LONG _wtol(const WCHAR* str);
int _wtoi(const WCHAR* str);
// Writes value in radix 2-36 (lower-case digits) and returns buffer. Radix 10 writes a
// sign for negative values; other radices write the value's 32 bits unsigned.
WCHAR* _itow(int value, WCHAR* buffer, int radix);

// The wide C functions on WCHAR. As in the C library, the pointers must not be null.
std::size_t wcslen(const WCHAR* str);
WCHAR* wcscpy(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, std::size_t count);
WCHAR* wcscat(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncat(WCHAR* dest, const WCHAR* src, std::size_t count);
int wcscmp(const WCHAR* lhs, const WCHAR* rhs);
int wcsncmp(const WCHAR* lhs, const WCHAR* rhs, std::size_t count);
int _wcsicmp(const WCHAR* lhs, const WCHAR* rhs);
int wcsicmp(const WCHAR* lhs, const WCHAR* rhs);
int _wcsnicmp(const WCHAR* lhs, const WCHAR* rhs, std::size_t count);
const WCHAR* wcschr(const WCHAR* str, WCHAR ch);
WCHAR* wcschr(WCHAR* str, WCHAR ch);
const WCHAR* wcsrchr(const WCHAR* str, WCHAR ch);
WCHAR* wcsrchr(WCHAR* str, WCHAR ch);
const WCHAR* wcsstr(const WCHAR* str, const WCHAR* substr);
WCHAR* wcsstr(WCHAR* str, const WCHAR* substr);
// Case mapping of one UTF-16 unit: ASCII, Latin-1, Latin Extended-A, Latin Extended
// Additional, Greek, Cyrillic and full-width Latin letters; everything else is returned as is.
WCHAR towupper(WCHAR ch);
WCHAR towlower(WCHAR ch);

// The generic names, for code written against TCHAR.
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW
#define lstrlen lstrlenW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define _ttol _wtol
#define _ttoi _wtoi
#define _itot _itow
#define _tcslen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr

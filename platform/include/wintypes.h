// The basic types of the phone's API: integers of fixed width, UTF-16 text and
// the handle types. Everything the program includes starts here.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using TCHAR = WCHAR;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORDLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using HRESULT = LONG;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using LPINT = int*;
using LPWORD = WORD*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;
using LPTSTR = LPWSTR;
using LPCTSTR = LPCWSTR;
using LPSTR = char*;
using LPCSTR = const char*;

#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL nullptr
#endif
#define CONST const
#define WINAPI
#define CALLBACK
#define APIENTRY
// Pastes the u prefix straight onto the argument, giving char16_t text that matches WCHAR. The
// argument must be the literal itself: the ## operator stops a macro name from being expanded, so
// TEXT(NAME) becomes the identifier uNAME.
#define TEXT(s) u##s
#define _T(s) u##s
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// Distinct handle types, so that a window cannot be passed where a key is expected.
#define ORLIVAN_DECLARE_HANDLE(name) \
    struct name##__ {                \
        int unused;                  \
    };                               \
    using name = name##__*
using HANDLE = void*;
using LPHANDLE = HANDLE*;
// Each use makes an otherwise unused struct and a pointer to it, so the compiler rejects one
// handle type where another is expected. The check ends at void*: a handle converts silently to
// HANDLE or HGDIOBJ, and coming back takes a cast.
ORLIVAN_DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
ORLIVAN_DECLARE_HANDLE(HKEY);
using PHKEY = HKEY*;
ORLIVAN_DECLARE_HANDLE(HWND);
ORLIVAN_DECLARE_HANDLE(HDC);
using HGDIOBJ = void*;
ORLIVAN_DECLARE_HANDLE(HBITMAP);
ORLIVAN_DECLARE_HANDLE(HBRUSH);
ORLIVAN_DECLARE_HANDLE(HPEN);
ORLIVAN_DECLARE_HANDLE(HFONT);
ORLIVAN_DECLARE_HANDLE(HRGN);
ORLIVAN_DECLARE_HANDLE(HPALETTE);
ORLIVAN_DECLARE_HANDLE(HICON);
using HCURSOR = HICON;
ORLIVAN_DECLARE_HANDLE(HMENU);
ORLIVAN_DECLARE_HANDLE(HRSRC);
using HGLOBAL = void*;
using HLOCAL = void*;
#undef ORLIVAN_DECLARE_HANDLE

// This is all bits set and not null, so a plain null test takes it for a good handle.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// A bare entry point: callers cast it to the function type they bound by name.
using FARPROC = void (*)();

#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
// The result is unsigned. A coordinate of -5 packed into a message arrives as 0xFFFB and reads as
// 65531, so cast it to SHORT before widening it when negative values can occur.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define MAKEWORD(a, b) \
    (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// The low half comes first: MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b)                                               \
    (static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(a)) |    \
                       (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// The step through DWORD prevents sign extension where pointers are 64 bits wide. MAKELONG(0,
// 0x8000) is a negative LONG; widened directly it would fill the upper half with ones, but this
// way it stays 0x80000000.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
// The pointer is only a number from 0 to 65535 in disguise and must not be dereferenced.
// IS_INTRESOURCE tells it from a real name by its zero upper bits, a test that null passes too.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
using LPSIZE = SIZE*;

// right and bottom lie just outside the area, so the width is right - left: 10 to 30 covers 20
// pixels, 10 to 29.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// One 64-bit count of 100-nanosecond units in two halves. Join them by shifting the high half,
// since the struct may not be aligned for a 64-bit read.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};
using LPFILETIME = FILETIME*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength = 0;
    LPVOID lpSecurityDescriptor = nullptr;
    BOOL bInheritHandle = FALSE;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Error codes returned by GetLastError and by the registry functions.
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define WAIT_TIMEOUT_ERROR 258L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TIMEOUT 1460L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_KEY_DELETED 1018L
#define ERROR_HOTKEY_ALREADY_REGISTERED 1409L

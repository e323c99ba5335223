// The four ways the program reads and writes its settings, on an open key handle.
#pragma once

#include "windows.h"

// Registry strings are read into buffers of this many characters.
#define REG_STRING_CHARS 260

// The value's four bytes as a little-endian number, whatever its type; fewer stored bytes
// read as zero in the missing high bytes. Any failure (absent, longer than four bytes, key
// not open) stores dwDefault. Returns the query's status.
LONG RegGetDword(HKEY hKey, LPCWSTR pszName, DWORD* pdwValue, DWORD dwDefault);
// Writes REG_DWORD, four bytes.
LONG RegSetDword(HKEY hKey, LPCWSTR pszName, DWORD dwValue);
// pszBuffer holds REG_STRING_CHARS characters. It receives exactly the stored characters,
// terminated after them; a string that cannot be read, or of more than 259 characters,
// gives pszDefault instead (or an empty buffer when pszDefault is NULL).
LONG RegGetString(HKEY hKey, LPCWSTR pszName, LPWSTR pszBuffer, LPCWSTR pszDefault);
// Writes REG_SZ of 2 x the character count bytes: the terminator is not stored.
LONG RegSetString(HKEY hKey, LPCWSTR pszName, LPCWSTR pszText);

// The registry: keys under the root keys, each holding named values of a type and bytes.
// Names compare without regard to case. What one open key writes becomes durable when the
// key is closed (RegCloseKey or RegFlushKey), all together; other handles see it from then on.
#pragma once

#include "wintypes.h"

using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

// Value types.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u

// Access rights: accepted and not enforced; every key may be read and written.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003Fu

// Every key is kept on disk; a volatile key is kept as well.
#define REG_OPTION_RESERVED 0u
#define REG_OPTION_NON_VOLATILE 0u
#define REG_OPTION_VOLATILE 1u

// RegCreateKeyExW's disposition.
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// Sub-key paths are separated by backslashes; an empty part is ERROR_BAD_PATHNAME.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                     LPDWORD lpdwDisposition);
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                   PHKEY phkResult);
// Commits the key's pending writes in one transaction, then frees the handle. The handle is
// freed even when the commit fails; the result then tells why the writes were lost
// (ERROR_KEY_DELETED when the key was deleted meanwhile).
LONG RegCloseKey(HKEY hKey);
// Commits the key's pending writes now; the handle stays open.
LONG RegFlushKey(HKEY hKey);

// The data exactly as written. With lpData null, *lpcbData receives the size. A buffer too
// small gives ERROR_MORE_DATA with the size needed in *lpcbData and leaves the buffer alone.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData);
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                    const BYTE* lpData, DWORD cbData);
LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
// Deletes the key with all its sub-keys and values, at once.
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);

// Sub-keys in case-insensitive order; values in the order they were first written.
// Name sizes are in characters: on input the buffer's size, on output the name's length
// without its terminator. A name buffer too small gives ERROR_MORE_DATA with the size needed,
// terminator included. ERROR_NO_MORE_ITEMS past the last one.
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                   LPWSTR lpClass, LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime);
LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                   LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

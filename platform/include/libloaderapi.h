// Modules: the program's instance, libraries loaded at run time and their entry points.
#pragma once

#include "wintypes.h"

// Looks in the program's folder and among the phone's built-in modules ("coredll.dll"),
// or at the phone path given; ".dll" is added to a name without extension.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
// Entry points by name (the phone's names are wide); ordinals are not supported.
FARPROC GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName);
// NULL is the program's own instance. A named module must be loaded already.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
// The phone path of a module, NULL for the program: at most nSize - 1 characters and a
// NUL; returns the characters copied.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

#define LoadLibrary LoadLibraryW
#define GetProcAddress GetProcAddressW
#define GetModuleHandle GetModuleHandleW
#define GetModuleFileName GetModuleFileNameW

// The program's resources: the string table, dialog templates, menus, soft-key bars, bitmaps
// and icons, compiled into the program and registered with the platform at start.
//
// What LockResource returns, by type:
//   RT_DIALOG      a DLGTEMPLATE (dlgtemplate.h)
//   RT_MENU        a MENUTEMPLATE (menutemplate.h)
//   RT_RCDATA      the bytes as written; a soft-key bar is a MENUBARTEMPLATE followed by its
//                  MENUBARBUTTONs (menutemplate.h)
//   RT_BITMAP      a packed DIB: BITMAPINFOHEADER, colour table, pixels (a BMP file without
//                  its 14-byte file header)
//   RT_GROUP_ICON  the bytes of an .ico file: its directory and every image it holds
// Strings are read with LoadStringW only; FindResourceW does not find RT_STRING.
#pragma once

#include "dlgtemplate.h"
#include "menutemplate.h"
#include "wintypes.h"

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

// Copies string uID of the module's string table into lpBuffer: at most cchBufferMax - 1
// characters and a terminator; returns the characters copied. With cchBufferMax 0, lpBuffer
// receives a read-only pointer to the string itself (it is terminated here) and the result
// is its length. A missing string gives 0 and an empty buffer.
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

// Resources are named by number (MAKEINTRESOURCEW) and typed by the RT_ numbers above.
// A null module handle means the program's own module.
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Resources live as long as their module; there is nothing to free, and the result is
// FALSE, the platform's success.
BOOL FreeResource(HGLOBAL hResData);

#define LoadString LoadStringW
#define FindResource FindResourceW

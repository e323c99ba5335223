// Starting programs and documents through the shell.
#pragma once

#include "wintypes.h"

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9

struct SHELLEXECUTEINFOW {
    DWORD cbSize = 0;
    ULONG fMask = 0;
    HWND hwnd = nullptr;
    LPCWSTR lpVerb = nullptr;
    LPCWSTR lpFile = nullptr;
    LPCWSTR lpParameters = nullptr;
    LPCWSTR lpDirectory = nullptr;
    int nShow = 0;
    HINSTANCE hInstApp = nullptr;
    LPVOID lpIDList = nullptr;
    LPCWSTR lpClass = nullptr;
    HKEY hkeyClass = nullptr;
    DWORD dwHotKey = 0;
    HANDLE hIcon = nullptr;
    HANDLE hProcess = nullptr;
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOW;
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFOW*;

BOOL ShellExecuteEx(LPSHELLEXECUTEINFOW lpExecInfo);
#define ShellExecuteExW ShellExecuteEx

// Icons in the title bar's notification area. On the phone they only show: a click reaches
// no one, and the tip is not drawn.
#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u

#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u

// The record's size on the phone, where pointers have 32 bits.
#define NOTIFYICONDATA_PHONE_SIZE 152u

struct NOTIFYICONDATAW {
    DWORD cbSize = 0;
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    WCHAR szTip[64] = {};
};
using NOTIFYICONDATA = NOTIFYICONDATAW;
using PNOTIFYICONDATAW = NOTIFYICONDATAW*;
using PNOTIFYICONDATA = NOTIFYICONDATAW*;

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATAW lpdata);
#define Shell_NotifyIconW Shell_NotifyIcon

// Shortcuts: a file of one line, "N#TARGET" (N the length of TARGET), TARGET a path or a
// path in double quotes followed by its arguments, stored as given. SHCreateShortcut fails
// when szShortcut exists already (ERROR_ALREADY_EXISTS) or cannot be written; a target of
// more than 1024 characters is refused. Each shortcut made or deleted is a `shortcut` event.
BOOL SHCreateShortcut(LPWSTR szShortcut, LPWSTR szTarget);
#define SHCreateShortcutW SHCreateShortcut

// The shell's folders, in lpszPath (MAX_PATH characters), without a final backslash:
// CSIDL_STARTUP "\Windows\Startup", CSIDL_STARTMENU "\Windows\Start Menu", CSIDL_WINDOWS
// "\Windows". With fCreate a folder that is missing is made; without it a missing folder
// fails. Any other folder id fails with ERROR_INVALID_PARAMETER.
#define CSIDL_STARTUP 0x0007
#define CSIDL_STARTMENU 0x000B
#define CSIDL_WINDOWS 0x0024
BOOL SHGetSpecialFolderPath(HWND hwndOwner, LPWSTR lpszPath, int nFolder, BOOL fCreate);
#define SHGetSpecialFolderPathW SHGetSpecialFolderPath

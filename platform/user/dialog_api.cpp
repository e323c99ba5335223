// Dialog items by id, and dialog units.
#include <cwchar>
#include <string>
#include <vector>

#include "platform/user/dialog_builder.h"
#include "platform/user/messaging.h"
#include "platform/user/window_lock.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

// Works on any window that has children, not just on dialogs. The "not found" error is set here
// only when the parent exists but has no child with the id.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    WindowLock lock;
    const Window* w = lock.Require(hDlg);
    if (w == nullptr) return nullptr;
    const HWND item = lock.windows().ChildWithId(*w, nIDDlgItem);
    if (item == nullptr) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return item;
}

// A result of 0 is ambiguous: no such window, a window that is not a child, or a child whose id is
// 0. No error is set to tell them apart.
int GetDlgCtrlID(HWND hWnd) {
    WindowLock lock;
    const Window* w = lock.Find(hWnd);
    if (w == nullptr || !w->IsChild()) return 0;
    return static_cast<int>(w->id);
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item != nullptr ? SetWindowTextW(item, lpString) : FALSE;
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (item == nullptr) {
        // The buffer is emptied when the item is missing, so a caller that ignores the result
        // still reads a terminated string.
        if (lpString != nullptr && cchMax > 0) lpString[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    // The same 32 bits are read either way: 0xFFFFFFFF is written as "-1" when signed and as
    // "4294967295" otherwise.
    const std::string digits =
        bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
    const std::u16string text(digits.begin(), digits.end());
    return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    // Set to FALSE first so that each early return below reports failure. It is the caller's means
    // of telling a failed 0 from a real one.
    if (lpTranslated != nullptr) *lpTranslated = FALSE;
    WCHAR buffer[64] = {};
    GetDlgItemTextW(hDlg, nIDDlgItem, buffer, 64);
    std::size_t i = 0;
    while (buffer[i] == u' ') ++i;
    bool negative = false;
    if (bSigned && buffer[i] == u'-') {
        negative = true;
        ++i;
    }
    // At least one digit is required, which turns down empty text, a lone "-", a leading "+", and
    // a "-" when unsigned.
    if (buffer[i] < u'0' || buffer[i] > u'9') return 0;
    unsigned long long value = 0;
    for (; buffer[i] >= u'0' && buffer[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<unsigned>(buffer[i] - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however many digits
        // follow. The signed limit is one above the largest int to let "-2147483648" through; the
        // same number without the minus is refused below.
        if (value > (bSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
    }
    while (buffer[i] == u' ') ++i;
    // Only spaces may follow the number: "12 " is read as 12, while "12a" fails.
    if (buffer[i] != 0) return 0;
    if (bSigned && !negative && value > 0x7FFFFFFFull) return 0;
    if (lpTranslated != nullptr) *lpTranslated = TRUE;
    // A negative value is returned as its 32-bit pattern, so "-5" gives 0xFFFFFFFB.
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item != nullptr ? SendToWindow(item, Msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    HWND item = GetDlgItem(hDlg, nIDButton);
    if (item == nullptr) return FALSE;
    SendToWindow(item, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    return static_cast<UINT>(SendDlgItemMessageW(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

// Both ends of the range are included and ids without a control are skipped. If the chosen id lies
// outside the range, every button found in it is cleared.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (HWND item = GetDlgItem(hDlg, id))
            SendToWindow(item, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
    if (lpRect == nullptr) return FALSE;
    POINT base{6, 12};
    {
        WindowLock lock;
        const Window* w = lock.Find(hDlg);
        if (w == nullptr || !w->dialog) return FALSE;
        base = w->dialog->baseUnits;
    }
    // Rounds half away from zero, as the dialog builder does: 7 units at base 6 are 10.5 and
    // become 11, and -7 becomes -11.
    const auto scale = [](LONG v, LONG n, LONG d) {
        const long long p = static_cast<long long>(v) * n;
        return static_cast<LONG>(p >= 0 ? (p + d / 2) / d : (p - d / 2) / d);
    };
    lpRect->left = scale(lpRect->left, base.x, 4);
    lpRect->right = scale(lpRect->right, base.x, 4);
    lpRect->top = scale(lpRect->top, base.y, 8);
    lpRect->bottom = scale(lpRect->bottom, base.y, 8);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // Measured on the first call with the system font and kept for the life of the process.
    static const POINT base = BaseUnitsOf(nullptr);
    return MAKELONG(static_cast<WORD>(base.x), static_cast<WORD>(base.y));
}

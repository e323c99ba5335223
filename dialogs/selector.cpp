#include "dialogs/selector.h"

int SelectorAdd(HWND hCtl, BOOL bCombo, LPCWSTR pszText) {
    if (hCtl == NULL) return -1;
    return (int)SendMessageW(hCtl, bCombo ? CB_ADDSTRING : LB_ADDSTRING, 0, (LPARAM)pszText);
}

int SelectorGetSel(HWND hCtl, BOOL bCombo) {
    if (hCtl == NULL) return -1;
    return (int)SendMessageW(hCtl, bCombo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
}

void SelectorSetSel(HWND hCtl, BOOL bCombo, int n) {
    if (hCtl != NULL) SendMessageW(hCtl, bCombo ? CB_SETCURSEL : LB_SETCURSEL, (WPARAM)n, 0);
}

int SelectorFind(HWND hCtl, BOOL bCombo, int nAfter, LPCWSTR pszText) {
    if (hCtl == NULL) return -1;
    return (int)SendMessageW(hCtl, bCombo ? CB_FINDSTRING : LB_FINDSTRING, (WPARAM)nAfter,
                             (LPARAM)pszText);
}

void SelectorGetText(HWND hCtl, BOOL bCombo, int n, LPWSTR pszText) {
    pszText[0] = 0;
    if (hCtl == NULL || n < 0) return;
    // The text message has no buffer size: the length is asked first.
    LRESULT nLength = SendMessageW(hCtl, bCombo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, (WPARAM)n, 0);
    if (nLength < 0 || nLength >= MAX_PATH) return;
    SendMessageW(hCtl, bCombo ? CB_GETLBTEXT : LB_GETTEXT, (WPARAM)n, (LPARAM)pszText);
}

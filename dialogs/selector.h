// The editors' lists come in two forms: a drop-down list (CB_ messages) on newer systems and
// the older Smartphone's spinner, a list box (LB_ messages) with an up-down as its buddy.
// These send each operation in the form of the control at hand.
#pragma once

#include "windows.h"

// Appends pszText; returns its index, or -1 when the control is not there.
int SelectorAdd(HWND hCtl, BOOL bCombo, LPCWSTR pszText);
// The selected index, -1 for none.
int SelectorGetSel(HWND hCtl, BOOL bCombo);
// Selects index n; -1 clears the selection.
void SelectorSetSel(HWND hCtl, BOOL bCombo, int n);
// The first entry after nAfter that begins with pszText, case ignored; -1 for none.
int SelectorFind(HWND hCtl, BOOL bCombo, int nAfter, LPCWSTR pszText);
// The text of entry n into pszText (260 characters); empty for no such entry or one too
// long to be a value of the program.
void SelectorGetText(HWND hCtl, BOOL bCombo, int n, LPWSTR pszText);

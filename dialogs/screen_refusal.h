// What a form dialog does on a screen it has no layout for: tells the user once, then
// cancels itself.
#pragma once

#include "windows.h"

// Shows "目前暂不支持您手机的分辩率!" over hDlg unless *pbWarned says it was shown already
// (and sets it), then sends hDlg WM_COMMAND IDCANCEL.
void RefuseScreen(HWND hDlg, BYTE* pbWarned);

#include "dialogs/screen_refusal.h"

#include "app/resource_ids.h"
#include "dialogs/msg_dlg.h"

void RefuseScreen(HWND hDlg, BYTE* pbWarned) {
    if (!*pbWarned) {
        *pbWarned = 1;
        ShowMessage(hDlg, TEXT("目前暂不支持您手机的分辩率!"), TEXT("暂不支持"), IDR_MSG_BAR_OK);
    }
    SendMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
}

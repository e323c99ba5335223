#include "app/main_dlg.h"

// The scheduler's second, on the dialog thread for every UM_TICK: the tray clock and the
// twelve task slots against the local time. The slots are not evaluated yet.
void CMainDlg::OnTick(HWND) {}

#include "tray/announce_key.h"

#include "app/app_helpers.h"
#include "app/main_dlg.h"

// The keys the shell's "Tray" window holds on a Smartphone, with its ids for them.
struct ShellHeldKey {
    DWORD dwVk;
    int nShellId;
};
static const ShellHeldKey s_shellKeys[] = {
    {VK_F1, 0},   // left soft key
    {VK_F2, 1},   // right soft key
    {VK_F6, 3},   // volume up
    {VK_F7, 4},   // volume down
    {VK_F10, 5},  // record key
};

// The shell's id for the key, or -1 when the shell does not hold it.
static int ShellIdOf(DWORD dwVk) {
    for (int i = 0; i < (int)(sizeof(s_shellKeys) / sizeof(s_shellKeys[0])); i++) {
        if (s_shellKeys[i].dwVk == dwVk) return s_shellKeys[i].nShellId;
    }
    return -1;
}

typedef BOOL (*UNREGISTERFUNC1)(UINT fsModifiers, UINT vk);

// Frees the key from whichever window holds it; without the system's function the
// registration that follows decides.
static void TakeKeyFromShell(DWORD dwVk) {
    HMODULE hCore = LoadLibraryW(TEXT("coredll.dll"));
    if (hCore == NULL) return;
    UNREGISTERFUNC1 pfnUnregister =
        (UNREGISTERFUNC1)GetProcAddressW(hCore, TEXT("UnregisterFunc1"));
    if (pfnUnregister != NULL) pfnUnregister(MOD_KEYUP, dwVk);
    FreeLibrary(hCore);
}

BOOL RegisterAnnounceKey(BOOL bRegister) {
    CMainDlg* pDlg = g_pMainDlg;
    if (pDlg == NULL) return 0;
    HWND hDlg = pDlg->m_hwndDlg;
    DWORD dwVk = pDlg->m_ctx.m_dwHotKeyVk;
    int nShellId = ShellIdOf(dwVk);

    if (bRegister) {
        if (pDlg->m_ctx.m_dwHotKey == 0) return 1;
        if (!IsPocketPC() && nShellId != -1) TakeKeyFromShell(dwVk);
        return RegisterHotKey(hDlg, IDHK_ANNOUNCE, MOD_KEYUP, dwVk);
    }

    // Whatever the main window holds is released, whatever the option says now.
    if (!UnregisterHotKey(hDlg, IDHK_ANNOUNCE)) return 0;
    if (IsPocketPC()) return 1;
    if (nShellId == -1) return 1;
    HWND hwndTray = FindWindowW(TEXT("Tray"), TEXT("Tray"));
    // Without the shell's window the key stays free until it is taken again.
    if (hwndTray == NULL) return 0;
    return RegisterHotKey(hwndTray, nShellId, MOD_KEYUP, dwVk);
}

#include "dialogs/main_lists.h"

#include "app/app_helpers.h"
#include "commctrl.h"

// Tiles of the icon strip: eight of 21 x 21, side by side.
#define LIST_IMAGE_SIZE 21
#define LIST_IMAGE_COUNT 8
// Width of the task list's icon column; the text column takes the rest.
#define TASK_ICON_COLUMN 27
// A list this high or higher shows all twelve slots; a lower one shows eight.
#define TASK_LIST_TALL 250
// Only a list exactly this wide rewrites all twelve rows at once.
#define TASK_LIST_WIDE 240

// The row format of each task mode, by mode; 0 has none.
static const UINT s_uRowFormat[] = {0,
                                    IDS_ROW_CHIME,
                                    IDS_ROW_FLIGHT,
                                    IDS_ROW_ALARM,
                                    IDS_ROW_RESTART,
                                    IDS_ROW_SHUTDOWN,
                                    IDS_ROW_PROFILE};

// The five event sounds, in the order of their categories.
static const WCHAR* const s_pszSoundRows[] = {
    TEXT("1.闹钟声音"), TEXT("2.整点声音"), TEXT("3.半点声音"),
    TEXT("4.报时声音"), TEXT("5.任务声音"),
};

LPWSTR FormatTaskRow(DWORD dwMode, int nStartTime, int nEndTime, LPWSTR pszText) {
    pszText[0] = 0;
    if (dwMode == TM_NONE || dwMode > TM_PROFILE) return pszText;

    WCHAR szFormat[512];
    LoadResString(szFormat, s_uRowFormat[dwMode]);
    // Hours and minutes of the day; the seconds are not shown.
    int nStartHour = nStartTime / 3600, nStartMinute = nStartTime % 3600 / 60;
    int nEndHour = nEndTime / 3600, nEndMinute = nEndTime % 3600 / 60;
    switch (dwMode) {
        case TM_HOURLY_CHIME:
        case TM_AUTO_FLIGHT:
        case TM_PROFILE:
            wsprintfW(pszText, szFormat, nStartHour, nStartMinute, nEndHour, nEndMinute);
            break;
        default:
            wsprintfW(pszText, szFormat, nStartHour, nStartMinute);
            break;
    }
    return pszText;
}

// The eight list icons: "Main21.bmp" in the program folder when it loads, else the built-in
// strip. Each tile is its own mask, so its white pixels are see-through.
static HIMAGELIST CreateListImages() {
    HIMAGELIST hImages =
        ImageList_Create(LIST_IMAGE_SIZE, LIST_IMAGE_SIZE, ILC_MASK | ILC_PALETTE, 6, 0);
    if (hImages == NULL) return NULL;

    WCHAR szPath[MAX_PATH];
    GetAppPath(szPath, TRUE);
    lstrcatW(szPath, TEXT("Main21.bmp"));
    HBITMAP hStrip = SHLoadDIBitmap(szPath);
    if (hStrip == NULL) hStrip = LoadBitmapW(g_hInstance, MAKEINTRESOURCEW(IDB_MAIN21));
    if (hStrip == NULL) return hImages;

    BITMAP bm = {0};
    GetObjectW(hStrip, sizeof(bm), &bm);
    int cyStrip = bm.bmHeight;

    HDC hdcScreen = GetDC(NULL);
    HDC hdcStrip = CreateCompatibleDC(hdcScreen);
    HDC hdcTile = CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOldStrip = SelectObject(hdcStrip, hStrip);
    RECT rcTile = {0, 0, LIST_IMAGE_SIZE, cyStrip};
    for (int i = 0; i < LIST_IMAGE_COUNT; i++) {
        // The tile cut twice, image and mask. A replacement strip too small for a tile
        // leaves white there, which the mask makes see-through.
        HBITMAP hCopies[2];
        for (int k = 0; k < 2; k++) {
            hCopies[k] = CreateCompatibleBitmap(hdcScreen, LIST_IMAGE_SIZE, cyStrip);
            HGDIOBJ hOld = SelectObject(hdcTile, hCopies[k]);
            FillRect(hdcTile, &rcTile, (HBRUSH)GetStockObject(WHITE_BRUSH));
            BitBlt(hdcTile, 0, 0, LIST_IMAGE_SIZE, cyStrip, hdcStrip, i * LIST_IMAGE_SIZE, 0,
                   SRCCOPY);
            SelectObject(hdcTile, hOld);
        }
        ImageList_Add(hImages, hCopies[0], hCopies[1]);
        DeleteObject(hCopies[0]);
        DeleteObject(hCopies[1]);
    }
    SelectObject(hdcStrip, hOldStrip);
    DeleteDC(hdcTile);
    DeleteDC(hdcStrip);
    ReleaseDC(NULL, hdcScreen);
    DeleteObject(hStrip);
    return hImages;
}

// What both lists share: emptied, whole-row selection, the caption colour for the text.
static void ResetList(HWND hList) {
    SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(hList, LVM_DELETECOLUMN, 1, 0);
    SendMessageW(hList, LVM_DELETECOLUMN, 0, 0);
    SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
}

static void SetListTextColor(HWND hList) {
    SendMessageW(hList, LVM_SETTEXTCOLOR, 0, (LPARAM)GetSysColor(COLOR_ACTIVECAPTION));
}

static void InsertWidthColumn(HWND hList, int nColumn, int cx) {
    LVCOLUMNW col = {0};
    col.mask = LVCF_WIDTH;
    col.cx = cx;
    SendMessageW(hList, LVM_INSERTCOLUMNW, nColumn, (LPARAM)&col);
}

static void SelectFirstRow(HWND hList) {
    LVITEMW item = {0};
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hList, LVM_SETITEMSTATE, 0, (LPARAM)&item);
}

void FillTaskList(HWND hDlg, const CContextMgr& ctx) {
    HWND hList = GetDlgItem(hDlg, IDC_MAIN_LIST);
    ResetList(hList);

    HIMAGELIST hImages = CreateListImages();
    HIMAGELIST hOld =
        (HIMAGELIST)SendMessageW(hList, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)hImages);
    if (hOld != NULL && hOld != hImages) ImageList_Destroy(hOld);
    SetListTextColor(hList);

    RECT rc;
    GetClientRect(hList, &rc);
    InsertWidthColumn(hList, 0, TASK_ICON_COLUMN);
    InsertWidthColumn(hList, 1, rc.right - TASK_ICON_COLUMN);

    int nRows = rc.bottom >= TASK_LIST_TALL ? TASK_SLOT_COUNT : 8;
    for (int r = 0; r < nRows; r++) {
        LVITEMW item = {0};
        item.mask = LVIF_IMAGE;
        item.iItem = r;
        item.iImage = 0;
        SendMessageW(hList, LVM_INSERTITEMW, 0, (LPARAM)&item);
    }

    UpdateTaskRows(hDlg, -1, ctx);
    SelectFirstRow(hList);
}

void UpdateTaskRows(HWND hDlg, int row, const CContextMgr& ctx) {
    HWND hList = GetDlgItem(hDlg, IDC_MAIN_LIST);
    int nFirst = row, nLast = row;
    if (row == -1) {
        RECT rc;
        GetClientRect(hList, &rc);
        nFirst = 0;
        nLast = rc.right == TASK_LIST_WIDE ? TASK_SLOT_COUNT - 1 : 7;
    } else if (row < 0 || row >= TASK_SLOT_COUNT) {
        return;
    }

    WCHAR szText[MAX_PATH];
    for (int r = nFirst; r <= nLast; r++) {
        DWORD dwMode = ctx.m_dwMode[r];
        FormatTaskRow(dwMode, ctx.m_nStartTime[r], ctx.m_nEndTime[r], szText);

        // A mode the program does not know does nothing, so its row looks like an empty slot.
        LVITEMW item = {0};
        item.mask = LVIF_IMAGE;
        item.iItem = r;
        item.iSubItem = 0;
        item.iImage = dwMode <= TM_PROFILE ? (int)dwMode : TM_NONE;
        SendMessageW(hList, LVM_SETITEMW, 0, (LPARAM)&item);

        LVITEMW text = {0};
        text.iSubItem = 1;
        text.pszText = szText;
        SendMessageW(hList, LVM_SETITEMTEXTW, r, (LPARAM)&text);
    }
}

void FillSoundList(HWND hDlg) {
    HWND hList = GetDlgItem(hDlg, IDC_MAIN_LIST);
    ResetList(hList);
    SetListTextColor(hList);

    RECT rc;
    GetClientRect(hList, &rc);
    InsertWidthColumn(hList, 0, rc.right);

    for (int r = 0; r < 5; r++) {
        LVITEMW item = {0};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = r;
        item.iSubItem = 0;
        item.iImage = LIST_IMAGE_SOUND;
        item.pszText = (LPWSTR)s_pszSoundRows[r];
        SendMessageW(hList, LVM_INSERTITEMW, 0, (LPARAM)&item);
    }
    SelectFirstRow(hList);
}

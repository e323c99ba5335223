#include "dialogs/volume_bar.h"

#include "mmsystem.h"

// 4294967295 / 100, rounded down.
#define VOLUME_BOTH_PER_PERCENT 42949672u

int VolumePercent(DWORD dwVolume) {
    if (dwVolume <= 0xFFFF) return (int)(dwVolume * 100 / 0xFFFF);
    return (int)(dwVolume / VOLUME_BOTH_PER_PERCENT);
}

static int Clamp(int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }

// The short bar: darker by a thirtieth of the base per line for ten lines, by a
// twenty-fifth for six, then lighter by a fifteenth for the last four.
static int ShortBarComponent(int c0, int y) {
    int c = c0;
    for (int i = 0; i <= y; i++) {
        if (i < 10)
            c = Clamp(c - c0 / 30);
        else if (i < 16)
            c = Clamp(c - c0 / 25);
        else
            c = Clamp(c + c0 / 15);
    }
    return c;
}

// The tall bar: darker by 6 a line to the middle and lighter again to the bottom.
static int TallBarComponent(int c0, int y) {
    int nDarker;
    if (y <= 17)
        nDarker = 6 * y;
    else if (y <= 20)
        nDarker = 102;
    else if (y == 21)
        nDarker = 108;
    else
        nDarker = 6 * (39 - y);
    return Clamp(c0 - nDarker);
}

COLORREF VolumeBarLineColor(COLORREF crBase, int nLines, int y) {
    int r = GetRValue(crBase), g = GetGValue(crBase), b = GetBValue(crBase);
    if (nLines == 20)
        return RGB(ShortBarComponent(r, y), ShortBarComponent(g, y), ShortBarComponent(b, y));
    return RGB(TallBarComponent(r, y), TallBarComponent(g, y), TallBarComponent(b, y));
}

void PaintVolumeBar(HDC hdc, int cx, int cy) {
    DWORD dwVolume = 0;
    waveOutGetVolume(0, &dwVolume);
    int nPercent = VolumePercent(dwVolume);
    WCHAR szText[64];
    wsprintfW(szText, TEXT("系统音量 %d%%"), nPercent);

    COLORREF crBase = GetSysColor(COLOR_BTNFACE);
    int nLines = cy <= VOLUME_BAR_SHORT_MAX_HEIGHT ? 20 : 40;
    int nLength = cx * nPercent / 100;
    POINT ptOld;
    SetViewportOrgEx(hdc, 0, cy - nLines, &ptOld);
    for (int y = 0; y < nLines; y++) {
        HPEN hPen = CreatePen(PS_SOLID, 1, VolumeBarLineColor(crBase, nLines, y));
        HGDIOBJ hOld = SelectObject(hdc, hPen);
        MoveToEx(hdc, 0, y, NULL);
        LineTo(hdc, nLength, y);
        SelectObject(hdc, hOld);
        DeleteObject(hPen);
    }
    RECT rc = {0, 0, cx, nLines};
    SetTextColor(hdc, RGB(0, 0, 0));
    int nOldMode = SetBkMode(hdc, TRANSPARENT);
    DrawTextW(hdc, szText, -1, &rc, DT_CENTER | DT_VCENTER);
    SetBkMode(hdc, nOldMode);
    SetViewportOrgEx(hdc, ptOld.x, ptOld.y, NULL);
}

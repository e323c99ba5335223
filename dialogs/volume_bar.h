// The sound editor's bar of the system volume: a shaded bar along the bottom of the dialog
// as long as the wave volume's share of the width, with "系统音量 N%" over it.
#pragma once

#include "windows.h"

// Windows up to this height get the 20-line bar, taller ones the 40-line bar.
#define VOLUME_BAR_SHORT_MAX_HEIGHT 320

// The wave volume as a percentage: a value of one channel (0 to 65535) or of both.
int VolumePercent(DWORD dwVolume);
// The colour of line y (from the top) of a bar of nLines (20 or 40) lines shaded from base.
COLORREF VolumeBarLineColor(COLORREF crBase, int nLines, int y);
// Paints the bar and its text for the current wave volume into hdc, the dialog's paint
// context, for a window of cx x cy pixels.
void PaintVolumeBar(HDC hdc, int cx, int cy);

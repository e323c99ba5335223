// What the tray clock draws with: the icon size and the two strips of glyphs, each found
// once per process and kept for its life.
#pragma once

#include "windows.h"

// The icons' size in pixels. A Smartphone before version 5 draws 22 x 22 icons at 16 x 16.
void GetTrayIconSize(int* pcx, int* pcy);

// Width of a digit's cell in the digit strip: 9 for 22 x 22 icons, 6 for any other size.
int GetDigitCellWidth();

// The digit strip: the ten digits, then the colon's two-pixel cell. "Time22.bmp" (22 x 22
// icons) or "Time16.bmp" in the program folder, tried once, else the built-in strip.
HBITMAP GetDigitStrip();

// The weekday strip: seven cells two pixels wide, Sunday first. "Week2.bmp" in the program
// folder, tried once, else the built-in strip.
HBITMAP GetWeekStrip();

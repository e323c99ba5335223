// The process entry of the program, which the phone runs on its dialog thread.
#pragma once

#include "windows.h"

// Refuses unsupported screens, ends a "Close" start at once, hands a second start over to
// the running instance, and otherwise runs the main dialog until it ends. Returns 0 on every
// path.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd);

// The titles the program's windows find each other by, all of class "Dialog". Every title the
// program sets ends in one blank; the alarm dialog's ends in two.
#pragma once

#include "windows.h"

#define DIALOG_CLASS TEXT("Dialog")
#define TITLE_MAIN TEXT("鸣钟精灵 ")
#define TITLE_MAIN_SOUNDS TEXT("声音设置 ")
#define TITLE_ALARM TEXT("鸣钟精灵  ")
// A second countdown is kept off the screen by this title.
#define TITLE_COUNTDOWN TEXT("倒计时 ")

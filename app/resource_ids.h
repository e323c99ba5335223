// The main window's numbers, shared with its resources: its template and soft-key bars,
// commands, timers and private messages, and the owner kinds of the sound players.
#pragma once

#include "windows.h"

// Dialog template of the main window, and its two soft-key bars (menu and bar resources
// of the same numbers).
#define IDD_MAIN 101
#define IDR_MAIN_BAR 102   // task list: "隐藏" and "菜单"
#define IDR_SOUND_BAR 174  // sound list: "返回" and "菜单"

// Commands of the main window's bars.
#define IDM_HIDE 40007
#define IDM_EXIT 40008
#define IDM_ANNOUNCE 40009
#define IDM_ABOUT 40014
#define IDM_MENU 40024  // the right soft key, which opens the menu
#define IDM_INFO 40034
#define IDM_OPTIONS 40046
#define IDM_SOUND 40062
#define IDM_BACK 40067
#define IDM_SYSVOL_UP 40089
#define IDM_SYSVOL_DOWN 40090

// Timers of the main window. Ids 0 to 11 are the snoozes of the task slots of those numbers.
#define IDT_SNOOZE_LAST 11
#define IDT_STARTUP 1000
#define IDT_HOTKEY_SINGLE 1001
#define IDT_VIBRATE_STOP 1002

// Private messages of the main window.
#define UM_SHOW_MAIN (WM_USER + 138)  // from a second start: show yourself
#define UM_TICK (WM_USER + 1000)      // the heartbeat, once a second
// The audio library's end of a file, UM_AUDIO_NOTIFY, is declared with the library.

// Which window owns a sound player: it decides what happens when the queue runs dry.
#define PO_MAIN 1
#define PO_SOUNDEDIT 2
#define PO_ALARM 3
#define PO_COUNTDOWN 4

// String-table texts of the start-up and the main window.
#define IDS_MUTEX_NAME 5
#define IDS_HOTKEY_FAILED 40008
#define IDS_HOTKEY_FAILED_TITLE 40009

// ShowWindow's command that restores a window and shows it, used before bringing a window
// to the front.
#define SW_SHOW_RESTORED 13

// Titles the program's windows find each other by (class "Dialog"). Every title the program
// sets ends in one blank; the alarm dialog's ends in two.
#define TITLE_MAIN TEXT("鸣钟精灵 ")
#define TITLE_MAIN_SOUNDS TEXT("声音设置 ")
#define TITLE_ALARM TEXT("鸣钟精灵  ")
#define DIALOG_CLASS TEXT("Dialog")

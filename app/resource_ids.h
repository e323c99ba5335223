// Every id of the program, each written once, here: its dialog templates, soft-key bars and
// menus, commands, controls, strings, pictures and the timers of its windows. The resource
// files name them too: the resource compiler reads this header (resources/README.md), so it
// holds nothing but "#define NAME number" lines and comments.
#pragma once

// Dialog templates.
#define IDD_MAIN 101   // the main window
#define IDD_ABOUT 103  // About
#define IDD_SET 122    // the options
#define IDD_COUNT 124  // the countdown
#define IDD_MSG 134    // the message box and the alarm
#define IDD_GETVK 171  // the key capture over the options

// The system information pages, and their list.
#define IDD_SYSINFO 109
#define IDC_INFO_LIST 1013

// Dialog templates of the editors.
#define IDD_OPTION 106  // the task editor
#define IDD_VOL 133     // the sound editor

// Soft-key bars, each with the menu of the same number.
#define IDR_MAIN_BAR 102       // the main window's task list: "隐藏" and "菜单"
#define IDR_MSG_BAR_OK 104     // the message box: "确定"
#define IDR_EDIT_BAR 107       // the editors: "确定" and "取消"
#define IDR_INFO_BAR 110       // the system information pages: "返回" and "更多"
#define IDR_COUNT_BAR 125      // the countdown: "立即执行" and "停止执行"
#define IDR_SOUND_BAR 174      // the main window's sound list: "返回" and "菜单"
#define IDR_MSG_BAR_ALARM 177  // the alarm: "完成" and "推迟"
#define IDR_ABOUT_BAR 202      // About: "返回"

// Commands of the bars. IDOK and IDCANCEL, the editors' and the message box's, are the
// platform's.
#define IDM_HIDE 40007
#define IDM_EXIT 40008
#define IDM_ANNOUNCE 40009
#define IDM_ABOUT 40014
#define IDM_MENU 40024  // the right soft key, which opens the menu
#define IDM_INFO 40034
#define IDM_INFO_MAIN 40040
#define IDM_INFO_VERSION 40041
#define IDM_INFO_STORAGE 40042
#define IDM_INFO_BATTERY 40043
#define IDM_INFO_CPU 40045
#define IDM_OPTIONS 40046
#define IDM_INFO_MORE 40053  // the right soft key of the information pages
#define IDM_STOP_EXECUTE 40054
#define IDM_EXECUTE_NOW 40059
#define IDM_SOUND 40062
#define IDM_BACK 40067
#define IDM_ALARM_SNOOZE 40073  // the alarm's right soft key, which opens the snooze entries
#define IDM_ALARM_DONE 40081
#define IDM_SNOOZE_01 40082
#define IDM_SNOOZE_05 40083
#define IDM_SNOOZE_10 40084
#define IDM_SNOOZE_30 40085
#define IDM_SNOOZE_60 40086
#define IDM_SYSVOL_UP 40089
#define IDM_SYSVOL_DOWN 40090

// Controls the program addresses.
#define IDC_MAIN_LIST 1013      // the main window's list view
#define IDC_COUNT_NUMBER 1029   // the countdown's seconds left
#define IDC_COUNT_CAPTION 1030  // the countdown's action
#define IDC_MSG_TEXT 1045       // the message box's text

// Controls of the task editor. The type selector is the drop-down list on version 5 and
// later, else the spinner list box with its up-down; the profiles always use spinners.
#define IDC_OPTION_TYPE_COMBO 1052
#define IDC_OPTION_TYPE_LIST 1013
#define IDC_OPTION_TYPE_SPIN 1047
#define IDC_OPTION_START 1014  // start time picker
#define IDC_OPTION_END 1015    // end time picker
#define IDC_OPTION_PROFILE_START 1016
#define IDC_OPTION_PROFILE_START_SPIN 1048
#define IDC_OPTION_PROFILE_END 1017
#define IDC_OPTION_PROFILE_END_SPIN 1049
#define IDC_OPTION_PROFILE_START_COMBO 1068  // drop-down forms of the profiles, never shown
#define IDC_OPTION_PROFILE_END_COMBO 1069
#define IDC_OPTION_START_LABEL 1026  // under the start picker
#define IDC_OPTION_END_LABEL 1025    // under the end picker
#define IDC_OPTION_HALF 1004         // "开启半点钟声"
#define IDC_OPTION_WARNING 1070      // the keypad-lock warning of profile tasks
#define IDC_OPTION_WEEK_LABEL 1065   // "周期:"
#define IDC_OPTION_SUNDAY 1058       // the weekdays, Sunday to Saturday, in a row of ids
#define IDC_OPTION_MONDAY 1059
#define IDC_OPTION_TUESDAY 1060
#define IDC_OPTION_WEDNESDAY 1061
#define IDC_OPTION_THURSDAY 1062
#define IDC_OPTION_FRIDAY 1063
#define IDC_OPTION_SATURDAY 1064

// Controls of the sound editor: drop-down lists on newer systems, spinners on the older.
#define IDC_VOL_LABEL 1042
#define IDC_SOUND_LABEL 1043
#define IDC_VOL_HINT 1057
#define IDC_VOL_COMBO 1053
#define IDC_VOL_LIST 1039
#define IDC_VOL_SPIN 1046
#define IDC_SOUND_COMBO 1054
#define IDC_SOUND_LIST 1040
#define IDC_SOUND_SPIN 1047

// The options' controls.
#define IDC_SET_HOTKEY_VK 1000   // the announce key's code, digits only
#define IDC_SET_AUTOSTART 1027   // "开机启动": the Startup folder's shortcut
#define IDC_SET_STARTMENU 1029   // the Start menu's shortcut
#define IDC_SET_TRAY 1030        // the clock in the title bar
#define IDC_SET_STATE 1031       // the opening animation
#define IDC_SET_HOTKEY 1032      // the double-press announce key
#define IDC_SET_TRAY_WEEK 1033   // the weekday in the title bar's clock
#define IDC_SET_GETVK 1037       // "获取": the key capture
#define IDC_SET_VK_CAPTION 1038  // the key code's caption

// The string table: start-up.
#define IDS_APP_NAME 1
#define IDS_APP_NAME_EN 2
#define IDS_STARTMENU_LINK 3  // the Start-menu shortcut's file name
#define IDS_STARTUP_LINK 4    // the autostart shortcut's file name
#define IDS_MUTEX_NAME 5      // the single-instance mutex

// The announce key could not be registered: text and title.
#define IDS_HOTKEY_FAILED 40008
#define IDS_HOTKEY_FAILED_TITLE 40009

// Countdown captions of the timed actions.
#define IDS_COUNT_LANDING 40010   // "降落": end of a flight window, radio back on
#define IDS_COUNT_FLIGHT 40011    // "飞行": start of a flight window, radio off
#define IDS_COUNT_RESTART 40012   // "重启"
#define IDS_COUNT_SHUTDOWN 40013  // "关机"
#define IDS_COUNT_PROFILE 40014   // "情景": profile switch, at start and at end

// Formats of the task list's rows, by task mode.
#define IDS_ROW_CHIME 40016
#define IDS_ROW_FLIGHT 40017
#define IDS_ROW_ALARM 40018
#define IDS_ROW_RESTART 40019
#define IDS_ROW_SHUTDOWN 40020
#define IDS_ROW_PROFILE 40022

// The spoken time's intro: "%sSound\Orlivan.wav" after the program folder.
#define IDS_INTRO_FILE 40036

// Soft-key texts.
#define IDS_KEY_OK 40047
#define IDS_KEY_MENU 40048
#define IDS_KEY_CANCEL 40049
#define IDS_KEY_HIDE 40050
#define IDS_KEY_MORE 40051
#define IDS_KEY_EXECUTE_NOW 40060
#define IDS_KEY_BACK 40070
#define IDS_KEY_DONE 40072
#define IDS_KEY_SNOOZE 40075
#define IDS_KEY_ABOUT_BACK 40092  // About's "返回"
#define IDS_KEY_STOP_EXECUTE 40094

// Pictures: the program icon and the built-in bitmaps, each used when the file of the same
// name beside the program gives none.
#define IDI_MAIN 105
#define IDB_TIME16 203  // the tray clock's digits for 16 x 16 icons ("Time16.bmp")
#define IDB_TIME22 204  // the tray clock's digits for 22 x 22 icons ("Time22.bmp")
#define IDB_MAIN21 205  // the eight list icons ("Main21.bmp")
#define IDB_WEEK2 206   // the weekday digits of the tray's minute icon ("Week2.bmp")

// The tray clock's icons in the notification area, by their records' identifiers.
#define IDN_TRAY_HOUR 1
#define IDN_TRAY_MINUTE 2

// The main window's hotkey: the announce key.
#define IDHK_ANNOUNCE 1001

// Timers of the main window. Ids 0 to 11 are the snoozes of the task slots of those numbers.
#define IDT_SNOOZE_LAST 11
#define IDT_STARTUP 1000
#define IDT_HOTKEY_SINGLE 1001
#define IDT_VIBRATE_STOP 1002

// Timers of the alarm's window.
#define IDT_ALARM_VIBRATE_OFF 1
#define IDT_ALARM_VIBRATE_ON 2
#define IDT_ALARM_REPLAY 3

// Timers of the countdown's window: the count, once a second, and the end of its vibration.
// The sound editor ends its vibration preview with IDT_VIBRATE_END too.
#define IDT_COUNTDOWN 1
#define IDT_VIBRATE_END 8

// Timers of the sound editor's window: the preview, one second after the file changed.
#define IDT_PREVIEW 1

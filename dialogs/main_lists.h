// The two lists of the main window's list view (IDC_MAIN_LIST of IDD_MAIN): the twelve
// task slots with an icon for each slot's mode and a summary of its times, and the five
// event sounds. They are the main window's operations; they read its settings image and
// never write settings, so the image is passed in.
#pragma once

#include "app/resource_ids.h"
#include "settings/context_mgr.h"
#include "windows.h"

// Index of the list icon of every row of the sound list.
#define LIST_IMAGE_SOUND 7

// Rebuilds the list as the task list: 12 rows when the list is 250 pixels high or more,
// else 8, each row showing its slot; row 0 selected and focused.
void FillTaskList(HWND hDlg, const CContextMgr& ctx);

// Rewrites the icon and text of one row (0 to 11), or with row -1 of every listed row
// (0 to 11 when the list is exactly 240 pixels wide, else 0 to 7), from the slots of ctx.
void UpdateTaskRows(HWND hDlg, int row, const CContextMgr& ctx);

// Rebuilds the list as the sound list: five rows, one per event sound; row 0 selected and
// focused. The image list stays as FillTaskList set it.
void FillSoundList(HWND hDlg);

// The text a task row shows for a slot, into a buffer of at least 260 characters: the
// mode's string-table format filled with the slot's hours and minutes, empty for an empty
// slot and for a mode outside 0 to 6. Returns the buffer.
LPWSTR FormatTaskRow(DWORD dwMode, int nStartTime, int nEndTime, LPWSTR pszText);

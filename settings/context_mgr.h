// The in-memory image of the settings key HKEY_CURRENT_USER\SoftWare\Orlivan: the twelve task
// slots as parallel arrays, the global options and the volume choices. Every holder owns
// its own copy; changes travel between copies only through the registry.
#pragma once

#include "settings/task_mode.h"
#include "settings/task_slot.h"
#include "windows.h"

// As written: a capital W.
#define SETTINGS_KEY u"SoftWare\\Orlivan"

// Opens (creating it if absent) the settings key under HKEY_CURRENT_USER, as every access
// does; NULL when it cannot be opened. Close it with RegCloseKey.
HKEY OpenSettingsKey();

class CContextMgr {
public:
    // Loads the whole key: a new object always mirrors the registry, or the defaults.
    CContextMgr();
    virtual ~CContextMgr();

    // Replaces every member from the registry; absent values take their defaults.
    void Load();
    // Writes every member, all twelve slots and all globals, in one commit of the key.
    void Save();

    // The values of slot nSlot (0 to 11) copied out of and into the arrays.
    void GetTaskSlot(int nSlot, TaskSlot* pSlot) const;
    void SetTaskSlot(int nSlot, const TaskSlot* pSlot);

    DWORD m_dwTrayIcon = 1;
    DWORD m_dwTrayWeekIcon = 0;
    DWORD m_dwHotKey = 1;
    DWORD m_dwHotKeyVk = 131;
    DWORD m_dwVolumeAlarm = 9;
    DWORD m_dwVolumeReport = 11;
    DWORD m_dwVolumeHalf = 11;
    DWORD m_dwVolumeOrlivan = 6;
    DWORD m_dwVolumeCount = 1;
    DWORD m_dwMode[TASK_SLOT_COUNT] = {TM_HOURLY_CHIME};
    int m_nStartTime[TASK_SLOT_COUNT] = {};
    int m_nEndTime[TASK_SLOT_COUNT] = {};
    DWORD m_dwHalf[TASK_SLOT_COUNT] = {};
    DWORD m_dwWeek[TASK_SLOT_COUNT][7] = {};
    DWORD m_dwProfiles[TASK_SLOT_COUNT][2] = {};
};

/*
 * Carries the settings between the registry and plain members that other code reads directly.
 * Construction sets defaults and then loads; Load and Save walk the slots under the same value
 * names and encodings, so a change to one needs its mirror in the other. Weekday flags and the
 * profile pair each travel as decimal digits of one DWORD, times as text. The slot accessors touch
 * memory only: an edit reaches the registry with the next Save and is lost if Load runs first.
 */
#include "settings/context_mgr.h"

#include "settings/reg_helpers.h"
#include "settings/time_string.h"

namespace {

// Only the time part counts once parsed: 6:0:0 gives 21600 and the end below gives 79200, the same
// hours the constructor sets.
const WCHAR c_szDefaultStart[] = u"2007-5-10 6:0:0";
const WCHAR c_szDefaultEnd[] = u"2007-5-10 22:0:0";
// Decimal digits, not bits: seven ones switch on all seven days.
const DWORD c_dwDefaultWeek = 1111111;
const DWORD c_dwDefaultProfiles = 31;
const DWORD c_dwDefaultHotKeyVk = 131;
// The profile's alarm volume. Not the alarm's own default: see DEFAULT_VOLUME_ALARM in
// sound/event_sounds.cpp.
const DWORD c_dwDefaultVolumeAlarm = 9;
// Codes above this are not keys: such a stored value falls back to the default.
const DWORD c_dwMaxHotKeyVk = 999;

// "%d" followed by the suffix: "0Mode", "11sTime".
void SlotValueName(int nSlot, LPCWSTR pszSuffix, LPWSTR pszName) {
    // At most two digits are written, so slot numbers must stay below 100. The buffer's size is
    // not checked; the longest name used here, "11Profiles", takes 11 characters with its
    // terminator.
    LPWSTR p = pszName;
    if (nSlot >= 10) *p++ = (WCHAR)('0' + nSlot / 10);
    *p++ = (WCHAR)('0' + nSlot % 10);
    while (*pszSuffix != 0) *p++ = *pszSuffix++;
    *p = 0;
}

}  // namespace

HKEY OpenSettingsKey() {
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    RegCreateKeyExW(HKEY_CURRENT_USER, SETTINGS_KEY, 0, NULL, 0, 0, NULL, &hKey, &dwDisposition);
    return hKey;
}

CContextMgr::CContextMgr() {
    // Load overwrites each of these and falls back to its own defaults, so changing a default here
    // alone does not alter a new object.
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        m_dwMode[i] = i == 0 ? TM_HOURLY_CHIME : TM_NONE;
        m_nStartTime[i] = 6 * 3600;
        m_nEndTime[i] = 22 * 3600;
        m_dwHalf[i] = 1;
        for (int k = 0; k < 7; k++) m_dwWeek[i][k] = 1;
        m_dwProfiles[i][0] = 3;
        m_dwProfiles[i][1] = 1;
    }
    Load();
}

CContextMgr::~CContextMgr() {}

void CContextMgr::Load() {
    // A key that cannot be opened stays NULL: every read then gives its default.
    HKEY hKey = OpenSettingsKey();
    WCHAR szName[32];
    WCHAR szTime[REG_STRING_CHARS];
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        SlotValueName(i, u"Mode", szName);
        RegGetDword(hKey, szName, &m_dwMode[i], i == 0 ? TM_HOURLY_CHIME : TM_NONE);

        SlotValueName(i, u"sTime", szName);
        RegGetString(hKey, szName, szTime, c_szDefaultStart);
        m_nStartTime[i] = ParseTimeString(szTime);

        SlotValueName(i, u"eTime", szName);
        RegGetString(hKey, szName, szTime, c_szDefaultEnd);
        m_nEndTime[i] = ParseTimeString(szTime);

        SlotValueName(i, u"Half", szName);
        RegGetDword(hKey, szName, &m_dwHalf[i], 1);

        // Seven decimal digits, Sunday the highest; digits above the seventh are ignored.
        DWORD dwWeek = 0;
        SlotValueName(i, u"Week", szName);
        RegGetDword(hKey, szName, &dwWeek, c_dwDefaultWeek);
        // The lowest digit is Saturday, so the days fill backwards. 0111110 is stored as 111110:
        // Saturday gets 0, Friday down to Monday 1, and Sunday 0 because nothing is left to
        // divide.
        for (int k = 6; k >= 0; k--) {
            m_dwWeek[i][k] = dwWeek % 10;
            dwWeek /= 10;
        }

        DWORD dwProfiles = 0;
        SlotValueName(i, u"Profiles", szName);
        RegGetDword(hKey, szName, &dwProfiles, c_dwDefaultProfiles);
        // 31 gives end 1, then start 3; a hundreds digit is dropped.
        m_dwProfiles[i][1] = dwProfiles % 10;
        m_dwProfiles[i][0] = (dwProfiles / 10) % 10;
    }
    RegGetDword(hKey, u"VolumeAlarm", &m_dwVolumeAlarm, c_dwDefaultVolumeAlarm);
    RegGetDword(hKey, u"VolumeReport", &m_dwVolumeReport, 11);
    RegGetDword(hKey, u"VolumeHalf", &m_dwVolumeHalf, 11);
    RegGetDword(hKey, u"VolumeOrlivan", &m_dwVolumeOrlivan, 6);
    RegGetDword(hKey, u"VolumeCount", &m_dwVolumeCount, 1);
    RegGetDword(hKey, u"TrayIcon", &m_dwTrayIcon, 1);
    RegGetDword(hKey, u"TrayWeekIcon", &m_dwTrayWeekIcon, 0);
    RegGetDword(hKey, u"HotKey", &m_dwHotKey, 1);
    RegGetDword(hKey, u"HotKeyVk", &m_dwHotKeyVk, c_dwDefaultHotKeyVk);
    // 999 is kept, 1000 becomes 131. The other globals are taken as stored.
    if (m_dwHotKeyVk > c_dwMaxHotKeyVk) m_dwHotKeyVk = c_dwDefaultHotKeyVk;
    if (hKey != NULL) RegCloseKey(hKey);
}

void CContextMgr::Save() {
    HKEY hKey = OpenSettingsKey();
    if (hKey == NULL) return;
    WCHAR szName[32];
    WCHAR szTime[TIME_STRING_CHARS];
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        SlotValueName(i, u"Mode", szName);
        RegSetDword(hKey, szName, m_dwMode[i]);

        SlotValueName(i, u"sTime", szName);
        FormatTimeString(m_nStartTime[i], szTime);
        RegSetString(hKey, szName, szTime);

        SlotValueName(i, u"eTime", szName);
        FormatTimeString(m_nEndTime[i], szTime);
        RegSetString(hKey, szName, szTime);

        SlotValueName(i, u"Half", szName);
        RegSetDword(hKey, szName, m_dwHalf[i]);

        DWORD dwWeek = 0;
        // Each flag must be a single digit: 0,1,1,1,1,1,0 packs to 111110, while a 10 would carry
        // into the day before it.
        for (int k = 0; k < 7; k++) dwWeek = dwWeek * 10 + m_dwWeek[i][k];
        SlotValueName(i, u"Week", szName);
        RegSetDword(hKey, szName, dwWeek);

        SlotValueName(i, u"Profiles", szName);
        // The same limit holds for the end profile: 3 and 1 make 31, but 3 and 12 would make 42
        // and load as 4 and 2.
        RegSetDword(hKey, szName, 10 * m_dwProfiles[i][0] + m_dwProfiles[i][1]);
    }
    RegSetDword(hKey, u"VolumeAlarm", m_dwVolumeAlarm);
    RegSetDword(hKey, u"VolumeReport", m_dwVolumeReport);
    RegSetDword(hKey, u"VolumeHalf", m_dwVolumeHalf);
    RegSetDword(hKey, u"VolumeOrlivan", m_dwVolumeOrlivan);
    RegSetDword(hKey, u"VolumeCount", m_dwVolumeCount);
    RegSetDword(hKey, u"TrayIcon", m_dwTrayIcon);
    RegSetDword(hKey, u"TrayWeekIcon", m_dwTrayWeekIcon);
    RegSetDword(hKey, u"HotKey", m_dwHotKey);
    RegSetDword(hKey, u"HotKeyVk", m_dwHotKeyVk);
    // Closing commits every write above together.
    RegCloseKey(hKey);
}

void CContextMgr::GetTaskSlot(int nSlot, TaskSlot* pSlot) const {
    if (nSlot < 0 || nSlot >= TASK_SLOT_COUNT || pSlot == NULL) return;
    // A bad index or NULL leaves *pSlot untouched, so the caller's earlier contents remain.
    pSlot->dwMode = m_dwMode[nSlot];
    pSlot->nStartTime = m_nStartTime[nSlot];
    pSlot->nEndTime = m_nEndTime[nSlot];
    pSlot->dwHalf = m_dwHalf[nSlot];
    for (int k = 0; k < 7; k++) pSlot->dwWeek[k] = m_dwWeek[nSlot][k];
    pSlot->dwProfiles[0] = m_dwProfiles[nSlot][0];
    pSlot->dwProfiles[1] = m_dwProfiles[nSlot][1];
}

void CContextMgr::SetTaskSlot(int nSlot, const TaskSlot* pSlot) {
    // The values are copied without range checks; Save's digit packing relies on them.
    if (nSlot < 0 || nSlot >= TASK_SLOT_COUNT || pSlot == NULL) return;
    m_dwMode[nSlot] = pSlot->dwMode;
    m_nStartTime[nSlot] = pSlot->nStartTime;
    m_nEndTime[nSlot] = pSlot->nEndTime;
    m_dwHalf[nSlot] = pSlot->dwHalf;
    for (int k = 0; k < 7; k++) m_dwWeek[nSlot][k] = pSlot->dwWeek[k];
    m_dwProfiles[nSlot][0] = pSlot->dwProfiles[0];
    m_dwProfiles[nSlot][1] = pSlot->dwProfiles[1];
}

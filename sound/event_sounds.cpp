#include "sound/event_sounds.h"

#include "app/app_helpers.h"
#include "app/main_dlg.h"
#include "dialogs/count_dlg.h"
#include "dialogs/msg_dlg.h"
#include "mmsystem.h"
#include "settings/reg_helpers.h"
#include "sound/volume_mode.h"
#include "vibrate.h"

// Each event's volume value and sound-file value in the settings key, and what they are
// when absent.
#define VALUE_VOLUME_REPORT TEXT("VolumeReport")
#define VALUE_AUDIO_REPORT TEXT("AudioReport")
#define DEFAULT_VOLUME_REPORT 11
#define DEFAULT_AUDIO_REPORT TEXT("ReSound\\Report.wav")

#define VALUE_VOLUME_HALF TEXT("VolumeHalf")
#define VALUE_AUDIO_HALF TEXT("AudioHalf")
#define DEFAULT_VOLUME_HALF 11
#define DEFAULT_AUDIO_HALF TEXT("ReSound\\Remind.wav")

#define VALUE_VOLUME_ORLIVAN TEXT("VolumeOrlivan")
#define VALUE_AUDIO_ORLIVAN TEXT("AudioOrlivan")
#define DEFAULT_VOLUME_ORLIVAN 6
#define DEFAULT_AUDIO_ORLIVAN TEXT("ReSound\\Orlivan.wav")

#define VALUE_VOLUME_ALARM TEXT("VolumeAlarm")
#define VALUE_AUDIO_ALARM TEXT("AudioAlarm")
#define DEFAULT_VOLUME_ALARM 11
#define DEFAULT_AUDIO_ALARM TEXT("ReSound\\Alarm.wav")

#define VALUE_VOLUME_COUNT TEXT("VolumeCount")
#define VALUE_AUDIO_COUNT TEXT("AudioCount")
#define DEFAULT_VOLUME_COUNT 1
#define DEFAULT_AUDIO_COUNT TEXT("ReSound\\Remind.wav")

// How long each event vibrates in place of its sound.
#define VIBRATE_REPORT_MS 2000
#define VIBRATE_HALF_MS 1000
#define VIBRATE_ANNOUNCE_MS 2000
#define VIBRATE_ANNOUNCE_PRELUDE_MS 500
#define VIBRATE_COUNT_MS 2000
#define VIBRATE_PULSE_ON_MS 1000

static BOOL IsDotsOnly(LPCWSTR psz) {
    for (; *psz != 0; psz++) {
        if (*psz != '.') return FALSE;
    }
    return TRUE;
}

int GetSoundFile(LPWSTR pszValue, LPCWSTR pszDefault) {
    if (lstrcmpW(pszValue, SOUND_VALUE_VIBRATE) == 0) return SOUND_FILE_VIBRATE;
    if (lstrcmpW(pszValue, SOUND_VALUE_NONE) == 0) return SOUND_FILE_NONE;
    if (pszValue[0] == 0 && pszDefault != NULL) lstrcpynW(pszValue, pszDefault, MAX_PATH);

    // The file is the last element; the editor writes nothing else, and a value without
    // one (or ending in "." or "..", which name folders) says no file at all.
    LPCWSTR pszElement = NULL;
    for (LPCWSTR p = pszValue; *p != 0; p++) {
        if (*p == '\\') pszElement = p;
    }
    if (pszElement == NULL || IsDotsOnly(pszElement + 1)) return SOUND_FILE_NONE;

    WCHAR szResult[MAX_PATH];
    int nLength = 0;
    if (pszValue[0] == 'R') {
        nLength = GetAppPath(szResult, TRUE);
        lstrcpynW(szResult + nLength, TEXT("ReSound"), MAX_PATH - nLength);
        nLength += lstrlenW(TEXT("ReSound"));
    } else if (pszValue[0] == 'W') {
        lstrcpyW(szResult, TEXT("Windows"));
        nLength = lstrlenW(szResult);
    } else {
        szResult[0] = 0;
    }
    // A cut path could name another file.
    if (nLength + lstrlenW(pszElement) >= MAX_PATH) return SOUND_FILE_NONE;
    lstrcpyW(szResult + nLength, pszElement);
    lstrcpyW(pszValue, szResult);
    return SOUND_FILE_PATH;
}

// The event's sound-file value into pszValue (260 characters). A value stored but too long
// to be any file the editor writes plays nothing, rather than something else.
static void ReadSoundValue(HKEY hKey, LPCWSTR pszName, LPWSTR pszValue, LPCWSTR pszDefault) {
    if (RegGetString(hKey, pszName, pszValue, pszDefault) == ERROR_MORE_DATA)
        lstrcpyW(pszValue, SOUND_VALUE_NONE);
}

// The timed vibration: the owner window's one-shot timer nTimer ends it.
static void VibrateFor(HWND hwnd, UINT_PTR nTimer, UINT uMs) {
    Vibrate(0, NULL, TRUE, INFINITE);
    SetTimer(hwnd, nTimer, uMs, NULL);
}

void CMainDlg::PlayReport(HWND hDlg) {
    HKEY hKey = OpenSettingsKey();
    DWORD dwIndex = 0;
    RegGetDword(hKey, VALUE_VOLUME_REPORT, &dwIndex, DEFAULT_VOLUME_REPORT);
    waveOutGetVolume(0, &m_dwVolume);
    if (SetVolumeMode(dwIndex) == VOLUME_LEVEL_VIBRATE) {
        // Vibrating in place of the chime says nothing.
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_REPORT_MS);
        if (hKey != NULL) RegCloseKey(hKey);
        return;
    }
    WCHAR szValue[MAX_PATH];
    ReadSoundValue(hKey, VALUE_AUDIO_REPORT, szValue, DEFAULT_AUDIO_REPORT);
    if (hKey != NULL) RegCloseKey(hKey);

    int rc = GetSoundFile(szValue, DEFAULT_AUDIO_REPORT);
    if (rc == SOUND_FILE_VIBRATE) {
        // The prelude vibrates, then the time is spoken.
        Vibrate(0, NULL, TRUE, INFINITE);
        Sleep(VIBRATE_REPORT_MS);
        VibrateStop();
    } else if (rc == SOUND_FILE_PATH) {
        AddPlayFile(szValue);
    }

    SYSTEMTIME st;
    GetLocalTime(&st);
    WCHAR szTime[16];
    wsprintfW(szTime, TEXT("%02d"), st.wHour);
    SpeakTime(szTime, TRUE);
    StartPlay();
}

void CMainDlg::PlayHalf(HWND hDlg) {
    HKEY hKey = OpenSettingsKey();
    DWORD dwIndex = 0;
    RegGetDword(hKey, VALUE_VOLUME_HALF, &dwIndex, DEFAULT_VOLUME_HALF);
    waveOutGetVolume(0, &m_dwVolume);
    if (SetVolumeMode(dwIndex) == VOLUME_LEVEL_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_HALF_MS);
        if (hKey != NULL) RegCloseKey(hKey);
        return;
    }
    WCHAR szValue[MAX_PATH];
    ReadSoundValue(hKey, VALUE_AUDIO_HALF, szValue, DEFAULT_AUDIO_HALF);
    if (hKey != NULL) RegCloseKey(hKey);

    int rc = GetSoundFile(szValue, DEFAULT_AUDIO_HALF);
    if (rc == SOUND_FILE_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_HALF_MS);
    } else if (rc == SOUND_FILE_PATH) {
        AddPlayFile(szValue);
        StartPlay();
    }
}

void CMainDlg::AnnounceTime(HWND hDlg) {
    HKEY hKey = OpenSettingsKey();
    DWORD dwIndex = 0;
    RegGetDword(hKey, VALUE_VOLUME_ORLIVAN, &dwIndex, DEFAULT_VOLUME_ORLIVAN);
    waveOutGetVolume(0, &m_dwVolume);
    if (SetVolumeMode(dwIndex) == VOLUME_LEVEL_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_ANNOUNCE_MS);
        if (hKey != NULL) RegCloseKey(hKey);
        return;
    }
    WCHAR szValue[MAX_PATH];
    ReadSoundValue(hKey, VALUE_AUDIO_ORLIVAN, szValue, DEFAULT_AUDIO_ORLIVAN);
    if (hKey != NULL) RegCloseKey(hKey);

    int rc = GetSoundFile(szValue, DEFAULT_AUDIO_ORLIVAN);
    if (rc == SOUND_FILE_VIBRATE) {
        // A short buzz while the time is spoken.
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_ANNOUNCE_PRELUDE_MS);
    } else if (rc == SOUND_FILE_PATH) {
        AddPlayFile(szValue);
    }

    SYSTEMTIME st;
    GetLocalTime(&st);
    WCHAR szTime[16];
    // A whole hour is spoken as the hour alone.
    if (st.wMinute != 0)
        wsprintfW(szTime, TEXT("%02d:%02d"), st.wHour, st.wMinute);
    else
        wsprintfW(szTime, TEXT("%02d"), st.wHour);
    SpeakTime(szTime, TRUE);
    StartPlay();
}

void CMsgDlg::PlayAlarm(HWND hDlg) {
    HKEY hKey = OpenSettingsKey();
    DWORD dwIndex = 0;
    RegGetDword(hKey, VALUE_VOLUME_ALARM, &dwIndex, DEFAULT_VOLUME_ALARM);
    if (SetVolumeMode(dwIndex) == VOLUME_LEVEL_VIBRATE) {
        StartPulses(hDlg);
        if (hKey != NULL) RegCloseKey(hKey);
        return;
    }
    ReadSoundValue(hKey, VALUE_AUDIO_ALARM, m_szAlarmFile, DEFAULT_AUDIO_ALARM);
    if (hKey != NULL) RegCloseKey(hKey);

    int rc = GetSoundFile(m_szAlarmFile, DEFAULT_AUDIO_ALARM);
    if (rc == SOUND_FILE_VIBRATE) {
        StartPulses(hDlg);
    } else if (rc == SOUND_FILE_PATH) {
        m_player.AddPlayFile(m_szAlarmFile);
    }
    m_player.StartPlay();
}

void CMsgDlg::StartPulses(HWND hDlg) {
    Vibrate(0, NULL, TRUE, INFINITE);
    SetTimer(hDlg, IDT_ALARM_VIBRATE_OFF, VIBRATE_PULSE_ON_MS, NULL);
}

void CCountDlg::PlayCount(HWND hDlg) {
    HKEY hKey = OpenSettingsKey();
    DWORD dwIndex = 0;
    RegGetDword(hKey, VALUE_VOLUME_COUNT, &dwIndex, DEFAULT_VOLUME_COUNT);
    waveOutGetVolume(0, &m_dwOldVolume);
    if (SetVolumeMode(dwIndex) == VOLUME_LEVEL_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_END, VIBRATE_COUNT_MS);
        if (hKey != NULL) RegCloseKey(hKey);
        return;
    }
    WCHAR szValue[MAX_PATH];
    ReadSoundValue(hKey, VALUE_AUDIO_COUNT, szValue, DEFAULT_AUDIO_COUNT);
    if (hKey != NULL) RegCloseKey(hKey);

    int rc = GetSoundFile(szValue, DEFAULT_AUDIO_COUNT);
    if (rc == SOUND_FILE_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_END, VIBRATE_COUNT_MS);
    } else if (rc == SOUND_FILE_PATH) {
        m_player.AddPlayFile(szValue);
        m_player.StartPlay();
    }
}

#include "sound/event_sounds.h"

#include "app/app_helpers.h"
#include "mmsystem.h"
#include "settings/context_mgr.h"
#include "settings/reg_helpers.h"
#include "sound/saved_volume.h"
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
// Not CContextMgr's 9 (settings/context_mgr.cpp): until the sound editor saves "VolumeAlarm"
// once, the alarm plays at the profile's system volume (mode 11) while the editor shows the
// profile's alarm volume (mode 9). Both defaults are meant; do not make them agree.
#define DEFAULT_VOLUME_ALARM 11
#define DEFAULT_AUDIO_ALARM TEXT("ReSound\\Alarm.wav")

#define VALUE_VOLUME_COUNT TEXT("VolumeCount")
#define VALUE_AUDIO_COUNT TEXT("AudioCount")
#define DEFAULT_VOLUME_COUNT 1
#define DEFAULT_AUDIO_COUNT TEXT("ReSound\\Remind.wav")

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
// for the buffer counts as absent and gives the event's default, as RegGetString gives it:
// it is no file the editor writes, and an alarm must not ring silently for it. (What fits
// but names no file safely, such as "..", still plays nothing: GetSoundFile.)
static void ReadSoundValue(HKEY hKey, LPCWSTR pszName, LPWSTR pszValue, LPCWSTR pszDefault) {
    RegGetString(hKey, pszName, pszValue, pszDefault);
}

void VibrateFor(HWND hwnd, UINT_PTR nTimer, UINT uMs) {
    Vibrate(0, NULL, TRUE, INFINITE);
    SetTimer(hwnd, nTimer, uMs, NULL);
}

// An event's two values in the settings key, and what they are when absent.
struct EVENTSOUND {
    LPCWSTR pszVolumeValue;  // its volume mode, a row of VolumeMode
    DWORD dwDefaultVolume;
    LPCWSTR pszAudioValue;  // its sound-file value
    LPCWSTR pszDefaultAudio;
};

static const EVENTSOUND EventSound[EVENT_SOUND_COUNT] = {
    {VALUE_VOLUME_ALARM, DEFAULT_VOLUME_ALARM, VALUE_AUDIO_ALARM, DEFAULT_AUDIO_ALARM},
    {VALUE_VOLUME_REPORT, DEFAULT_VOLUME_REPORT, VALUE_AUDIO_REPORT, DEFAULT_AUDIO_REPORT},
    {VALUE_VOLUME_HALF, DEFAULT_VOLUME_HALF, VALUE_AUDIO_HALF, DEFAULT_AUDIO_HALF},
    {VALUE_VOLUME_ORLIVAN, DEFAULT_VOLUME_ORLIVAN, VALUE_AUDIO_ORLIVAN, DEFAULT_AUDIO_ORLIVAN},
    {VALUE_VOLUME_COUNT, DEFAULT_VOLUME_COUNT, VALUE_AUDIO_COUNT, DEFAULT_AUDIO_COUNT},
};

int PrepareEventSound(int nEvent, DWORD* pdwSavedVolume, LPWSTR pszFile) {
    const EVENTSOUND* pEvent = &EventSound[nEvent];
    HKEY hKey = OpenSettingsKey();
    DWORD dwIndex = 0;
    RegGetDword(hKey, pEvent->pszVolumeValue, &dwIndex, pEvent->dwDefaultVolume);
    if (pdwSavedVolume != NULL) SaveVolume(pdwSavedVolume);
    if (SetVolumeMode(dwIndex) == VOLUME_LEVEL_VIBRATE) {
        if (hKey != NULL) RegCloseKey(hKey);
        return SOUND_MODE_VIBRATE;
    }
    ReadSoundValue(hKey, pEvent->pszAudioValue, pszFile, pEvent->pszDefaultAudio);
    if (hKey != NULL) RegCloseKey(hKey);
    return GetSoundFile(pszFile, pEvent->pszDefaultAudio);
}

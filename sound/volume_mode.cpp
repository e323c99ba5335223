#include "sound/volume_mode.h"

#include "mmsystem.h"
#include "settings/reg_helpers.h"

// The profile's level of a category that has none stored.
#define DEFAULT_CATEGORY_LEVEL 3

// The key names keep the capital T they have always been written with; the registry does
// not mind the case.
const VOLUMEMODE VolumeMode[VOLUME_MODE_COUNT] = {
    {TEXT("振动"), NULL},
    {TEXT("音量0"), NULL},
    {TEXT("音量1"), NULL},
    {TEXT("音量2"), NULL},
    {TEXT("音量3"), NULL},
    {TEXT("音量4"), NULL},
    {TEXT("音量5"), NULL},
    {TEXT("系统音量"), NULL},
    {TEXT("响铃音量(情景)"), TEXT("ConTrolPanel\\SoundCategories\\Ring")},
    {TEXT("闹钟音量(情景)"), TEXT("ConTrolPanel\\SoundCategories\\Alarm")},
    {TEXT("通知音量(情景)"), TEXT("ConTrolPanel\\SoundCategories\\Notification")},
    {TEXT("系统音量(情景)"), TEXT("ConTrolPanel\\SoundCategories\\System")},
};

// The level the current profile gives a sound category.
static int GetCategoryLevel(LPCWSTR pszKey) {
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    RegCreateKeyExW(HKEY_CURRENT_USER, pszKey, 0, NULL, 0, 0, NULL, &hKey, &dwDisposition);
    DWORD dwLevel = DEFAULT_CATEGORY_LEVEL;
    RegGetDword(hKey, TEXT("InitVol"), &dwLevel, DEFAULT_CATEGORY_LEVEL);
    if (hKey != NULL) RegCloseKey(hKey);
    return (int)dwLevel;
}

int SetVolumeMode(DWORD dwIndex) {
    int nLevel;
    if (dwIndex == VM_VIBRATE) {
        nLevel = VOLUME_LEVEL_VIBRATE;
    } else if (dwIndex >= 1 && dwIndex <= 6) {
        nLevel = (int)dwIndex - 1;
    } else if (dwIndex >= 8 && dwIndex < VOLUME_MODE_COUNT) {
        nLevel = GetCategoryLevel(VolumeMode[dwIndex].pszCategoryKey);
    } else {
        nLevel = VOLUME_LEVEL_UNCHANGED;
    }
    if ((DWORD)nLevel <= VOLUME_LEVEL_MAX) waveOutSetVolume(0, (DWORD)nLevel * VOLUME_STEP);
    return nLevel;
}

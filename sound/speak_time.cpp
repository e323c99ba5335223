#include "sound/speak_time.h"

#include "app/app_helpers.h"
#include "app/resource_ids.h"

// wsprintfW writes up to this many characters.
#define FORMAT_CHARS 1024

// Passes a formatted name on, or an empty one when the folder is so deep that the name would
// not fit a path: a cut path could name another file.
static void AddName(ADDPLAYFILEPROC pfnAddPlayFile, LPVOID pQueue, LPCWSTR pszName) {
    if (lstrlenW(pszName) >= MAX_PATH) pszName = TEXT("");
    pfnAddPlayFile(pQueue, pszName);
}

void SpeakTime(LPCWSTR pszTime, BOOL bIntro, ADDPLAYFILEPROC pfnAddPlayFile, LPVOID pQueue) {
    WCHAR szFolder[MAX_PATH];
    WCHAR szName[FORMAT_CHARS];
    GetAppPath(szFolder, TRUE);

    if (bIntro) {
        WCHAR szFormat[512];
        szFormat[0] = 0;
        LoadResString(szFormat, IDS_INTRO_FILE);
        wsprintfW(szName, szFormat, szFolder);
        AddName(pfnAddPlayFile, pQueue, szName);
    }

    int nLength = lstrlenW(pszTime);
    for (int i = 0; i <= nLength; i++) {
        szName[0] = 0;
        switch (i) {
            case 0:
            case 3:
                // Tens: nothing for a 0.
                if (pszTime[i] != '0')
                    wsprintfW(szName, TEXT("%sSound\\%c0.wav"), szFolder, pszTime[i]);
                break;
            case 1:
            case 4:
                // Units: a 0 is spoken only when the tens were 0 too.
                if (pszTime[i] != '0' || pszTime[i - 1] == '0')
                    wsprintfW(szName, TEXT("%sSound\\%c.wav"), szFolder, pszTime[i]);
                break;
            case 2:
                wsprintfW(szName, TEXT("%sSound\\Order.wav"), szFolder);
                break;
            case 5:
                wsprintfW(szName, TEXT("%sSound\\Cent.wav"), szFolder);
                break;
            default:
                break;
        }
        AddName(pfnAddPlayFile, pQueue, szName);
    }
}

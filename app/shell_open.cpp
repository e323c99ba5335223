/*
 * Launches a file through one shell record; the result of ShellExecuteEx is not passed on to the
 * caller.
 */
#include "app/app_helpers.h"

void ShellOpen(LPCWSTR pszFile, LPCWSTR pszParameters, int nShow) {
    SHELLEXECUTEINFO sei = {0};
    sei.cbSize = 60;  // the record's size on the phone
    sei.fMask = 0;
    sei.hwnd = NULL;
    sei.lpVerb = TEXT("Open");
    sei.lpFile = pszFile;
    sei.lpParameters = pszParameters;
    sei.lpDirectory = TEXT("\\");
    sei.nShow = nShow;
    ShellExecuteEx(&sei);
}

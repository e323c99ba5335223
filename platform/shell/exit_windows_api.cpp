// ExitWindowsEx: the request goes to the phone's power, which the host carries out.
#include "aygshell.h"
#include "platform/shell/phone_power.h"
#include "winbase.h"

BOOL ExitWindowsEx(UINT uFlags, DWORD) {
    platform::PowerAction action;
    switch (uFlags & ~EWX_FORCE) {
        case EWX_REBOOT:
            action = platform::PowerAction::Reboot;
            break;
        case EWX_POWEROFF:
        case EWX_SHUTDOWN:
            action = platform::PowerAction::PowerOff;
            break;
        default:
            // A phone has nobody to log off.
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    platform::PhonePower::Instance().Request(action);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

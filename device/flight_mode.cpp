#include "device/flight_mode.h"

#include "app/app_helpers.h"
#include "bthutil.h"
#include "extapi.h"
#include "tapi.h"

// The line API versions offered, 1.0 to 2.0.
#define FLIGHT_API_LOW 0x00010000
#define FLIGHT_API_HIGH 0x00020000

// No Bluetooth mode read.
#define BTH_MODE_NONE ((DWORD)-1)

void LineCallback(DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

// Puts the open line's radio into the wanted state, unless it is there already. A state
// that cannot be read counts as 0, so the wanted state is set. Results are not looked at.
static void SwitchRadio(HLINE hLine, BOOL bRadioOn) {
    DWORD dwState = 0;
    DWORD dwRadioSupport = 0;
    lineGetEquipmentState(hLine, &dwState, &dwRadioSupport);
    if (bRadioOn) {
        if (dwState != LINEEQUIPSTATE_FULL) {
            lineSetEquipmentState(hLine, LINEEQUIPSTATE_FULL);
            lineRegister(hLine, LINEREGMODE_AUTOMATIC, NULL, LINEOPFORMAT_NONE);
        }
    } else if (dwState != LINEEQUIPSTATE_MINIMUM) {
        // Off is only the minimum state: the phone is not deregistered first.
        lineSetEquipmentState(hLine, LINEEQUIPSTATE_MINIMUM);
    }
}

// The radio of the first line device that agrees on a version; later devices are never
// touched, even when that one cannot be opened.
static void SwitchFirstLine(HLINEAPP hLineApp, DWORD dwNumDevs, BOOL bRadioOn) {
    for (DWORD i = 0; i < dwNumDevs; i++) {
        DWORD dwAPIVersion = 0;
        LINEEXTENSIONID extensionId;
        if (lineNegotiateAPIVersion(hLineApp, i, FLIGHT_API_LOW, FLIGHT_API_HIGH, &dwAPIVersion,
                                    &extensionId) != 0)
            continue;
        HLINE hLine = NULL;
        if (lineOpen(hLineApp, i, &hLine, dwAPIVersion, 0, 0,
                     LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER,
                     LINEMEDIAMODE_INTERACTIVEVOICE, NULL) == 0 &&
            hLine != NULL) {
            SwitchRadio(hLine, bRadioOn);
            lineClose(hLine);
        }
        return;
    }
}

DWORD WINAPI FlightModeThread(LPVOID lpParameter) {
    BOOL bRadioOn = (DWORD)(DWORD_PTR)lpParameter != 0;

    // Switching the radio turns Bluetooth off on some phones; it is given back below.
    DWORD dwBthBefore = BTH_MODE_NONE;
    BthGetMode(&dwBthBefore);

    HLINEAPP hLineApp = NULL;
    DWORD dwNumDevs = 0;
    if (lineInitialize(&hLineApp, g_hInstance, LineCallback, NULL, &dwNumDevs) == 0) {
        SwitchFirstLine(hLineApp, dwNumDevs, bRadioOn);
        // Once on every path on which the line application was started.
        lineShutdown(hLineApp);
    }

    // Read at once, with no wait for the radio to settle. When the first reading failed
    // there is nothing to give back: its -1 is no mode, and is not set.
    DWORD dwBthAfter = BTH_MODE_NONE;
    BthGetMode(&dwBthAfter);
    if (dwBthBefore != BTH_MODE_NONE && dwBthAfter != dwBthBefore) BthSetMode(dwBthBefore);
    return 0;
}

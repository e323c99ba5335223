// The Bluetooth utility functions over the phone's Bluetooth radio.
#include "bthutil.h"

#include "platform/telephony/bluetooth_radio.h"

int BthGetMode(DWORD* pdwMode) {
    if (pdwMode == nullptr) return ERROR_INVALID_PARAMETER;
    // `*pdwMode` is written only on success, so a failed call leaves the caller's value alone.
    const std::optional<DWORD> mode = platform::BluetoothRadio::Instance().Mode();
    if (!mode) return ERROR_SERVICE_NOT_ACTIVE;
    *pdwMode = *mode;
    return ERROR_SUCCESS;
}

int BthSetMode(DWORD dwMode) {
    // DWORD is unsigned, so this one comparison covers the whole range of modes.
    if (dwMode > BTH_DISCOVERABLE) return ERROR_INVALID_PARAMETER;
    if (!platform::BluetoothRadio::Instance().SetMode(dwMode)) return ERROR_SERVICE_NOT_ACTIVE;
    return ERROR_SUCCESS;
}

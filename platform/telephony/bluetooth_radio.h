#pragma once

#include <mutex>
#include <optional>

#include "platform/hardware/device_model.h"

namespace platform {

// The phone's Bluetooth radio: present or not, and its mode (0 off, 1 on, 2
// discoverable), from the model's power-on state. Every change of the mode is logged as a
// `bluetooth` event.
class BluetoothRadio {
public:
    static BluetoothRadio& Instance();

    // Back to the current model's power-on state.
    void Reset();
    // Nullopt on a phone without Bluetooth.
    std::optional<DWORD> Mode();
    // False on a phone without Bluetooth; `mode` is 0, 1 or 2.
    bool SetMode(DWORD mode);
    // The phone radio has been switched off: on a model whose radio switch takes Bluetooth
    // with it, Bluetooth goes off.
    void PhoneRadioSwitchedOff();

private:
    BluetoothRadio() = default;
    void PowerOnLocked();
    // Sets the mode and logs it; called with the lock held, returns without it.
    void Change(DWORD mode, std::unique_lock<std::mutex>& lock);

    std::mutex lock_;
    bool poweredOn_ = false;
    BluetoothModel model_;
    DWORD mode_ = 0;
};

}  // namespace platform

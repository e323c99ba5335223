/*
 * Keeps one Bluetooth mode for the whole process, under `lock_`. The public calls run
 * PowerOnLocked before they use the state, so the first of them loads the model's settings, and
 * Reset forces that load again.
 */
#include "platform/telephony/bluetooth_radio.h"

#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"

namespace platform {

BluetoothRadio& BluetoothRadio::Instance() {
    static BluetoothRadio radio;
    return radio;
}

void BluetoothRadio::PowerOnLocked() {
    if (poweredOn_) return;
    poweredOn_ = true;
    // This is a copy: another current model takes effect only after Reset.
    model_ = CurrentModel().bluetooth;
    mode_ = model_.mode;
}

void BluetoothRadio::Reset() {
    std::lock_guard guard(lock_);
    poweredOn_ = false;
    PowerOnLocked();
}

std::optional<DWORD> BluetoothRadio::Mode() {
    std::lock_guard guard(lock_);
    PowerOnLocked();
    if (!model_.present) return std::nullopt;
    return mode_;
}

void BluetoothRadio::Change(DWORD mode, std::unique_lock<std::mutex>& lock) {
    mode_ = mode;
    // Logging happens after the unlock, so it cannot hold up other callers.
    lock.unlock();
    LogEvent("bluetooth", {{"mode", mode}});
}

bool BluetoothRadio::SetMode(DWORD mode) {
    std::unique_lock lock(lock_);
    PowerOnLocked();
    if (!model_.present) return false;
    Change(mode, lock);
    return true;
}

void BluetoothRadio::PhoneRadioSwitchedOff() {
    std::unique_lock lock(lock_);
    PowerOnLocked();
    // A radio that is already off logs nothing.
    if (!model_.present || !model_.radioSwitchTurnsOff || mode_ == 0) return;
    Change(0, lock);
}

}  // namespace platform

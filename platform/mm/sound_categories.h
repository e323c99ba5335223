#pragma once

#include "platform/hardware/device_model.h"

namespace platform {

// The volumes (0-5) a sound profile gives the sound categories, kept where the phone's
// programs read them: the DWORD "InitVol" of the keys Ring, Alarm, Notification and System
// under HKEY_CURRENT_USER\ControlPanel\SoundCategories.

// Writes all four from `profile`, as switching to it does. False when the registry fails.
bool WriteSoundCategoryVolumes(const ProfileModel& profile);
// At power-on: each one that is absent from the current model's active profile (the first
// profile when the active one is not in the list), so that a new phone has them.
bool SeedSoundCategoryVolumes();

}  // namespace platform

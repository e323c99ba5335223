#pragma once

#include "platform/hardware/device_model.h"
#include "platform/registry/registry_batch.h"

namespace platform {

// The volumes (0-5) a sound profile gives the sound categories, kept where the phone's
// programs read them: the DWORD "InitVol" of the keys Ring, Alarm, Notification and System
// under HKEY_CURRENT_USER\ControlPanel\SoundCategories.

// Writes all four from `profile`, as switching to it does, in one transaction. False when
// the registry fails.
bool WriteSoundCategoryVolumes(const ProfileModel& profile);
// The same writes added to `batch`, for a change that makes them together with others.
void AddSoundCategoryVolumes(const ProfileModel& profile, RegistryBatch* batch);
// At power-on: each one that is absent from the current model's active profile (the first
// profile when the active one is not in the list), so that a new phone has them.
bool SeedSoundCategoryVolumes();

}  // namespace platform

/*
 * Stores a profile's category volumes in the registry by two routes that walk the same table.
 * Switching profiles gathers the values in a RegistryBatch and applies them together. Seeding
 * instead opens one key after another and writes only where no value is found, so volumes already
 * stored survive it.
 */
#include "platform/mm/sound_categories.h"

#include <array>

#include "platform/hardware/current_model.h"
#include "platform/kernel/file_name_match.h"
#include "platform/registry/registry_session.h"
#include "platform/registry/registry_value_make.h"
#include "winreg.h"

namespace platform {

namespace {

struct Category {
    LPCWSTR key;
    // A pointer to member, so the loops read the matching field from whichever profile they are
    // given.
    DWORD ProfileModel::*volume;
};

// A category added here reaches both the batch and the seeding; the array's size has to grow with
// it.
const std::array<Category, 4> kCategories = {{
    {u"ControlPanel\\SoundCategories\\Ring", &ProfileModel::ring},
    {u"ControlPanel\\SoundCategories\\Alarm", &ProfileModel::alarm},
    {u"ControlPanel\\SoundCategories\\Notification", &ProfileModel::notification},
    {u"ControlPanel\\SoundCategories\\System", &ProfileModel::system},
}};

// Sets "InitVol" of `key`; with `onlyIfAbsent` an existing value is kept.
bool SetInitVol(LPCWSTR key, DWORD volume, bool onlyIfAbsent) {
    HKEY hKey = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                        &disposition) != ERROR_SUCCESS) {
        return false;
    }
    bool ok = true;
    // With no output buffers the query only asks whether the value exists; an existing one is kept
    // whatever its type or data.
    if (!onlyIfAbsent ||
        RegQueryValueExW(hKey, u"InitVol", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        ok = RegSetValueExW(hKey, u"InitVol", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&volume),
                            sizeof volume) == ERROR_SUCCESS;
    }
    RegCloseKey(hKey);
    return ok;
}

bool Write(const ProfileModel& profile, bool onlyIfAbsent) {
    bool ok = true;
    for (const Category& category : kCategories) {
        // The call stands left of && so that it runs even after an earlier key has failed;
        // swapped, one failure would skip the rest.
        ok = SetInitVol(category.key, profile.*category.volume, onlyIfAbsent) && ok;
    }
    return ok;
}

}  // namespace

void AddSoundCategoryVolumes(const ProfileModel& profile, RegistryBatch* batch) {
    const RegistryKeyId user = RegistryStore::RootId(RegistryRoot::CurrentUser);
    for (const Category& category : kCategories) {
        batch->SetValue(user, category.key, DwordValue(u"InitVol", profile.*category.volume));
    }
}

bool WriteSoundCategoryVolumes(const ProfileModel& profile) {
    RegistryBatch batch;
    AddSoundCategoryVolumes(profile, &batch);
    return ApplyToRegistry(batch);
}

bool SeedSoundCategoryVolumes() {
    const DeviceModel& model = CurrentModel();
    // Having no profiles counts as success, and front() below needs a list that is not empty.
    if (model.profiles.empty()) return true;
    const ProfileModel* active = &model.profiles.front();
    for (const ProfileModel& profile : model.profiles) {
        // The search runs to the end, so the last of several matching profiles wins.
        if (FileNamesEqual(profile.key, model.activeProfile)) active = &profile;
    }
    return Write(*active, true);
}

}  // namespace platform

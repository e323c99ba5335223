/*
 * Keeps the sound profiles in the registry: fills in the model's set at power-on, lists what is
 * stored, and switches from one profile to another. Reads go straight to HKEY_CURRENT_USER through
 * a short-lived Key, while writes are gathered in a RegistryBatch and applied at the end of the
 * function. Seeding comes first, since ReadProfiles and ActiveProfileKey report just what the
 * registry holds; an entry from ReadProfiles is what ApplyProfile takes.
 */
#include "platform/shell/profile_store.h"

#include <algorithm>

#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/file_name_match.h"
#include "platform/kernel/utf_convert.h"
#include "platform/mm/sound_categories.h"
#include "platform/registry/registry_session.h"
#include "platform/registry/registry_value_make.h"
#include "platform/shell/shell.h"
#include "platform/shell/window_facts.h"
#include "winreg.h"
#include "winuser.h"

namespace platform {

namespace {

constexpr const char16_t* kProfilesKey = u"ControlPanel\\Profiles";
constexpr const char16_t* kOwnerKey = u"ControlPanel\\Owner";
// Set in the transaction that completes the model's profiles.
constexpr const char16_t* kSeededMark = u"SeededProfiles";

// A key of HKEY_CURRENT_USER opened for reading, closed when it goes. Writes go in batches.
class Key {
public:
    // The result code is not kept: a key that cannot be opened leaves key_ null, which open()
    // reports. The readers below do not check it, so callers test open() first.
    explicit Key(const std::u16string& path) {
        RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key_);
    }
    ~Key() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool open() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

    bool Has(const char16_t* name) const {
        return RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    // A value of another type or size reads as absent, so ReadProfiles drops a profile whose Order
    // is, say, a string.
    std::optional<DWORD> Dword(const char16_t* name) const {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof value)
            return std::nullopt;
        return value;
    }
    std::u16string Text(const char16_t* name) const {
        WCHAR buffer[MAX_PATH] = {};
        DWORD type = 0;
        // One character is held back from the size, so the zeroed buffer still ends in a null when
        // the stored text has none. Text too long for it fails the query and comes back empty.
        DWORD size = sizeof buffer - sizeof(WCHAR);
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            return {};
        return buffer;
    }

private:
    HKEY key_ = nullptr;
};

std::u16string ProfilePath(const std::u16string& key) {
    return std::u16string(kProfilesKey) + u"\\" + key;
}

}  // namespace

bool SeedProfileRegistry() {
    const DeviceModel& model = CurrentModel();
    const RegistryKeyId user = RegistryStore::RootId(RegistryRoot::CurrentUser);
    // Everything in one transaction: a phone killed while seeding has all of it or none.
    RegistryBatch batch;
    bool seeded = false;
    bool active = false;
    {
        Key profiles(kProfilesKey);
        seeded = profiles.open() && profiles.Has(kSeededMark);
        active = profiles.open() && profiles.Has(u"ActiveProfile");
        if (!profiles.open()) batch.CreateKey(user, kProfilesKey);
    }
    // Until the model's set has been written whole once, each power-on completes it (an
    // older phone may have been killed half-way); after that, a set the user has pared down
    // stays so.
    if (!seeded) {
        for (const ProfileModel& profile : model.profiles) {
            const std::u16string path = ProfilePath(profile.key);
            Key key(path);
            // Order and LocName are checked apart, so a profile that has just its Order gains the
            // name and keeps the Order it had.
            if (!key.open() || !key.Has(u"Order"))
                batch.SetValue(user, path, DwordValue(u"Order", profile.order));
            if (!key.open() || !key.Has(u"LocName"))
                batch.SetValue(user, path, TextValue(u"LocName", profile.name));
        }
        batch.SetValue(user, kProfilesKey, DwordValue(kSeededMark, 1));
    }
    if (!active && !model.activeProfile.empty())
        batch.SetValue(user, kProfilesKey, TextValue(u"ActiveProfile", model.activeProfile));
    if (!model.owner.empty()) {
        Key owner(kOwnerKey);
        if (!owner.open() || !owner.Has(u"Name"))
            batch.SetValue(user, kOwnerKey, TextValue(u"Name", model.owner));
    }
    // With nothing to add, as on a later power-on with the mark, the active profile and the owner
    // in place, the batch is empty and success is reported without a write.
    return batch.empty() || ApplyToRegistry(batch);
}

std::vector<ProfileEntry> ReadProfiles() {
    std::vector<ProfileEntry> entries;
    Key profiles(kProfilesKey);
    if (!profiles.open()) return entries;
    for (DWORD i = 0;; ++i) {
        WCHAR name[MAX_PATH] = {};
        // The call overwrites length with that of the name it found, so it is set back to the full
        // buffer for each subkey.
        DWORD length = MAX_PATH;
        if (RegEnumKeyExW(profiles.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        Key key(ProfilePath(name));
        const std::optional<DWORD> order = key.open() ? key.Dword(u"Order") : std::nullopt;
        if (!order) continue;
        ProfileEntry entry{name, key.Text(u"LocName"), *order};
        if (entry.name.empty()) entry.name = entry.key;
        entries.push_back(std::move(entry));
    }
    // Orders 2, 1, 2 under keys b, c, a come out as c, a, b; the tie on the key keeps the result
    // independent of the enumeration order.
    std::sort(entries.begin(), entries.end(), [](const ProfileEntry& a, const ProfileEntry& b) {
        return a.order != b.order ? a.order < b.order : a.key < b.key;
    });
    return entries;
}

std::u16string ActiveProfileKey() {
    Key profiles(kProfilesKey);
    return profiles.open() ? profiles.Text(u"ActiveProfile") : std::u16string();
}

bool ApplyProfile(const ProfileEntry& profile) {
    // The volumes and the name of the profile in use change together, or not at all.
    RegistryBatch batch;
    for (const ProfileModel& known : CurrentModel().profiles) {
        if (FileNamesEqual(known.key, profile.key)) AddSoundCategoryVolumes(known, &batch);
    }
    batch.SetValue(RegistryStore::RootId(RegistryRoot::CurrentUser), kProfilesKey,
                   TextValue(u"ActiveProfile", profile.key));
    // The result is held to the end, so the event and the repaint follow whether or not the
    // registry took the batch.
    const bool ok = ApplyToRegistry(batch);
    LogEvent("profile", {{"order", profile.order}, {"name", ToUtf8(profile.name)}});
    // The home screen shows the profile in use.
    if (HWND home = Shell::Instance().Home()) InvalidateRect(home, nullptr, FALSE);
    NoteScreenChanged();
    return ok;
}

}  // namespace platform

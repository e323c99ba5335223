/*
 * Keeps the sound profiles in the current user's registry and switches between them.
 * SeedProfileRegistry fills in what is absent, ReadProfiles turns the subkeys into a sorted list,
 * and ApplyProfile writes the volumes and the active key, then has the screen redrawn. Registry
 * access goes through Key, which opens in its constructor and must be checked with open() before
 * its values are used. Nothing is cached here, so a call sees what other programs have written in
 * the meantime.
 */
#include "platform/shell/profile_store.h"

#include <algorithm>

#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/file_name_match.h"
#include "platform/kernel/utf_convert.h"
#include "platform/mm/sound_categories.h"
#include "platform/shell/shell.h"
#include "platform/shell/window_facts.h"
#include "winreg.h"
#include "winuser.h"

namespace platform {

namespace {

constexpr const char16_t* kProfilesKey = u"ControlPanel\\Profiles";
constexpr const char16_t* kOwnerKey = u"ControlPanel\\Owner";

// A key of HKEY_CURRENT_USER, closed when it goes.
class Key {
public:
    // With `create` the key is made if absent and opened for writing; without it an existing key
    // is opened for reading only, so the setters need `create`. A failure leaves key_ null and its
    // error code is not kept.
    Key(const std::u16string& path, bool create) {
        if (create) {
            DWORD disposition = 0;
            RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key_, &disposition);
        } else {
            RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key_);
        }
    }
    ~Key() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool open() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

    // Asks for neither type nor data, so a value of any type counts as present.
    bool Has(const char16_t* name) const {
        return RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    std::optional<DWORD> Dword(const char16_t* name) const {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof value;
        // A value of another type or size is treated as absent.
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof value)
            return std::nullopt;
        return value;
    }
    std::u16string Text(const char16_t* name) const {
        WCHAR buffer[MAX_PATH] = {};
        DWORD type = 0;
        // One character is held back, so the zeroed buffer ends in a terminator even if the stored
        // text has none. Text too long for the rest makes the query fail and reads as empty.
        DWORD size = sizeof buffer - sizeof(WCHAR);
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            return {};
        return buffer;
    }
    bool SetDword(const char16_t* name, DWORD value) {
        return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value) == ERROR_SUCCESS;
    }
    bool SetText(const char16_t* name, const std::u16string& value) {
        // The size is in bytes and includes the terminator: a text of 4 characters takes (4 + 1) *
        // 2 = 10.
        return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))) ==
               ERROR_SUCCESS;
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
    bool ok = true;
    // Only a phone without profiles gets the model's: one the user has pared down stays so.
    const bool none = ReadProfiles().empty();
    for (const ProfileModel& profile : none ? model.profiles : std::vector<ProfileModel>{}) {
        Key key(ProfilePath(profile.key), true);
        if (!key.open()) {
            ok = false;
            continue;
        }
        // The subkey may exist already, since ReadProfiles passes over one without an order; what
        // it holds is kept. The write stands before `&& ok`, so an earlier failure does not skip
        // it.
        if (!key.Has(u"Order")) ok = key.SetDword(u"Order", profile.order) && ok;
        if (!key.Has(u"LocName")) ok = key.SetText(u"LocName", profile.name) && ok;
    }
    Key profiles(kProfilesKey, true);
    if (!profiles.open()) return false;
    if (!profiles.Has(u"ActiveProfile") && !model.activeProfile.empty())
        ok = profiles.SetText(u"ActiveProfile", model.activeProfile) && ok;
    if (!model.owner.empty()) {
        Key owner(kOwnerKey, true);
        if (!owner.open()) return false;
        if (!owner.Has(u"Name")) ok = owner.SetText(u"Name", model.owner) && ok;
    }
    return ok;
}

std::vector<ProfileEntry> ReadProfiles() {
    std::vector<ProfileEntry> entries;
    Key profiles(kProfilesKey, false);
    if (!profiles.open()) return entries;
    for (DWORD i = 0;; ++i) {
        WCHAR name[MAX_PATH] = {};
        // Set anew in each round, because the call replaces it with the length of the name it
        // found.
        DWORD length = MAX_PATH;
        if (RegEnumKeyExW(profiles.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        Key key(ProfilePath(name), false);
        const std::optional<DWORD> order = key.open() ? key.Dword(u"Order") : std::nullopt;
        // A subkey that cannot be opened or has no DWORD "Order" is left out, and the enumeration
        // goes on with the next.
        if (!order) continue;
        ProfileEntry entry{name, key.Text(u"LocName"), *order};
        if (entry.name.empty()) entry.name = entry.key;
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const ProfileEntry& a, const ProfileEntry& b) {
        // std::sort may swap elements that compare equal; the tie by key gives the same list on
        // each call.
        return a.order != b.order ? a.order < b.order : a.key < b.key;
    });
    return entries;
}

std::u16string ActiveProfileKey() {
    Key profiles(kProfilesKey, false);
    return profiles.open() ? profiles.Text(u"ActiveProfile") : std::u16string();
}

bool ApplyProfile(const ProfileEntry& profile) {
    bool ok = true;
    // The volumes come from the model, matched by key as file names are compared. With no match
    // `ok` stays true and the switch goes on.
    for (const ProfileModel& known : CurrentModel().profiles) {
        if (FileNamesEqual(known.key, profile.key)) ok = WriteSoundCategoryVolumes(known);
    }
    {
        Key profiles(kProfilesKey, true);
        // The active key is written even when the volumes failed, and `&& ok` still carries that
        // failure to the caller.
        ok = profiles.open() && profiles.SetText(u"ActiveProfile", profile.key) && ok;
    }
    LogEvent("profile", {{"order", profile.order}, {"name", ToUtf8(profile.name)}});
    // The home screen shows the profile in use.
    if (HWND home = Shell::Instance().Home()) InvalidateRect(home, nullptr, FALSE);
    NoteScreenChanged();
    return ok;
}

}  // namespace platform

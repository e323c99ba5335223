#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wintypes.h"

namespace platform {

// The phone's sound profiles as its programs read them: the subkeys of
// HKEY_CURRENT_USER\ControlPanel\Profiles, each with its place in the list ("Order") and
// its name ("LocName"); the value "ActiveProfile" of that key names the one in use. Their
// volumes come from the model's profile of the same key.
struct ProfileEntry {
    std::u16string key;
    std::u16string name;
    DWORD order = 0;
};

// At power-on: the model's profiles (each with its order and name) when the registry has
// none, the profile in use when none is named, and the owner's name when the model has one
// and the registry none. What is there already is kept. False when the registry fails.
bool SeedProfileRegistry();

// The profiles with an order, by order (a tie by key). A profile without a name shows
// its key.
std::vector<ProfileEntry> ReadProfiles();
// The key of the profile in use ("" when none is named).
std::u16string ActiveProfileKey();

// Switches to `profile`: its volumes become the sound categories' "InitVol" values, it is
// named the profile in use, and a `profile` event is logged. A profile the model does not
// know keeps the volumes as they are. False when the registry fails.
bool ApplyProfile(const ProfileEntry& profile);

}  // namespace platform

#pragma once

#include <filesystem>
#include <optional>

#include "platform/mm/wave_mixer.h"

namespace platform {

// A system sound file (WAV) of the phone, read whole and converted to the output format.
// Nullopt for a file that is missing, larger than a system sound can be (8 MiB), or not a
// sound the phone can play.
std::optional<Samples> LoadSoundFile(const std::filesystem::path& hostFile);

}  // namespace platform

// The audio library's reading of a sound file, as MAP_Open does it: the file is put in the
// phone's file system, read back through the phone's paths and decoded (WAV with
// libsndfile, anything else as MPEG audio). What is decoded must keep the library's limits.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audiodll/audio_decoder.h"
#include "audiodll/phone_file.h"
#include "platform/kernel/device_paths.h"

namespace {

// A phone root of this process's own, made once.
const std::filesystem::path& PhoneRoot() {
    static const std::filesystem::path root = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "orlivan-fuzz-XXXXXX");
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        std::filesystem::create_directories(std::filesystem::path(folder) / "fs" / "Sound");
        platform::DevicePaths paths;
        paths.root = folder;
        paths.fs = std::filesystem::path(folder) / "fs";
        platform::SetDevicePaths(paths);
        std::atexit([] { std::filesystem::remove_all(platform::GetDevicePaths().root); });
        return std::filesystem::path(folder);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = PhoneRoot() / "fs" / "Sound" / "Fuzz.wav";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);

    const auto bytes = audiodll::ReadPhoneFile(u"\\sound\\fuzz.WAV");
    if (!bytes || bytes->size() != size) std::abort();
    const auto audio = audiodll::DecodeAudio(*bytes);
    if (audio) {
        if (audio->channels < 1 || audio->channels > 8 || audio->rate < 1000 ||
            audio->rate > 192000 || audio->samples.empty() ||
            audio->samples.size() > audiodll::kMaxSamples ||
            audio->samples.size() % static_cast<std::size_t>(audio->channels) != 0 ||
            audio->frames() > static_cast<std::size_t>(audio->rate) * audiodll::kMaxSeconds) {
            std::abort();
        }
    }
    return 0;
}

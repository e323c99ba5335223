#pragma once

#include <string_view>

namespace platform {

// Where the program is installed on the phone. The file is a marker that stands for the
// running binary (see device_directory.h); its folder holds the program's libraries and
// recordings.
inline constexpr std::u16string_view kProgramFolder = u"\\Program Files\\鸣钟精灵";
inline constexpr std::u16string_view kProgramFile = u"\\Program Files\\鸣钟精灵\\Orlivan.exe";
// The program's launcher at the phone's start (startup/), beside it.
inline constexpr std::u16string_view kLauncherFile = u"\\Program Files\\鸣钟精灵\\StartUp.exe";
// The system folder: built-in modules report their path in it.
inline constexpr std::u16string_view kWindowsFolder = u"\\Windows";

}  // namespace platform

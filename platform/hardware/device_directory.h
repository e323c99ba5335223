#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hardware/device_model.h"

namespace platform {

// The device directory holds everything the phone keeps: device.toml (the model),
// registry.db, fs/ (the phone's root folder) and run/ (what lives only while its
// processes run).

// $ORLIVAN_DEVICE, else $XDG_DATA_HOME/orlivan/device, else ~/.local/share/orlivan/device.
std::filesystem::path DefaultDeviceDirectory();

// What opening a device does with the temporary files that killed processes left in its
// tree. Their search walks the whole tree: the phone leaves it to the first process of a
// run (RemoveStaleDeviceFiles), the processes it starts then find none to look for.
enum class StaleFiles { Remove, Leave };

// Opens the device in `dir`, creating it on first use with the default model and the
// program installed; several processes may do so at once. Reads the model into `out`,
// then sets the device paths and the current model (without host overrides). Returns a
// one-line error (a damaged device.toml: "DIR/device.toml:7: expected a whole number for
// screen.width") and changes nothing on disk that exists already.
std::optional<std::string> OpenDevice(const std::filesystem::path& dir, DeviceModel& out,
                                      StaleFiles stale = StaleFiles::Remove);
// Removes, from the whole tree of the device opened last, the temporary files of processes
// that are gone (killed while they created or copied a file).
void RemoveStaleDeviceFiles();
// The device in `dir` as it stands, for tools that only read it: sets the device paths and
// creates nothing. A one-line error when `dir` is not an existing directory.
std::optional<std::string> UseExistingDevice(const std::filesystem::path& dir);

// A program file of the phone is a small text file that stands for one of the programs
// built into this binary: its first line is "#!orlivan NAME". The program's own
// Orlivan.exe is "#!orlivan program"; starting it starts the running binary again.
inline constexpr std::string_view kProgramMarkerName = "program";
// The program's companion launcher StartUp.exe, in the program folder.
inline constexpr std::string_view kLauncherMarkerName = "startup";
// The phone's profile applet, a program of its shell.
inline constexpr std::string_view kProfileAppletMarkerName = "profiles";
inline constexpr std::u16string_view kProfileAppletFile = u"\\Windows\\Profiles.exe";
std::string ExecutableMarkerText(std::string_view name);
// NAME of a program file on the host, or nullopt for any other file.
std::optional<std::string> ExecutableMarkerName(const std::filesystem::path& hostFile);
// Whether the phone file at `phonePath` is this program (its Orlivan.exe or a copy).
bool IsProgramFile(std::u16string_view phonePath);

// Safe for several processes at once: a folder that exists already is fine, and a file
// appears whole under its name or not at all, and never replaces one that exists.
// Both return a one-line error.
std::optional<std::string> EnsureFolder(const std::filesystem::path& folder);
std::optional<std::string> PublishFile(const std::filesystem::path& file,
                                       std::string_view contents);

}  // namespace platform

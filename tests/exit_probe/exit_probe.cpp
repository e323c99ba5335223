// A process that does what a test process does with the phone's shell: starts it on a
// device, stops it and returns from main at once, in real or virtual time:
//   orlivan_exit_probe DEVICE-DIR real|virtual
// Whatever a platform thread still does after its end was signalled then meets the
// process's static state being destroyed; run again and again under AddressSanitizer, the
// shell's tests see such a thread as a crash at exit.
#include <cstring>

#include "platform/hardware/current_model.h"
#include "platform/hardware/device_directory.h"
#include "platform/hardware/shipped_files.h"
#include "platform/kernel/clock.h"
#include "platform/shell/shell.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    platform::OverrideShippedFilesFolder(std::filesystem::path());
    platform::DeviceModel model;
    if (platform::OpenDevice(argv[1], model)) return 2;
    platform::SetCurrentModel(model);
    platform::Clock& clock = platform::Clock::Instance();
    const bool virtualTime = std::strcmp(argv[2], "virtual") == 0;
    clock.Start(virtualTime ? platform::Clock::Mode::Virtual : platform::Clock::Mode::Real);
    clock.AttachThread();
    if (!platform::Shell::Instance().Start()) return 3;
    platform::Shell::Instance().Stop();
    clock.DetachThread();
    return 0;
}

#include "platform/host/phone_run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/hardware/current_model.h"
#include "platform/hardware/device_directory.h"
#include "platform/hardware/event_log.h"
#include "platform/host/host_options.h"
#include "platform/host/script.h"
#include "platform/host/script_runner.h"
#include "platform/host/sdl_window.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/device_paths.h"
#include "platform/kernel/device_session.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/program_location.h"
#include "platform/kernel/program_launch.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/text_encoding.h"
#include "platform/kernel/thread_registry.h"
#include "platform/registry/registry_store.h"

namespace platform {

namespace {

constexpr const char* kVersion = "orlivan 0.1.0";

int Refuse(const std::string& message) {
    std::fprintf(stderr, "orlivan: %s\n", message.c_str());
    return 2;
}

std::string SelfExecutable() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// The host options a child process of this phone gets: the same device and model; it
// never owns the screen.
std::vector<std::string> ChildHostOptions(const std::filesystem::path& device,
                                          const DeviceModel& model) {
    std::vector<std::string> options = {
        "--device",
        device.string(),
        "--headless",
        "--screen",
        std::to_string(model.screen.width) + "x" + std::to_string(model.screen.height),
        "--os",
        std::to_string(model.os.major) + "." + std::to_string(model.os.minor)};
    if (model.platform == PlatformType::PocketPC) options.push_back("--pocketpc");
    return options;
}

// What the script drives. Keys, screenshots and window dumps need the screen.
class PhoneScriptTarget : public ScriptTarget {
public:
    void Key(unsigned vk, bool down) override {
        nlohmann::ordered_json fields;
        fields["vk"] = vk;
        fields["up"] = !down;
        fields["source"] = "keypad";
        LogEvent("key", fields);
    }
    std::string Screenshot(const std::string&) override { return "this phone has no screen yet"; }
    std::string DumpWindows(const std::string&) override { return "this phone has no screen yet"; }
    std::string RunProgram(const std::string& commandLine) override {
        const auto id = StartProgramProcess(kProgramFile, ToUtf16(commandLine));
        if (!id) return "the program could not be started";
        ProcessLauncher::Instance().WaitFor(*id);
        return "";
    }
};

void ReportPhone(const std::filesystem::path& device, const DeviceModel& model) {
    std::printf(
        "orlivan: the phone is on: device %s, %dx%d %s, OS %u.%u\n"
        "orlivan: it has its files, registry, clock, processes and event log; its screen\n"
        "orlivan: (windows, shell, SDL window) and the program's windows are not built yet.\n",
        device.c_str(), model.screen.width, model.screen.height,
        model.platform == PlatformType::PocketPC ? "PocketPC" : "Smartphone", model.os.major,
        model.os.minor);
}

}  // namespace

int RunPhone(const std::vector<std::string>& args, const ProgramImage& program) {
    const HostOptionsResult parsed = ParseHostOptions(args);
    if (!parsed.error.empty()) return Refuse(parsed.error + " (see orlivan --help)");
    const HostOptions& options = parsed.options;
    if (options.help) {
        std::fputs(HostUsage(), stdout);
        std::fputs(SdlWindow::KeyHelp(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(kVersion);
        return 0;
    }

    // The script is read whole first: a bad line stops the run before the phone starts.
    ScriptParse script;
    if (options.script) {
        if (*options.script == "-") {
            script = ParseScript(std::cin, "-");
        } else {
            std::ifstream in(*options.script);
            if (!in) return Refuse("cannot read script " + *options.script);
            script = ParseScript(in, *options.script);
        }
        if (!script.error.empty()) return Refuse(script.error);
    }

    const std::optional<InheritedLaunch> inherited = ReadInheritedLaunch();
    const std::filesystem::path device =
        options.device ? std::filesystem::path(*options.device) : DefaultDeviceDirectory();
    DeviceModel model;
    if (auto error = OpenDevice(device, model)) return Refuse(*error);
    ModelOverrides overrides;
    overrides.screenWidth = options.screenWidth;
    overrides.screenHeight = options.screenHeight;
    if (options.pocketPc) overrides.platform = PlatformType::PocketPC;
    if (options.osMajor) overrides.osMajor = static_cast<DWORD>(*options.osMajor);
    if (options.osMinor) overrides.osMinor = static_cast<DWORD>(*options.osMinor);
    if (auto error = CheckModelOverrides(overrides)) return Refuse(*error);
    SetCurrentModel(model, overrides);
    if (auto error = RegistryStore::Check(GetDevicePaths().registry)) return Refuse(*error);

    std::unique_ptr<DeviceSession> session = DeviceSession::Join(GetDevicePaths().run);
    if (!session) return Refuse("cannot use " + GetDevicePaths().run.string());
    const DWORD processId = inherited ? inherited->processId : session->AllocateProcessId();
    SetPhoneProcessId(processId);

    const bool virtualTime = options.script.has_value() || (inherited && inherited->virtualClock);
    std::optional<LocalDateTime> start = options.clock;
    if (inherited) start = LocalDateTime{inherited->localMs};
    Clock& clock = Clock::Instance();
    clock.Start(virtualTime ? Clock::Mode::Virtual : Clock::Mode::Real, start);

    const std::string events = options.events ? *options.events
                               : inherited    ? inherited->events
                                              : "";
    if (!events.empty() && !EventLog::Instance().Open(events))
        return Refuse("cannot write the event log " + events);
    if (!inherited) LogEvent("boot");

    SetProgramLaunchSettings(
        {SelfExecutable(), ChildHostOptions(device, CurrentModel()), session.get()});
    if (program.resources != nullptr) RegisterModuleResources(ProgramInstance(), program.resources);

    clock.AttachThread();
    int status = 0;
    if (program.winMain == nullptr) {
        if (!options.script && !inherited) ReportPhone(device, CurrentModel());
    }
    if (options.script) {
        PhoneScriptTarget target;
        ScriptRunner runner(script.commands, *options.script, target);
        const std::string error = runner.Run();
        if (!error.empty()) {
            std::fprintf(stderr, "orlivan: %s\n", error.c_str());
            status = 2;
        }
    }
    clock.DetachThread();
    std::fflush(stdout);
    return status;
}

}  // namespace platform

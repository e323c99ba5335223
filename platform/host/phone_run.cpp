#include "platform/host/phone_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/gdi/gdi.h"
#include "platform/hardware/current_model.h"
#include "platform/hardware/device_directory.h"
#include "platform/hardware/event_log.h"
#include "platform/host/desktop.h"
#include "platform/host/host_options.h"
#include "platform/host/one_cpu.h"
#include "platform/host/phone_boot.h"
#include "platform/host/phone_sound.h"
#include "platform/host/script.h"
#include "platform/host/script_runner.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/device_paths.h"
#include "platform/kernel/device_session.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/program_launch.h"
#include "platform/kernel/program_location.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/text_encoding.h"
#include "platform/kernel/thread_registry.h"
#include "platform/registry/registry_store.h"
#include "platform/shell/phone_power.h"
#include "platform/shell/profile_store.h"
#include "platform/shell/screen_program.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_chrome.h"
#include "platform/shell/startup_folder.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"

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

// The phone's screen as it is now, at its native size.
Surface ComposeScreen() {
    Surface screen(CurrentModel().screen.width, CurrentModel().screen.height);
    ComposePhoneScreen(screen);
    return screen;
}

// What a script drives: the keypad, the screen, the window dump and new processes.
class PhoneScriptTarget : public ScriptTarget {
public:
    void Key(unsigned vk, bool down) override { PressKey(vk, down, KeySource::Keypad); }
    std::string Screenshot(const std::string& file) override {
        if (!WritePng(ComposeScreen(), file)) return "cannot write " + file;
        return "";
    }
    std::string DumpWindows(const std::string& file) override {
        const std::string text =
            WindowManager::Instance().DumpWindows().dump(
                2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
            "\n";
        std::ofstream out(file, std::ios::binary);
        if (!(out << text) || !out.flush()) return "cannot write " + file;
        return "";
    }
    std::string RunProgram(const std::string& commandLine) override {
        const auto id = StartProgramProcess(kProgramFile, ToUtf16(commandLine));
        if (!id) return "the program could not be started";
        ProcessLauncher::Instance().WaitFor(*id);
        return "";
    }
};

// The phone's other processes end before it goes down.
void WaitForPhoneProcesses() {
    while (ProcessLauncher::Instance().Running() > 0) Sleep(1);
}

// The phone went down during a script: it boots again and the script goes on, or it is off
// and the script says what follows. Returns an error line, or "" when the run ends.
std::string FollowPowerInScript(const std::vector<std::string>& args, const ScriptParse& script,
                                const std::string& text, const std::string& name,
                                const ScriptRunner::Stop& stop) {
    BootState state;
    state.virtualClock = true;
    state.localMs = Clock::Instance().LocalNow().ms;
    state.script = text;
    state.next = stop.next;
    state.waitLeft = stop.waitLeft;
    WaitForPhoneProcesses();
    if (PhonePower::Instance().Requested() == PowerAction::PowerOff) {
        const OffScript off =
            RunWhileOff(script.commands, stop.next, stop.waitLeft, state.localMs, name);
        if (off.outcome != OffScript::Outcome::PowerOn) return off.error;
        state.localMs = off.localMs;
        state.next = off.next;
        state.waitLeft.reset();
    }
    FinishPhoneSound();
    EventLog::Instance().Close();
    return BootAgain(args, state);
}

// A screenshot from the window: a new numbered file in the current folder.
std::string SaveWindowScreenshot() {
    for (int n = 1; n < 10000; ++n) {
        const std::string name = "orlivan-screen-" + std::to_string(n) + ".png";
        if (std::filesystem::exists(name)) continue;
        return WritePng(ComposeScreen(), name) ? "orlivan: screenshot " + name
                                               : "orlivan: cannot write " + name;
    }
    return "orlivan: too many screenshots here";
}

// Shows the phone in a desktop window until the program ends, the phone goes down or the
// user closes the window. Returns false when there is no display.
bool RunInWindow(HANDLE programEnded, HANDLE goingDown, std::string& error) {
    const DesktopModule* desktop = LoadDesktop(error);
    if (desktop == nullptr) return false;
    std::unique_ptr<DesktopWindow> window =
        desktop->openWindow(CurrentModel().screen.width, CurrentModel().screen.height, error);
    if (!window) return false;
    std::fputs(DesktopKeyHelp(), stdout);
    std::fflush(stdout);
    std::uint64_t shown = ~std::uint64_t{0};
    WindowManager::Instance().SetScreenChangedCallback(desktop->wake);
    std::atomic<bool> running{true};
    std::thread watcher;
    {
        // Wakes the window when the program has ended or the phone goes down.
        watcher = std::thread([programEnded, goingDown, &running, desktop] {
            const HANDLE waits[] = {programEnded, goingDown};
            WaitForMultipleObjects(goingDown != nullptr ? 2 : 1, waits, FALSE, INFINITE);
            running = false;
            desktop->wake();
        });
    }
    DesktopCallbacks callbacks;
    callbacks.key = [](unsigned vk, bool down) { PressKey(vk, down, KeySource::Keypad); };
    callbacks.frame = [&shown](DesktopFrame& frame) {
        const std::uint64_t version = WindowManager::Instance().ScreenVersion();
        if (version == shown) return false;
        shown = version;
        const Surface screen = ComposeScreen();
        frame.width = screen.width();
        frame.height = screen.height();
        frame.pixels.resize(static_cast<std::size_t>(frame.width) *
                            static_cast<std::size_t>(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            const std::uint32_t* row = screen.Row(y);
            std::copy(row, row + frame.width,
                      frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
        }
        return true;
    };
    callbacks.screenshot = SaveWindowScreenshot;
    callbacks.running = [&running] { return running.load(); };
    const bool closed = window->Run(callbacks);
    WindowManager::Instance().SetScreenChangedCallback(nullptr);
    if (closed && watcher.joinable()) {
        // Closing the window powers the phone off: the program does not get to finish.
        FinishPhoneSound();
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (watcher.joinable()) watcher.join();
    return true;
}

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
        std::fputs(ScriptUsage().c_str(), stdout);
        std::fputs(DesktopKeyHelp(), stdout);
        std::puts(
            "the whole reference (options, scripts, window dumps, the event log):\n"
            "  docs/automation.md");
        return 0;
    }
    if (options.version) {
        std::puts(kVersion);
        return 0;
    }

    // A phone that boots again within the run goes on from where it went down.
    const std::optional<BootState> boot = TakeBootState();
    // The script is read whole first: a bad line stops the run before the phone starts.
    std::string scriptText;
    ScriptParse script;
    if (options.script) {
        if (boot && boot->script) {
            scriptText = *boot->script;
        } else if (*options.script == "-") {
            scriptText.assign(std::istreambuf_iterator<char>(std::cin), {});
        } else {
            std::ifstream in(*options.script, std::ios::binary);
            if (!in) return Refuse("cannot read script " + *options.script);
            scriptText.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::istringstream text(scriptText);
        script = ParseScript(text, *options.script);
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

    const bool virtualTime =
        boot ? boot->virtualClock
             : options.script.has_value() || (inherited && inherited->virtualClock);
    std::optional<LocalDateTime> start = options.clock;
    if (inherited) start = LocalDateTime{inherited->localMs};
    if (boot) start = LocalDateTime{boot->localMs};
    Clock& clock = Clock::Instance();
    clock.Start(virtualTime ? Clock::Mode::Virtual : Clock::Mode::Real, start);
    if (virtualTime) KeepToThisCpu();

    const std::string events = options.events ? *options.events
                               : inherited    ? inherited->events
                                              : "";
    if (!events.empty() && !EventLog::Instance().Open(events))
        return Refuse("cannot write the event log " + events);
    if (!inherited) LogEvent("boot");
    // The speakers in a run in real time with its window; --capture in any run (up to the
    // phone's first restart: the file is not begun again).
    if (auto error = StartPhoneSound(boot ? std::nullopt : options.capture,
                                     !options.headless && !virtualTime && !inherited, !inherited))
        return Refuse(*error);
    if (!inherited) SeedProfileRegistry();

    SetProgramLaunchSettings(
        {SelfExecutable(), ChildHostOptions(device, CurrentModel()), session.get()});
    if (program.resources != nullptr) RegisterModuleResources(ProgramInstance(), program.resources);

    clock.AttachThread();
    // The process that owns the screen runs the shell: its title bar, soft keys and home
    // screen. Processes started by the phone share that screen.
    if (!inherited && !Shell::Instance().Start()) return Refuse("the shell could not start");
    // The program runs on the dialog thread; this thread runs the script, the window, or
    // waits for the program to end. A phone that boots again starts what its Startup
    // folder holds instead.
    ScreenProgram& screenProgram = ScreenProgram::Instance();
    if (program.winMain != nullptr) {
        screenProgram.SetEntry([&program](std::u16string commandLine) {
            return static_cast<DWORD>(
                program.winMain(ProgramInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL));
        });
    }
    if (boot) {
        RunStartupFolder();
    } else if (program.winMain != nullptr) {
        screenProgram.Start(ToUtf16(options.commandLine));
    } else if (!options.script && !inherited) {
        ReportPhone(device, CurrentModel());
    }
    PhonePower& power = PhonePower::Instance();

    int status = 0;
    if (options.script) {
        PhoneScriptTarget target;
        ScriptRunner runner(script.commands, *options.script, target);
        if (boot) runner.ResumeAt(boot->next, boot->waitLeft);
        runner.StopWhen([&power] { return power.Requested().has_value(); });
        std::string error = runner.Run();
        if (error.empty() && runner.stopped()) {
            error =
                FollowPowerInScript(args, script, scriptText, *options.script, *runner.stopped());
        }
        if (!error.empty()) {
            std::fprintf(stderr, "orlivan: %s\n", error.c_str());
            status = 2;
        }
        // The run ends with the script, whatever the program is doing.
        FinishPhoneSound();
        std::fflush(stdout);
        std::fflush(stderr);
        EventLog::Instance().Close();
        std::_Exit(status);
    }
    bool shown = false;
    if (!options.headless && !inherited) {
        std::string error;
        shown = RunInWindow(screenProgram.EndedEvent(), power.RequestedEvent(), error);
        if (!shown) {
            std::printf("orlivan: no display (%s): running headless\n", error.c_str());
            std::fflush(stdout);
        }
    }
    // Without a program on the screen (a phone booted with nothing to start) a run without
    // its window has nothing to wait for.
    if (!shown && screenProgram.Started()) {
        const HANDLE waits[] = {screenProgram.EndedEvent(), power.RequestedEvent()};
        WaitForMultipleObjects(inherited ? 1 : 2, waits, FALSE, INFINITE);
    }
    if (!inherited && power.Requested()) {
        WaitForPhoneProcesses();
        FinishPhoneSound();
        std::fflush(stdout);
        EventLog::Instance().Close();
        // Power off ends the process, whatever its programs are doing; a restart boots the
        // phone again.
        if (*power.Requested() == PowerAction::PowerOff) std::_Exit(0);
        BootState state;
        state.virtualClock = clock.IsVirtual();
        state.localMs = clock.LocalNow().ms;
        return Refuse(BootAgain(args, state));
    }
    status = static_cast<int>(screenProgram.ExitCode().value_or(0));
    // The shell goes before the process does, so that nothing of it runs on.
    if (!inherited) Shell::Instance().Stop();
    FinishPhoneSound();
    clock.DetachThread();
    std::fflush(stdout);
    std::fflush(stderr);
    EventLog::Instance().Close();
    // The process ends as a phone's does: its other threads stop with it. Returning
    // through the static destructors would let a thread that is still ending (the
    // program's, a timer's) touch what they tear down. Everything that must last is
    // already on disk: the registry commits each key as it is closed.
    std::_Exit(status);
}

}  // namespace platform

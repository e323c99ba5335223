#include "platform/host/phone_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/hardware/current_model.h"
#include "platform/hardware/device_directory.h"
#include "platform/hardware/event_log.h"
#include "platform/host/agenda.h"
#include "platform/host/alarm_watch.h"
#include "platform/host/control_server.h"
#include "platform/host/desktop.h"
#include "platform/host/history.h"
#include "platform/host/host_options.h"
#include "platform/host/missed_events.h"
#include "platform/host/one_cpu.h"
#include "platform/host/phone_boot.h"
#include "platform/host/phone_history.h"
#include "platform/host/phone_script_target.h"
#include "platform/host/phone_sound.h"
#include "platform/host/phone_window.h"
#include "platform/host/script.h"
#include "platform/host/script_runner.h"
#include "platform/host/unused_pages.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/device_paths.h"
#include "platform/kernel/device_session.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/program_launch.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/thread_registry.h"
#include "platform/kernel/tick_count.h"
#include "platform/kernel/utf_convert.h"
#include "platform/registry/registry_store.h"
#include "platform/shell/phone_power.h"
#include "platform/shell/profile_store.h"
#include "platform/shell/screen_program.h"
#include "platform/shell/shell.h"
#include "platform/shell/startup_folder.h"

namespace platform {

namespace {

constexpr const char* kVersion = "orlivan 0.1.0";

void Say(const std::string& message) { std::fprintf(stderr, "orlivan: %s\n", message.c_str()); }

int Refuse(const std::string& message) {
    Say(message);
    return 2;
}

void PrintHelp() {
    std::fputs(HostUsage(), stdout);
    std::fputs(ScriptUsage().c_str(), stdout);
    std::fputs(DesktopKeyHelp(), stdout);
    std::fputs(AgendaUsage(), stdout);
    std::fputs(HistoryUsage(), stdout);
    std::puts(
        "a phone running in real time is driven from outside with orlivan-ctl (see\n"
        "  orlivan-ctl help)");
    std::puts(
        "the whole reference (options, scripts, window dumps, the event log):\n"
        "  docs/automation.md");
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

// Empties `file`, or creates it; false when it cannot be written.
bool EmptyFile(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The phone's other processes end before it goes down.
void WaitForPhoneProcesses() {
    while (ProcessLauncher::Instance().Running() > 0) Sleep(1);
}

// An executable built without the program: the phone with its shell alone.
void ReportPhone(const std::filesystem::path& device, const DeviceModel& model) {
    std::printf(
        "orlivan: the phone is on: device %s, %dx%d %s, OS %u.%u\n"
        "orlivan: no program is built into this executable: the phone shows its shell and\n"
        "orlivan: home screen only.\n",
        device.c_str(), model.screen.width, model.screen.height,
        model.platform == PlatformType::PocketPC ? "PocketPC" : "Smartphone", model.os.major,
        model.os.minor);
}

// One run of the phone in this process: the start-up, step by step in its order; then what
// the run is for (the script, or the program in the window or without it); then the one way
// down. Until the phone is on (its clock runs) nothing has started and a refusal returns
// its status; from then on the run ends in GoDown, which ends the process.
class PhoneRun {
public:
    PhoneRun(const std::vector<std::string>& args, const ProgramImage& program)
        : args_(args), program_(program) {}

    int Run();

private:
    // How the run ends, and so what GoDown does.
    struct Ending {
        int status = 0;
        std::string error;              // said on standard error
        bool programEnded = false;      // the program ended of itself: the shell goes first
        std::optional<BootState> boot;  // the phone boots again
    };
    // Status 2 with `error` said, or 0 without one.
    static Ending EndWith(std::string error) {
        Ending ending;
        ending.status = error.empty() ? 0 : 2;
        ending.error = std::move(error);
        return ending;
    }
    using Step = std::string (PhoneRun::*)();

    // The start-up. Each step returns an error line, or "" when done.
    std::string ReadScript();
    std::string OpenPhoneDevice();
    std::string JoinSession();
    std::string StartClock();
    std::string KeepHistory();
    std::string OpenEventLog();
    std::string StartSound();
    std::string SeedProfiles();
    std::string PrepareLaunches();
    std::string TakeTurns();
    std::string StartShell();
    std::string StartProgram();

    // What the run is for, up to how it ends.
    Ending RunScript();
    Ending FollowPowerInScript(const ScriptRunner::Stop& stop);
    Ending RunProgram();

    [[noreturn]] void GoDown(const Ending& ending);

    const std::vector<std::string>& args_;
    const ProgramImage& program_;
    HostOptions options_;
    // This image goes on with a run whose phone booted again.
    std::optional<BootState> boot_;
    // This is a process the phone started: it shares the screen of the one that owns it.
    std::optional<InheritedLaunch> inherited_;
    std::string scriptText_;
    ScriptParse script_;
    std::filesystem::path device_;
    std::unique_ptr<DeviceSession> session_;
    std::unique_ptr<PhoneWindow> window_;
    // The device's history, and what a jump of the clock makes the phone miss.
    std::unique_ptr<PhoneHistory> history_;
    std::unique_ptr<MissedEvents> missed_;
    // orlivan-ctl's way in, while the phone runs in real time.
    std::unique_ptr<ControlServer> control_;
    // The dialog thread of the program on the screen, once it runs.
    std::atomic<DWORD> programThread_{0};
};

int PhoneRun::Run() {
    const HostOptionsResult parsed = ParseHostOptions(args_);
    if (!parsed.error.empty()) return Refuse(parsed.error + " (see orlivan --help)");
    options_ = parsed.options;
    if (options_.help) {
        PrintHelp();
        return 0;
    }
    if (options_.version) {
        std::puts(kVersion);
        return 0;
    }
    boot_ = TakeBootState();
    inherited_ = ReadInheritedLaunch();
    if (IsAgendaCopy() && !inherited_) EndWithTheAgenda();
    for (const Step step :
         {&PhoneRun::ReadScript, &PhoneRun::OpenPhoneDevice, &PhoneRun::JoinSession}) {
        if (const std::string error = (this->*step)(); !error.empty()) return Refuse(error);
    }
    if (!options_.headless && !options_.script && !inherited_) PhoneWindow::PrepareProcess();
    // The phone is on.
    for (const Step step :
         {&PhoneRun::StartClock, &PhoneRun::KeepHistory, &PhoneRun::OpenEventLog,
          &PhoneRun::StartSound, &PhoneRun::SeedProfiles, &PhoneRun::PrepareLaunches,
          &PhoneRun::TakeTurns, &PhoneRun::StartShell, &PhoneRun::StartProgram}) {
        if (const std::string error = (this->*step)(); !error.empty()) GoDown(EndWith(error));
    }
    GoDown(options_.script ? RunScript() : RunProgram());
}

// The script is read whole first: a bad line stops the run before the phone starts. A
// phone that boots again goes on with the script it had.
std::string PhoneRun::ReadScript() {
    if (!options_.script) return "";
    if (boot_ && boot_->script) {
        scriptText_ = *boot_->script;
    } else if (*options_.script == "-") {
        scriptText_.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(*options_.script, std::ios::binary);
        if (!in) return "cannot read script " + *options_.script;
        scriptText_.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::istringstream text(scriptText_);
    script_ = ParseScript(text, *options_.script);
    return script_.error;
}

// The device directory, created when new, with the model this run asks for.
std::string PhoneRun::OpenPhoneDevice() {
    device_ = options_.device ? std::filesystem::path(*options_.device) : DefaultDeviceDirectory();
    DeviceModel model;
    if (auto error = OpenDevice(device_, model, StaleFiles::Leave)) return *error;
    ModelOverrides overrides;
    overrides.screenWidth = options_.screenWidth;
    overrides.screenHeight = options_.screenHeight;
    if (options_.pocketPc) overrides.platform = PlatformType::PocketPC;
    if (options_.osMajor) overrides.osMajor = static_cast<DWORD>(*options_.osMajor);
    if (options_.osMinor) overrides.osMinor = static_cast<DWORD>(*options_.osMinor);
    if (auto error = CheckModelOverrides(overrides)) return *error;
    SetCurrentModel(model, overrides);
    // The thorough check of the registry is the power-on's. A process the phone starts uses
    // the registry the running phone checked when it came on; its own opening of the file
    // still checks the pages.
    if (inherited_) return "";
    if (auto error = RegistryStore::Check(GetDevicePaths().registry)) return *error;
    return "";
}

// One of the device's processes, with the phone's number for it.
std::string PhoneRun::JoinSession() {
    session_ = DeviceSession::Join(GetDevicePaths().run);
    if (!session_) return "cannot use " + GetDevicePaths().run.string();
    // A phone of its own (not a process the phone started, nor the same phone booting again)
    // on a device whose processes run would be a second phone with the same shell, registry
    // and program: there is one phone per device.
    if (!inherited_ && !boot_ && !session_->first()) {
        session_.reset();
        return device_.string() + ": another phone runs on this device";
    }
    // The walk of the whole tree is the first process's alone, not each chime's: a file
    // that a process killed during the run leaves has no phone name (the phone never lists
    // it) and goes at the next power-on.
    if (session_->first()) RemoveStaleDeviceFiles();
    SetPhoneProcessId(inherited_ ? inherited_->processId : session_->AllocateProcessId());
    return "";
}

// Virtual time for a script and in whatever the phone starts from one; the local time of
// --clock, of the parent process or of the boot the phone goes on from.
std::string PhoneRun::StartClock() {
    const bool virtualTime =
        boot_ ? boot_->virtualClock
              : options_.script.has_value() || (inherited_ && inherited_->virtualClock);
    std::optional<LocalDateTime> start = options_.clock;
    if (inherited_) start = LocalDateTime{inherited_->localMs};
    if (boot_) start = LocalDateTime{boot_->localMs};
    Clock::Instance().Start(virtualTime ? Clock::Mode::Virtual : Clock::Mode::Real, start);
    // A phone that boots again counts from 0; the first boot of a run may find the phone up
    // for a while already.
    SetTicksAtStart(boot_ ? 0 : inherited_ ? inherited_->ticks : CurrentModel().uptimeMs);
    if (virtualTime) KeepToThisCpu();
    return "";
}

// The process that owns the screen keeps the device's history, and notes what a jump of the
// clock skipped; not in an agenda's copy of the phone.
std::string PhoneRun::KeepHistory() {
    if (inherited_ || IsAgendaCopy()) return "";
    history_ = std::make_unique<PhoneHistory>(device_);
    missed_ = std::make_unique<MissedEvents>(device_, *history_);
    Clock::Instance().OnLocalSet([this](LocalDateTime before, LocalDateTime after) {
        if (after.ms > before.ms) missed_->Jumped(before, after);
    });
    // A phone that was off looks back on the time it was; not when it boots again, and
    // only on a clock of the same kind: a script's time has nothing to do with the host's.
    const auto off = boot_ ? std::nullopt : LastOff(device_);
    const Clock& clock = Clock::Instance();
    if (off && off->virtualClock == clock.IsVirtual()) {
        const auto since = LocalDateTime::Parse(off->t.substr(0, 19));
        const LocalDateTime now = clock.LocalNow();
        if (since && now.ms > since->ms) missed_->Jumped(*since, now);
    }
    return "";
}

// The first process of a run begins the log afresh; the processes the phone starts, and
// the phone when it boots again, go on with it.
std::string PhoneRun::OpenEventLog() {
    const std::string events = options_.events ? *options_.events
                               : inherited_    ? inherited_->events
                                               : "";
    if (events.empty()) {
        // Without a file the boot is still told to those who listen (the history).
        if (!inherited_) LogEvent("boot");
        return "";
    }
    const bool fresh = !inherited_ && !boot_ && events != "-";
    if ((fresh && !EmptyFile(events)) || !EventLog::Instance().Open(events))
        return "cannot write the event log " + events;
    if (!inherited_) LogEvent("boot");
    return "";
}

// The speakers in a run in real time with its window; --capture in any run (up to the
// phone's first restart: the file is not begun again).
std::string PhoneRun::StartSound() {
    const bool speakers = !options_.headless && !Clock::Instance().IsVirtual() && !inherited_;
    if (auto error =
            StartPhoneSound(boot_ ? std::nullopt : options_.capture, speakers, !inherited_))
        return *error;
    return "";
}

// At power-on a registry without sound profiles gets the model's.
std::string PhoneRun::SeedProfiles() {
    if (!inherited_) SeedProfileRegistry();
    return "";
}

// How the phone starts the program again, and the program's resources.
std::string PhoneRun::PrepareLaunches() {
    SetProgramLaunchSettings(
        {SelfExecutable(), ChildHostOptions(device_, CurrentModel()), session_.get()});
    if (program_.resources != nullptr)
        RegisterModuleResources(ProgramInstance(), program_.resources);
    return "";
}

// This thread runs the script, the window or the wait for the program: it takes its turns
// with the phone's threads.
std::string PhoneRun::TakeTurns() {
    Clock::Instance().AttachThread();
    return "";
}

// The process that owns the screen runs the shell: its title bar, soft keys and home
// screen. Processes started by the phone share that screen.
std::string PhoneRun::StartShell() {
    if (!inherited_ && !Shell::Instance().Start()) return "the shell could not start";
    return "";
}

// The program runs on the dialog thread. A phone that boots again starts what its Startup
// folder holds instead.
std::string PhoneRun::StartProgram() {
    ScreenProgram& screenProgram = ScreenProgram::Instance();
    if (program_.winMain != nullptr) {
        screenProgram.SetEntry([this, winMain = program_.winMain](std::u16string commandLine) {
            programThread_ = GetCurrentThreadId();
            return static_cast<DWORD>(
                winMain(ProgramInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL));
        });
    }
    if (boot_) {
        RunStartupFolder();
    } else if (program_.winMain != nullptr) {
        screenProgram.Start(ToUtf16(options_.commandLine));
    } else if (!options_.script && !inherited_) {
        ReportPhone(device_, CurrentModel());
    }
    return "";
}

// The run ends with the script, whatever the program is doing, or when the phone goes down.
PhoneRun::Ending PhoneRun::RunScript() {
    PhoneScriptTarget target(programThread_);
    ScriptRunner runner(script_.commands, *options_.script, target);
    if (boot_) runner.ResumeAt(boot_->next, boot_->waitLeft);
    PhonePower& power = PhonePower::Instance();
    runner.StopWhen([&power] { return power.Requested().has_value(); });
    // An agenda's copy dismisses every alarm at once (the left soft key: "完成").
    std::optional<AlarmWatch> alarms;
    if (IsAgendaCopy()) {
        alarms.emplace();
        runner.AnswerWhen([&alarms] { return alarms->Ringing(); }, {VK_TSOFT1});
    }
    const std::string error = runner.Run();
    if (error.empty() && runner.stopped()) return FollowPowerInScript(*runner.stopped());
    return EndWith(error);
}

// The phone went down during the script: it boots again and the script goes on, or it is
// off and the script says what follows.
PhoneRun::Ending PhoneRun::FollowPowerInScript(const ScriptRunner::Stop& stop) {
    BootState state;
    state.virtualClock = true;
    state.localMs = Clock::Instance().LocalNow().ms;
    state.script = scriptText_;
    state.next = stop.next;
    state.waitLeft = stop.waitLeft;
    WaitForPhoneProcesses();
    if (PhonePower::Instance().Requested() == PowerAction::PowerOff) {
        const OffScript off = RunWhileOff(script_.commands, stop.next, stop.waitLeft, state.localMs,
                                          *options_.script);
        if (off.outcome != OffScript::Outcome::PowerOn) return EndWith(off.error);
        state.localMs = off.localMs;
        state.next = off.next;
        state.waitLeft.reset();
    }
    Ending ending;
    ending.boot = state;
    return ending;
}

// Without a script the run lasts as long as the program on the screen, in the window when
// there is a display, or until the phone goes down.
PhoneRun::Ending PhoneRun::RunProgram() {
    ScreenProgram& screenProgram = ScreenProgram::Instance();
    PhonePower& power = PhonePower::Instance();
    if (!inherited_ && !Clock::Instance().IsVirtual()) {
        std::string error;
        control_ = ControlServer::Start(GetDevicePaths().run, programThread_, error);
        if (!control_) Say(error + " (orlivan-ctl cannot reach this phone)");
    }
    bool shown = false;
    if (!options_.headless && !inherited_) {
        std::string error;
        window_ = PhoneWindow::Open(error);
        shown = window_ != nullptr;
        // The sound card opens once the window is up, beside its first frames.
        StartPhoneSpeakers();
        if (!shown) {
            std::printf("orlivan: no display (%s): running headless\n", error.c_str());
            std::fflush(stdout);
        } else if (window_->Run(screenProgram.EndedEvent(), power.RequestedEvent())) {
            // Closing the window powers the phone off: the program does not get to finish.
            return {};
        }
    }
    // Without a program on the screen (a phone booted with nothing to start) a run without
    // its window has nothing to wait for.
    if (!shown && screenProgram.Started()) {
        const HANDLE waits[] = {screenProgram.EndedEvent(), power.RequestedEvent()};
        if (inherited_)
            WaitForSingleObject(waits[0], INFINITE);
        else
            WaitLettingGoOfUnusedPages(2, waits);
    }
    Ending ending;
    if (!inherited_ && power.Requested()) {
        // Power off ends the process, whatever its programs are doing; a restart boots the
        // phone again.
        WaitForPhoneProcesses();
        if (*power.Requested() != PowerAction::PowerOff) {
            const Clock& clock = Clock::Instance();
            ending.boot = BootState{};
            ending.boot->virtualClock = clock.IsVirtual();
            ending.boot->localMs = clock.LocalNow().ms;
        }
        return ending;
    }
    ending.status = static_cast<int>(screenProgram.ExitCode().value_or(0));
    ending.programEnded = true;
    return ending;
}

void PhoneRun::GoDown(const Ending& ending) {
    if (!ending.error.empty()) Say(ending.error);
    // The shell goes before the process does, so that nothing of it runs on.
    if (ending.programEnded && !inherited_) Shell::Instance().Stop();
    FinishPhoneSound();
    if (ending.programEnded) Clock::Instance().DetachThread();
    if (history_ && !ending.boot)
        history_->AppendOff(Clock::Instance().LocalNow().ToString(), Clock::Instance().IsVirtual());
    std::fflush(stdout);
    std::fflush(stderr);
    EventLog::Instance().Close();
    int status = ending.status;
    if (ending.boot) {
        // Returns only when the new image could not be started.
        Say(BootAgain(args_, *ending.boot));
        status = 2;
    }
    // The process ends as a phone's does: its other threads stop with it. Returning
    // through the static destructors would let a thread that is still ending (the
    // program's, a timer's) touch what they tear down. Everything that must last is
    // already on disk: the registry commits each key as it is closed.
    std::_Exit(status);
}

}  // namespace

int RunPhone(const std::vector<std::string>& args, const ProgramImage& program) {
    PhoneRun run(args, program);
    return run.Run();
}

}  // namespace platform

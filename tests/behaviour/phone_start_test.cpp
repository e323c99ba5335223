// The phone seen from outside: host options, device directory, scripts and the event log.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/kernel/device_session.h"
#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

// Gives each test its own temporary directory, with the scripts, logs and dumps next to the
// phone's device directory. The fixture does not create the device directory: the first run that
// gets as far as starting does, so a test can tell from its absence that no phone was turned on.
class PhoneStartTest : public ::testing::Test {
protected:
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a phone process is started to read it.
        std::ofstream(file(name), std::ios::binary) << text;
    }
    static nlohmann::json ReadJson(const std::filesystem::path& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    // A file that cannot be opened comes back as an empty string, not as an error, so a caller
    // comparing two results must also check that they hold something.
    std::string Read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testing_support::ProcessResult Phone(std::vector<std::string> args) const {
        // Every run in a test shares this one device directory, so what a run leaves there is seen
        // by the next unless the test removes it.
        args.insert(args.begin(), {"--device", device().string()});
        return RunProcess(BuiltExecutable("orlivan"), args);
    }

    testing_support::TempDir dir_;
};

TEST_F(PhoneStartTest, AScriptedRunStartsTheProgramAgainAndLogsIt) {
    Write("s.txt", "wait 2s\nrun Close\nwait 500ms\n");
    const auto r = Phone({"--script", file("s.txt").string(), "--events", file("e.log").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = ReadEvents(file("e.log"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["ev"], "boot");
    EXPECT_EQ(events.front()["t"], "2007-05-10T08:00:00.000");
    const auto processes = EventsOf(events, "process");
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0]["action"], "start");
    EXPECT_EQ(processes[0]["path"], "\\Program Files\\鸣钟精灵\\Orlivan.exe");
    EXPECT_EQ(processes[0]["args"], "Close");
    // Boot at 08:00:00 plus the script's two seconds; starting the process adds nothing to the
    // clock.
    EXPECT_EQ(processes[0]["t"], "2007-05-10T08:00:02.000");
    EXPECT_EQ(processes[1]["action"], "exit");
    EXPECT_EQ(processes[1]["code"], 0);
    EXPECT_EQ(processes[1]["pid"], processes[0]["pid"]);
}

// A run at once finds the program the phone started on its screen, as a tap would: the
// process it starts hands over to that program and ends. Were it started before that program
// had made itself known, it would be taken for the first, and the run would wait for ever
// (a race, lost mostly when the machine is busy).
TEST_F(PhoneStartTest, ARunAtOnceFindsTheProgramOnTheScreenAndItsProcessEnds) {
    Write("s.txt", "run \\Program Files\\鸣钟精灵\\Orlivan.exe 再一个\nquit\n");
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        std::filesystem::remove_all(device());
        const auto r =
            Phone({"--script", file("s.txt").string(), "--events", file("e.log").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto processes = EventsOf(ReadEvents(file("e.log")), "process");
        ASSERT_EQ(processes.size(), 2u);
        EXPECT_EQ(processes[0]["args"], "\\Program Files\\鸣钟精灵\\Orlivan.exe 再一个");
        EXPECT_EQ(processes[1]["action"], "exit");
        EXPECT_EQ(processes[1]["code"], 0);
    }
}

TEST_F(PhoneStartTest, EachRunBeginsItsEventLogAfreshAndWhatItStartsWritesOn) {
    // A boot line dated 2001 makes a leftover log recognisable: were it kept, the first event
    // would carry the wrong time and there would be two boots. In the second pass the first run's
    // own log plays that part.
    Write("e.log", "{\"t\":\"2001-01-01T00:00:00.000\",\"ev\":\"boot\"}\n");
    Write("s.txt", "wait 1s\nrun Close\nwait 1s\n");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto r =
            Phone({"--script", file("s.txt").string(), "--events", file("e.log").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto events = ReadEvents(file("e.log"));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front()["ev"], "boot");
        EXPECT_EQ(events.front()["t"], "2007-05-10T08:00:00.000");
        EXPECT_EQ(EventsOf(events, "boot").size(), 1u) << "this run's boot only";
        // The process the phone started opened the same log and left what was there.
        EXPECT_EQ(EventsOf(events, "process").size(), 2u);
    }
}

TEST_F(PhoneStartTest, TwoRunsOfOneScriptGiveTheSameLog) {
    // The clock is set one second before 14:00 and the wait carries it to 14:00:01, so the
    // compared logs also cover a change of hour. The last run has no arguments, unlike the first.
    Write("s.txt", "wait 1s\nrun Close\ntime 2007-05-10T13:59:59\nwait 2s\nkey 5 action\nrun\n");
    std::string logs[2];
    for (int i = 0; i < 2; ++i) {
        // Both runs must begin with a new device, since files and registry values left by the
        // first could change what the second does.
        std::filesystem::remove_all(device());
        const auto log = file("e" + std::to_string(i) + ".log");
        ASSERT_EQ(Phone({"--script", file("s.txt").string(), "--events", log.string()}).status, 0);
        logs[i] = Read(log);
    }
    // Two logs that were never written would also be equal.
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

// The main window of the program in a window dump, or null.
nlohmann::json MainWindow(const nlohmann::json& dump) {
    // Title and class must match exactly, including the blank that ends the title. The window is
    // returned as a copy, so it outlives the dump. The nullptr below becomes a JSON null, which
    // callers rule out with is_null() before they look up a field.
    for (const auto& w : dump["windows"]) {
        if (w["class"] == "Dialog" && w["title"] == "鸣钟精灵 ") return w;
    }
    return nullptr;
}

TEST_F(PhoneStartTest, RunBringsUpAProgramThatHasGoneAndTheScriptGoesOnOnceItHasSettled) {
    struct Case {
        const char* what;
        std::string tasks;   // a registry file for the program, or none
        std::string before;  // the script up to `run`, which leaves no program on the screen
        const char* runAt;
    };
    // The run times follow from the scripts, counted from 08:00:00. In the first case the waits
    // make 3 s and the three key presses take the other 0.3 s. In the second the task is due at
    // 08:00:30 and its countdown ends about 08:00:40, well inside the one-minute wait.
    const Case cases[] = {
        {"left through its menu", "", "wait 2s\nkey softright up action\nwait 1s\n",
         "2007-05-10T08:00:03.300"},
        // The countdown takes ten seconds; the booted phone's Startup folder is empty.
        {"restarted by a task",
         "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SoftWare\\Orlivan]\n"
         "\"1Mode\"=dword:00000004\n\"1sTime\"=\"2007-5-10 8:0:30\"\n",
         "wait 1m\n", "2007-05-10T08:01:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also keeps one case's registry from reaching the next. The import below then works on a
        // device directory that does not exist yet, before any phone has run on it.
        std::filesystem::remove_all(device());
        if (!c.tasks.empty()) {
            Write("tasks.reg", c.tasks);
            ASSERT_EQ(RunProcess(BuiltExecutable("orlivan-reg"),
                                 {"--device", device().string(), "import", file("tasks.reg")})
                          .status,
                      0);
        }
        // Three dumps: just before the run command, straight after it, and two seconds later. The
        // first proves the program was gone, the second that it came up, the third that it stayed.
        Write("s.txt", c.before + "windows " + file("gone.json").string() + "\nrun\nwindows " +
                           file("up.json").string() + "\nwait 2s\nwindows " +
                           file("on.json").string() + "\n");
        const auto r =
            Phone({"--script", file("s.txt").string(), "--events", file("e.log").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(MainWindow(ReadJson(file("gone.json"))).is_null());
        // It came up at once, on the phone's screen: no other process was started for it.
        const nlohmann::json up = ReadJson(file("up.json"));
        EXPECT_EQ(up["time"], c.runAt);
        const nlohmann::json main = MainWindow(up);
        ASSERT_FALSE(main.is_null());
        EXPECT_TRUE(main["visible"]);
        EXPECT_EQ(main["process"], 1001);
        EXPECT_EQ(up["foreground"], main["hwnd"]);
        // Only events stamped with the moment of the run command are ruled out; process events
        // from earlier in the script do not matter here.
        for (const auto& e : EventsOf(ReadEvents(file("e.log")), "process"))
            EXPECT_NE(e["t"], c.runAt) << e.dump();
        // And the script went on with it running.
        const nlohmann::json on = ReadJson(file("on.json"));
        ASSERT_FALSE(MainWindow(on).is_null());
        // The same handle shows that this is still the window that came up, not a later one in its
        // place.
        EXPECT_EQ(MainWindow(on)["hwnd"], main["hwnd"]);
    }
}

TEST_F(PhoneStartTest, RunHandsOverToTheRunningProgramAndWaitsForThatProcessToEnd) {
    // The left soft key hides the main window without ending the program, so the run command finds
    // an instance to hand over to, unlike in the test above.
    Write("s.txt", "wait 2s\nkey softleft\nwait 1s\nwindows " + file("hidden.json").string() +
                       "\nrun\nwindows " + file("shown.json").string() + "\n");
    const auto r = Phone({"--script", file("s.txt").string(), "--events", file("e.log").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json hidden = ReadJson(file("hidden.json"));
    const nlohmann::json shown = ReadJson(file("shown.json"));
    ASSERT_FALSE(MainWindow(hidden).is_null());
    EXPECT_FALSE(MainWindow(hidden)["visible"]);
    // The other process has shown the running program's window and ended, and the phone's
    // time stood still meanwhile.
    EXPECT_EQ(shown["time"], hidden["time"]);
    ASSERT_FALSE(MainWindow(shown).is_null());
    EXPECT_TRUE(MainWindow(shown)["visible"]);
    EXPECT_EQ(MainWindow(shown)["hwnd"], MainWindow(hidden)["hwnd"]);
    const auto processes = EventsOf(ReadEvents(file("e.log")), "process");
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0]["action"], "start");
    EXPECT_EQ(processes[1]["action"], "exit");
    EXPECT_EQ(processes[1]["code"], 0);
    // The exit carries the time of the dump taken before the run command, so the whole life of the
    // second process fits into one instant of the phone's clock.
    EXPECT_EQ(processes[1]["t"], hidden["time"]);
}

TEST_F(PhoneStartTest, UnusableOptionsAndScriptsExitTwoWithOneLine) {
    Write("bad.txt", "wait 1s\nkey softmiddle\n");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--screen", "big"},
         "orlivan: option --screen expects WIDTHxHEIGHT, not \"big\" (see orlivan --help)"},
        {{"--script", file("bad.txt").string()},
         "orlivan: " + file("bad.txt").string() + ":2: unknown key \"softmiddle\""},
        {{"--script", file("missing.txt").string()},
         "orlivan: cannot read script " + file("missing.txt").string()},
        {{"--nonsense"}, "orlivan: unknown option --nonsense (see orlivan --help)"},
        {{"-x", "Hide"}, "orlivan: unknown option -x (see orlivan --help)"},
    };
    for (const Case& c : cases) {
        const auto r = Phone(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error);
        // Exactly one newline means that the message compared above is all there is on standard
        // error, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(PhoneStartTest, HelpListsTheOptionsTheScriptCommandsAndTheKeysAndStartsNothing) {
    const char* const listed[] = {
        "--device DIR",
        "--screen WxH",
        "--pocketpc",
        "--os",
        "--headless",
        "--clock",
        "--script FILE",
        "--events FILE",
        "--capture FILE.wav",
        "--version",
        "wait DURATION",
        "key K",
        "keydown K",
        "keyup K",
        "time YYYY",
        "screenshot FILE",
        "windows FILE",
        "run [command line]",
        "poweron",
        "quit",
        "docs/automation.md",
    };
    const char* const keys[] = {"softleft", "softright", "talk",    "end",    "home",  "back",
                                "action",   "up",        "down",    "left",   "right", "star",
                                "hash",     "volup",     "voldown", "record", "jog"};
    for (const char* word : {"-h", "--help"}) {
        SCOPED_TRACE(word);
        const auto r = Phone({word, "Hide"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const char* text : listed) EXPECT_NE(r.out.find(text), std::string::npos) << text;
        for (const char* key : keys) {
            bool named = false;
            // A key counts only as a whole word, with a space before it and a space, comma or line
            // end after it. A plain search for "up" would be satisfied by "volup" or "keyup", and
            // one for "left" by "softleft".
            for (const char* after : {" ", ",", "\n"})
                named = named || r.out.find(" " + std::string(key) + after) != std::string::npos;
            EXPECT_TRUE(named) << key;
        }
        EXPECT_FALSE(std::filesystem::exists(device())) << "the phone was not turned on";
    }
}

TEST_F(PhoneStartTest, ADamagedDeviceFileOrRegistryIsNamedAndLeftAsItIs) {
    // An empty script ends the run at once, leaving a complete device whose files can then be
    // damaged one at a time.
    ASSERT_EQ(Phone({"--script", "/dev/null"}).status, 0);  // creates the device
    const auto model = device() / "device.toml";
    const std::string good = Read(model);

    std::ofstream(model, std::ios::binary) << "[screen]\nwidth = \"wide\"\n";
    auto r = Phone({});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(model.string() + ":2:"), std::string::npos) << r.err;
    EXPECT_EQ(Read(model), "[screen]\nwidth = \"wide\"\n");

    // The good model has to be back first, or the next run would stop at device.toml again and
    // never show what it makes of the registry.
    std::ofstream(model, std::ios::binary) << good;
    const auto registry = device() / "registry.db";
    std::ofstream(registry, std::ios::binary) << std::string(4096, 'x');
    r = Phone({});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("registry.db"), std::string::npos) << r.err;
    EXPECT_EQ(Read(registry), std::string(4096, 'x'));
}

// One phone a device: while a phone's processes run (here: this test holds its place among
// them), a second phone started on the device is refused in one line, and the device is as
// it was. Registry tools beside it work on.
TEST_F(PhoneStartTest, ASecondPhoneOnOneDeviceIsRefused) {
    ASSERT_EQ(Phone({"--script", "/dev/null"}).status, 0);  // creates the device
    {
        const auto running = platform::DeviceSession::Join(device() / "run");
        ASSERT_NE(running, nullptr);
        const auto second = Phone({"--script", "/dev/null"});
        EXPECT_EQ(second.status, 2);
        EXPECT_EQ(second.err,
                  "orlivan: " + device().string() + ": another phone runs on this device\n");
        EXPECT_EQ(RunProcess(BuiltExecutable("orlivan-reg"),
                             {"--device", device().string(), "add", "HKCU\\Beside", "/f"})
                      .status,
                  0);
    }
    EXPECT_EQ(Phone({"--script", "/dev/null"}).status, 0) << "the phone is gone";
}

// A process killed while it wrote a file leaves its temporary file; the phone that comes on
// next removes it, wherever in the tree it lies, and what the run starts goes on without it.
TEST_F(PhoneStartTest, APhoneComingOnRemovesTheTemporaryFilesOfKilledProcesses) {
    ASSERT_EQ(Phone({"--script", "/dev/null"}).status, 0);  // creates the device
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const auto left =
        device() / "fs" / "Windows" / (".orlivan-tmp-" + std::to_string(gone) + "-q1w2e3");
    std::ofstream(left, std::ios::binary) << "half a file";
    Write("s.txt", "run Close\nwait 1s\n");
    const auto r = Phone({"--script", file("s.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(left));
}

}  // namespace

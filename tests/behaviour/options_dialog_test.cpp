// The options dialog "设置 " seen from outside: its check boxes, the key code typed or
// captured, the shortcuts and the settings OK writes, Cancel writing nothing, and what the
// main window does after OK (the tray, the announce key).
#include <gtest/gtest.h>

#include <fstream>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

// From the main window: "菜单", then its third entry "设置".
constexpr const char* kOpenOptions = "wait 3s\nkey softright 3\nwait 500ms\n";
const std::string kAutostartTarget =
    "\"\\Windows\\StartUp.exe\" \\Program Files\\鸣钟精灵\\Orlivan.exe";

class OptionsDialogTest : public ::testing::Test {
protected:
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path fs() const { return device() / "fs"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A scripted run; "DUMP" and "DUMP2" in the script stand for two window dumps' files.
    std::vector<nlohmann::json> Run(std::string script, const std::string& screen = "240x320") {
        for (std::size_t at; (at = script.find("DUMP2")) != std::string::npos;)
            script.replace(at, 5, file("w2.json").string());
        for (std::size_t at; (at = script.find("DUMP")) != std::string::npos;)
            script.replace(at, 4, file("w.json").string());
        Write(file("s.txt"), script);
        const auto r =
            RunProcess(BuiltExecutable("orlivan"),
                       {"--device", device().string(), "--headless", "--screen", screen, "--script",
                        file("s.txt").string(), "--events", file("e.log").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadEvents(file("e.log"));
    }
    std::string Registry(const std::string& args) const {
        std::vector<std::string> words = {"--device", device().string()};
        std::string word;
        for (char c : args + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        return RunProcess(BuiltExecutable("orlivan-reg"), words).out;
    }
    std::string Value(const std::string& name) const {
        return Registry("query HKCU\\SoftWare\\Orlivan /v " + name);
    }
    nlohmann::json Dump() const {
        std::ifstream in(file("w.json"));
        return nlohmann::json::parse(in);
    }
    // The options dialog of the dump.
    static nlohmann::json Options(const nlohmann::json& dump) {
        for (const auto& w : dump["windows"])
            if (w["title"] == "设置 ") return w;
        return nullptr;
    }
    static nlohmann::json Child(const nlohmann::json& dialog, int id) {
        for (const auto& c : dialog["children"])
            if (c["id"] == id) return c;
        return nullptr;
    }
    static std::vector<nlohmann::json> After(const std::vector<nlohmann::json>& events,
                                             const std::string& ev, const std::string& time) {
        std::vector<nlohmann::json> found;
        for (const auto& e : EventsOf(events, ev))
            if (e["t"].get<std::string>() >= time) found.push_back(e);
        return found;
    }

    testing_support::TempDir dir_;
};

TEST_F(OptionsDialogTest, AutostartAndACapturedKeyThenTheRestartedPhoneChimesByItself) {
    // A restart task at 08:01:00; its countdown ends ten seconds later.
    Write(file("tasks.reg"),
          "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SoftWare\\Orlivan]\n"
          "\"1Mode\"=dword:00000004\n\"1sTime\"=\"2007-5-10 8:1:0\"\n");
    ASSERT_NE(Registry("import " + file("tasks.reg").string()).find("success"), std::string::npos);
    // "开机启动" checked, then down to "获取", which captures the left soft key.
    const auto events = Run(std::string(kOpenOptions) +
                            "key action\nkey down down down down down down down\nkey action\n"
                            "wait 500ms\nkey softleft\nwait 500ms\nwindows DUMP\n"
                            "key softleft\nwait 61m\n");
    const nlohmann::json options = Options(Dump());
    ASSERT_FALSE(options.is_null());
    EXPECT_EQ(Child(options, 1000)["text"], "112");
    EXPECT_EQ(Child(options, 1027)["checked"], true);

    const auto shortcuts = EventsOf(events, "shortcut");
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0]["action"], "create");
    EXPECT_EQ(shortcuts[0]["path"], "\\Windows\\Startup\\Orlivan.lnk");
    EXPECT_EQ(shortcuts[0]["target"], kAutostartTarget);
    EXPECT_TRUE(std::filesystem::is_regular_file(fs() / "Windows" / "StartUp.exe"));
    EXPECT_NE(Value("HotKeyVk").find("0x70"), std::string::npos);
    // The announce key is now the left soft key, taken from the shell.
    bool taken = false;
    for (const auto& e : EventsOf(events, "hotkey"))
        if (e["action"] == "register" && e["id"] == 1001 && e["vk"] == 112 && e["ok"] == true)
            taken = true;
    EXPECT_TRUE(taken);

    // After the restart the program is up, hidden, and chimes at nine.
    int boots = 0;
    std::vector<std::string> main;
    bool chimed = false;
    for (const auto& e : events) {
        if (e["ev"] == "boot") ++boots;
        if (boots < 2) continue;
        if (e["ev"] == "window" && e["title"] == "鸣钟精灵 " &&
            (e["action"] == "show" || e["action"] == "hide"))
            main.push_back(e["action"]);
        if (e["ev"] == "audio" && e["action"] == "play" && e["t"] == "2007-05-10T09:00:00.000")
            chimed = true;
    }
    EXPECT_EQ(boots, 2);
    EXPECT_EQ(main, (std::vector<std::string>{"show", "hide"}));
    EXPECT_TRUE(chimed);
}

TEST_F(OptionsDialogTest, UncheckingDeletesTheShortcutAndCancelWritesNothing) {
    std::filesystem::create_directories(fs() / "Windows" / "Startup");
    Run("wait 1s\n");  // the device
    Write(fs() / "Windows" / "Startup" / "Orlivan.lnk", "3#x.y");
    // Cancel after changes: nothing written, no shortcut touched.
    auto events = Run(std::string(kOpenOptions) +
                      "key action down action down action\nkey softright\n"
                      "wait 1s\n");
    EXPECT_TRUE(EventsOf(events, "shortcut").empty());
    EXPECT_EQ(Value("TrayIcon").find("REG_DWORD"), std::string::npos);
    EXPECT_EQ(Value("State").find("REG_DWORD"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(fs() / "Windows" / "Startup" / "Orlivan.lnk"));

    // The box shows the file is there; unchecked and OK, the file goes.
    events = Run(std::string(kOpenOptions) + "windows DUMP\nkey action\nkey softleft\nwait 1s\n");
    EXPECT_EQ(Child(Options(Dump()), 1027)["checked"], true);
    const auto shortcuts = EventsOf(events, "shortcut");
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0]["action"], "delete");
    EXPECT_EQ(shortcuts[0]["target"], "x.y");
    EXPECT_FALSE(std::filesystem::exists(fs() / "Windows" / "Startup" / "Orlivan.lnk"));
    // OK writes what the dialog shows: the defaults, and no animation.
    EXPECT_NE(Value("TrayIcon").find("0x1"), std::string::npos);
    EXPECT_NE(Value("State").find("0x0"), std::string::npos);
}

TEST_F(OptionsDialogTest, TheTypedCodeIsStoredAndTheNextLoadKeepsOnlyUsableOnes) {
    std::string nines;
    for (int i = 0; i < 300; ++i) nines += " 9";
    struct Case {
        const char* what;
        std::string keys;
        std::size_t boxLength;
        const char* stored;
        int registered;  // the key taken after OK, or 0: it cannot be, and the user is told
    };
    const Case cases[] = {
        // Above 999: kept as typed, and every load turns it into the jog wheel's 131.
        {"1000", "key 1 0 0 0\n", 4, "0x3e8", 131},
        // More digits than a code has: the largest code, then 131 as well.
        {"300 digits", "key" + nines + "\n", 300, "0x7fffffff", 131},
        {"an empty box", "", 0, "0x0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(device());
        // To the box; Back deletes "131" there without leaving the dialog.
        const auto events = Run(std::string(kOpenOptions) +
                                "key down down down down down down\nkey back back back\n" + c.keys +
                                "windows DUMP\nkey softleft\nwait 1s\nwindows DUMP2\n");
        const nlohmann::json options = Options(Dump());
        ASSERT_FALSE(options.is_null());
        EXPECT_EQ(Child(options, 1000)["text"].get<std::string>().size(), c.boxLength);
        EXPECT_NE(Value("HotKeyVk").find(std::string(c.stored) + "\n"), std::string::npos);
        const auto keys = After(events, "hotkey", "2007-05-10T08:00:03.500");
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.back()["action"], "register");
        EXPECT_EQ(keys.back()["ok"], c.registered != 0);
        if (c.registered != 0) {
            EXPECT_EQ(keys.back()["vk"], c.registered);
        }
        bool told = false;
        std::ifstream in(file("w2.json"));
        const nlohmann::json after = nlohmann::json::parse(in);
        for (const auto& w : after["windows"])
            if (w["title"] == "注册热键失败") told = true;
        EXPECT_EQ(told, c.registered == 0);
    }
}

TEST_F(OptionsDialogTest, TheTrayOptionOffDeletesBothIconsAndTicksBuildNoMore) {
    const auto events = Run(std::string(kOpenOptions) +
                            "key down down action\nwindows DUMP\nkey softleft\n"
                            "wait 3m\n");
    // The weekday box goes grey with the clock's.
    EXPECT_EQ(Child(Options(Dump()), 1033)["enabled"], false);
    const auto tray = After(events, "tray", "2007-05-10T08:00:03.500");
    ASSERT_EQ(tray.size(), 2u);
    EXPECT_EQ(tray[0]["action"], "delete");
    EXPECT_EQ(tray[0]["id"], 1);
    EXPECT_EQ(tray[1]["action"], "delete");
    EXPECT_EQ(tray[1]["id"], 2);
}

TEST_F(OptionsDialogTest, TheControlsArePlacedForEachScreen) {
    struct Case {
        std::string screen;
        int checkTop[6];
        int checkHeight;
        int codeTop;
        int codeHeight;
    };
    const Case cases[] = {
        {"176x220", {5, 25, 45, 65, 85, 105}, 18, 125, 20},
        {"240x320", {5, 30, 55, 80, 105, 130}, 20, 153, 24},
        {"320x240", {10, 35, 60, 85, 110, 135}, 20, 158, 24},
    };
    const int checks[6] = {1027, 1029, 1030, 1033, 1031, 1032};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::filesystem::remove_all(device());
        Run(std::string(kOpenOptions) + "windows DUMP\n", c.screen);
        const nlohmann::json options = Options(Dump());
        ASSERT_FALSE(options.is_null());
        const int x0 = options["rect"][0];
        const int y0 = options["rect"][1];
        const int w = options["rect"][2];
        const int q = (w - 10) / 3;
        for (int i = 0; i < 6; ++i) {
            const auto rect = Child(options, checks[i])["rect"];
            EXPECT_EQ(rect, (nlohmann::json{x0 + 5, y0 + c.checkTop[i], w - 10, c.checkHeight}));
        }
        EXPECT_EQ(Child(options, 1000)["rect"],
                  (nlohmann::json{x0 + q + 5, y0 + c.codeTop, q - 5, c.codeHeight}));
        EXPECT_EQ(Child(options, 1037)["rect"],
                  (nlohmann::json{x0 + 2 * (q + 5), y0 + c.codeTop, q - 5, c.codeHeight}));
    }
}

TEST_F(OptionsDialogTest, TheStartMenuShortcutShowsOnTheHomeScreenAndStartsTheProgram) {
    // "开始菜单创建快捷方式", OK, "隐藏"; then "开始" on the home screen and its first row.
    const auto events = Run(std::string(kOpenOptions) +
                            "key down action softleft\nwait 1s\nkey softleft\nwait 1s\n"
                            "key softleft\nwait 500ms\nwindows DUMP\nkey action\nwait 2s\n");
    const auto shortcuts = EventsOf(events, "shortcut");
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0]["path"], "\\Windows\\Start Menu\\鸣钟精灵.lnk");
    EXPECT_EQ(shortcuts[0]["target"], "\"\\Program Files\\鸣钟精灵\\Orlivan.exe\"");
    nlohmann::json menu;
    const nlohmann::json dump = Dump();
    for (const auto& w : dump["windows"])
        if (w.contains("menu")) menu = w["menu"];
    EXPECT_EQ(menu["items"], (nlohmann::json{"鸣钟精灵"}));
    // The program started again hands over to the one running, which shows itself.
    std::vector<std::string> seen;
    for (const auto& e : events) {
        if (e["t"].get<std::string>() < "2007-05-10T08:00:06.000") continue;
        if (e["ev"] == "process") seen.push_back(e["action"]);
        if (e["ev"] == "window" && e["title"] == "鸣钟精灵 " && e["action"] == "show")
            seen.push_back("shown");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "shown", "exit"}));
}

TEST_F(OptionsDialogTest, TheTrayBoxSaysTimeOnANewerPhoneWith22PixelIcons) {
    struct Case {
        const char* smallIcon;
        const char* os;
        const char* label;
    };
    const Case cases[] = {
        {"16", "5.2", "任务栏显示图标"},
        {"22", "5.2", "任务栏显示时间"},
        {"22", "4.21", "任务栏显示图标"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.smallIcon) + " " + c.os);
        std::filesystem::remove_all(device());
        Run("wait 1s\n");  // the device, with its model
        std::ifstream in(device() / "device.toml");
        std::string model(std::istreambuf_iterator<char>(in), {});
        model.replace(model.find("small_icon = 16"), 15,
                      std::string("small_icon = ") + c.smallIcon);
        Write(device() / "device.toml", model);
        Write(file("s.txt"),
              std::string(kOpenOptions) + "windows " + file("w.json").string() + "\n");
        const auto r = RunProcess(BuiltExecutable("orlivan"),
                                  {"--device", device().string(), "--headless", "--os", c.os,
                                   "--script", file("s.txt").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Child(Options(Dump()), 1030)["text"], c.label);
    }
}

TEST_F(OptionsDialogTest, TheCaptureTakesTheFirstKeyButHomeAndCancelDropsIt) {
    struct Case {
        const char* keys;
        const char* box;
    };
    const Case cases[] = {
        // The soft keys and Back reach the capture while it is in front; Home does nothing.
        {"home softleft", "112"},
        {"back", "27"},
        {"softright", "113"},
        {"home home 5", "53"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::filesystem::remove_all(device());
        const auto events =
            Run(std::string(kOpenOptions) + "key down down down down down down down action\n" +
                "wait 500ms\nkey " + c.keys + "\nwait 500ms\nwindows DUMP\nkey softright\n" +
                "wait 1s\nwindows DUMP2\n");
        const nlohmann::json dump = Dump();
        const nlohmann::json options = Options(dump);
        ASSERT_FALSE(options.is_null());
        EXPECT_EQ(Child(options, 1000)["text"], c.box);
        for (const auto& w : dump["windows"]) EXPECT_NE(w["title"], "键码获取 ");
        // The soft keys are the shell's again: "取消" closes the options, and drops the code.
        std::ifstream in(file("w2.json"));
        EXPECT_TRUE(Options(nlohmann::json::parse(in)).is_null());
        EXPECT_EQ(Value("HotKeyVk").find("REG_DWORD"), std::string::npos);
    }
}

TEST_F(OptionsDialogTest, TheLauncherIsCopiedOnceAndAMissingOneStopsNothing) {
    const std::filesystem::path copy = fs() / "Windows" / "StartUp.exe";
    Run(std::string(kOpenOptions) + "key softright\nwait 1s\n");
    ASSERT_TRUE(std::filesystem::is_regular_file(copy));
    // A copy that is there is left alone.
    Write(copy, "kept");
    Run(std::string(kOpenOptions) + "key softright\nwait 1s\n");
    std::ifstream in(copy);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");

    // Without the launcher anywhere the copy fails unseen, and the shortcut is made all the
    // same; an existing Start-menu shortcut is not made again.
    std::filesystem::remove(copy);
    std::filesystem::remove(fs() / "Program Files" / "鸣钟精灵" / "StartUp.exe");
    Write(fs() / "Windows" / "Start Menu" / "鸣钟精灵.lnk", "3#x.y");
    const auto events = Run(std::string(kOpenOptions) + "key action softleft\nwait 1s\n");
    EXPECT_FALSE(std::filesystem::exists(copy));
    const auto shortcuts = EventsOf(events, "shortcut");
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0]["path"], "\\Windows\\Startup\\Orlivan.lnk");
}

}  // namespace

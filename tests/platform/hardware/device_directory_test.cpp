/*
 * Opens devices in a temporary directory through OpenDevice and checks both the files it leaves
 * there and the process-wide state it sets: the device paths and the current model. The fixture
 * saves that state and puts it back, so one test does not see another's device. Several tests open
 * the device once to build the tree, change something on disk, then open it again and compare. The
 * last test covers how the default directory follows the environment.
 */
#include "platform/hardware/device_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/hardware/current_model.h"
#include "platform/hardware/device_model_file.h"
#include "platform/kernel/device_paths.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::DeviceModel;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream is a temporary, so it is closed and its text written out
// before the function returns.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Keeps the process's device paths and model as they were before the test.
class DeviceDirectoryTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::SetDevicePaths(savedPaths_);
        platform::SetCurrentModel(savedModel_);
    }

    testing_support::TempDir temp_;
    fs::path dir_ = temp_.path() / "device";

private:
    platform::DevicePaths savedPaths_ = platform::GetDevicePaths();
    DeviceModel savedModel_ = platform::CurrentModel();
};

TEST_F(DeviceDirectoryTest, FirstUseCreatesTheModelAndInstallsTheProgram) {
    DeviceModel model;
    // A value the defaults do not have, so equality with DeviceModel{} below shows that OpenDevice
    // overwrote the caller's model.
    model.owner = u"replaced";
    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    EXPECT_EQ(model, DeviceModel{});
    EXPECT_EQ(platform::CurrentModel(), DeviceModel{});
    EXPECT_EQ(ReadFile(dir_ / "device.toml"), platform::WriteDeviceModel(DeviceModel{}));

    const auto& paths = platform::GetDevicePaths();
    EXPECT_EQ(paths.root, dir_);
    EXPECT_EQ(paths.fs, dir_ / "fs");
    EXPECT_EQ(paths.run, dir_ / "run");
    EXPECT_EQ(paths.registry, dir_ / "registry.db");

    const fs::path program = dir_ / "fs" / "Program Files" / "鸣钟精灵";
    for (const fs::path& folder : {dir_ / "fs" / "Windows" / "Startup", program / "Sound",
                                   program / "ReSound", dir_ / "run"}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_TRUE(fs::is_regular_file(program / "Orlivan.exe"));
    EXPECT_TRUE(platform::IsProgramFile(u"\\Program Files\\鸣钟精灵\\Orlivan.exe"));
    EXPECT_TRUE(platform::IsProgramFile(u"program files\\鸣钟精灵\\ORLIVAN.EXE"));
    // The shell's profile applet.
    EXPECT_EQ(platform::ExecutableMarkerName(dir_ / "fs" / "Windows" / "Profiles.exe"), "profiles");
    // No temporary files are left behind.
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".orlivan-tmp-"), std::string::npos)
            << entry.path();
    }
}

TEST_F(DeviceDirectoryTest, ProgramFilesAreRecognisedByTheirMarker) {
    DeviceModel model;
    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    const fs::path windows = dir_ / "fs" / "Windows";
    // What counts is the marker text and not the file name: Copy.exe with the "program" marker is
    // a program file, while Profiles.exe carries a valid marker of another name and is not.
    WriteFile(windows / "Copy.exe", platform::ExecutableMarkerText("program"));
    WriteFile(windows / "Profiles.exe", platform::ExecutableMarkerText("profiles"));
    WriteFile(windows / "Text.exe", "#!orlivan program");  // no end of line: not a marker
    WriteFile(windows / "Other.exe", "MZ\x90\x00");
    EXPECT_TRUE(platform::IsProgramFile(u"\\Windows\\Copy.exe"));
    EXPECT_FALSE(platform::IsProgramFile(u"\\Windows\\Profiles.exe"));
    EXPECT_EQ(platform::ExecutableMarkerName(windows / "Profiles.exe"), "profiles");
    EXPECT_FALSE(platform::IsProgramFile(u"\\Windows\\Text.exe"));
    EXPECT_FALSE(platform::IsProgramFile(u"\\Windows\\Other.exe"));
    EXPECT_FALSE(platform::IsProgramFile(u"\\Windows\\Missing.exe"));
    EXPECT_FALSE(platform::IsProgramFile(u"\\Windows"));
}

TEST_F(DeviceDirectoryTest, LaterOpensReadTheFileAndRecreateNothing) {
    DeviceModel model;
    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    const std::string edited = "[screen]\nwidth = 176\nheight = 220\n";
    WriteFile(dir_ / "device.toml", edited);
    const fs::path marker = dir_ / "fs" / "Program Files" / "鸣钟精灵" / "Orlivan.exe";
    fs::remove(marker);
    fs::remove_all(dir_ / "run");

    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    EXPECT_EQ(model.screen.width, 176);
    EXPECT_EQ(platform::CurrentModel().screen.height, 220);
    EXPECT_EQ(ReadFile(dir_ / "device.toml"), edited);
    EXPECT_FALSE(fs::exists(marker));  // what the user deleted on the phone stays deleted
    EXPECT_TRUE(fs::is_directory(dir_ / "run"));
}

TEST_F(DeviceDirectoryTest, DamagedModelFileIsReportedAndLeftAlone) {
    DeviceModel model;
    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    // The first open has already set the paths. Clearing them lets the last check tell a refused
    // open from one that set them again.
    platform::SetDevicePaths({});
    const std::string damaged = "# mine\n\n[screen]\nwidth = 240\nheight = \"tall\"\n";
    WriteFile(dir_ / "device.toml", damaged);

    model.owner = u"kept";
    const auto error = platform::OpenDevice(dir_, model);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error,
              (dir_ / "device.toml").string() + ":5: expected a whole number for screen.height");
    EXPECT_EQ(ReadFile(dir_ / "device.toml"), damaged);
    EXPECT_EQ(model.owner, u"kept");
    EXPECT_TRUE(platform::GetDevicePaths().root.empty());  // the device is not opened
}

TEST_F(DeviceDirectoryTest, AnEmptyModelFileIsRefusedWithTheWayBack) {
    DeviceModel model;
    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    platform::SetDevicePaths({});
    WriteFile(dir_ / "device.toml", "");
    errno = EEXIST;  // what a call before may have left
    EXPECT_EQ(platform::OpenDevice(dir_, model).value_or("(opened)"),
              (dir_ / "device.toml").string() +
                  ": the file is empty (remove it to get the default model)");
    fs::remove(dir_ / "device.toml");
    EXPECT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
}

// A process killed while it created the device or copied a file leaves its temporary file;
// the next open removes it, and leaves alone the one a live process is still writing.
TEST_F(DeviceDirectoryTest, TemporaryFilesOfKilledProcessesAreRemoved) {
    DeviceModel model;
    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    // The child exits at once and waitpid reaps it, which leaves a number that belonged to a real
    // process and now names none. Without the wait it would stay a zombie, which still counts as
    // existing to kill(pid, 0). _exit skips the exit handlers and buffers the child copied from
    // the test program.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const fs::path windows = dir_ / "fs" / "Windows";
    const std::string dead = ".orlivan-tmp-" + std::to_string(gone) + "-a1b2c3";
    // The parent of the test process is alive while the test runs, so its number stands for a
    // process that is still writing.
    const std::string live = ".orlivan-tmp-" + std::to_string(getppid()) + "-d4e5f6";
    WriteFile(dir_ / dead, "half a device.toml");
    WriteFile(windows / dead, std::string(4096, 'x'));
    // There is no process number in this name, so no live process can be matched to it, and it is
    // removed too.
    WriteFile(windows / ".orlivan-tmp-XyZ123", "an older version's");
    WriteFile(windows / live, "still being written");
    WriteFile(windows / "orlivan-tmp-kept.txt", "the user's");
    ASSERT_EQ(platform::OpenDevice(dir_, model), std::nullopt);
    EXPECT_FALSE(fs::exists(dir_ / dead));
    EXPECT_FALSE(fs::exists(windows / dead));
    EXPECT_FALSE(fs::exists(windows / ".orlivan-tmp-XyZ123"));
    EXPECT_TRUE(fs::exists(windows / live));
    EXPECT_TRUE(fs::exists(windows / "orlivan-tmp-kept.txt"));
}

TEST_F(DeviceDirectoryTest, UnusableDirectoriesAreErrors) {
    DeviceModel model;
    WriteFile(temp_.path() / "file", "x");
    auto error = platform::OpenDevice(temp_.path() / "file", model);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find((temp_.path() / "file").string()), std::string::npos) << *error;

    error = platform::OpenDevice(temp_.path() / "file" / "device", model);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->find('\n'), std::string::npos);

    // A directory named device.toml exists but cannot be read as a file. The open must fail, and
    // not take it for a missing model and go on with the defaults.
    fs::create_directories(dir_ / "device.toml");
    error = platform::OpenDevice(dir_, model);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("device.toml: cannot read"), std::string::npos) << *error;

    EXPECT_TRUE(platform::OpenDevice({}, model).has_value());
}

// Runs in the forked children, where a failed EXPECT would be recorded only in the child's copy of
// gtest, so the result goes back as a bool that becomes the exit code. OpenDevice must come first,
// since IsProgramFile is given no directory and depends on the paths the open has set.
bool FindsDefaultDevice(const fs::path& dir) {
    DeviceModel model;
    const DeviceModel defaults;
    return !platform::OpenDevice(dir, model).has_value() && model == defaults &&
           platform::IsProgramFile(u"\\Program Files\\鸣钟精灵\\Orlivan.exe");
}

// Several processes starting on a new device at once all find it complete and equal.
TEST_F(DeviceDirectoryTest, ConcurrentFirstUseIsSafe) {
    constexpr int kProcesses = 8;
    // Holds the children back until all are forked. No byte is ever written: read returns 0 at end
    // of file, which comes only when every copy of the write end is closed. So each child has to
    // close its own copy before it reads, and the parent closes its copy after the loop.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char byte = 0;
            (void)::read(gate[0], &byte, 1);  // returns when the parent closes its end
            ::_exit(FindsDefaultDevice(dir_) ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ReadFile(dir_ / "device.toml"), platform::WriteDeviceModel(DeviceModel{}));
}

// Restores one environment variable when the scope ends. saved_ is a copy, because a later setenv
// may invalidate the pointer getenv returned; an empty optional means the variable was unset,
// which is kept apart from set but empty. name_ is only a pointer, so the string passed in must
// outlive the guard.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentGuard() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    void Set(const char* value) {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DefaultDeviceDirectory, FollowsTheEnvironment) {
    EnvironmentGuard device("ORLIVAN_DEVICE");
    EnvironmentGuard data("XDG_DATA_HOME");
    EnvironmentGuard home("HOME");
    struct Case {
        const char* device;
        const char* data;
        const char* home;
        const char* expected;
    };
    for (const Case& c : {
             // ORLIVAN_DEVICE wins and is used unchanged. Empty, it counts as unset, and
             // orlivan/device is appended to XDG_DATA_HOME, giving /x/orlivan/device. An empty or
             // relative XDG_DATA_HOME is ignored as well, which leaves .local/share under HOME:
             // "relative" with /h gives /h/.local/share/orlivan/device.
             Case{"/d/phone", "/x", "/h", "/d/phone"},
             Case{"", "/x", "/h", "/x/orlivan/device"},
             Case{nullptr, "/x", "/h", "/x/orlivan/device"},
             Case{nullptr, "relative", "/h", "/h/.local/share/orlivan/device"},
             Case{nullptr, "", "/h", "/h/.local/share/orlivan/device"},
             Case{nullptr, nullptr, "/h", "/h/.local/share/orlivan/device"},
         }) {
        device.Set(c.device);
        data.Set(c.data);
        home.Set(c.home);
        EXPECT_EQ(platform::DefaultDeviceDirectory(), fs::path(c.expected));
    }
}

}  // namespace

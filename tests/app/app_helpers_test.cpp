/*
 * Exercises the helpers through which the program learns about its surroundings: screen class,
 * platform, system version, its own path, files and string resources. The fixture registers the
 * program's resources and sets g_hInstance before each test, and afterwards puts back the device
 * model and the instance, so a test may change either without affecting the next. A test that
 * needs another device installs a model through overrides first and only then calls the helper.
 * The path and file tests use the device's own file tree.
 */
#include "app/app_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/hardware/current_model.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "resources/program_resources.h"
#include "testing/temp_device.h"

namespace {

using platform::DeviceModel;
using platform::ModelOverrides;
using platform::PlatformType;

class AppHelpersTest : public ::testing::Test {
protected:
    // The members declared below are initialised before this body runs, so savedInstance_ holds
    // the handle from before the assignment here.
    AppHelpersTest() {
        platform::RegisterModuleResources(platform::ProgramInstance(),
                                          &orlivan::ProgramResources());
        g_hInstance = platform::ProgramInstance();
    }
    ~AppHelpersTest() override {
        platform::SetCurrentModel(savedModel_);
        g_hInstance = savedInstance_;
    }

    // Starts from a default DeviceModel each time, so nothing set by an earlier case carries over
    // into the next one.
    void Run(int width, int height, PlatformType type) {
        ModelOverrides overrides;
        overrides.screenWidth = width;
        overrides.screenHeight = height;
        overrides.platform = type;
        platform::SetCurrentModel(DeviceModel{}, overrides);
    }

private:
    DeviceModel savedModel_ = platform::CurrentModel();
    HINSTANCE savedInstance_ = g_hInstance;
};

// The class depends on the exact width, height and platform together. 240x320 gives 1 on a Pocket
// PC but 9 on a Smartphone, and a size not listed for its platform gives 0, as 220x176 does
// although 176x220 is Smartphone class 8.
TEST_F(AppHelpersTest, ScreenClassBySizeAndPlatform) {
    struct Case {
        int width;
        int height;
        PlatformType type;
        int screenClass;
    };
    const PlatformType pc = PlatformType::PocketPC;
    const PlatformType sp = PlatformType::Smartphone;
    for (const Case& c : {
             Case{240, 320, pc, 1},
             Case{320, 240, pc, 2},
             Case{240, 240, pc, 3},
             Case{320, 320, pc, 4},
             Case{480, 480, pc, 5},
             Case{480, 640, pc, 6},
             Case{640, 480, pc, 7},
             Case{176, 220, pc, 0},
             Case{176, 220, sp, 8},
             Case{240, 320, sp, 9},
             Case{320, 240, sp, 10},
             Case{480, 640, sp, 0},
             Case{240, 240, sp, 0},
             Case{220, 176, sp, 0},
             Case{1, 1, sp, 0},
         }) {
        Run(c.width, c.height, c.type);
        EXPECT_EQ(GetScreenClass(), c.screenClass) << c.width << "x" << c.height;
        EXPECT_EQ(IsPocketPC(), c.type == pc ? 1 : 0);
    }
}

TEST_F(AppHelpersTest, OsMajorVersionFromTheSystem) {
    EXPECT_EQ(GetOsMajorVersion(), 5u);
    ModelOverrides overrides;
    overrides.osMajor = 4;
    overrides.osMinor = 21;
    platform::SetCurrentModel(DeviceModel{}, overrides);
    EXPECT_EQ(GetOsMajorVersion(), 4u);
}

// The returned length leaves out the terminating NUL. The folder form keeps its last backslash, so
// callers such as SpeakTime can append "Sound\\" directly.
TEST_F(AppHelpersTest, AppPathFullAndFolder) {
    const std::u16string full = u"\\Program Files\\鸣钟精灵\\Orlivan.exe";
    const std::u16string folder = u"\\Program Files\\鸣钟精灵\\";
    WCHAR buffer[260];
    EXPECT_EQ(GetAppPath(buffer, FALSE), static_cast<int>(full.size()));
    EXPECT_EQ(std::u16string(buffer), full);
    EXPECT_EQ(GetAppPath(buffer, TRUE), static_cast<int>(folder.size()));
    EXPECT_EQ(std::u16string(buffer), folder);
}

// Folders and the empty name count as no file. SpeakTime depends on the latter: it passes an empty
// name for a silent position, and AddPlayFile drops it through this check.
TEST_F(AppHelpersTest, FileExistsForFilesOnly) {
    testing_support::TempDevice device;
    std::ofstream(device.fs() / "Windows" / "Profiles.exe") << "x";
    EXPECT_EQ(FileExists(u"Windows\\Profiles.exe"), 1);
    EXPECT_EQ(FileExists(u"\\windows\\profiles.exe"), 1);
    EXPECT_EQ(FileExists(u"\\Program Files\\鸣钟精灵\\Orlivan.exe"), 1);
    EXPECT_EQ(FileExists(u"\\Windows"), 0);
    EXPECT_EQ(FileExists(u"\\Program Files\\鸣钟精灵\\Sound"), 0);
    EXPECT_EQ(FileExists(u"\\Windows\\Missing.exe"), 0);
    EXPECT_EQ(FileExists(u""), 0);
}

TEST_F(AppHelpersTest, ResStringsFromTheProgramsTable) {
    WCHAR buffer[512];
    EXPECT_EQ(LoadResString(buffer, 5), 7);
    EXPECT_EQ(std::u16string(buffer), u"Orlivan");
    LoadResString(buffer, 3);
    EXPECT_EQ(std::u16string(buffer), u"\\鸣钟精灵.lnk");
    // The buffer still holds the shortcut name from the call before, so the empty string shows
    // that an unknown id clears it.
    EXPECT_EQ(LoadResString(buffer, 65000), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(AppHelpersTest, ResStringBarsBecomeNuls) {
    static const platform::StringResource strings[] = {{7, u"甲|乙||丙"}};
    static const platform::ResourceBundle bundle{strings, {}};
    const auto module = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7770000));
    ASSERT_TRUE(platform::RegisterModuleResources(module, &bundle));
    g_hInstance = module;
    WCHAR buffer[512];
    // Filling with '#' makes a NUL that was not written visible in the comparison.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(LoadResString(buffer, 7), 6);
    // The text has six characters, three of them bars. Comparing seven takes in the terminator
    // too, which an ordinary string comparison would miss by stopping at the first NUL.
    EXPECT_EQ(std::u16string(buffer, 7), std::u16string(u"甲\0乙\0\0丙\0", 7));
    // The fixture restores only g_hInstance, so this extra registration has to be removed here.
    platform::ResourceRegistry::Instance().Unregister(module);
}

}  // namespace

/*
 * Checks that the Windows CE calls describing the device (metrics, platform type, OEM text,
 * version, memory, store, power and processor) answer from the current DeviceModel. A test fills a
 * model, installs it with SetCurrentModel, in places together with ModelOverrides, and reads it
 * back through the API. The installed model is shared by the whole process, so the fixture puts
 * the earlier one back after each test. Failing calls are checked too, for the error they set and
 * for leaving the caller's buffer alone. CheckModelOverrides is tested without installing
 * anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/hardware/current_model.h"
#include "sysinfoapi.h"
#include "winbase.h"

namespace {

using platform::DeviceModel;
using platform::ModelOverrides;
using platform::PlatformType;

// googletest builds a new fixture for each test, so saved_ is read before the body installs its
// own model. TearDown also runs after a failed ASSERT, so the old model comes back on that path as
// well.
class SystemInfoTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetCurrentModel(saved_); }

private:
    DeviceModel saved_ = platform::CurrentModel();
};

TEST_F(SystemInfoTest, MetricsComeFromTheModelAndItsOverrides) {
    // Only the icon sizes are set here; the 240 by 320 screen expected below is what a default
    // DeviceModel holds.
    DeviceModel model;
    model.screen.smallIcon = 12;
    model.screen.icon = 24;
    platform::SetCurrentModel(model);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 12);
    EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), 12);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 24);
    EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 0);
    // An index the call does not know reads as 0 rather than failing.
    EXPECT_EQ(GetSystemMetrics(9999), 0);

    // An override replaces just the field it sets: the screen turns to 320 by 240 while the small
    // icon stays at the model's 12.
    ModelOverrides overrides;
    overrides.screenWidth = 320;
    overrides.screenHeight = 240;
    platform::SetCurrentModel(model, overrides);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 12);
}

// The buffer is filled with '#' and the last error cleared first, so the caller can tell what this
// one call wrote and set. `bytes` is only the size the API is told; the real buffer is 64 units.
// The result keeps what lies after the NUL, so callers cut the text with c_str().
std::u16string QueryPlatformType(UINT bytes, BOOL* ok, DWORD* error) {
    WCHAR buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    SetLastError(0);
    *ok = SystemParametersInfoW(SPI_GETPLATFORMTYPE, bytes, buffer, 0);
    *error = GetLastError();
    return std::u16string(buffer, 63);
}

TEST_F(SystemInfoTest, PlatformTypeIsWrittenWithinTheBuffer) {
    BOOL ok = FALSE;
    DWORD error = 0;
    std::u16string text = QueryPlatformType(64 * sizeof(WCHAR), &ok, &error);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::u16string(text.c_str()), u"SmartPhone");

    // "SmartPhone" and its NUL are 22 bytes; one byte fewer writes nothing.
    text = QueryPlatformType(22, &ok, &error);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::u16string(text.c_str()), u"SmartPhone");
    text = QueryPlatformType(21, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // All 63 units are still '#', so a refused call does not leave a truncated text behind.
    EXPECT_EQ(text, std::u16string(63, u'#'));

    // The platform override steers two calls at once: the type text, and SM_MOUSEPRESENT, which
    // was 0 for the default model.
    ModelOverrides overrides;
    overrides.platform = PlatformType::PocketPC;
    platform::SetCurrentModel(DeviceModel{}, overrides);
    text = QueryPlatformType(64 * sizeof(WCHAR), &ok, &error);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::u16string(text.c_str()), u"PocketPC");
    EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 1);

    // A null buffer fails although 64 bytes would be room enough, and so does an action the call
    // does not know.
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, 64, nullptr, 0));
    WCHAR buffer[8];
    EXPECT_FALSE(SystemParametersInfoW(12345, sizeof buffer, buffer, 0));
}

TEST_F(SystemInfoTest, OemInfoComesFromTheModel) {
    DeviceModel model;
    model.oemInfo = u"某品牌 S1";
    platform::SetCurrentModel(model);
    WCHAR buffer[64] = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof buffer, buffer, 0));
    EXPECT_EQ(std::u16string(buffer), u"某品牌 S1");
}

TEST_F(SystemInfoTest, VersionComesFromTheModelAndItsOverrides) {
    DeviceModel model;
    model.os.csdVersion = u"AKU 0.5";
    platform::SetCurrentModel(model);
    OSVERSIONINFOW info;
    // The caller must state the structure's size: five DWORDs (20 bytes) and 128 two-byte
    // characters (256 bytes) make 276.
    info.dwOSVersionInfoSize = 276;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 2u);
    EXPECT_EQ(info.dwBuildNumber, model.os.build);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));
    EXPECT_EQ(std::u16string(info.szCSDVersion), u"AKU 0.5");

    ModelOverrides overrides;
    overrides.osMajor = 4;
    overrides.osMinor = 21;
    platform::SetCurrentModel(model, overrides);
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 21u);

    // No size, one byte short, and 284, the size of the longer EX form, are all refused: the size
    // must match exactly, and the major version reads 0 afterwards.
    for (DWORD size : {0u, 275u, 284u}) {
        OSVERSIONINFOW wrong;
        wrong.dwOSVersionInfoSize = size;
        SetLastError(0);
        EXPECT_FALSE(GetVersionExW(&wrong)) << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(wrong.dwMajorVersion, 0u);
    }
    EXPECT_FALSE(GetVersionExW(nullptr));
}

// nullopt means accepted, a value means refused. Each refused case sets a single field, so that
// field alone must cause the refusal; fields left unset, such as osMinor in the first case, are no
// error.
TEST(ModelOverrides, OutOfRangeOverridesAreRefused) {
    ModelOverrides fine;
    fine.screenWidth = 480;
    fine.screenHeight = 640;
    fine.osMajor = 6;
    EXPECT_EQ(platform::CheckModelOverrides(fine), std::nullopt);
    ModelOverrides zero;
    zero.screenWidth = 0;
    EXPECT_TRUE(platform::CheckModelOverrides(zero).has_value());
    ModelOverrides huge;
    huge.screenHeight = 100000;
    EXPECT_TRUE(platform::CheckModelOverrides(huge).has_value());
    ModelOverrides version;
    version.osMinor = 256;
    EXPECT_TRUE(platform::CheckModelOverrides(version).has_value());
}

}  // namespace

namespace {

// Memory, store, power and processor as the model has them; the load is the share of
// program memory in use, and a model of no memory reads 0 without a division.
TEST_F(SystemInfoTest, MemoryStorePowerAndProcessorComeFromTheModel) {
    DeviceModel model;
    // In order: total and free program memory, total and free virtual memory, then the store's
    // size and free space. With 25 of 100 MB free, 75 are in use, hence the load of 75 below.
    model.memory = {100u << 20, 25u << 20, 32u << 20, 8u << 20, 0, 0};
    model.battery.flag = 9;
    model.battery.lifeTime = 3600;
    model.processor.type = 1824;
    model.processor.minimumAddress = 0x10000;
    platform::SetCurrentModel(model);

    MEMORYSTATUS ms;
    // A value put in beforehand shows that the call really writes the 0 and does not just skip the
    // field.
    ms.dwTotalPageFile = 77;
    GlobalMemoryStatus(&ms);
    EXPECT_EQ(ms.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_EQ(ms.dwMemoryLoad, 75u);
    EXPECT_EQ(ms.dwTotalPhys, 100u << 20);
    EXPECT_EQ(ms.dwAvailPhys, 25u << 20);
    EXPECT_EQ(ms.dwTotalVirtual, 32u << 20);
    EXPECT_EQ(ms.dwAvailVirtual, 8u << 20);
    EXPECT_EQ(ms.dwTotalPageFile, 0u) << "the phone has no page file";

    STORE_INFORMATION si;
    ASSERT_TRUE(GetStoreInformation(&si));
    EXPECT_EQ(si.dwStoreSize, 0u);
    EXPECT_EQ(si.dwFreeSize, 0u);
    EXPECT_FALSE(GetStoreInformation(nullptr));

    SYSTEM_POWER_STATUS_EX ps;
    ASSERT_TRUE(GetSystemPowerStatusEx(&ps, TRUE));
    EXPECT_EQ(ps.BatteryFlag, 9);
    EXPECT_EQ(ps.BatteryLifePercent, 80);
    EXPECT_EQ(ps.BatteryLifeTime, 3600u);
    EXPECT_EQ(ps.BatteryFullLifeTime, BATTERY_LIFE_UNKNOWN);
    EXPECT_EQ(ps.BackupBatteryLifePercent, 100);
    EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, FALSE));

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_ARM);
    EXPECT_EQ(info.dwProcessorType, 1824u);
    EXPECT_EQ(info.wProcessorLevel, 4);
    EXPECT_EQ(info.dwNumberOfProcessors, 1u);
    EXPECT_EQ(info.dwPageSize, 4096u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.lpMinimumApplicationAddress), 0x10000u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.lpMaximumApplicationAddress), 0x7FFFFFFFu);
    // These two return nothing, so the check is only that a null pointer is survived.
    GlobalMemoryStatus(nullptr);
    GetSystemInfo(nullptr);

    // The two ends of the range: no memory must not divide by zero, and with 0xFFFFFFFF bytes all
    // in use the share times 100 no longer fits 32 bits, yet the load must still come out as 100.
    for (DWORD total : {0u, 0xFFFFFFFFu}) {
        model.memory.totalPhys = total;
        model.memory.availPhys = 0;
        platform::SetCurrentModel(model);
        GlobalMemoryStatus(&ms);
        EXPECT_EQ(ms.dwMemoryLoad, total == 0 ? 0u : 100u) << total;
    }
}

}  // namespace

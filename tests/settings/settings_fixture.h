/*
 * Gives each test a registry file in its own temporary directory by redirecting the platform's
 * device paths before the test body runs. Teardown checks for leaked keys, releases the registry
 * session and then resets the paths; the directory, being a member, is removed only after that.
 * The raw helpers open and close their own handle, so tests can call them without holding a key.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/device_paths.h"
#include "platform/registry/key_handle_table.h"
#include "platform/registry/registry_session.h"
#include "testing/temp_dir.h"
#include "windows.h"

// A registry of its own for each test, and the settings key written and read raw.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DevicePaths paths;
        paths.root = dir_.path();
        paths.registry = dir_.path() / "registry.db";
        platform::SetDevicePaths(paths);
        // The handle table is shared by the whole process, so teardown compares against this count
        // instead of zero.
        openAtStart_ = platform::KeyHandleTable::Instance().Count();
    }
    void TearDown() override {
        EXPECT_EQ(platform::KeyHandleTable::Instance().Count(), openAtStart_) << "leaked keys";
        platform::RegistrySession::Instance().Release();
        platform::SetDevicePaths({});
    }

    // Creates the key if it is absent. The caller owns the handle and must close it, or teardown
    // reports a leak.
    static HKEY Key() {
        HKEY hKey = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SoftWare\\Orlivan", 0, nullptr, 0, 0,
                                  nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        return hKey;
    }
    static void PutRaw(const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
        HKEY hKey = Key();
        EXPECT_EQ(RegSetValueExW(hKey, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    static void PutDword(const char16_t* name, DWORD value) {
        // Each cast keeps the lowest eight bits, so 0x01020304 is stored as 4, 3, 2, 1.
        PutRaw(name, REG_DWORD,
               {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)});
    }
    // Without a terminator, as the program writes strings.
    static void PutString(const char16_t* name, std::u16string_view text) {
        std::vector<BYTE> bytes;
        for (char16_t c : text) {
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
            bytes.push_back(static_cast<BYTE>(c >> 8));
        }
        PutRaw(name, REG_SZ, bytes);
    }
    struct Raw {
        LONG status = 0;
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    static Raw GetRaw(const char16_t* name) {
        HKEY hKey = Key();
        Raw raw;
        DWORD size = 0;
        // The first query passes no buffer and only learns type and size; the second fetches the
        // bytes. If the first fails, its status is what the caller sees.
        raw.status = RegQueryValueExW(hKey, name, nullptr, &raw.type, nullptr, &size);
        raw.data.resize(size);
        if (raw.status == ERROR_SUCCESS) {
            raw.status = RegQueryValueExW(hKey, name, nullptr, &raw.type, raw.data.data(), &size);
        }
        RegCloseKey(hKey);
        return raw;
    }

    testing_support::TempDir dir_;
    std::size_t openAtStart_ = 0;
};

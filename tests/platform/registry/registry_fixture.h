/*
 * Gives registry tests a temporary directory as their device and short helpers for the Reg calls.
 * SetUp points the process-wide device paths into that directory and notes how many key handles
 * are open; TearDown compares that count and then drops the registry connection, so the next test
 * starts on a new file. The helpers leave the closing of keys to the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kernel/device_paths.h"
#include "platform/registry/key_handle_table.h"
#include "platform/registry/registry_session.h"
#include "testing/temp_dir.h"
#include "winreg.h"

// A device of its own for each test; every key a test opens must be closed by its end.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DevicePaths paths;
        paths.root = dir_.path();
        paths.fs = dir_.path() / "fs";
        paths.run = dir_.path() / "run";
        paths.registry = dir_.path() / "registry.db";
        platform::SetDevicePaths(paths);
        // A baseline rather than zero, so that handles opened outside the test do not count as its
        // leaks.
        openAtStart_ = platform::KeyHandleTable::Instance().Count();
    }
    void TearDown() override {
        EXPECT_EQ(platform::KeyHandleTable::Instance().Count(), openAtStart_) << "leaked keys";
        // The session outlives the test, so its connection has to go before the paths are cleared
        // and the directory is removed with the fixture.
        platform::RegistrySession::Instance().Release();
        platform::SetDevicePaths({});
    }

    std::filesystem::path db() const { return dir_.path() / "registry.db"; }

    // A file that cannot be opened reads as empty.
    static std::vector<char> ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::filesystem::path& file, const std::vector<char>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Opens the key when it already exists. A failure is recorded without ending the test, and
    // null is returned.
    static HKEY Create(HKEY parent, const char16_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    static LONG SetDword(HKEY key, const char16_t* name, DWORD value) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value);
    }
    // Absent or unreadable reads as ~0u.
    static DWORD GetDword(HKEY key, const char16_t* name) {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS) {
            return ~0u;
        }
        return value;
    }

    testing_support::TempDir dir_;
    std::size_t openAtStart_ = 0;
};

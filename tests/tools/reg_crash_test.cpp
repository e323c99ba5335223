// The registry as a writer dies or runs out of room: orlivan-reg killed at random moments
// while it imports or writes an export, a full disk and a read-only device. After each the
// registry opens, every key is wholly as before or wholly as asked, and no file is left half.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "testing/kill_at_random.h"
#include "testing/temp_dir.h"
#include "tools/reg/reg_tool.h"

namespace {

using platform::RegistryError;
using platform::RegistryRoot;
using platform::RegistryStore;

constexpr int kKeys = 12;
constexpr int kValues = 25;

std::filesystem::path ToolBinary() {
    const char* binaryDir = std::getenv("ORLIVAN_BINARY_DIR");
    return std::filesystem::path(binaryDir != nullptr ? binaryDir : ORLIVAN_BINARY_DIR) /
           "orlivan-reg";
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every value of every key set to `generation`; the key of the generation before is deleted
// and one of its own made, so that deletions and new keys are killed too.
std::string GenerationFile(int generation) {
    std::ostringstream text;
    text << "Windows Registry Editor Version 5.00\n\n";
    text << "[-HKEY_CURRENT_USER\\Crash\\Gen" << generation - 1 << "]\n\n";
    text << "[HKEY_CURRENT_USER\\Crash\\Gen" << generation << "]\n\"G\"=dword:0000000" << 0
         << "\n\n";
    char number[16];
    std::snprintf(number, sizeof number, "%08x", generation);
    for (int k = 0; k < kKeys; ++k) {
        text << "[HKEY_CURRENT_USER\\Crash\\Key" << k << "]\n";
        for (int v = 0; v < kValues; ++v) {
            text << "\"Value" << v << "\"=dword:" << number << "\n";
            text << "\"Text" << v << "\"=\"generation " << generation << " of value " << v
                 << " in key " << k << ", long enough to fill pages\"\n";
        }
        text << "\n";
    }
    return text.str();
}

class RegistryCrashTest : public ::testing::Test {
protected:
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path db() const { return device() / "registry.db"; }

    int Import(const std::filesystem::path& file) {
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in;
        regtool::RegTool tool(out, err, in);
        const int status = tool.Run({"--device", device().string(), "import", file.string()});
        lastError_ = err.str();
        return status;
    }

    // The one generation every key holds whole; -1, with a failure, when a key is mixed or
    // the registry does not open.
    int Generation() {
        if (auto problem = RegistryStore::Check(db())) {
            ADD_FAILURE() << *problem;
            return -1;
        }
        std::string error;
        auto store = RegistryStore::Open(db(), &error);
        if (store == nullptr) {
            ADD_FAILURE() << error;
            return -1;
        }
        const auto user = RegistryStore::RootId(RegistryRoot::CurrentUser);
        int common = -2;
        for (int k = 0; k < kKeys; ++k) {
            platform::RegistryKeyId key = 0;
            if (store->OpenKey(user, u"Crash\\Key" + Utf16(k), &key) != RegistryError::None) {
                ADD_FAILURE() << "key " << k << " is missing";
                return -1;
            }
            std::vector<platform::RegistryValue> values;
            store->ListValues(key, &values);
            if (values.size() != 2 * kValues) {
                ADD_FAILURE() << "key " << k << " has " << values.size() << " values";
                return -1;
            }
            for (const auto& value : values) {
                if (value.type != 4) continue;
                const int generation = value.data.at(0) | value.data.at(1) << 8;
                if (common == -2) common = generation;
                if (generation != common) {
                    ADD_FAILURE() << "key " << k << " mixes generations " << common << " and "
                                  << generation;
                    return -1;
                }
            }
        }
        platform::RegistryKeyId marker = 0;
        if (store->OpenKey(user, u"Crash\\Gen" + Utf16(common), &marker) != RegistryError::None ||
            store->OpenKey(user, u"Crash\\Gen" + Utf16(common - 1), &marker) !=
                RegistryError::NotFound) {
            ADD_FAILURE() << "the generation keys do not match generation " << common;
            return -1;
        }
        return common;
    }

    static std::u16string Utf16(int number) {
        std::u16string text;
        for (char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
        return text;
    }

    testing_support::TempDir dir_;
    std::string lastError_;
};

TEST_F(RegistryCrashTest, AnImportKilledAtAnyMomentLeavesEveryKeyOldOrNew) {
    const std::filesystem::path tool = ToolBinary();
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    std::ofstream(dir_.path() / "g1.reg") << GenerationFile(1);
    ASSERT_EQ(Import(dir_.path() / "g1.reg"), 0) << lastError_;
    ASSERT_EQ(Generation(), 1);

    const std::string deviceDir = device().string();
    const auto run = [&](const std::string& file, int withinMicroseconds, std::uint32_t seed) {
        const char* argv[] = {tool.c_str(), "--device",   deviceDir.c_str(),
                              "import",     file.c_str(), nullptr};
        return testing_support::RunAndKill(argv, withinMicroseconds, seed);
    };
    // How long a whole import takes here, so that kills land before, in and after it.
    const std::string second = (dir_.path() / "g2.reg").string();
    std::ofstream(second) << GenerationFile(2);
    const auto start = std::chrono::steady_clock::now();
    const char* whole[] = {tool.c_str(), "--device",     deviceDir.c_str(),
                           "import",     second.c_str(), nullptr};
    ASSERT_EQ(testing_support::RunToEnd(whole), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    ASSERT_EQ(Generation(), 2);

    int current = 2;
    int killed = 0;
    const int kills = testing_support::CrashKills(100);
    // The machine's load changes while the test runs, and with it how long an import takes:
    // the window narrows after an import that finished before its kill and widens again after
    // one that was killed, so that most kills land inside an import whatever the load.
    const double widest = static_cast<double>(took) * 5 / 4;
    double within = widest;
    for (int i = 0; i < kills; ++i) {
        const int next = current + 1;
        const std::string file = (dir_.path() / ("g" + std::to_string(next) + ".reg")).string();
        std::ofstream(file) << GenerationFile(next);
        const int status = run(file, static_cast<int>(within), static_cast<std::uint32_t>(i));
        within = status == 0 ? std::max(within * 0.8, 1000.0) : std::min(within * 1.05, widest);
        const int now = Generation();
        ASSERT_TRUE(now == current || now == next) << "kill " << i << ": generation " << now;
        if (status == 0) {
            ASSERT_EQ(now, next) << "a finished import is kept";
        }
        if (status != 0) ++killed;
        current = now;
        std::filesystem::remove(file);
    }
    // Most kills land while it runs (the rest after it finished).
    EXPECT_GT(killed, kills / 2);
}

// Many writers at once beside a running phone, each its own process with its own
// connection, as scripts run the tool: every write each was told is done is there
// afterwards, and the phone's own writes went on.
TEST_F(RegistryCrashTest, ManyWritersBesideARunningPhoneLoseNoWrite) {
    constexpr int kWriters = 8;
    constexpr int kWrites = 15;
    std::ofstream(dir_.path() / "g1.reg") << GenerationFile(1);
    ASSERT_EQ(Import(dir_.path() / "g1.reg"), 0) << lastError_;
    // A phone running a day in virtual time, switching profiles (its own writes) meanwhile.
    std::ofstream(dir_.path() / "tasks.reg")
        << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SoftWare\\Orlivan]\n"
           "\"1Mode\"=dword:00000006\n\"1sTime\"=\"2007-5-10 8:0:5\"\n"
           "\"1eTime\"=\"2007-5-10 8:0:30\"\n";
    ASSERT_EQ(Import(dir_.path() / "tasks.reg"), 0) << lastError_;
    std::ofstream(dir_.path() / "day.txt") << "wait 24h\n";
    const std::string phone = (ToolBinary().parent_path() / "orlivan").string();
    const std::string deviceDir = device().string();
    const std::string script = (dir_.path() / "day.txt").string();
    const std::string events = (dir_.path() / "day.jsonl").string();
    const char* phoneArgs[] = {phone.c_str(), "--device",     deviceDir.c_str(),
                               "--headless",  "--script",     script.c_str(),
                               "--events",    events.c_str(), nullptr};
    const pid_t running = fork();
    if (running == 0) {
        execv(phoneArgs[0], const_cast<char* const*>(phoneArgs));
        _exit(127);
    }
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < kWrites; ++i) {
                std::ostringstream out;
                std::ostringstream err;
                std::istringstream in;
                regtool::RegTool tool(out, err, in);
                const std::string name = "W" + std::to_string(w) + "_" + std::to_string(i);
                failures += tool.Run({"--device", device().string(), "add", "HKCU\\Many", "/v",
                                      name, "/t", "REG_DWORD", "/d", std::to_string(i), "/f"}) != 0;
            }
            _exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    int status = 0;
    ASSERT_EQ(waitpid(running, &status, 0), running);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the phone failed";
    EXPECT_NE(ReadText(events).find("\"ev\":\"profile\""), std::string::npos);
    EXPECT_EQ(Generation(), 1);
    std::string error;
    auto store = RegistryStore::Open(db(), &error);
    ASSERT_NE(store, nullptr) << error;
    platform::RegistryKeyId key = 0;
    ASSERT_EQ(store->OpenKey(RegistryStore::RootId(RegistryRoot::CurrentUser), u"Many", &key),
              RegistryError::None);
    std::vector<platform::RegistryValue> values;
    ASSERT_EQ(store->ListValues(key, &values), RegistryError::None);
    EXPECT_EQ(values.size(), static_cast<std::size_t>(kWriters * kWrites));
}

// orlivan-reg export killed while it writes its file (here by a file size limit, so that the
// kill comes mid-write every time): the folder it writes into holds what it held before,
// and a temporary file that a killed export left (as in the moment between naming the
// new file and putting it in place) is removed by the next export there.
TEST_F(RegistryCrashTest, AnExportKilledWhileWritingLeavesNoFileBehind) {
    std::ostringstream big;
    big << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Crash\\Key0]\n";
    for (int i = 0; i < 2000; ++i)
        big << "\"Filler" << i << "\"=\"" << std::string(100, 'x') << "\"\n";
    std::ofstream(dir_.path() / "big.reg") << big.str();
    ASSERT_EQ(Import(dir_.path() / "big.reg"), 0) << lastError_;
    const std::filesystem::path folder = dir_.path() / "exports";
    std::filesystem::create_directories(folder);
    const std::string tool = ToolBinary().string();
    const std::string deviceDir = device().string();
    const std::string target = (folder / "all.reg").string();
    const auto exportKilled = [&](bool replace) {
        const char* argv[] = {tool.c_str(), "--device",     deviceDir.c_str(),        "export",
                              "HKCU",       target.c_str(), replace ? "/y" : nullptr, nullptr};
        const pid_t child = fork();
        if (child == 0) {
            // The export is some 250 KB: the limit stops it part-way through its file (and
            // leaves room for the 32 KB index of shared memory beside the registry).
            const rlimit limit{65536, 65536};
            setrlimit(RLIMIT_FSIZE, &limit);
            execv(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    };
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };

    // One whole export first: what the import left to the registry's log is then settled,
    // so that the killed ones write nothing but their file.
    const char* whole[] = {tool.c_str(),   "--device", deviceDir.c_str(), "export", "HKCU",
                           target.c_str(), nullptr};
    ASSERT_EQ(testing_support::RunToEnd(whole), 0);
    std::filesystem::remove(target);
    // Where the folder cannot hold unnamed files, the export writes a named one, which a
    // kill leaves until the next export there.
    const int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    const bool unnamedFiles = probe >= 0;
    if (unnamedFiles) ::close(probe);
    ASSERT_EQ(exportKilled(false), SIGXFSZ);
    if (unnamedFiles) {
        EXPECT_EQ(names(), std::vector<std::string>{}) << "a new file was being written";
    }
    std::ofstream(target) << "mine";
    ASSERT_EQ(exportKilled(true), SIGXFSZ);
    if (unnamedFiles) {
        EXPECT_EQ(names(), std::vector<std::string>{"all.reg"}) << "a file was being replaced";
    }
    EXPECT_EQ(ReadText(target), "mine");

    // One of a process that is gone goes; one of a process that runs stays.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string left = ".orlivan-tmp-" + std::to_string(gone) + "-Ab12Cd";
    const std::string running = ".orlivan-tmp-" + std::to_string(getpid()) + "-Ab12Cd";
    std::ofstream(folder / left) << "half";
    std::ofstream(folder / running) << "being written";
    const char* replacing[] = {tool.c_str(), "--device", deviceDir.c_str(),
                               "export",     "HKCU",     target.c_str(),
                               "/y",         nullptr};
    ASSERT_EQ(testing_support::RunToEnd(replacing), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{running, "all.reg"}));
    EXPECT_NE(ReadText(target).find("[HKEY_CURRENT_USER\\Crash\\Key0]"), std::string::npos);
}

// A tmpfs of its own, for a disk that fills up or turns read-only. Mounting needs the right
// to (root, as in CI); without it the tests that need one are skipped.
class ScratchDisk {
public:
    ScratchDisk(const std::filesystem::path& at, const char* size) : at_(at) {
        std::filesystem::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, size) == 0;
    }
    ~ScratchDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool mounted() const { return mounted_; }
    bool MakeReadOnly() {
        return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Takes what room is left.
    void Fill() {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

TEST_F(RegistryCrashTest, AFullDiskIsSaidAndDamagesNothing) {
    ScratchDisk disk(device(), "size=64m");
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small disk here";
    std::ofstream(dir_.path() / "g1.reg") << GenerationFile(1);
    ASSERT_EQ(Import(dir_.path() / "g1.reg"), 0) << lastError_;
    disk.Fill();
    // Far more than the room left.
    std::ostringstream big;
    big << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Crash\\Big]\n";
    for (int i = 0; i < 4000; ++i)
        big << "\"Filler" << i << "\"=\"" << std::string(200, 'x') << "\"\n";
    std::ofstream(dir_.path() / "big.reg") << big.str();
    const int status = Import(dir_.path() / "big.reg");
    EXPECT_NE(status, 0);
    EXPECT_NE(lastError_.find("no space left on the device"), std::string::npos) << lastError_;
    std::filesystem::remove(device() / "filler");
    EXPECT_EQ(Generation(), 1);
}

TEST_F(RegistryCrashTest, AReadOnlyDeviceIsSaidAndDamagesNothing) {
    ScratchDisk disk(device(), "size=64m");
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small disk here";
    std::ofstream(dir_.path() / "g1.reg") << GenerationFile(1);
    ASSERT_EQ(Import(dir_.path() / "g1.reg"), 0) << lastError_;
    const std::string before = ReadText(db());
    ASSERT_TRUE(disk.MakeReadOnly());
    std::ofstream(dir_.path() / "g2.reg") << GenerationFile(2);
    EXPECT_NE(Import(dir_.path() / "g2.reg"), 0);
    EXPECT_NE(lastError_.find("read-only"), std::string::npos) << lastError_;
    EXPECT_EQ(ReadText(db()), before);
}

}  // namespace

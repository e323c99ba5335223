/*
 * Prepares a throwaway phone device and runs the built program on it as a separate process, so
 * that a test judges it by its event log. The constructor makes the device, the setters change its
 * registry values, model or files, and Run writes the script, starts the host and parses the log.
 * The free functions at the end reduce that log to what a test compares. Values have to be set
 * before Run, which returns once the process has ended.
 */
#include "scheduler/scheduled_run.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/phone_process.h"

namespace scheduler_testing {

namespace {

const char* const kKey = "HKCU\\SoftWare\\Orlivan";

testing_support::ProcessResult RegTool(const std::filesystem::path& device,
                                       const std::vector<std::string>& args) {
    std::vector<std::string> words = {"--device", device.string()};
    words.insert(words.end(), args.begin(), args.end());
    return testing_support::RunProcess(testing_support::BuiltExecutable("orlivan-reg"), words);
}

// ASSERT_EQ needs a function returning void and leaves only this one: after a failed call the test
// counts as failed, but the calling setter goes on.
void Reg(const std::filesystem::path& device, const std::vector<std::string>& args) {
    const auto r = RegTool(device, args);
    ASSERT_EQ(r.status, 0) << r.err;
}

}  // namespace

// Members are built in the order of their declaration, so dir_ must stay declared before device_,
// whose path is taken from it.
ScheduledRun::ScheduledRun() : device_(dir_.path() / "device") {
    // The registry tool makes the device with its default model and the program installed,
    // and an empty registry: on a fresh phone the program's key is not there yet.
    Reg(device_, {"add", "HKCU"});
    EXPECT_TRUE(std::filesystem::exists(device_ / "device.toml"));
}

void ScheduledRun::SetDword(const std::string& name, long long value) const {
    Reg(device_, {"add", kKey, "/v", name, "/t", "REG_DWORD", "/d", std::to_string(value), "/f"});
}

void ScheduledRun::SetString(const std::string& name, const std::string& value) const {
    Reg(device_, {"add", kKey, "/v", name, "/t", "REG_SZ", "/d", value, "/f"});
}

void ScheduledRun::SetTask(int slot, long long mode, const std::string& start,
                           const std::string& end, long long week) const {
    // The slot number is the prefix of each value name: slot 1 gives "1Mode", "1sTime", "1eTime"
    // and "1Week".
    const std::string n = std::to_string(slot);
    SetDword(n + "Mode", mode);
    SetString(n + "sTime", "2007-5-10 " + start);
    SetString(n + "eTime", "2007-5-10 " + end);
    SetDword(n + "Week", week);
}

void ScheduledRun::SetModel(const std::string& toml) const {
    std::ofstream(device_ / "device.toml", std::ios::binary | std::ios::trunc) << toml;
}

void ScheduledRun::RemovePhoneFile(const std::string& path) const {
    std::filesystem::remove(device_ / "fs" / path);
}

Events ScheduledRun::Run(const std::string& script, const std::vector<std::string>& options,
                         const std::string& commandLine) {
    const auto scriptFile = dir_.path() / "script.txt";
    const auto logFile = dir_.path() / "events.jsonl";
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the host starts.
    std::ofstream(scriptFile, std::ios::binary | std::ios::trunc) << script;
    // A second Run uses the same log path; without this, a host that failed early would leave the
    // previous run's events to be read as its own.
    std::filesystem::remove(logFile);
    std::vector<std::string> args = {"--device", device_.string(), "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--script", scriptFile.string(), "--events", logFile.string()});
    // The first word that is not a host option begins the program's command line.
    if (!commandLine.empty()) args.push_back(commandLine);
    const auto r = testing_support::RunProcess(testing_support::BuiltExecutable("orlivan"), args);
    EXPECT_EQ(r.status, 0) << r.err;
    return testing_support::ReadEvents(logFile);
}

Events Only(const Events& events, const std::string& ev) {
    return testing_support::EventsOf(events, ev);
}

std::string TimeOf(const nlohmann::json& event) {
    const std::string t = event.value("t", "");
    // Eleven characters are the length of "2007-05-10T"; a text no longer than that is returned
    // whole, since there is no time to cut out.
    return t.size() > 11 ? t.substr(11) : t;
}

std::vector<std::string> PlayedFiles(const Events& events) {
    const std::string folder = "\\Program Files\\鸣钟精灵\\";
    std::vector<std::string> files;
    for (const auto& e : Only(events, "audio")) {
        if (e.value("action", "") != "play") continue;
        std::string file = e.value("file", "");
        // Finding the folder at position 0 is a prefix test; a file elsewhere keeps its full phone
        // path.
        if (file.rfind(folder, 0) == 0) file = file.substr(folder.size());
        files.push_back(file);
    }
    return files;
}

}  // namespace scheduler_testing

#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs a built executable (orlivan, orlivan-reg) as a user would, with its output kept.
struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::filesystem::path BuiltExecutable(const std::string& name);
ProcessResult RunProcess(const std::filesystem::path& executable,
                         const std::vector<std::string>& args, const std::string& input = "");

// Reads an event log written with --events: one JSON object a line.
std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file);
// The events of kind `ev` only.
std::vector<nlohmann::json> EventsOf(const std::vector<nlohmann::json>& events,
                                     const std::string& ev);

}  // namespace testing_support

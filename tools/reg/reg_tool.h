#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "tools/reg/reg_key_path.h"

namespace regtool {

// orlivan-reg: reads and changes the registry of a device directory.
//   orlivan-reg [--device DIR] query KEY [/v NAME | /ve] [/s]
//   orlivan-reg [--device DIR] add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]
//   orlivan-reg [--device DIR] delete KEY [/v NAME | /ve | /va] [/f]
//   orlivan-reg [--device DIR] export KEY FILE.reg [/y]
//   orlivan-reg [--device DIR] import FILE.reg
//   orlivan-reg --help | -h | /? | help (also "COMMAND ... /?"): the usage, exit status 0
// A command either does all it was asked or changes nothing. Questions (overwrite? delete?)
// are answered on the input stream; /f and /y answer yes beforehand.
class RegTool {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;    // a bad command or file, or no such key or value
    static constexpr int kUnusable = 2;  // the device's registry cannot be opened or is damaged

    RegTool(std::ostream& out, std::ostream& err, std::istream& in);
    int Run(const std::vector<std::string>& args);

private:
    enum class Command { Query, Add, Delete, Export, Import, Help };
    struct Request {
        Command command = Command::Query;
        RegKeyPath key;
        std::optional<std::u16string> value;  // /v NAME, or "" for /ve
        bool allValues = false;               // /va
        bool recursive = false;               // /s
        bool force = false;                   // /f or /y
        std::optional<std::string> type;      // /t
        std::optional<std::string> data;      // /d
        std::filesystem::path file;
    };

    int Fail(const std::string& message);
    bool ParseRequest(const std::vector<std::string>& words, Request* request);
    // Read: the device and its registry must be there; Change creates them when absent.
    enum class Access { Read, Change };
    int OpenRegistry(Access access);
    bool Confirm(const std::string& question);

    int Query(const Request& request);
    int Add(const Request& request);
    int Delete(const Request& request);
    int Export(const Request& request);
    int Import(const Request& request);
    // The text `query` shows for the key; recursive: with every key below it.
    platform::RegistryError PrintKey(platform::RegistryKeyId id, const RegKeyPath& path,
                                     bool recursive, const std::optional<std::u16string>& only,
                                     std::string* text);
    int StoreFailure(platform::RegistryError error);

    std::ostream& out_;
    std::ostream& err_;
    std::istream& in_;
    std::filesystem::path device_;
    std::shared_ptr<platform::RegistryStore> store_;
};

}  // namespace regtool

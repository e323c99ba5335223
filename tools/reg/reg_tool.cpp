#include "tools/reg/reg_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/hardware/device_directory.h"
#include "platform/kernel/device_paths.h"
#include "platform/registry/registry_text.h"
#include "tools/reg/reg_file.h"
#include "tools/reg/reg_text.h"
#include "tools/reg/reg_tree_walk.h"
#include "tools/reg/reg_whole_file.h"
#include "winreg.h"

namespace regtool {

namespace {

// The options named here are repeated in ParseRequest's lists, and the type names in the table in
// reg_text.cpp, so a new one has to be added in both places.
constexpr const char* kUsage =
    "usage: orlivan-reg [--device DIR] COMMAND\n"
    "       orlivan-reg --help | -h | /? | help\n"
    "       orlivan-reg --version\n"
    "commands:\n"
    "  query KEY [/v NAME | /ve] [/s]          show the key's values and subkeys\n"
    "  add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]\n"
    "                                          create the key, or set one value in it\n"
    "  delete KEY [/v NAME | /ve | /va] [/f]   delete the key with all below it, or values\n"
    "  export KEY FILE.reg [/y]                write the key and all below it to FILE.reg\n"
    "  import FILE.reg                         make the changes FILE.reg holds\n"
    "flags:\n"
    "  /v NAME       the value NAME             /ve   the default (unnamed) value\n"
    "  /va           every value of the key     /s    every subkey below, with its values\n"
    "  /t TYPE       REG_SZ (the default), REG_DWORD, REG_EXPAND_SZ, REG_MULTI_SZ,\n"
    "                REG_BINARY, REG_NONE, REG_DWORD_BIG_ENDIAN or REG_LINK\n"
    "  /d DATA       text for REG_SZ, REG_EXPAND_SZ and REG_LINK; a number (12 or 0xc)\n"
    "                for the DWORD types; items parted by \\0 for REG_MULTI_SZ; two hex\n"
    "                digits a byte for the others\n"
    "  /f            overwrite or delete without asking\n"
    "  /y            replace FILE.reg without asking\n"
    "  /?            this text\n"
    "  --device DIR  the device (also --device=DIR; default $ORLIVAN_DEVICE, else\n"
    "                $XDG_DATA_HOME/orlivan/device, else ~/.local/share/orlivan/device)\n"
    "KEY is HKCU\\path (also HKEY_CURRENT_USER, HKLM, HKCR, HKU); names ignore case.\n"
    "add, delete and import create the device when it is not there; query and export\n"
    "never do. Exit status: 0 done, 1 a bad command or file, no such key or value, or\n"
    "not confirmed (nothing is changed), 2 the device or its registry cannot be used.\n";

// The cast matters: tolower has undefined behaviour for a negative char, which a byte of UTF-8 can
// be. In the "C" locale such bytes come back unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string ValueLabel(std::u16string_view name) {
    return name.empty() ? "(Default)" : platform::regtext::ToUtf8(name);
}

}  // namespace

RegTool::RegTool(std::ostream& out, std::ostream& err, std::istream& in)
    : out_(out), err_(err), in_(in) {}

// Returns kFailed so that a command can report and leave in one statement; ParseRequest ignores
// the result and returns false instead.
int RegTool::Fail(const std::string& message) {
    err_ << "orlivan-reg: " << message << "\n";
    return kFailed;
}

// Takes y or yes, in any case, as consent. Other answers, an empty line and the end of the input
// all mean no. The flush shows the question before the read blocks.
bool RegTool::Confirm(const std::string& question) {
    out_ << question << std::flush;
    std::string answer;
    if (!std::getline(in_, answer)) {
        out_ << "\n";
        return false;
    }
    answer = Lower(answer);
    return answer == "y" || answer == "yes";
}

// Options are read up to the first word that does not begin with --, so --device works before the
// command and not after it. When it is given twice, the last one counts.
int RegTool::Run(const std::vector<std::string>& args) {
    std::size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& option = args[i];
        if (option == "--help") {
            out_ << kUsage;
            return kOk;
        }
        if (option == "--version") {
            out_ << "orlivan-reg 0.1.0\n";
            return kOk;
        }
        if (option == "--device") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Fail("--device needs a folder");
            device_ = args[++i];
        } else if (option.rfind("--device=", 0) == 0 && option.size() > 9) {
            // A bare --device= is exactly nine characters long, so it does not get here and is
            // reported as an unknown option.
            device_ = option.substr(9);
        } else {
            return Fail("unknown option " + option + " (see --help)");
        }
    }
    Request request;
    if (!ParseRequest({args.begin() + static_cast<std::ptrdiff_t>(i), args.end()}, &request)) {
        return kFailed;
    }
    switch (request.command) {
        case Command::Help:
            out_ << kUsage;
            return kOk;
        case Command::Query:
            return Query(request);
        case Command::Add:
            return Add(request);
        case Command::Delete:
            return Delete(request);
        case Command::Export:
            return Export(request);
        case Command::Import:
            return Import(request);
    }
    return kFailed;
}

bool RegTool::ParseRequest(const std::vector<std::string>& words, Request* request) {
    if (words.empty()) {
        Fail("no command (query, add, delete, export or import; see --help)");
        return false;
    }
    const std::string command = Lower(words[0]);
    std::string allowed;  // the options of the command
    std::size_t positionals = 1;
    if (command == "query") {
        request->command = Command::Query;
        allowed = "/v /ve /s";
    } else if (command == "add") {
        request->command = Command::Add;
        allowed = "/v /ve /t /d /f";
    } else if (command == "delete") {
        request->command = Command::Delete;
        allowed = "/v /ve /va /f";
    } else if (command == "export") {
        request->command = Command::Export;
        allowed = "/y";
        positionals = 2;
    } else if (command == "import") {
        request->command = Command::Import;
        allowed = "";
    } else if (command == "help" || command == "/?" || command == "-h" || command == "--help") {
        request->command = Command::Help;
        return true;
    } else {
        Fail("unknown command " + words[0] + " (query, add, delete, export or import)");
        return false;
    }

    std::vector<std::string> plain;
    std::vector<std::string> seen;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        const std::string option = Lower(word);
        // Help among a command's options, as in "query /?".
        if (option == "/?") {
            request->command = Command::Help;
            return true;
        }
        // Only the option names are options: /tmp/a.reg is a file.
        if (std::string_view(" /v /ve /va /s /t /d /f /y ").find(" " + option + " ") ==
            std::string_view::npos) {
            plain.push_back(word);
            continue;
        }
        const bool known = (" " + allowed + " ").find(" " + option + " ") != std::string::npos;
        if (!known) {
            Fail("option " + word + " is not known to " + command);
            return false;
        }
        if (std::find(seen.begin(), seen.end(), option) != seen.end()) {
            Fail("option " + word + " is given twice");
            return false;
        }
        seen.push_back(option);
        const bool takesArgument = option == "/v" || option == "/t" || option == "/d";
        std::string argument;
        if (takesArgument) {
            if (i + 1 >= words.size()) {
                Fail("option " + word + " needs a value");
                return false;
            }
            argument = words[++i];
        }
        if (option == "/v" || option == "/ve") {
            if (request->value || request->allValues) {
                Fail("give only one of /v, /ve and /va");
                return false;
            }
            std::u16string name;
            if (!DecodeUtf8(argument, &name)) {
                Fail("the value name is not valid UTF-8");
                return false;
            }
            if (const char* problem = ValueNameProblem(name);
                problem != nullptr && command == "add") {
                Fail(problem);
                return false;
            }
            request->value = name;
        } else if (option == "/va") {
            if (request->value) {
                Fail("give only one of /v, /ve and /va");
                return false;
            }
            request->allValues = true;
        } else if (option == "/s") {
            request->recursive = true;
        } else if (option == "/f" || option == "/y") {
            request->force = true;
        } else if (option == "/t") {
            request->type = argument;
        } else if (option == "/d") {
            request->data = argument;
        }
    }
    if (plain.size() < positionals) {
        Fail(command == "import"   ? "import needs a FILE.reg"
             : command == "export" ? "export needs a KEY and a FILE.reg"
                                   : command + " needs a KEY");
        return false;
    }
    if (plain.size() > positionals) {
        Fail("unexpected argument " + plain[positionals]);
        return false;
    }
    if (request->command == Command::Import) {
        request->file = plain[0];
        return true;
    }
    if (const char* problem = RegKeyPath::Parse(plain[0], &request->key)) {
        Fail(plain[0] + ": " + problem);
        return false;
    }
    if (const char* problem = KeyNameProblem(request->key.path);
        problem != nullptr && request->command == Command::Add) {
        Fail(OneLine(plain[0]) + ": " + problem);
        return false;
    }
    if (request->command == Command::Export) request->file = plain[1];
    return true;
}

// Sets store_, which the commands then use without a null check, so they must return when the
// result is not kOk. The problem has been printed by then.
int RegTool::OpenRegistry(Access access) {
    if (device_.empty()) device_ = platform::DefaultDeviceDirectory();
    // A change opens the device as the phone opens it, created with its default model when
    // absent; a reading leaves a device that is not there alone.
    platform::DeviceModel model;
    if (auto problem = access == Access::Change ? platform::OpenDevice(device_, model)
                                                : platform::UseExistingDevice(device_)) {
        err_ << "orlivan-reg: " << *problem << "\n";
        return kUnusable;
    }
    const std::filesystem::path file = platform::GetDevicePaths().registry;
    std::error_code ec;
    // A change goes on without the file, while a reading stops. Because ec is passed, the check
    // does not throw, and a check that fails counts as a missing file.
    if (access == Access::Read && !std::filesystem::exists(file, ec)) {
        err_ << "orlivan-reg: " << file.string() << ": no registry on this device\n";
        return kUnusable;
    }
    if (auto problem = platform::RegistryStore::Check(file)) {
        err_ << "orlivan-reg: " << *problem << "\n";
        return kUnusable;
    }
    std::string message;
    store_ = platform::RegistryStore::Open(file, &message);
    if (store_ == nullptr) {
        err_ << "orlivan-reg: " << message << "\n";
        return kUnusable;
    }
    return kOk;
}

// Unreadable means that the registry itself cannot be used and gives kUnusable; other errors give
// kFailed. The store's last message, if there is one, follows in brackets.
int RegTool::StoreFailure(platform::RegistryError error) {
    std::string detail = store_ != nullptr ? store_->LastMessage() : std::string();
    err_ << "orlivan-reg: " << platform::RegistryErrorText(error)
         << (detail.empty() ? "" : " (" + detail + ")") << "\n";
    return error == platform::RegistryError::Unreadable ? kUnusable : kFailed;
}

platform::RegistryError RegTool::PrintKey(platform::RegistryKeyId id, const RegKeyPath& path,
                                          bool recursive, const std::optional<std::u16string>& only,
                                          std::string* text) {
    const std::u16string fold = only ? platform::regtext::Fold(*only) : std::u16string();
    const auto printOne = [&](platform::RegistryKeyId key, const RegKeyPath& at) {
        *text += at.ToString() + "\n";
        std::vector<platform::RegistryValue> values;
        platform::RegistryError error = store_->ListValues(key, &values);
        if (error != platform::RegistryError::None) return error;
        for (const platform::RegistryValue& value : values) {
            if (only && platform::regtext::Fold(value.name) != fold) continue;
            *text += "    " + ValueLabel(value.name) + "    " + TypeName(value.type) + "    " +
                     DisplayData(value) + "\n";
        }
        *text += "\n";
        if (only || recursive) return platform::RegistryError::None;
        std::vector<std::u16string> names;
        error = store_->ListSubkeys(key, &names);
        for (const std::u16string& name : names) *text += at.Child(name).ToString() + "\n";
        return error;
    };
    if (!recursive || only) return printOne(id, path);
    return WalkTree(*store_, id, path, printOne);
}

int RegTool::Query(const Request& request) {
    if (const int status = OpenRegistry(Access::Read); status != kOk) return status;
    RegKeyPath stored;
    platform::RegistryKeyId id = 0;
    platform::RegistryError error = ResolveKey(*store_, request.key, &stored, &id);
    if (error == platform::RegistryError::NotFound) {
        return Fail("the key " + request.key.ToString() + " was not found");
    }
    if (error != platform::RegistryError::None) return StoreFailure(error);
    if (request.value) {
        platform::RegistryValue value;
        error = store_->GetValue(id, *request.value, &value);
        if (error == platform::RegistryError::NotFound) {
            return Fail("the value " + ValueLabel(*request.value) + " was not found in " +
                        stored.ToString());
        }
        if (error != platform::RegistryError::None) return StoreFailure(error);
    }
    // Printed only when all of it could be read: never a part of the answer as the whole.
    std::string text;
    error = PrintKey(id, stored, request.recursive, request.value, &text);
    if (error != platform::RegistryError::None) return StoreFailure(error);
    out_ << text;
    return kOk;
}

// The type, the options and the data are checked before OpenRegistry, because opening for a change
// creates a device that is absent.
int RegTool::Add(const Request& request) {
    std::uint32_t type = REG_SZ;
    if (request.type && !ParseTypeName(*request.type, &type)) {
        return Fail("unknown type " + *request.type +
                    " (REG_SZ, REG_DWORD, REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY, REG_NONE)");
    }
    if (!request.value && (request.type || request.data)) {
        return Fail("/t and /d need /v NAME or /ve");
    }
    std::vector<std::uint8_t> data;
    if (request.value) {
        // Without /d a DWORD becomes 0, since ParseData refuses an empty number. Empty text is
        // valid for the other types: REG_SZ gets just its terminator, REG_BINARY no bytes.
        const std::string text =
            request.data.value_or(type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN ? "0" : "");
        std::string problem;
        if (!ParseData(type, text, &data, &problem)) return Fail(problem);
    }
    if (const int status = OpenRegistry(Access::Change); status != kOk) return status;

    const platform::RegistryKeyId root = platform::RegistryStore::RootId(request.key.root);
    platform::RegistryBatch batch;
    if (request.value) {
        RegKeyPath stored;
        platform::RegistryKeyId id = 0;
        platform::RegistryValue existing;
        // Asks only when the key and the value both exist. The order of the terms matters: id is
        // valid for GetValue only once ResolveKey has succeeded.
        if (!request.force &&
            ResolveKey(*store_, request.key, &stored, &id) == platform::RegistryError::None &&
            store_->GetValue(id, *request.value, &existing) == platform::RegistryError::None &&
            !Confirm("Value " + ValueLabel(*request.value) + " exists, overwrite (Yes/No)? ")) {
            return Fail("nothing changed");
        }
        batch.SetValue(root, request.key.path, {*request.value, type, std::move(data)});
    } else {
        batch.CreateKey(root, request.key.path);
    }
    const platform::RegistryError error = store_->Apply(batch);
    if (error != platform::RegistryError::None) return StoreFailure(error);
    out_ << "The operation completed successfully.\n";
    return kOk;
}

// A root can lose its values but not be deleted itself, so an empty path is refused unless /v, /ve
// or /va is given.
int RegTool::Delete(const Request& request) {
    if (request.key.path.empty() && !request.value && !request.allValues) {
        return Fail("a root key cannot be deleted");
    }
    if (const int status = OpenRegistry(Access::Change); status != kOk) return status;
    RegKeyPath stored;
    platform::RegistryKeyId id = 0;
    platform::RegistryError error = ResolveKey(*store_, request.key, &stored, &id);
    if (error == platform::RegistryError::NotFound) {
        return Fail("the key " + request.key.ToString() + " was not found");
    }
    if (error != platform::RegistryError::None) return StoreFailure(error);

    const platform::RegistryKeyId root = platform::RegistryStore::RootId(request.key.root);
    platform::RegistryBatch batch;
    // Each branch below fills the batch and words the question to match it; the store is not
    // changed until Apply.
    std::string question;
    if (request.value) {
        platform::RegistryValue value;
        error = store_->GetValue(id, *request.value, &value);
        if (error == platform::RegistryError::NotFound) {
            return Fail("the value " + ValueLabel(*request.value) + " was not found in " +
                        stored.ToString());
        }
        if (error != platform::RegistryError::None) return StoreFailure(error);
        question = "Delete the registry value " + ValueLabel(*request.value) + " (Yes/No)? ";
        batch.DeleteValue(root, request.key.path, *request.value);
    } else if (request.allValues) {
        std::vector<platform::RegistryValue> values;
        error = store_->ListValues(id, &values);
        if (error != platform::RegistryError::None) return StoreFailure(error);
        question = "Delete all values under the registry key " + stored.ToString() + " (Yes/No)? ";
        // One change for each value listed, so the key itself, its subkeys and their values are
        // not in the batch.
        for (const auto& value : values) batch.DeleteValue(root, request.key.path, value.name);
    } else {
        question = "Permanently delete the registry key " + stored.ToString() + " (Yes/No)? ";
        batch.DeleteKey(root, request.key.path);
    }
    if (!request.force && !Confirm(question)) return Fail("nothing deleted");
    error = store_->Apply(batch);
    if (error != platform::RegistryError::None) return StoreFailure(error);
    out_ << "The operation completed successfully.\n";
    return kOk;
}

int RegTool::Export(const Request& request) {
    if (const int status = OpenRegistry(Access::Read); status != kOk) return status;
    std::string text;
    std::string problem;
    const platform::RegistryError error = RegFile::Export(*store_, request.key, &text, &problem);
    if (error == platform::RegistryError::NotFound) {
        return Fail("the key " + request.key.ToString() + " was not found");
    }
    if (error == platform::RegistryError::InvalidName) {
        return Fail("cannot export " + OneLine(problem) + ": its name holds a line break");
    }
    if (error != platform::RegistryError::None) return StoreFailure(error);
    std::error_code ec;
    if (std::filesystem::exists(request.file, ec) && !request.force &&
        !Confirm("File " + request.file.string() + " exists, overwrite (Yes/No)? ")) {
        return Fail("nothing written");
    }
    if (const char* failure = WriteWholeFile(request.file, text)) {
        return Fail("cannot write " + request.file.string() + ": " + failure);
    }
    out_ << "The operation completed successfully.\n";
    return kOk;
}

int RegTool::Import(const Request& request) {
    std::error_code ec;
    if (std::filesystem::is_directory(request.file, ec)) {
        return Fail("cannot read " + request.file.string() + ": it is a folder, not a .reg file");
    }
    std::ifstream in(request.file, std::ios::binary);
    if (!in) return Fail("cannot read " + request.file.string() + ": " + std::strerror(errno));
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return Fail("cannot read " + request.file.string());
    const std::string bytes = contents.str();
    platform::RegistryBatch batch;
    int line = 0;
    std::string problem;
    if (!RegFile::Parse(bytes, &batch, &line, &problem)) {
        return Fail(request.file.string() + ":" + std::to_string(line) + ": " + problem);
    }
    if (const int status = OpenRegistry(Access::Change); status != kOk) return status;
    const platform::RegistryError error = store_->Apply(batch);
    if (error != platform::RegistryError::None) return StoreFailure(error);
    out_ << "The operation completed successfully.\n";
    return kOk;
}

}  // namespace regtool

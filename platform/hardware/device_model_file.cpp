#include "platform/hardware/device_model_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "platform/kernel/file_name_match.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

constexpr std::size_t kMaxText = 259;  // fits a 260-character buffer with its NUL
constexpr std::size_t kMaxCsdVersion = 127;
// A radio may report longer numbers than a program's buffer holds; the program cuts them.
constexpr std::size_t kMaxLineNumber = 1024;
constexpr std::size_t kMaxEntries = 64;
// The bounds are 64-bit signed, as TOML integers are, so a value is compared before it is
// narrowed.
constexpr std::int64_t kDwordMax = std::numeric_limits<DWORD>::max();
constexpr std::int64_t kLongMax = std::numeric_limits<LONG>::max();

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Reads one device.toml, keeping the first problem it meets with its line.
class ModelReader {
public:
    explicit ModelReader(std::string fileName) : file_(std::move(fileName)) {}

    // Once this holds a message, the model passed to Read may be partly filled and is not to be
    // used.
    const std::optional<std::string>& error() const { return error_; }

    void Fail(const toml::source_region& where, const std::string& message) {
        // Later messages are dropped, so reading can go on after a failure without hiding the
        // first cause.
        if (!error_) error_ = file_ + ":" + std::to_string(where.begin.line) + ": " + message;
    }

    // Refuses keys outside known, so a misspelt key is reported rather than leaving its default in
    // force unnoticed: widht under [screen] gives "unknown key screen.widht". A key added to a
    // section reader must be added to its list too, or files that use it are refused.
    void CheckKeys(const toml::table& table, std::initializer_list<std::string_view> known,
                   const std::string& prefix) {
        for (const auto& [key, node] : table) {
            if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
                Fail(key.source(), "unknown key " + prefix + std::string(key.str()));
            }
        }
    }

    // Null when absent.
    const toml::table* Table(const toml::table& parent, std::string_view key,
                             const std::string& path) {
        const toml::node* node = parent.get(key);
        if (node == nullptr) return nullptr;
        if (!node->is_table()) {
            Fail(node->source(), "expected a table [" + path + "] for " + path);
            return nullptr;
        }
        return node->as_table();
    }

    // The tables of an array of tables ([[line]]); null when absent.
    const toml::array* Tables(const toml::table& parent, std::string_view key) {
        const toml::node* node = parent.get(key);
        if (node == nullptr) return nullptr;
        const std::string name(key);
        const toml::array* array = node->as_array();
        // An empty array has no elements to check and is let through: line = [] stands for a phone
        // without lines.
        if (array == nullptr || (!array->empty() && !array->is_array_of_tables())) {
            Fail(node->source(), "expected tables [[" + name + "]] for " + name);
            return nullptr;
        }
        if (array->size() > kMaxEntries) {
            Fail(node->source(),
                 "at most " + std::to_string(kMaxEntries) + " [[" + name + "]] tables are allowed");
            return nullptr;
        }
        // From here on each element is known to be a table, which lets the callers dereference
        // as_table() without a test.
        return array;
    }

    // Reads an optional whole number within low..high, both ends included. out changes only on
    // success, so an absent key leaves the default in place. The returned node gives later checks
    // a line to report; null means absent or refused, and error_ tells which.
    template <class T>
    const toml::node* Integer(const toml::table& table, std::string_view key,
                              const std::string& path, T& out, std::int64_t low,
                              std::int64_t high) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return nullptr;
        // A float such as 240.0 is refused too, not converted.
        if (!node->is_integer()) {
            Fail(node->source(), "expected a whole number for " + path);
            return nullptr;
        }
        const std::int64_t value = node->as_integer()->get();
        // Compared as 64-bit values, because the cast below would wrap: 256 in a BYTE field would
        // become 0.
        if (value < low || value > high) {
            Fail(node->source(), path + " must be between " + std::to_string(low) + " and " +
                                     std::to_string(high) + ", not " + std::to_string(value));
            return nullptr;
        }
        out = static_cast<T>(value);
        return node;
    }

    void Boolean(const toml::table& table, std::string_view key, const std::string& path,
                 bool& out) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return;
        if (!node->is_boolean()) {
            Fail(node->source(), "expected true or false for " + path);
            return;
        }
        out = node->as_boolean()->get();
    }

    // Reads an optional string as UTF-8, with the same contract as Integer. It serves directly for
    // language and platform.type, and as the first step of Text.
    const toml::node* Utf8(const toml::table& table, std::string_view key, const std::string& path,
                           std::string& out) {
        const toml::node* node = table.get(key);
        if (node == nullptr) return nullptr;
        if (!node->is_string()) {
            Fail(node->source(), "expected a string for " + path);
            return nullptr;
        }
        const std::string& value = node->as_string()->get();
        // TOML can spell a NUL as an escape; in a NUL-terminated buffer it would cut the text
        // short.
        if (value.find('\0') != std::string::npos) {
            Fail(node->source(), path + " must not contain a NUL character");
            return nullptr;
        }
        out = value;
        return node;
    }

    // Reads an optional string as UTF-16. It works on local copies, so out keeps its default when
    // the conversion or the length check fails.
    const toml::node* Text(const toml::table& table, std::string_view key, const std::string& path,
                           std::u16string& out, std::size_t maxLength = kMaxText) {
        std::string utf8;
        const toml::node* node = Utf8(table, key, path, utf8);
        if (node == nullptr) return nullptr;
        auto text = Utf8ToUtf16(utf8);
        if (!text) {
            Fail(node->source(), path + " is not valid UTF-8");
            return nullptr;
        }
        // The length is counted in UTF-16 units: 64 characters outside the basic plane take 128
        // units and exceed a limit of 127.
        if (text->size() > maxLength) {
            Fail(node->source(),
                 path + " must be at most " + std::to_string(maxLength) + " characters long");
            return nullptr;
        }
        out = std::move(*text);
        return node;
    }

    void Read(const toml::table& root, DeviceModel& model) {
        CheckKeys(root,
                  {"language", "owner", "uptime_ms", "active_profile", "screen", "platform", "os",
                   "bluetooth", "battery", "memory", "processor", "line", "profile"},
                  "");
        if (const toml::node* node = Utf8(root, "language", "language", model.language)) {
            const bool tag = !model.language.empty() && model.language.size() <= 35 &&
                             std::all_of(model.language.begin(), model.language.end(), [](char c) {
                                 return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                        (c >= '0' && c <= '9') || c == '-';
                             });
            if (!tag) Fail(node->source(), "language must be a language tag such as \"zh-CN\"");
        }
        Text(root, "owner", "owner", model.owner);
        Integer(root, "uptime_ms", "uptime_ms", model.uptimeMs, 0, kDwordMax);
        ReadScreen(root, model.screen);
        ReadPlatform(root, model);
        ReadOs(root, model.os);
        ReadBluetooth(root, model.bluetooth);
        ReadBattery(root, model.battery);
        ReadMemory(root, model.memory);
        ReadProcessor(root, model.processor);
        ReadLines(root, model.lines);
        ReadProfiles(root, model);
    }

private:
    // Shows the pattern of the section readers: without the table nothing changes; otherwise
    // unknown keys are refused and each field is checked against its own range.
    void ReadScreen(const toml::table& root, ScreenModel& screen) {
        const toml::table* table = Table(root, "screen", "screen");
        if (table == nullptr) return;
        CheckKeys(*table, {"width", "height", "small_icon", "icon", "dpi"}, "screen.");
        // The same limit as for the host's overrides, so a size accepted here is accepted by
        // CheckModelOverrides too.
        Integer(*table, "width", "screen.width", screen.width, 1, kMaxScreenSide);
        Integer(*table, "height", "screen.height", screen.height, 1, kMaxScreenSide);
        Integer(*table, "small_icon", "screen.small_icon", screen.smallIcon, 1, 256);
        Integer(*table, "icon", "screen.icon", screen.icon, 1, 256);
        Integer(*table, "dpi", "screen.dpi", screen.dpi, 1, 1000);
    }

    // type is matched exactly, so "smartphone" is refused. An absent type leaves the platform as
    // it was.
    void ReadPlatform(const toml::table& root, DeviceModel& model) {
        const toml::table* table = Table(root, "platform", "platform");
        if (table == nullptr) return;
        CheckKeys(*table, {"type", "oem_info"}, "platform.");
        std::string type;
        if (const toml::node* node = Utf8(*table, "type", "platform.type", type)) {
            if (type == "Smartphone") {
                model.platform = PlatformType::Smartphone;
            } else if (type == "PocketPC") {
                model.platform = PlatformType::PocketPC;
            } else {
                Fail(node->source(),
                     "platform.type must be \"Smartphone\" or \"PocketPC\", not " + Quoted(type));
            }
        }
        Text(*table, "oem_info", "platform.oem_info", model.oemInfo);
    }

    void ReadOs(const toml::table& root, OsModel& os) {
        const toml::table* table = Table(root, "os", "os");
        if (table == nullptr) return;
        CheckKeys(*table, {"major", "minor", "build", "platform_id", "csd_version"}, "os.");
        Integer(*table, "major", "os.major", os.major, 0, kMaxOsVersionPart);
        Integer(*table, "minor", "os.minor", os.minor, 0, kMaxOsVersionPart);
        Integer(*table, "build", "os.build", os.build, 0, kDwordMax);
        Integer(*table, "platform_id", "os.platform_id", os.platformId, 0, 3);
        // The one call of Text with a tighter limit: 127 units instead of 259.
        Text(*table, "csd_version", "os.csd_version", os.csdVersion, kMaxCsdVersion);
    }

    void ReadBluetooth(const toml::table& root, BluetoothModel& bluetooth) {
        const toml::table* table = Table(root, "bluetooth", "bluetooth");
        if (table == nullptr) return;
        CheckKeys(*table, {"present", "mode", "radio_switch_turns_off"}, "bluetooth.");
        Boolean(*table, "present", "bluetooth.present", bluetooth.present);
        Integer(*table, "mode", "bluetooth.mode", bluetooth.mode, 0, 2);
        Boolean(*table, "radio_switch_turns_off", "bluetooth.radio_switch_turns_off",
                bluetooth.radioSwitchTurnsOff);
    }

    // Accepts 0 to 100 and 255. Integer alone would let 101 to 254 through, so it reads into a
    // local value, and out changes only after the second check: 150 is refused and the earlier
    // percentage stays.
    void Percent(const toml::table& table, std::string_view key, const std::string& path,
                 BYTE& out) {
        BYTE value = out;
        if (const toml::node* node = Integer(table, key, path, value, 0, 255)) {
            if (value > 100 && value != 255) {
                Fail(node->source(), path + " must be between 0 and 100, or 255 for unknown, not " +
                                         std::to_string(value));
                return;
            }
            out = value;
        }
    }

    void ReadBattery(const toml::table& root, BatteryModel& battery) {
        const toml::table* table = Table(root, "battery", "battery");
        if (table == nullptr) return;
        CheckKeys(*table,
                  {"ac_line", "flag", "percent", "life_time", "full_life_time", "backup_flag",
                   "backup_percent", "backup_life_time", "backup_full_life_time"},
                  "battery.");
        Integer(*table, "ac_line", "battery.ac_line", battery.acLine, 0, 255);
        Integer(*table, "flag", "battery.flag", battery.flag, 0, 255);
        Percent(*table, "percent", "battery.percent", battery.percent);
        // The lower bound is -1 because that stands for unknown; other negative numbers are
        // refused.
        Integer(*table, "life_time", "battery.life_time", battery.lifeTime, -1, kLongMax);
        Integer(*table, "full_life_time", "battery.full_life_time", battery.fullLifeTime, -1,
                kLongMax);
        Integer(*table, "backup_flag", "battery.backup_flag", battery.backupFlag, 0, 255);
        Percent(*table, "backup_percent", "battery.backup_percent", battery.backupPercent);
        Integer(*table, "backup_life_time", "battery.backup_life_time", battery.backupLifeTime, -1,
                kLongMax);
        Integer(*table, "backup_full_life_time", "battery.backup_full_life_time",
                battery.backupFullLifeTime, -1, kLongMax);
    }

    // `part` may not exceed `whole`; read after both.
    void NotAbove(const toml::node* partNode, const toml::node* wholeNode, DWORD part, DWORD whole,
                  const std::string& partPath, const std::string& wholePath) {
        if (part <= whole) return;
        // The message points at the part if the file sets it, otherwise at the whole. With
        // total_phys = 16777216 and no avail_phys, the default of 31457280 is too large and the
        // total_phys line is named. With neither node there is no line to name and nothing is
        // reported.
        const toml::node* node = partNode != nullptr ? partNode : wholeNode;
        if (node != nullptr) Fail(node->source(), partPath + " must not exceed " + wholePath);
    }

    void ReadMemory(const toml::table& root, MemoryModel& memory) {
        const toml::table* table = Table(root, "memory", "memory");
        if (table == nullptr) return;
        CheckKeys(*table,
                  {"total_phys", "avail_phys", "total_virtual", "avail_virtual", "store_size",
                   "store_free"},
                  "memory.");
        const auto* totalPhys =
            Integer(*table, "total_phys", "memory.total_phys", memory.totalPhys, 0, kDwordMax);
        const auto* availPhys =
            Integer(*table, "avail_phys", "memory.avail_phys", memory.availPhys, 0, kDwordMax);
        const auto* totalVirtual = Integer(*table, "total_virtual", "memory.total_virtual",
                                           memory.totalVirtual, 0, kDwordMax);
        const auto* availVirtual = Integer(*table, "avail_virtual", "memory.avail_virtual",
                                           memory.availVirtual, 0, kDwordMax);
        const auto* storeSize =
            Integer(*table, "store_size", "memory.store_size", memory.storeSize, 0, kDwordMax);
        const auto* storeFree =
            Integer(*table, "store_free", "memory.store_free", memory.storeFree, 0, kDwordMax);
        if (error_) return;
        NotAbove(availPhys, totalPhys, memory.availPhys, memory.totalPhys, "memory.avail_phys",
                 "memory.total_phys");
        NotAbove(availVirtual, totalVirtual, memory.availVirtual, memory.totalVirtual,
                 "memory.avail_virtual", "memory.total_virtual");
        NotAbove(storeFree, storeSize, memory.storeFree, memory.storeSize, "memory.store_free",
                 "memory.store_size");
    }

    void ReadProcessor(const toml::table& root, ProcessorModel& processor) {
        const toml::table* table = Table(root, "processor", "processor");
        if (table == nullptr) return;
        CheckKeys(*table,
                  {"architecture", "type", "level", "revision", "count", "active_mask", "page_size",
                   "allocation_granularity", "minimum_address", "maximum_address"},
                  "processor.");
        // WORD fields stop at 0xFFFF, the largest value they hold.
        Integer(*table, "architecture", "processor.architecture", processor.architecture, 0,
                0xFFFF);
        Integer(*table, "type", "processor.type", processor.type, 0, kDwordMax);
        Integer(*table, "level", "processor.level", processor.level, 0, 0xFFFF);
        Integer(*table, "revision", "processor.revision", processor.revision, 0, 0xFFFF);
        Integer(*table, "count", "processor.count", processor.count, 1, 32);
        Integer(*table, "active_mask", "processor.active_mask", processor.activeMask, 0, kDwordMax);
        Integer(*table, "page_size", "processor.page_size", processor.pageSize, 1, kDwordMax);
        Integer(*table, "allocation_granularity", "processor.allocation_granularity",
                processor.allocationGranularity, 1, kDwordMax);
        const auto* low = Integer(*table, "minimum_address", "processor.minimum_address",
                                  processor.minimumAddress, 0, kDwordMax);
        const auto* high = Integer(*table, "maximum_address", "processor.maximum_address",
                                   processor.maximumAddress, 0, kDwordMax);
        if (error_) return;
        // Given maximum_address = 0x1000 alone, the default minimum of 0x00010000 is above it and
        // the maximum_address line is named.
        NotAbove(low, high, processor.minimumAddress, processor.maximumAddress,
                 "processor.minimum_address", "processor.maximum_address");
    }

    void ReadLines(const toml::table& root, std::vector<LineDeviceModel>& lines) {
        const toml::array* array = Tables(root, "line");
        if (array == nullptr) return;
        std::vector<LineDeviceModel> read;
        for (std::size_t i = 0; i < array->size(); ++i) {
            const toml::table& table = *array->get(i)->as_table();
            const std::string p = "line[" + std::to_string(i) + "].";
            LineDeviceModel line;
            CheckKeys(
                table,
                {"name", "api_low", "api_high", "opens", "equipment_state", "radio_support", "sim",
                 "manufacturer", "model", "revision", "serial_number", "subscriber_number"},
                p);
            Text(table, "name", p + "name", line.name);
            const auto* low = Integer(table, "api_low", p + "api_low", line.apiLow, 0, kDwordMax);
            const auto* high =
                Integer(table, "api_high", p + "api_high", line.apiHigh, 0, kDwordMax);
            Boolean(table, "opens", p + "opens", line.opens);
            Integer(table, "equipment_state", p + "equipment_state", line.equipmentState, 1, 5);
            Integer(table, "radio_support", p + "radio_support", line.radioSupport, 1, 3);
            Boolean(table, "sim", p + "sim", line.sim);
            Text(table, "manufacturer", p + "manufacturer", line.manufacturer);
            Text(table, "model", p + "model", line.model);
            Text(table, "revision", p + "revision", line.revision);
            Text(table, "serial_number", p + "serial_number", line.serialNumber, kMaxLineNumber);
            Text(table, "subscriber_number", p + "subscriber_number", line.subscriberNumber,
                 kMaxLineNumber);
            if (error_) return;
            if (line.apiLow > line.apiHigh) {
                const toml::node* node = high != nullptr ? high : low;
                Fail(node->source(), p + "api_low must not exceed " + p + "api_high");
                return;
            }
            read.push_back(std::move(line));
        }
        lines = std::move(read);
    }

    // Reads the profile list, if given, and then settles which profile is active. On success
    // activeProfile equals the key of a listed profile, or is empty when the list is empty.
    void ReadProfiles(const toml::table& root, DeviceModel& model) {
        // The node is kept until the end, to tell a name given in the file from the default one.
        const toml::node* activeNode =
            Text(root, "active_profile", "active_profile", model.activeProfile);
        const toml::array* array = Tables(root, "profile");
        if (array != nullptr) {
            std::vector<ProfileModel> read;
            for (std::size_t i = 0; i < array->size(); ++i) {
                const toml::table& table = *array->get(i)->as_table();
                const std::string p = "profile[" + std::to_string(i) + "].";
                ProfileModel profile;
                CheckKeys(table,
                          {"key", "name", "order", "ring", "alarm", "notification", "system"}, p);
                const toml::node* keyNode = Text(table, "key", p + "key", profile.key);
                if (error_) return;
                // key has no default that could stand in, so it is required. The error test comes
                // first because a refused key gives a null node as well.
                if (keyNode == nullptr) {
                    Fail(table.source(), p + "key is missing");
                    return;
                }
                // A backslash separates registry keys, so a key with one would name a nested key
                // rather than a single subkey.
                if (profile.key.empty() || profile.key.find(u'\\') != std::u16string::npos) {
                    Fail(keyNode->source(), p + "key must be a registry key name, not empty and "
                                                "without a backslash");
                    return;
                }
                // Uses FileNamesEqual, the same comparison that finds the active profile below;
                // two keys that it holds equal would make that search ambiguous.
                for (const ProfileModel& earlier : read) {
                    if (FileNamesEqual(earlier.key, profile.key)) {
                        Fail(keyNode->source(), p + "key repeats the key of an earlier profile");
                        return;
                    }
                }
                // Set before the name is read, so a profile without a name shows its key.
                profile.name = profile.key;
                Text(table, "name", p + "name", profile.name);
                Integer(table, "order", p + "order", profile.order, 0, 1000);
                Integer(table, "ring", p + "ring", profile.ring, 0, 5);
                Integer(table, "alarm", p + "alarm", profile.alarm, 0, 5);
                Integer(table, "notification", p + "notification", profile.notification, 0, 5);
                Integer(table, "system", p + "system", profile.system, 0, 5);
                if (error_) return;
                read.push_back(std::move(profile));
            }
            // profile = [] arrives here with an empty list and removes the default profiles.
            model.profiles = std::move(read);
        }
        // A refused active_profile leaves the default name in place, which must not be looked up
        // as if the file had meant it.
        if (error_) return;
        const auto named = std::find_if(model.profiles.begin(), model.profiles.end(),
                                        [&](const ProfileModel& profile) {
                                            return FileNamesEqual(profile.key, model.activeProfile);
                                        });
        if (named != model.profiles.end()) {
            // Takes over the spelling used in the list, so the two strings are identical from here
            // on.
            model.activeProfile = named->key;
        } else if (activeNode != nullptr) {
            // Only a name from the file is an error. The default "Normal" may be missing from a
            // custom list, and then the next branch picks a profile instead.
            Fail(activeNode->source(), "active_profile names no [[profile]] key");
        } else {
            // Left out: the first profile of the list is in use.
            const auto first = std::min_element(
                model.profiles.begin(), model.profiles.end(),
                [](const ProfileModel& a, const ProfileModel& b) { return a.order < b.order; });
            // The lowest order wins, and on a tie the one listed earlier: with Quiet at 2 and Loud
            // at 1, Loud is active. An empty list gives an empty key.
            model.activeProfile = first != model.profiles.end() ? first->key : std::u16string();
        }
    }

    std::string file_;
    // Set once and not cleared. The value readers return null both for an absent key and for a
    // refused value, and this tells the two apart.
    std::optional<std::string> error_;
};

// TOML basic strings: UTF-8 as it is, quotes, backslashes and controls escaped.
std::string TomlString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // TOML does not allow these characters unescaped in a basic string.
                if (byte < 0x20 || byte == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", byte);
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Text that Utf16ToUtf8 cannot convert is written as an empty string.
std::string TomlString(std::u16string_view text) {
    return TomlString(Utf16ToUtf8(text).value_or(std::string()));
}

// TOML has hexadecimal integers, so ModelReader takes this form as it does decimals: 0x00010004 is
// read as 65540.
std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Builds the text of device.toml by appending in call order. Table opens a section, and the fields
// that follow belong to it until the next header.
class ModelWriter {
public:
    void Comment(std::string_view text) { out_ += "# " + std::string(text) + "\n"; }
    void Blank() { out_ += "\n"; }
    void Table(std::string_view header) { out_ += "\n" + std::string(header) + "\n"; }
    // value goes out as it is, so a string must have been through TomlString first, which adds the
    // quotes and escapes.
    void Field(std::string_view comment, std::string_view key, const std::string& value) {
        Comment(comment);
        out_ += std::string(key) + " = " + value + "\n";
    }
    // Callers spell out std::int64_t{...}: a plain DWORD or int would suit this overload and the
    // bool one equally well and not compile. The braces also refuse a conversion that could lose
    // bits.
    void Field(std::string_view comment, std::string_view key, std::int64_t value) {
        Field(comment, key, std::to_string(value));
    }
    void Field(std::string_view comment, std::string_view key, bool value) {
        // The std::string is needed: a bare literal converts to bool in preference to std::string,
        // and this overload would call itself without end.
        Field(comment, key, std::string(value ? "true" : "false"));
    }
    // Moves the text out of the writer, so it belongs after the last field.
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// The file is mostly comments, and the parser reads a comment a character at a time,
// checking each. A line that is a comment of printable ASCII alone is emptied before the
// parse (the line itself kept, so that lines count the same): the parser accepts such a
// comment whatever it says, so the model read and every error stay the same. Nothing is
// emptied in a text with a multi-line string, where a line beginning with '#' may be part
// of the string.
std::string WithoutPlainCommentLines(std::string_view text) {
    if (text.find("\"\"\"") != std::string_view::npos || text.find("'''") != std::string_view::npos)
        return std::string(text);
    std::string kept;
    kept.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const std::size_t hash = line.find_first_not_of(" \t");
        std::string_view comment;
        if (hash != std::string_view::npos && line[hash] == '#') comment = line.substr(hash);
        // A line ending in CR LF keeps its CR.
        if (end < text.size() && comment.ends_with('\r')) comment.remove_suffix(1);
        const bool plain =
            !comment.empty() && std::all_of(comment.begin(), comment.end(), [](char c) {
                return c == '\t' || (c >= 0x20 && c <= 0x7E);
            });
        if (plain) {
            kept.append(line.substr(0, hash));
            kept.append(line.substr(hash + comment.size()));
        } else {
            kept.append(line);
        }
        if (end < text.size()) kept.push_back('\n');
        start = end + 1;
    }
    return kept;
}

}  // namespace

std::optional<std::string> ParseDeviceModel(std::string_view text, const std::string& fileName,
                                            DeviceModel& out) {
    toml::table root;
    try {
        root = toml::parse(WithoutPlainCommentLines(text), fileName);
    } catch (const toml::parse_error& error) {
        std::string description(error.description());
        std::replace(description.begin(), description.end(), '\n', ' ');
        return fileName + ":" + std::to_string(error.source().begin.line) + ": " + description;
    }
    DeviceModel model;
    ModelReader reader(fileName);
    reader.Read(root, model);
    if (reader.error()) return reader.error();
    out = std::move(model);
    return std::nullopt;
}

std::string WriteDeviceModel(const DeviceModel& m) {
    ModelWriter w;
    w.Comment("The phone's model: what this phone is and what it reports. Any field may be left");
    w.Comment("out and then takes its default. The phone reads this file when it starts.");
    w.Blank();
    w.Field("Language of the system's texts and applets, as a language tag.", "language",
            TomlString(m.language));
    w.Field("The owner's name, as the phone's owner settings keep it.", "owner",
            TomlString(m.owner));
    w.Field(
        "Milliseconds the phone has been up when a run starts, as GetTickCount counts them; "
        "a restart counts from 0.",
        "uptime_ms", std::int64_t{m.uptimeMs});
    w.Field("The key of the sound profile in use at power-on, one of the [[profile]] keys below.",
            "active_profile", TomlString(m.activeProfile));

    w.Table("[screen]");
    w.Field("Width of the screen in pixels (1-8192).", "width", std::int64_t{m.screen.width});
    w.Field("Height of the screen in pixels (1-8192).", "height", std::int64_t{m.screen.height});
    w.Field("Side of a small icon in pixels, as in the title bar's notification area.",
            "small_icon", std::int64_t{m.screen.smallIcon});
    w.Field("Side of a large icon in pixels.", "icon", std::int64_t{m.screen.icon});
    w.Field("Pixels per inch, by which point sizes of fonts become pixels.", "dpi",
            std::int64_t{m.screen.dpi});

    w.Table("[platform]");
    w.Field("\"Smartphone\" (keypad, no touch screen) or \"PocketPC\" (touch screen).", "type",
            TomlString(std::string_view(m.platform == PlatformType::PocketPC ? "PocketPC"
                                                                             : "Smartphone")));
    w.Field("The maker's name of the device, reported as its OEM information.", "oem_info",
            TomlString(m.oemInfo));

    w.Table("[os]");
    w.Field("Major version of the system: 5 for Windows Mobile 5.0 and 6.", "major",
            std::int64_t{m.os.major});
    w.Field("Minor version: 1 is Windows Mobile 5.0, 2 is Windows Mobile 6.", "minor",
            std::int64_t{m.os.minor});
    w.Field("Build number of the system.", "build", std::int64_t{m.os.build});
    w.Field("Platform id: 3 is Windows CE.", "platform_id", std::int64_t{m.os.platformId});
    w.Field("Service-pack text, at most 127 characters.", "csd_version",
            TomlString(m.os.csdVersion));

    w.Table("[bluetooth]");
    w.Field("Whether the phone has Bluetooth at all.", "present", m.bluetooth.present);
    w.Field("Mode at power-on: 0 off, 1 on, 2 discoverable.", "mode",
            std::int64_t{m.bluetooth.mode});
    w.Field("Whether switching the phone radio off turns Bluetooth off too.",
            "radio_switch_turns_off", m.bluetooth.radioSwitchTurnsOff);

    w.Table("[battery]");
    w.Field("Mains power: 0 off-line, 1 on-line, 255 unknown.", "ac_line",
            std::int64_t{m.battery.acLine});
    w.Field("Main battery: 1 high, 2 low, 4 critical, 8 charging, 128 no battery.", "flag",
            std::int64_t{m.battery.flag});
    w.Field("Main battery charge in percent (0-100, 255 unknown).", "percent",
            std::int64_t{m.battery.percent});
    w.Field("Main battery: seconds of use left, -1 unknown.", "life_time",
            std::int64_t{m.battery.lifeTime});
    w.Field("Main battery: seconds of use when full, -1 unknown.", "full_life_time",
            std::int64_t{m.battery.fullLifeTime});
    w.Field("Backup battery: 1 high, 2 low, 4 critical, 8 charging, 128 no battery.", "backup_flag",
            std::int64_t{m.battery.backupFlag});
    w.Field("Backup battery charge in percent (0-100, 255 unknown).", "backup_percent",
            std::int64_t{m.battery.backupPercent});
    w.Field("Backup battery: seconds of use left, -1 unknown.", "backup_life_time",
            std::int64_t{m.battery.backupLifeTime});
    w.Field("Backup battery: seconds of use when full, -1 unknown.", "backup_full_life_time",
            std::int64_t{m.battery.backupFullLifeTime});

    w.Table("[memory]");
    w.Field("Program memory in bytes.", "total_phys", std::int64_t{m.memory.totalPhys});
    w.Field("Program memory free, in bytes.", "avail_phys", std::int64_t{m.memory.availPhys});
    w.Field("Address space of a process in bytes.", "total_virtual",
            std::int64_t{m.memory.totalVirtual});
    w.Field("Address space free, in bytes.", "avail_virtual", std::int64_t{m.memory.availVirtual});
    w.Field("Storage memory in bytes.", "store_size", std::int64_t{m.memory.storeSize});
    w.Field("Storage memory free, in bytes.", "store_free", std::int64_t{m.memory.storeFree});

    w.Table("[processor]");
    w.Field("Architecture: 0 Intel, 1 MIPS, 4 SHx, 5 ARM.", "architecture",
            std::int64_t{m.processor.architecture});
    w.Field("Processor type: 2577 StrongARM, 1824 ARM270, 10003 SH3, 4000 R4000, ...", "type",
            std::int64_t{m.processor.type});
    w.Field("Processor level: 4 is ARM version 4.", "level", std::int64_t{m.processor.level});
    w.Field("Processor revision.", "revision", std::int64_t{m.processor.revision});
    w.Field("Number of processors (1-32).", "count", std::int64_t{m.processor.count});
    w.Field("Mask of the active processors.", "active_mask", std::int64_t{m.processor.activeMask});
    w.Field("Page size in bytes.", "page_size", std::int64_t{m.processor.pageSize});
    w.Field("Allocation granularity in bytes.", "allocation_granularity",
            std::int64_t{m.processor.allocationGranularity});
    w.Field("Lowest address a program may use.", "minimum_address",
            Hex(m.processor.minimumAddress));
    w.Field("Highest address a program may use.", "maximum_address",
            Hex(m.processor.maximumAddress));

    for (const LineDeviceModel& line : m.lines) {
        w.Table("[[line]]");
        w.Field("Name of the line device; the phone's own is \"Cellular Line\".", "name",
                TomlString(line.name));
        w.Field("Lowest line API version supported (0x00010004 is 1.4).", "api_low",
                Hex(line.apiLow));
        w.Field("Highest line API version supported (0x00020000 is 2.0).", "api_high",
                Hex(line.apiHigh));
        w.Field("Whether the line can be opened.", "opens", line.opens);
        w.Field(
            "Radio at power-on: 1 off (flight mode), 2 receive only, 3 send only, 4 neither, "
            "5 full.",
            "equipment_state", std::int64_t{line.equipmentState});
        w.Field("Radio support reported with the equipment state: 1 off, 2 on, 3 unknown.",
                "radio_support", std::int64_t{line.radioSupport});
        w.Field("Whether a SIM card is in; without one the general information cannot be read.",
                "sim", line.sim);
        w.Field("Maker of the radio.", "manufacturer", TomlString(line.manufacturer));
        w.Field("Model of the radio.", "model", TomlString(line.model));
        w.Field("Firmware revision of the radio.", "revision", TomlString(line.revision));
        w.Field("Serial number of the handset (the IMEI), at most 1024 characters.",
                "serial_number", TomlString(line.serialNumber));
        w.Field("Subscriber number of the SIM (the IMSI), at most 1024 characters.",
                "subscriber_number", TomlString(line.subscriberNumber));
    }

    for (const ProfileModel& profile : m.profiles) {
        w.Table("[[profile]]");
        w.Field("Key of the profile under ControlPanel\\Profiles.", "key", TomlString(profile.key));
        w.Field("Name the phone shows for it.", "name", TomlString(profile.name));
        w.Field("Its place in the profile list, from 1.", "order", std::int64_t{profile.order});
        w.Field("Ring volume (0-5).", "ring", std::int64_t{profile.ring});
        w.Field("Alarm volume (0-5).", "alarm", std::int64_t{profile.alarm});
        w.Field("Notification volume (0-5).", "notification", std::int64_t{profile.notification});
        w.Field("System sound volume (0-5).", "system", std::int64_t{profile.system});
    }
    return w.Take();
}

}  // namespace platform

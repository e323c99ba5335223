#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_value.h"

namespace regtool {

// Strict UTF-8 to UTF-16: false for bytes that are not UTF-8, save the three-byte form of
// an unpaired surrogate that the registry writes for such names.
bool DecodeUtf8(std::string_view text, std::u16string* out);
// Text as the bytes of a REG_SZ value: UTF-16LE, with its terminator.
std::vector<std::uint8_t> StringBytes(std::u16string_view text);

// Null for a value name the tool may write, else what is wrong with it: at most 16383
// characters, and no line break (no .reg file could hold it).
const char* ValueNameProblem(std::u16string_view name);
// Null for a key path the tool may write, else what is wrong with it: no line break in any
// of its names, for the same reason.
const char* KeyNameProblem(std::u16string_view path);
// Text for a one-line message: a line break shows as \r or \n.
std::string OneLine(std::string_view text);

// Four bytes as a little-endian number.
std::uint32_t ReadLe32(const std::vector<std::uint8_t>& data);

// "REG_SZ", "REG_DWORD" ...; "REG_0x1234" for numbers without a name.
std::string TypeName(std::uint32_t type);
// The type of a name (any case); false for an unknown one.
bool ParseTypeName(std::string_view name, std::uint32_t* type);

// A value's data as the query command shows it.
std::string DisplayData(const platform::RegistryValue& value);
// Command-line data for a value of type, or null with *error set.
bool ParseData(std::uint32_t type, std::string_view text, std::vector<std::uint8_t>* data,
               std::string* error);

}  // namespace regtool

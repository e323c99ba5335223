/*
 * Builds a record in a growing byte buffer and copies it out to fit the caller's size. Adding a
 * text appends it after the fixed part and notes which fields describe it, so that the copy can
 * clear those fields when the whole does not fit.
 */
#include "platform/telephony/variable_record.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kNeededSizeOffset = 4;
constexpr std::size_t kUsedSizeOffset = 8;

DWORD ReadDword(const void* at) {
    DWORD value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteDword(void* at, DWORD value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

void VariableRecord::SetDword(std::size_t offset, DWORD value) {
    WriteDword(bytes_.data() + offset, value);
}

void VariableRecord::AddText(std::size_t sizeField, std::size_t offsetField,
                             std::u16string_view text) {
    sizeFields_.push_back(sizeField);
    offsetFields_.push_back(offsetField);
    if (text.empty()) {
        SetDword(sizeField, 0);
        SetDword(offsetField, 0);
        return;
    }
    const std::size_t offset = bytes_.size();
    const std::size_t size = (text.size() + 1) * sizeof(char16_t);
    // For "AB" the size is 6 bytes and the buffer grows by 8; the zero fill supplies the NUL and
    // the padding.
    bytes_.resize(offset + (size + 3) / 4 * 4, 0);
    std::memcpy(bytes_.data() + offset, text.data(), text.size() * sizeof(char16_t));
    SetDword(sizeField, static_cast<DWORD>(size));
    SetDword(offsetField, static_cast<DWORD>(offset));
}

void VariableRecord::CopyTo(void* record) const {
    auto* out = static_cast<BYTE*>(record);
    const DWORD total = ReadDword(out);
    std::vector<BYTE> bytes = bytes_;
    DWORD used = neededSize();
    // The text fields are zeroed so that no offset points past the copied data. With a fixed part
    // of 292 and 348 needed, a total of 300 uses 292 and a total of 240 uses 240.
    if (total < used) {
        bytes.resize(fixedSize_);
        for (std::size_t field : sizeFields_) WriteDword(bytes.data() + field, 0);
        for (std::size_t field : offsetFields_) WriteDword(bytes.data() + field, 0);
        used = static_cast<DWORD>(std::min<std::size_t>(total, fixedSize_));
    }
    WriteDword(bytes.data(), total);
    WriteDword(bytes.data() + kNeededSizeOffset, neededSize());
    WriteDword(bytes.data() + kUsedSizeOffset, used);
    std::memcpy(out, bytes.data(), used);
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "wintypes.h"

namespace platform {

// A record of the line API's variable size: a fixed part that begins with dwTotalSize,
// dwNeededSize and dwUsedSize, followed by texts that fields of the fixed part point to
// by size and offset. Built whole here, then handed to the caller's buffer as far as it
// goes.
class VariableRecord {
public:
    explicit VariableRecord(std::size_t fixedSize) : bytes_(fixedSize, 0), fixedSize_(fixedSize) {}

    void SetDword(std::size_t offset, DWORD value);
    // Appends `text` with its NUL (a whole number of DWORDs, so that what follows stays
    // aligned) and sets its size in bytes (NUL included) and its offset in the fields at
    // `sizeField` and `offsetField`. An empty text is left out: size and offset 0.
    void AddText(std::size_t sizeField, std::size_t offsetField, std::u16string_view text);

    DWORD neededSize() const { return static_cast<DWORD>(bytes_.size()); }

    // Fills the caller's record, whose dwTotalSize says how large it is: all of it when it
    // holds everything, else the fixed part as far as it goes with every text left out.
    // dwTotalSize stays as the caller set it.
    void CopyTo(void* record) const;

private:
    std::vector<BYTE> bytes_;
    std::size_t fixedSize_;
    std::vector<std::size_t> sizeFields_;
    std::vector<std::size_t> offsetFields_;
};

}  // namespace platform

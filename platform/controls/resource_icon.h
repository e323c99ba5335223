#pragma once

#include <cstddef>
#include <span>

#include "wingdi.h"

namespace platform {

// The icon `name` of a module's resources (RT_GROUP_ICON: the bytes of an .ico file),
// taking the picture whose size is nearest to cx × cy (0 × 0: the system's icon size).
// Null when it is missing or unreadable. The caller destroys it.
HICON LoadResourceIcon(HINSTANCE instance, LPCWSTR name, int cx, int cy);

// The same from the bytes of an .ico file. Pictures stored as BMP data with 1, 4, 8, 24
// or 32 bits are read (32 bits with their alpha channel); PNG pictures are skipped.
HICON IconFromIcoFile(std::span<const std::byte> file, int cx, int cy);

}  // namespace platform

#pragma once

#include <string>

#include "wintypes.h"

namespace platform {

// The two labels of the soft-key bar, each centred over its key.
struct SoftKeyLabels {
    std::u16string left;
    bool leftEnabled = true;
    std::u16string right;
    bool rightEnabled = true;
};

class SoftKeyBarPainter {
public:
    static void Paint(HDC dc, const RECT& rect, const SoftKeyLabels& labels);
};

}  // namespace platform

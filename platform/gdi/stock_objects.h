#pragma once

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"

namespace platform {

// The objects every context starts with and GetStockObject hands out; their handles
// survive DeleteObject. Also the brushes of the system colours.
class StockObjects {
public:
    static StockObjects& Instance();

    // Null for an index that names no stock object.
    void* Handle(int index) const;
    void* SysColorBrush(int index) const;

    std::shared_ptr<Pen> blackPen;
    std::shared_ptr<Brush> whiteBrush;
    std::shared_ptr<Font> systemFont;
    std::shared_ptr<Bitmap> defaultBitmap;  // 1 × 1 monochrome, in every new memory context
    void* blackPenHandle = nullptr;
    void* whiteBrushHandle = nullptr;
    void* systemFontHandle = nullptr;
    void* defaultBitmapHandle = nullptr;

    static constexpr int kSysColorCount = 29;

private:
    StockObjects();
    void* handles_[18] = {};
    void* sysBrushes_[kSysColorCount] = {};
};

// The system colour of an index, with or without the index flag; CLR_INVALID-free: an
// unknown index gives black.
COLORREF SystemColor(int index, bool* known = nullptr);

}  // namespace platform

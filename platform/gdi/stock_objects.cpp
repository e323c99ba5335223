#include "platform/gdi/stock_objects.h"

#include "platform/gdi/gdi_handle_table.h"
#include "wingdi.h"

namespace platform {

namespace {

// A Windows Mobile 6 Smartphone: dark blue captions, white windows, blue selection.
constexpr COLORREF kSysColors[StockObjects::kSysColorCount] = {
    RGB(200, 200, 200),  // 0 scroll bar
    RGB(0, 0, 0),        // 1 background (the home screen draws its own)
    RGB(16, 52, 107),    // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(255, 255, 255),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(192, 192, 192),  // 10 active border
    RGB(192, 192, 192),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(41, 98, 181),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(206, 218, 239),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(224, 224, 224),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(64, 64, 64),     // 21 3D dark shadow
    RGB(224, 224, 224),  // 22 3D light
    RGB(0, 0, 0),        // 23 info text
    RGB(255, 255, 225),  // 24 info background
    RGB(255, 255, 255),  // 25 static
    RGB(0, 0, 0),        // 26 static text
    RGB(58, 110, 180),   // 27 active caption gradient
    RGB(170, 170, 170),  // 28 inactive caption gradient
};

}  // namespace

COLORREF SystemColor(int index, bool* known) {
    int i = index & ~SYS_COLOR_INDEX_FLAG;
    bool ok = i >= 0 && i < StockObjects::kSysColorCount;
    if (known != nullptr) *known = ok;
    return ok ? kSysColors[i] : RGB(0, 0, 0);
}

StockObjects& StockObjects::Instance() {
    static StockObjects* stock = new StockObjects();
    return *stock;
}

StockObjects::StockObjects() {
    auto& table = GdiHandleTable::Instance();
    auto brush = [&](bool null, COLORREF c) {
        return table.AddPermanent(std::make_shared<Brush>(null, c));
    };
    whiteBrush = std::make_shared<Brush>(false, RGB(255, 255, 255));
    whiteBrushHandle = table.AddPermanent(whiteBrush);
    handles_[WHITE_BRUSH] = whiteBrushHandle;
    handles_[LTGRAY_BRUSH] = brush(false, RGB(192, 192, 192));
    handles_[GRAY_BRUSH] = brush(false, RGB(128, 128, 128));
    handles_[DKGRAY_BRUSH] = brush(false, RGB(64, 64, 64));
    handles_[BLACK_BRUSH] = brush(false, RGB(0, 0, 0));
    handles_[NULL_BRUSH] = brush(true, 0);
    handles_[WHITE_PEN] =
        table.AddPermanent(std::make_shared<Pen>(Pen::Style::Solid, 1, RGB(255, 255, 255)));
    blackPen = std::make_shared<Pen>(Pen::Style::Solid, 1, RGB(0, 0, 0));
    blackPenHandle = table.AddPermanent(blackPen);
    handles_[BLACK_PEN] = blackPenHandle;
    handles_[NULL_PEN] = table.AddPermanent(std::make_shared<Pen>(Pen::Style::Null, 1, 0));

    // "System" 9 points at 96 dots per inch: 12-pixel characters.
    LOGFONTW system;
    system.lfHeight = -12;
    system.lfWeight = FW_NORMAL;
    const char16_t name[] = u"System";
    for (std::size_t i = 0; i < sizeof name / sizeof name[0]; ++i) system.lfFaceName[i] = name[i];
    systemFont = Font::Create(system);
    systemFontHandle = table.AddPermanent(systemFont);
    handles_[SYSTEM_FONT] = systemFontHandle;
    handles_[DEFAULT_GUI_FONT] = systemFontHandle;

    defaultBitmap = Bitmap::Create(1, 1, 1, Bitmap::Kind::Ddb);
    defaultBitmapHandle = table.AddPermanent(defaultBitmap);

    for (int i = 0; i < kSysColorCount; ++i) sysBrushes_[i] = brush(false, kSysColors[i]);
}

void* StockObjects::Handle(int index) const {
    if (index < 0 || index >= static_cast<int>(sizeof handles_ / sizeof handles_[0]))
        return nullptr;
    return handles_[index];
}

void* StockObjects::SysColorBrush(int index) const {
    int i = index & ~SYS_COLOR_INDEX_FLAG;
    if (i < 0 || i >= kSysColorCount) return nullptr;
    return sysBrushes_[i];
}

}  // namespace platform

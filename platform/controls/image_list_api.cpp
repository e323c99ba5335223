// The image-list functions: check the arguments, find the list, hand over to ImageList.
#include <optional>

#include "commctrl.h"
#include "platform/controls/bitmap_pixels.h"
#include "platform/controls/image_list.h"
#include "platform/controls/image_list_table.h"

using platform::ImageList;
using platform::ImageListTable;

namespace {

// Larger images than any screen are refused rather than allocated.
constexpr int kMaxImageSide = 1024;

// The returned shared pointer keeps the list alive for the whole call, even if its handle is
// removed from the table meanwhile. A handle the table does not know gives null, which the callers
// turn into their own failure value.
std::shared_ptr<ImageList> Find(HIMAGELIST himl) { return ImageListTable::Instance().Get(himl); }

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int) {
    // Each side must lie in 1 to kMaxImageSide, so 1024 passes and 1025 fails.
    if (cx <= 0 || cy <= 0 || cx > kMaxImageSide || cy > kMaxImageSide) return nullptr;
    // The list gets a mask when ILC_MASK is set; the last argument, the growth step, is ignored.
    return ImageListTable::Instance().Add(
        std::make_shared<ImageList>(cx, cy, (flags & ILC_MASK) != 0, cInitial));
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
    return ImageListTable::Instance().Remove(himl) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
    auto list = Find(himl);
    return list ? list->count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    auto list = Find(himl);
    // On failure neither output is written.
    if (!list || cx == nullptr || cy == nullptr) return FALSE;
    *cx = list->width();
    *cy = list->height();
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
    auto list = Find(himl);
    if (!list) return -1;
    std::optional<platform::Surface> image = platform::ReadBitmapPixels(hbmImage);
    if (!image) return -1;
    std::optional<platform::Surface> mask;
    // A mask handed to a list without masks is ignored, not an error.
    if (hbmMask != nullptr && list->masked()) {
        mask = platform::ReadBitmapPixels(hbmMask);
        // A mask that was given but cannot be read fails the whole call before anything is added.
        if (!mask) return -1;
    }
    return list->AddStrip(*image, mask ? &*mask : nullptr);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
    auto list = Find(himl);
    if (!list) return -1;
    std::optional<platform::Surface> image = platform::ReadBitmapPixels(hbmImage);
    if (!image) return -1;
    return list->AddStripKeyed(*image, crMask);
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
    auto list = Find(himl);
    if (!list) return -1;
    ICONINFO info;
    if (hicon == nullptr || !GetIconInfo(hicon, &info)) return -1;
    std::optional<platform::Surface> mask = platform::ReadBitmapPixels(info.hbmMask);
    std::optional<platform::Surface> color;
    if (info.hbmColor != nullptr) color = platform::ReadBitmapPixels(info.hbmColor);
    // GetIconInfo hands over bitmaps the caller must delete. Both go here, after their pixels are
    // copied and before the early returns below, so no path leaks them.
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (!mask) return -1;
    // The handle is already deleted; here it only tells whether the icon had a colour bitmap.
    if (info.hbmColor == nullptr) {
        // A monochrome icon: the AND half above the XOR half, in one bitmap.
        int half = mask->height() / 2;
        if (half <= 0) return -1;
        // A 32x64 mask gives half = 32: rows 0 to 31 become the mask and rows 32 to 63 the image.
        platform::Surface andHalf(mask->width(), half);
        platform::Surface xorHalf(mask->width(), half);
        for (int y = 0; y < half; ++y) {
            for (int x = 0; x < mask->width(); ++x) {
                andHalf.Set(x, y, mask->At(x, y));
                xorHalf.Set(x, y, mask->At(x, y + half));
            }
        }
        return list->Replace(i, xorHalf, &andHalf);
    }
    if (!color) return -1;
    return list->Replace(i, *color, &*mask);
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
    auto list = Find(himl);
    return list && list->Remove(i) ? TRUE : FALSE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
    auto list = Find(himl);
    return list && list->Draw(hdcDst, i, x, y, fStyle) ? TRUE : FALSE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
    auto list = Find(himl);
    // CLR_NONE is also the answer for an unknown handle.
    return list ? list->SetBkColor(clrBk) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
    auto list = Find(himl);
    return list ? list->bkColor() : CLR_NONE;
}

#include "platform/controls/static_control.h"

#include <memory>
#include <string>

#include "platform/controls/control_proc.h"
#include "platform/controls/resource_icon.h"

namespace platform {

namespace {

// The resource a name stands for: a number (MAKEINTRESOURCE, or "#105"), or the name.
LPCWSTR ResourceName(LPCWSTR name, std::u16string& storage) {
    // Numeric names and null pass through unchanged; dereferencing a number as a string would
    // crash.
    if (name == nullptr || IS_INTRESOURCE(name)) return name;
    if (name[0] == u'#') {
        unsigned id = 0;
        for (const WCHAR* p = name + 1; *p != 0; ++p) {
            // The limit is tested before each multiplication, so the number cannot overflow
            // however many digits follow. "#105" runs through 1, 10 and 105; a character other
            // than a digit makes the name invalid.
            if (*p < u'0' || *p > u'9' || id > 0xFFFF) return nullptr;
            id = id * 10 + static_cast<unsigned>(*p - u'0');
        }
        // Needed for the last digit, which the loop does not check again: "#70000" leaves the loop
        // with 70000 and is refused here.
        return id <= 0xFFFF ? MAKEINTRESOURCEW(id) : nullptr;
    }
    // The result points into the caller's storage, which must therefore outlive its use.
    storage = name;
    return storage.empty() ? nullptr : storage.c_str();
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProc<StaticControl>(hwnd, message, wParam, lParam);
}

// The style is copied once and not read again from the window. The picture is loaded here, but the
// window takes its size only when WM_CREATE is handled.
StaticControl::StaticControl(HWND hwnd, const CREATESTRUCTW& create)
    : hwnd_(hwnd), instance_(create.hInstance), style_(static_cast<DWORD>(create.style)) {
    if (ShowsImage()) LoadImageNamed(create.lpszName);
}

// Setting no image destroys the current one if the control owns it.
StaticControl::~StaticControl() { SetImage(imageType_, nullptr, false); }

// A name that cannot be resolved or loaded leaves the current image as it is, so WM_SETTEXT clears
// it first. Handles loaded here belong to the control, hence owned is true; the size 0 × 0 asks
// for the system's icon size.
void StaticControl::LoadImageNamed(LPCWSTR name) {
    std::u16string storage;
    LPCWSTR resource = ResourceName(name, storage);
    if (resource == nullptr) return;
    if (Type() == SS_ICON) {
        if (HICON icon = LoadResourceIcon(instance_, resource, 0, 0))
            SetImage(IMAGE_ICON, icon, true);
    } else if (HBITMAP bitmap = LoadBitmapW(instance_, resource)) {
        SetImage(IMAGE_BITMAP, bitmap, true);
    }
}

// Returns the previous handle, or null if the control owned it and destroyed it here. A caller
// that set an image of its own thus gets it back and stays responsible for it.
HANDLE StaticControl::SetImage(UINT type, HANDLE image, bool owned) {
    HANDLE old = image_;
    // Setting the handle that is already shown must not destroy it, as it is stored again below.
    // The old type is still in imageType_ at this point and picks the matching destroy call.
    if (ownsImage_ && old != nullptr && old != image) {
        if (imageType_ == IMAGE_ICON)
            DestroyIcon(static_cast<HICON>(old));
        else
            DeleteObject(old);
        old = nullptr;  // it is gone: nobody may use it
    }
    image_ = image;
    imageType_ = type;
    ownsImage_ = owned && image != nullptr;
    return old;
}

void StaticControl::FitToImage() {
    // An icon or bitmap control takes the picture's size unless it centres the picture.
    if (image_ == nullptr || (style_ & SS_CENTERIMAGE)) return;
    int width = 0, height = 0;
    if (imageType_ == IMAGE_ICON) {
        ICONINFO info;
        if (!GetIconInfo(static_cast<HICON>(image_), &info)) return;
        BITMAP bm;
        HBITMAP sized = info.hbmColor != nullptr ? info.hbmColor : info.hbmMask;
        if (GetObjectW(sized, sizeof bm, &bm) != 0) {
            width = bm.bmWidth;
            // An icon without a colour bitmap keeps two masks stacked in one bitmap, so a 32 × 64
            // mask means a 32 × 32 icon.
            height = info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2;
        }
        // GetIconInfo hands out new bitmaps that the caller must delete, or each call would leak
        // them.
        DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    } else {
        BITMAP bm;
        if (GetObjectW(image_, sizeof bm, &bm) == 0) return;
        width = bm.bmWidth;
        height = bm.bmHeight;
    }
    // Only the size changes; position, stacking order and activation stay as they were.
    if (width > 0 && height > 0)
        SetWindowPos(hwnd_, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StaticControl::PaintText(HDC dc, const RECT& client) {
    int length = GetWindowTextLengthW(hwnd_);
    // One extra unit leaves room for the terminator that GetWindowTextW writes; the resize below
    // then drops it, along with anything not filled in.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    length = GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    if (text.empty()) return;

    UINT format = DT_EXPANDTABS;
    switch (Type()) {
        case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_LEFTNOWORDWRAP:
            break;
        case SS_SIMPLE:
            // Assigns instead of adding, so this style also loses tab expansion.
            format = DT_SINGLELINE;
            break;
        default:
            format |= DT_WORDBREAK;
            break;
    }
    if (style_ & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so word wrapping has to go.
    if (style_ & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style_ & SS_ENDELLIPSIS)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
    // Comes after the parent has chosen its colours in Paint, so a disabled control is grey
    // whatever the parent set.
    if (!IsWindowEnabled(hwnd_)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));

    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    // The background is already filled with the parent's brush; opaque text would paint boxes over
    // it.
    const int mode = SetBkMode(dc, TRANSPARENT);
    RECT box = client;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void StaticControl::PaintImage(HDC dc, const RECT& client) {
    if (image_ == nullptr) return;
    const bool centred = (style_ & SS_CENTERIMAGE) != 0;
    if (imageType_ == IMAGE_ICON) {
        auto icon = static_cast<HICON>(image_);
        int x = 0, y = 0;
        if (centred) {
            ICONINFO info;
            if (GetIconInfo(icon, &info)) {
                BITMAP bm;
                HBITMAP sized = info.hbmColor != nullptr ? info.hbmColor : info.hbmMask;
                if (GetObjectW(sized, sizeof bm, &bm) != 0) {
                    const int h = info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2;
                    // A client area 100 wide puts a 32-wide icon at 34. If the area is only 16
                    // wide, x is -8 and both sides are cut off equally.
                    x = (static_cast<int>(client.right) - bm.bmWidth) / 2;
                    y = (static_cast<int>(client.bottom) - h) / 2;
                }
                DeleteObject(info.hbmMask);
                if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
            }
        }
        // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
        DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP bm;
    if (GetObjectW(image_, sizeof bm, &bm) == 0) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, image_);
    int x = centred ? (static_cast<int>(client.right) - bm.bmWidth) / 2 : 0;
    int y = centred ? (static_cast<int>(client.bottom) - bm.bmHeight) / 2 : 0;
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
    // The image must leave the memory context before that is deleted, as a bitmap can be selected
    // into only one context at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

// Rectangles and frames use system colours and return early, without asking the parent. For text
// and pictures the background is filled first and the content drawn over it.
void StaticControl::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    switch (Type()) {
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT: {
            const int color = Type() == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                              : Type() == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                      : COLOR_WINDOW;
            FillRect(dc, &client, GetSysColorBrush(color));
            return;
        }
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME: {
            const int color = Type() == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                              : Type() == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                       : COLOR_WINDOW;
            // System brushes are shared and must not be deleted.
            HBRUSH brush = GetSysColorBrush(color);
            // Four strips one pixel thick; the right and bottom of a RECT are exclusive, hence the
            // - 1 on those sides.
            const RECT edges[4] = {{client.left, client.top, client.right, client.top + 1},
                                   {client.left, client.bottom - 1, client.right, client.bottom},
                                   {client.left, client.top, client.left + 1, client.bottom},
                                   {client.right - 1, client.top, client.right, client.bottom}};
            for (const RECT& edge : edges) FillRect(dc, &edge, brush);
            return;
        }
        default:
            break;
    }
    // The parent chooses the colours; what it does not set stays the static's own.
    SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    SetBkColor(dc, GetSysColor(COLOR_STATIC));
    HWND parent = GetParent(hwnd_);
    auto brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageW(
                                         parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(hwnd_)))
                                   : nullptr;
    // The parent's handler may have destroyed this window during the call, and then there is
    // nothing left to paint.
    if (!IsWindow(hwnd_)) return;
    if (brush == nullptr) brush = GetSysColorBrush(COLOR_STATIC);
    FillRect(dc, &client, brush);
    if (ShowsImage())
        PaintImage(dc, client);
    else
        PaintText(dc, client);
}

LRESULT StaticControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            FitToImage();
            return 0;
        case WM_SETTEXT: {
            // A resource number names a picture; it is no text to keep.
            const auto* text = reinterpret_cast<LPCWSTR>(lParam);
            // A null text also counts as a resource number, so it is tested first and goes to the
            // default handling.
            LRESULT result = text != nullptr && IS_INTRESOURCE(text)
                                 ? TRUE
                                 : DefWindowProcW(hwnd_, message, wParam, lParam);
            if (ShowsImage()) {
                // The text of an image control names the picture.
                SetImage(imageType_, nullptr, false);
                // The old picture is already gone here, so a name that fails to load leaves the
                // control empty.
                LoadImageNamed(reinterpret_cast<LPCWSTR>(lParam));
                FitToImage();
            }
            InvalidateRect(hwnd_, nullptr, TRUE);
            return result;
        }
        case WM_SETFONT:
            // The font stays the caller's: it is only stored, not destroyed by the control.
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam) != 0) InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_ENABLE:
            InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case STM_SETICON: {
            // Pictures set by message are not owned, so the sender must keep them alive while they
            // are shown.
            HANDLE old = SetImage(IMAGE_ICON, reinterpret_cast<HANDLE>(wParam), false);
            FitToImage();
            InvalidateRect(hwnd_, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETICON:
            return imageType_ == IMAGE_ICON ? reinterpret_cast<LRESULT>(image_) : 0;
        case STM_SETIMAGE: {
            // Other types, such as cursors, are refused before the current image is touched.
            if (wParam != IMAGE_ICON && wParam != IMAGE_BITMAP) return 0;
            HANDLE old =
                SetImage(static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam), false);
            FitToImage();
            InvalidateRect(hwnd_, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETIMAGE:
            // Asking for the type that is not currently held gives 0.
            return wParam == imageType_ ? reinterpret_cast<LRESULT>(image_) : 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_LBUTTONDOWN:
            // Clicks are reported only with SS_NOTIFY; the parent gets the control's id and
            // STN_CLICKED in wParam and its handle in lParam.
            if (style_ & SS_NOTIFY) {
                HWND parent = GetParent(hwnd_);
                const int id = GetDlgCtrlID(hwnd_);
                if (parent != nullptr)
                    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), STN_CLICKED),
                                 reinterpret_cast<LPARAM>(hwnd_));
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the background with the parent's brush
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            if (dc != nullptr) Paint(dc);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            // Draws into the context the sender supplies, so BeginPaint and EndPaint are not
            // involved.
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

}  // namespace platform

/*
 * Turns a dialog template into a window with its controls. Sizes in the template are dialog units,
 * so the font is made and measured first and every rectangle is scaled by its base units. The
 * dialog is created hidden with its state attached, then receives its procedure, its font and its
 * controls, and last WM_INITDIALOG, whose answer decides who sets the initial focus. Showing the
 * window is left to the caller, which learns through `visible` whether the template asked for it.
 * Messages are sent along the way, so the caller must not hold the user lock.
 */
#include "platform/user/dialog_builder.h"

#include <memory>

#include "platform/hardware/current_model.h"
#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/user_state.h"
#include "platform/user/window_lifetime.h"
#include "winbase.h"
#include "wingdi.h"

namespace platform {

namespace {

// Division truncates toward zero, so half the denominator is added with the product's sign: 5 * 6
// / 4 is 7.5 and gives 8, and -5 gives -8. The product is 64 bits wide to avoid overflow.
int Scale(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    // Rounded half away from zero, as MulDiv does.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// The template's font, or null for the system font.
HFONT MakeFont(const DLGTEMPLATE& tmpl) {
    if (tmpl.typeface == nullptr || tmpl.typeface[0] == 0 || tmpl.pointSize == 0) return nullptr;
    LOGFONTW lf;
    // A negative height asks for the character height rather than the cell height. At 96 dpi, 9
    // points give 9 * 96 / 72 = 12, stored as -12.
    lf.lfHeight = -Scale(tmpl.pointSize, CurrentModel().screen.dpi, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::size_t i = 0;
    // Longer names are cut so that the terminator still fits.
    for (; i + 1 < LF_FACESIZE && tmpl.typeface[i] != 0; ++i) lf.lfFaceName[i] = tmpl.typeface[i];
    lf.lfFaceName[i] = 0;
    return CreateFontIndirectW(&lf);
}

// Horizontal units are quarters of the base width and vertical ones eighths of the base height:
// with base 6 by 12, x 10 and cx 50 give left 15 and right 90. The size is scaled apart from the
// position, so equal controls stay equal wherever they stand.
RECT PixelRect(int x, int y, int cx, int cy, POINT base) {
    const LONG left = Scale(x, base.x, 4);
    const LONG top = Scale(y, base.y, 8);
    return RECT{left, top, left + Scale(cx, base.x, 4), top + Scale(cy, base.y, 8)};
}

}  // namespace

POINT BaseUnitsOf(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(
        dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    // Kept for whichever of the two measurements fails.
    POINT units{6, 12};
    TEXTMETRICW tm;
    if (GetTextMetricsW(dc, &tm) && tm.tmHeight > 0) units.y = tm.tmHeight;
    static const WCHAR kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size;
    // The average letter width, rounded: 52 letters that take 330 pixels give 330 / 26 = 12, and
    // (12 + 1) / 2 = 6.
    if (GetTextExtentPoint32W(dc, kAlphabet, 52, &size) && size.cx > 0)
        units.x = (size.cx / 26 + 1) / 2;
    // The font must be out of the DC before the DC goes, so that the caller can delete it later.
    SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

HWND BuildDialog(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND parent, DLGPROC proc,
                 LPARAM param, bool modal, bool& visible) {
    visible = false;
    // A template that announces controls but has no item array is refused before anything is
    // created.
    if (tmpl == nullptr || (tmpl->cdit > 0 && tmpl->items == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HFONT font = MakeFont(*tmpl);
    const POINT base = BaseUnitsOf(font);
    RECT rect = PixelRect(tmpl->x, tmpl->y, tmpl->cx, tmpl->cy, base);
    const bool child = (tmpl->style & WS_CHILD) != 0;
    if (!child) {
        const ScreenModel& screen = CurrentModel().screen;
        if (tmpl->style & DS_CENTER) {
            const LONG w = rect.right - rect.left;
            const LONG h = rect.bottom - rect.top;
            // Centred on the screen, ignoring the template's position: a width of 300 on a screen
            // of 800 starts at 250. The size is saved first because this line overwrites it.
            rect = RECT{(screen.width - w) / 2, (screen.height - h) / 2, 0, 0};
            rect.right = rect.left + w;
            rect.bottom = rect.top + h;
        } else if (parent != nullptr && (tmpl->style & DS_ABSALIGN) == 0) {
            // Placed in the owner's client coordinates.
            POINT origin{0, 0};
            ClientToScreen(GetAncestor(parent, GA_ROOT), &origin);
            OffsetRect(&rect, origin.x, origin.y);
        }
    }

    auto state = std::make_unique<DialogState>();
    state->modal = modal;
    state->font = font;
    state->baseUnits = base;
    CreateRequest request;
    request.exStyle = tmpl->dwExtendedStyle;
    request.className = u"Dialog";
    request.windowName = tmpl->caption != nullptr ? tmpl->caption : u"";
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run.
    request.style = tmpl->style & ~static_cast<DWORD>(WS_VISIBLE);
    request.x = rect.left;
    request.y = rect.top;
    request.width = rect.right - rect.left;
    request.height = rect.bottom - rect.top;
    request.parent = parent;
    request.instance = instance;
    // The state travels with the request, so DefDlgProcW can find it from the start; while its
    // procedure is null, messages get the default handling.
    request.dialog = std::move(state);
    HWND hwnd = CreateWindowFor(std::move(request));
    if (hwnd == nullptr) {
        // No window took the font over, so it is deleted here.
        if (font != nullptr) DeleteObject(font);
        return nullptr;
    }
    // The procedure takes over from here: it never sees the creation messages.
    {
        auto lock = LockUser();
        if (Window* w = User().windows.Get(hwnd)) w->dialog->proc = proc;
    }
    if (font != nullptr) SendToWindow(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    for (WORD i = 0; i < tmpl->cdit; ++i) {
        const DLGITEMTEMPLATE& item = tmpl->items[i];
        const RECT r = PixelRect(item.x, item.y, item.cx, item.cy, base);
        CreateRequest control;
        // Keeps the creation and destruction of controls from sending WM_PARENTNOTIFY to the
        // dialog.
        control.exStyle = item.dwExtendedStyle | WS_EX_NOPARENTNOTIFY;
        control.className = item.windowClass;
        control.windowName =
            item.titleResource != 0 ? MAKEINTRESOURCEW(item.titleResource) : item.title;
        control.style = item.style | WS_CHILD;
        control.x = r.left;
        control.y = r.top;
        control.width = r.right - r.left;
        control.height = r.bottom - r.top;
        control.parent = hwnd;
        // For a child window the menu field carries the control id, which GetDlgItem later
        // searches for.
        control.menu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id));
        control.instance = instance;
        HWND made = item.windowClass != nullptr ? CreateWindowFor(std::move(control)) : nullptr;
        if (made == nullptr) {
            // With DS_NOFAILCREATE a control that cannot be made is left out; otherwise one
            // failure gives up the whole dialog.
            if (tmpl->style & DS_NOFAILCREATE) continue;
            DestroyWindowFor(hwnd);
            // Set after the destruction, whose own calls could otherwise overwrite the error.
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (font != nullptr) SendToWindow(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    HWND focus = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    const LRESULT wantsFocus =
        SendToWindow(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG; callers then see a
    // failed creation.
    if (!IsWindow(hwnd)) return nullptr;
    // Zero means that the procedure placed the focus itself, so it is left alone.
    if (wantsFocus != 0) {
        // The procedure may have changed the controls: the first tab stop again.
        focus = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (focus != nullptr) {
            if (SendToWindow(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendToWindow(focus, EM_SETSEL, 0, -1);
            SetFocusWindow(focus);
        } else if (!child) {
            // Without a tab stop a top-level dialog takes the focus itself, while a child dialog
            // leaves it where it is.
            SetFocusWindow(hwnd);
        }
    }
    visible = (tmpl->style & WS_VISIBLE) != 0;
    return hwnd;
}

}  // namespace platform

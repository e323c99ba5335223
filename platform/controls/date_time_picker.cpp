/*
 * Implements a date or time picker that is edited one field at a time. Fields describes the parts
 * of the value in the order shown, and field_ is an index into it, or -1 when the value is chosen
 * as a whole. Arrow keys go through Change, which wraps round, and digits through TypeDigit, which
 * may leave a field unfinished until EndChoice brings it into range. Both store through StoreField
 * and Store, then tell the parent with DTN_DATETIMECHANGE. Store writes time_ and none_ under
 * stateMutex_, which ShownValue takes to read them from another thread.
 */
#include "platform/controls/date_time_picker.h"

#include <algorithm>

#include "platform/controls/control_proc.h"
#include "winbase.h"

namespace platform {

namespace {

constexpr int kPadding = 4;

// 2000 and 2024 are leap years, 1900 is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A half-typed month can be 0. Answering 31 leaves the day alone until the month is known and
    // keeps the index below inside the table.
    if (month < 1 || month > 12) return 31;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Builds the text from the last digit forward, padded with zeros: 7 with width 2 gives "07".
// Digits beyond the width are dropped from the left.
std::u16string Digits(int value, int width) {
    std::u16string text;
    for (int i = 0; i < width; ++i) {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    }
    return text;
}

// The month is tested before DaysIn uses it, and the day is held against the real length of that
// month, so 29 February passes only in a leap year.
bool Valid(const SYSTEMTIME& t) {
    return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMonth >= 1 && t.wMonth <= 12 &&
           t.wDay >= 1 && t.wDay <= DaysIn(t.wYear, t.wMonth) && t.wYear >= 1601 && t.wYear <= 9999;
}

}  // namespace

LRESULT DateTimePickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProc<DateTimePicker>(hwnd, message, wParam, lParam);
}

DateTimePicker::DateTimePicker(HWND hwnd, const CREATESTRUCTW& create) : FormControl(hwnd, create) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    Store(now, false);
}

// The order is both the order on screen and the meaning of field_: 0 is the hour or the year. The
// 31 given for the day is only an upper bound; FieldHigh narrows it to the current month.
std::vector<DateTimePicker::Field> DateTimePicker::Fields() const {
    if (TimeFormat())
        return {{&SYSTEMTIME::wHour, 0, 23, 2},
                {&SYSTEMTIME::wMinute, 0, 59, 2},
                {&SYSTEMTIME::wSecond, 0, 59, 2}};
    return {{&SYSTEMTIME::wYear, 1601, 9999, 4},
            {&SYSTEMTIME::wMonth, 1, 12, 2},
            {&SYSTEMTIME::wDay, 1, 31, 2}};
}

int DateTimePicker::FieldHigh(const Field& field) const {
    return field.member == &SYSTEMTIME::wDay ? DaysIn(time_.wYear, time_.wMonth) : field.high;
}

// Takes no lock itself, because ShownValue calls it with stateMutex_ held.
std::u16string DateTimePicker::Shown() const {
    const std::vector<Field> fields = Fields();
    std::u16string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += TimeFormat() ? u":" : u"-";
        text += Digits(time_.*(fields[i].member), fields[i].digits);
    }
    return text;
}

// The structure can live on the stack because SendMessageW returns only after the parent has
// handled it. Callers store the new value first, so the parent sees it both here and through
// DTM_GETSYSTEMTIME.
void DateTimePicker::NotifyChange() {
    HWND parent = GetParent(hwnd_);
    if (parent == nullptr) return;
    NMDATETIMECHANGE change;
    change.nmhdr.hwndFrom = hwnd_;
    change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = none_ ? GDT_NONE : GDT_VALID;
    change.st = time_;
    SendMessageW(parent, WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

// An index out of range means no field. Clearing typed_ makes the next digit start a new number
// instead of adding to the old one.
void DateTimePicker::Choose(int field) {
    const int count = static_cast<int>(Fields().size());
    field_ = field >= 0 && field < count ? field : -1;
    typed_ = 0;
    Redraw();
}

void DateTimePicker::Change(int field, int value) {
    const Field f = Fields()[static_cast<std::size_t>(field)];
    const int high = FieldHigh(f);
    // Wraps past either end, keeping the overshoot: minute 60 gives 0 + (60 - 59 - 1) % 60 = 0,
    // and month 0 gives 12 - (1 - 0 - 1) % 12 = 12. The day wraps at the length of its month, so
    // the day after 28 February 2023 is the 1st of the same month.
    if (value > high) value = f.low + (value - high - 1) % (high - f.low + 1);
    if (value < f.low) value = high - (f.low - value - 1) % (high - f.low + 1);
    if (time_.*(f.member) == value) return;
    StoreField(f, value);
    Redraw();
    NotifyChange();
}

void DateTimePicker::StoreField(const Field& field, int value) {
    SYSTEMTIME next = time_;
    next.*(field.member) = static_cast<WORD>(value);
    // A shorter month takes the day with it.
    next.wDay = static_cast<WORD>(std::min<int>(next.wDay, DaysIn(next.wYear, next.wMonth)));
    // Passing false also ends the empty state that GDT_NONE had set.
    Store(next, false);
}

void DateTimePicker::Store(const SYSTEMTIME& time, bool none) {
    std::lock_guard guard(stateMutex_);
    time_ = time;
    time_.wMilliseconds = 0;
    none_ = none;
}

std::u16string DateTimePicker::ShownValue() const {
    std::lock_guard guard(stateMutex_);
    return Shown();
}

void DateTimePicker::TypeDigit(int digit) {
    if (field_ < 0) Choose(0);
    const std::vector<Field> fields = Fields();
    const Field& f = fields[static_cast<std::size_t>(field_)];
    const int high = FieldHigh(f);
    // The first digit replaces the old value, later ones are appended to it: with 12 in the hour
    // field, typing 1 and then 5 gives 1 and then 15.
    const int value = typed_ == 0 ? digit : (time_.*(f.member)) * 10 + digit;
    ++typed_;
    // The field is complete when its digits are in, or when no further digit could
    // keep it in range.
    const bool complete = typed_ >= f.digits || value * 10 > high;
    int shown = value;
    // Only a complete field is clamped: month 1 followed by 3 makes 13 and is stored as 12. An
    // unfinished one may lie below its range, such as a year of 20 on the way to 2024.
    if (complete) shown = std::clamp(value, f.low, high);
    if (time_.*(f.member) != shown) {
        StoreField(f, shown);
        NotifyChange();
    }
    if (complete) {
        // Moves on to the next field, and after the last one back to the value as a whole.
        const int next = field_ + 1;
        Choose(next < static_cast<int>(fields.size()) ? next : -1);
    }
    Redraw();
}

void DateTimePicker::EndChoice() {
    // A field left half typed keeps a value in its range.
    if (field_ >= 0) {
        const Field f = Fields()[static_cast<std::size_t>(field_)];
        const int value = time_.*(f.member);
        // A year left at 20 becomes 1601 and a month left at 0 becomes 1; Change also tells the
        // parent of the correction.
        if (value < f.low || value > FieldHigh(f))
            Change(field_, std::clamp(value, f.low, FieldHigh(f)));
    }
    Choose(-1);
}

void DateTimePicker::FocusChanged(bool focused) {
    if (!focused) EndChoice();
}

void DateTimePicker::Paint(HDC dc, const RECT& client) {
    const bool focused = Focused();
    PaintBackground(dc, client, WM_CTLCOLOREDIT, false);
    const COLORREF ink = GetTextColor(dc);
    if (focused && field_ < 0) form_look::Fill(dc, client, GetSysColor(COLOR_HIGHLIGHT));
    form_look::DrawFrame(dc, client,
                         focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW));
    // An empty picker shows only its background and frame.
    if (none_) return;
    const std::vector<Field> fields = Fields();
    // The font is selected before measuring, because the width of each part decides where the next
    // one starts.
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    int x = static_cast<int>(client.left) + kPadding;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::u16string part = Digits(time_.*(fields[i].member), fields[i].digits);
        SIZE size{};
        GetTextExtentPoint32W(dc, part.c_str(), static_cast<int>(part.size()), &size);
        RECT box = {x, client.top + 2, x + static_cast<int>(size.cx), client.bottom - 2};
        const bool chosen = focused && field_ == static_cast<int>(i);
        if (chosen) {
            RECT band = box;
            InflateRect(&band, 1, 0);
            form_look::Fill(dc, band, GetSysColor(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, !Enabled()                            ? GetSysColor(COLOR_GRAYTEXT)
                         : (chosen || (focused && field_ < 0)) ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                               : ink);
        DrawLabel(dc, part, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x += static_cast<int>(size.cx);
        if (i + 1 < fields.size()) {
            const std::u16string separator = TimeFormat() ? u":" : u"-";
            GetTextExtentPoint32W(dc, separator.c_str(), 1, &size);
            // The gap is 2 pixels wider than the separator. With parts 14 wide and a separator of
            // 4, the first part covers 4 to 18, the gap 18 to 24, and the next part starts at 24.
            RECT gap = {x, client.top + 2, x + static_cast<int>(size.cx) + 2, client.bottom - 2};
            SetTextColor(dc, !Enabled()                ? GetSysColor(COLOR_GRAYTEXT)
                             : (focused && field_ < 0) ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                       : ink);
            DrawLabel(dc, separator, gap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            x = static_cast<int>(gap.right);
        }
    }
    SelectObject(dc, old);
}

LRESULT DateTimePicker::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTCHARS;
            // Arrows are claimed only while a field is chosen; otherwise the dialog may use them
            // to move the focus.
            if (field_ >= 0) code |= DLGC_WANTARROWS;
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN: {
            const int last = static_cast<int>(Fields().size()) - 1;
            switch (wParam) {
                case VK_LEFT:
                    // Left and right go round through the fields and the whole value: left from
                    // field 0 gives -1, and left from there gives the last field.
                    Choose(field_ < 0 ? last : field_ - 1);
                    return 0;
                case VK_RIGHT:
                    Choose(field_ < 0 ? 0 : (field_ < last ? field_ + 1 : -1));
                    return 0;
                case VK_UP:
                case VK_DOWN:
                    if (field_ >= 0) {
                        const Field f = Fields()[static_cast<std::size_t>(field_)];
                        // Stepping ends any typing, so a digit typed afterwards starts the field
                        // anew.
                        typed_ = 0;
                        Change(field_, time_.*(f.member) + (wParam == VK_UP ? 1 : -1));
                    }
                    return 0;
                case VK_RETURN:
                    if (field_ < 0)
                        Choose(0);
                    else
                        EndChoice();
                    return 0;
                default:
                    return HandleCommon(message, wParam, lParam);
            }
        }
        case WM_CHAR:
            if (wParam >= u'0' && wParam <= u'9' && Enabled())
                TypeDigit(static_cast<int>(wParam - u'0'));
            return 0;
        case DTM_SETSYSTEMTIME: {
            if (wParam == GDT_NONE) {
                // Only a picker with DTS_SHOWNONE can be empty. The old time is kept beneath, so a
                // later step or digit starts from it.
                if (!(style_ & DTS_SHOWNONE)) return FALSE;
                Store(time_, true);
                Redraw();
                return TRUE;
            }
            const auto* time = reinterpret_cast<const SYSTEMTIME*>(lParam);
            if (wParam != GDT_VALID || time == nullptr || !Valid(*time)) return FALSE;
            Store(*time, false);
            // Drops a half-typed field, which belonged to the old value, and redraws. The parent
            // is not notified of a value set by message.
            Choose(-1);
            return TRUE;
        }
        case DTM_GETSYSTEMTIME: {
            auto* time = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (time == nullptr) return GDT_ERROR;
            // The caller's structure is left untouched when the picker is empty.
            if (none_) return GDT_NONE;
            *time = time_;
            return GDT_VALID;
        }
        default:
            return HandleCommon(message, wParam, lParam);
    }
}

}  // namespace platform

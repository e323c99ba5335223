#pragma once

#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/controls/form_control.h"

namespace platform {

// The window procedure of class "SysDateTimePick32".
LRESULT DateTimePickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A date-time picker of a phone form: in time format the fields hours, minutes and
// seconds ("06:00:00"), otherwise year, month and day. With the focus the whole value
// is marked and up and down leave it for the next control; left, right, a digit or the
// action key choose a field, which is then marked alone: left and right move between the
// fields (past the first or the last the choice ends), up and down change the field
// round its range, digits type it (a full field moves on, the last one ends the choice),
// and the action key ends the choice. Each change reports DTN_DATETIMECHANGE.
class DateTimePicker : public FormControl {
public:
    DateTimePicker(HWND hwnd, const CREATESTRUCTW& create);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool TimeFormat() const { return (style_ & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }
    // The value as it is shown: "HH:MM:SS" or "YYYY-MM-DD"; ShownValue from any thread.
    std::u16string Shown() const;
    std::u16string ShownValue() const;

private:
    struct Field {
        WORD SYSTEMTIME::*member;
        int low;
        int high;
        int digits;
    };
    std::vector<Field> Fields() const;
    int FieldHigh(const Field& field) const;
    void Choose(int field);
    // The only ways the value changes, under the state lock.
    void Store(const SYSTEMTIME& time, bool none);
    void StoreField(const Field& field, int value);
    void EndChoice();
    void Change(int field, int value);
    void TypeDigit(int digit);
    void Paint(HDC dc, const RECT& client) override;
    void FocusChanged(bool focused) override;
    void NotifyChange();

    SYSTEMTIME time_;
    bool none_ = false;  // DTS_SHOWNONE and no date
    int field_ = -1;     // the chosen field, -1 when the whole value is
    int typed_ = 0;      // digits typed into the chosen field so far
};

}  // namespace platform

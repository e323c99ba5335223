#pragma once

#include <string>

namespace platform {

// One line on the home screen about what the phone missed while its clock jumped ("错过 1
// 个闹钟 (07:00)"), shown from when it is set until the next key press. Any thread may
// set it, holding no lock of the phone.
void ShowMissedNotice(std::u16string text);
// The line as it stands ("" when none).
std::u16string MissedNotice();

}  // namespace platform

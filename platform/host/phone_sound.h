#pragma once

#include <optional>
#include <string>

namespace platform {

// The phone's sound for one run, as the host options ask: the capture file (--capture) and,
// with the sound card, the speakers. Without either the phone plays to no one, on time. At
// power-on (not in the processes the phone starts) it also gives a new phone the category
// volumes of its active profile.
// Returns a one-line error when the capture file cannot be written. A sound card that cannot
// be opened is no error: the run goes on, with a note on standard error.
std::optional<std::string> StartPhoneSound(const std::optional<std::string>& captureFile,
                                           bool soundCard, bool powerOn);
// Ends it: the capture file then holds everything played up to now, silence included. For
// every way the run ends; a second call does nothing.
void FinishPhoneSound();

}  // namespace platform

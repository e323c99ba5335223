#pragma once

#include <optional>
#include <string>

namespace platform {

// The phone's sound for one run, as the host options ask: the capture file (--capture) and,
// with the sound card, the speakers. Without either the phone plays to no one, on time. At
// power-on (not in the processes the phone starts) it also gives a new phone the category
// volumes of its active profile. The sound card itself opens with StartPhoneSpeakers.
// Returns a one-line error when the capture file cannot be written. A sound card that cannot
// be opened is no error: the run goes on, with a note on standard error.
std::optional<std::string> StartPhoneSound(const std::optional<std::string>& captureFile,
                                           bool soundCard, bool powerOn);
// The speakers, when StartPhoneSound was asked for the sound card: opened in the background,
// so that the window is not kept waiting for them. Sound played before they are open is not
// heard. A second call does nothing.
void StartPhoneSpeakers();
// Ends it: the capture file then holds everything played up to now, silence included. For
// every way the run ends; a second call does nothing.
void FinishPhoneSound();

}  // namespace platform

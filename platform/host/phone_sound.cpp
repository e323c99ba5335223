/*
 * Sets up, opens and ends the phone's sound outputs: a capture sink attached to WaveOutput and,
 * when wanted, a sound card opened on its own thread. StartPhoneSound only notes that the card is
 * wanted, so StartPhoneSpeakers has to come after it. FinishPhoneSound takes both down.
 */
#include "platform/host/phone_sound.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/host/desktop.h"
#include "platform/mm/capture_sink.h"
#include "platform/mm/sound_categories.h"
#include "platform/mm/wave_output.h"

namespace platform {

namespace {

std::mutex g_lock;
std::unique_ptr<CaptureSink> g_capture;
std::unique_ptr<WaveSink> g_speakers;
bool g_speakersWanted = false;
std::thread g_speakersOpener;

// Opening a sound card takes a tenth of a second (the sound server's probe, device
// enumeration), so it is done on a thread of its own while the phone goes on.
void OpenSpeakers() {
    std::string error;
    std::unique_ptr<WaveSink> speakers;
    if (const DesktopModule* desktop = LoadDesktop(error)) speakers = desktop->openSpeakers(error);
    if (!speakers)
        std::fprintf(stderr, "orlivan: no sound card (%s): nothing is heard\n", error.c_str());
    // Taken only once the opening is over, so the slow part holds up no one who needs the lock.
    std::lock_guard guard(g_lock);
    g_speakers = std::move(speakers);
}

}  // namespace

std::optional<std::string> StartPhoneSound(const std::optional<std::string>& captureFile,
                                           bool soundCard, bool powerOn) {
    std::lock_guard guard(g_lock);
    if (powerOn) SeedSoundCategoryVolumes();
    if (captureFile) {
        std::string error;
        g_capture = CaptureSink::Create(*captureFile, error);
        if (!g_capture) return "cannot write the capture " + error;
        WaveOutput::Instance().Attach(g_capture.get());
    }
    g_speakersWanted = soundCard;
    return std::nullopt;
}

void StartPhoneSpeakers() {
    std::lock_guard guard(g_lock);
    if (!g_speakersWanted || g_speakersOpener.joinable()) return;
    g_speakersOpener = std::thread(OpenSpeakers);
}

void FinishPhoneSound() {
    // Joined before the lock is taken: OpenSpeakers needs the same lock to finish, so the other
    // order would deadlock.
    if (g_speakersOpener.joinable()) g_speakersOpener.join();
    std::lock_guard guard(g_lock);
    if (g_capture) {
        // WaveOutput was given a bare pointer, so it lets go before the sink is destroyed.
        WaveOutput::Instance().Detach(g_capture.get());
        g_capture.reset();
    }
    g_speakers.reset();
}

}  // namespace platform

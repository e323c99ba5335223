/*
 * Sets up the run's sound outputs and takes them down again. Starting may attach a capture sink to
 * the wave output and open the desktop's speakers; finishing releases both. The two sinks are
 * shared state, owned here and guarded by one lock.
 */
#include "platform/host/phone_sound.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/host/desktop.h"
#include "platform/mm/capture_sink.h"
#include "platform/mm/sound_categories.h"
#include "platform/mm/wave_output.h"

namespace platform {

namespace {

std::mutex g_lock;
std::unique_ptr<CaptureSink> g_capture;
std::unique_ptr<WaveSink> g_speakers;

}  // namespace

std::optional<std::string> StartPhoneSound(const std::optional<std::string>& captureFile,
                                           bool soundCard, bool powerOn) {
    std::lock_guard guard(g_lock);
    if (powerOn) SeedSoundCategoryVolumes();
    if (captureFile) {
        std::string error;
        g_capture = CaptureSink::Create(*captureFile, error);
        if (!g_capture) return "cannot write the capture " + error;
        // The wave output gets a bare pointer; ownership stays with g_capture.
        WaveOutput::Instance().Attach(g_capture.get());
    }
    if (soundCard) {
        std::string error;
        if (const DesktopModule* desktop = LoadDesktop(error))
            g_speakers = desktop->openSpeakers(error);
        if (!g_speakers)
            std::fprintf(stderr, "orlivan: no sound card (%s): nothing is heard\n", error.c_str());
    }
    return std::nullopt;
}

void FinishPhoneSound() {
    std::lock_guard guard(g_lock);
    if (g_capture) {
        // Detached before it is destroyed, so the wave output keeps no pointer to a dead sink.
        WaveOutput::Instance().Detach(g_capture.get());
        g_capture.reset();
    }
    g_speakers.reset();
}

}  // namespace platform

// The vibrator's functions over platform::Vibrator.
#include "platform/mm/vibrator.h"
#include "vibrate.h"

namespace {

// The device's own pattern: on for a second.
constexpr platform::PhoneMs kDefaultPatternMs = 1000;
// Longer patterns are refused rather than summed past any sense.
constexpr DWORD kMaxNotes = 1024;

}  // namespace

HRESULT Vibrate(DWORD cvn, const VIBRATENOTE* rgvn, BOOL fRepeat, DWORD dwTimeout) {
    if ((cvn == 0) != (rgvn == nullptr) || cvn > kMaxNotes) return E_INVALIDARG;
    std::optional<platform::PhoneMs> duration;
    if (dwTimeout != INFINITE) duration = dwTimeout;
    if (!fRepeat) {
        platform::PhoneMs pattern = cvn == 0 ? kDefaultPatternMs : 0;
        for (DWORD i = 0; i < cvn; ++i) pattern += rgvn[i].dwDuration;
        if (!duration || pattern < *duration) duration = pattern;
    }
    if (duration && *duration == 0) {
        platform::Vibrator::Instance().Stop();
        return S_OK;
    }
    return platform::Vibrator::Instance().Start(duration) ? S_OK : E_FAIL;
}

HRESULT VibrateStop() {
    platform::Vibrator::Instance().Stop();
    return S_OK;
}

int VibrateGetDeviceCaps(VIBRATEDEVICECAPS vdc) {
    switch (vdc) {
        case VDC_AMPLITUDE:
        case VDC_FREQUENCY:
            return 1;
        default:
            return 0;
    }
}

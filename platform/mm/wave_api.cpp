// The wave output functions over WaveOutStream and WaveOutput.
#include <memory>

#include "mmsystem.h"
#include "platform/mm/wave_out_table.h"
#include "platform/mm/wave_output.h"

using platform::PcmFormat;
using platform::WaveOutStream;
using platform::WaveOutTable;

namespace {

// The device's number: 0, or WAVE_MAPPER for "any device", which is this one.
bool IsDevice(UINT id) { return id == 0 || id == WAVE_MAPPER; }

// Accepts 8- and 16-bit PCM and 32-bit float; any other pair of tag and bit depth gives nullopt.
// nAvgBytesPerSec is not looked at.
std::optional<PcmFormat> FormatOf(const WAVEFORMATEX& wfx) {
    PcmFormat format;
    if (wfx.wFormatTag == WAVE_FORMAT_PCM && wfx.wBitsPerSample == 8) {
        format.encoding = PcmFormat::Encoding::Unsigned8;
    } else if (wfx.wFormatTag == WAVE_FORMAT_PCM && wfx.wBitsPerSample == 16) {
        format.encoding = PcmFormat::Encoding::Signed16;
    } else if (wfx.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && wfx.wBitsPerSample == 32) {
        format.encoding = PcmFormat::Encoding::Float32;
    } else {
        return std::nullopt;
    }
    format.channels = wfx.nChannels;
    // Capped before the cast, since a rate above 0x7FFFFFFF would not fit an int.
    format.rate = static_cast<int>(std::min<DWORD>(wfx.nSamplesPerSec, 0x7FFFFFFF));
    // The caller's block size must agree with the frame size worked out from encoding and
    // channels, or the data would be cut into the wrong frames.
    if (!format.Playable() || wfx.nBlockAlign != format.FrameBytes()) return std::nullopt;
    return format;
}

// A null data pointer passes only with length 0. A larger cbwh is accepted, a smaller one is not.
bool HeaderOk(LPWAVEHDR pwh, UINT cbwh) {
    return pwh != nullptr && cbwh >= sizeof(WAVEHDR) &&
           (pwh->lpData != nullptr || pwh->dwBufferLength == 0);
}

}  // namespace

UINT waveOutGetNumDevs() { return 1; }

// Checks run from device to format to callback, and the first failure decides the result. Only
// then is a stream made, entered in the table and started.
MMRESULT waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, LPCWAVEFORMATEX pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen) {
    if (!IsDevice(uDeviceID)) return MMSYSERR_BADDEVICEID;
    if (pwfx == nullptr) return MMSYSERR_INVALPARAM;
    if ((fdwOpen & ~(CALLBACK_TYPEMASK | WAVE_FORMAT_QUERY)) != 0) return MMSYSERR_INVALFLAG;
    const auto format = FormatOf(*pwfx);
    if (!format) return WAVERR_BADFORMAT;
    // A query ends here, before the callback and phwo are checked, so it may pass a null phwo and
    // never makes a stream.
    if ((fdwOpen & WAVE_FORMAT_QUERY) != 0) return MMSYSERR_NOERROR;

    WaveOutStream::Notify notify;
    notify.type = fdwOpen & CALLBACK_TYPEMASK;
    notify.target = dwCallback;
    notify.instance = dwInstance;
    switch (notify.type) {
        case CALLBACK_NULL:
            break;
        case CALLBACK_FUNCTION:
        case CALLBACK_EVENT:
            // For these two types dwCallback is the function or the event handle, which Deliver
            // uses without a further check.
            if (dwCallback == 0) return MMSYSERR_INVALPARAM;
            break;
        case CALLBACK_WINDOW:
        case CALLBACK_THREAD:
            return MMSYSERR_NOTSUPPORTED;
        default:
            return MMSYSERR_INVALFLAG;
    }
    if (phwo == nullptr) return MMSYSERR_INVALPARAM;

    WaveOutTable& table = WaveOutTable::Instance();
    std::shared_ptr<WaveOutStream> stream;
    // In the table before WOM_OPEN, so that the callback may already use the handle.
    const HWAVEOUT handle = table.AddMade([&](HWAVEOUT made) {
        // Held by a shared_ptr before Open() runs, because Open() calls shared_from_this().
        stream = std::make_shared<WaveOutStream>(made, *format, notify);
        return stream;
    });
    *phwo = handle;
    if (!stream->Open()) {
        // Open() fails before sending WOM_OPEN, so the client has had no callback with this
        // handle.
        table.Remove(handle);
        *phwo = nullptr;
        return MMSYSERR_NOMEM;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo) {
    const auto stream = WaveOutTable::Instance().Get(hwo);
    if (!stream) return MMSYSERR_INVALHANDLE;
    const MMRESULT result = stream->Close();
    // The handle goes only after a successful Close(), so it still resolves during WOM_CLOSE, and
    // a stream with buffers queued stays open under it.
    if (result == MMSYSERR_NOERROR) WaveOutTable::Instance().Remove(hwo);
    return result;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    const auto stream = WaveOutTable::Instance().Get(hwo);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!HeaderOk(pwh, cbwh)) return MMSYSERR_INVALPARAM;
    // Clearing WHDR_INQUEUE on a waiting buffer would let Write() queue the same header twice.
    if (stream->Queued(pwh)) return WAVERR_STILLPLAYING;
    pwh->dwFlags = (pwh->dwFlags & ~(WHDR_DONE | WHDR_INQUEUE)) | WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

// Succeeds also for a header that was never prepared. WHDR_DONE is left as it is.
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    const auto stream = WaveOutTable::Instance().Get(hwo);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!HeaderOk(pwh, cbwh)) return MMSYSERR_INVALPARAM;
    // The queue is asked rather than the header's flags, which the client can overwrite.
    if (stream->Queued(pwh)) return WAVERR_STILLPLAYING;
    pwh->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    const auto stream = WaveOutTable::Instance().Get(hwo);
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!HeaderOk(pwh, cbwh)) return MMSYSERR_INVALPARAM;
    return stream->Write(pwh);
}

// Queued buffers come back through WOM_DONE before this returns, on the calling thread.
MMRESULT waveOutReset(HWAVEOUT hwo) {
    const auto stream = WaveOutTable::Instance().Get(hwo);
    if (!stream) return MMSYSERR_INVALHANDLE;
    return stream->Reset();
}

MMRESULT waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume) {
    // A null handle means the device itself. An open stream's handle gives the same value, as
    // volume is kept per device and not per stream.
    if (hwo != nullptr && !WaveOutTable::Instance().Get(hwo)) return MMSYSERR_INVALHANDLE;
    if (pdwVolume == nullptr) return MMSYSERR_INVALPARAM;
    *pdwVolume = platform::WaveOutput::Instance().Volume();
    return MMSYSERR_NOERROR;
}

// Affects every stream and system sound. The whole value is kept for waveOutGetVolume, but only
// the low word is heard: 0x80004000 plays at level 0x4000 and reads back unchanged.
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
    if (hwo != nullptr && !WaveOutTable::Instance().Get(hwo)) return MMSYSERR_INVALHANDLE;
    platform::WaveOutput::Instance().SetVolume(dwVolume);
    return MMSYSERR_NOERROR;
}

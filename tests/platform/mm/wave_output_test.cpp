// The wave output in virtual time: buffers end on the phone's clock, sources mix, the volume
// scales what is heard, and the capture file holds it all at its phone time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "mmsystem.h"
#include "platform/mm/capture_sink.h"
#include "platform/mm/wave_output.h"
#include "sound_test_support.h"
#include "testing/temp_dir.h"
#include "winbase.h"

namespace {

using platform::Frame;
using platform::WaveOutput;

class WaveOutputTest : public sound_test::SoundTest {};

// Records when each callback came, in phone ms.
struct Calls {
    // Holds each message the callback got, whereas doneAt and done grow together on WOM_DONE only,
    // so one index means the same buffer in both.
    std::vector<UINT> messages;
    std::vector<DWORD> doneAt;
    std::vector<WAVEHDR*> done;
};

void CALLBACK Record(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
    auto* calls = reinterpret_cast<Calls*>(instance);
    calls->messages.push_back(message);
    if (message == WOM_DONE) {
        calls->doneAt.push_back(GetTickCount());
        // With WOM_DONE the first parameter carries the address of the finished header.
        calls->done.push_back(reinterpret_cast<WAVEHDR*>(param1));
    }
}

// Derives the block size and byte rate from the other fields: 16-bit stereo at 44100 Hz gives 4
// bytes a frame and 176400 bytes a second. Nothing is checked, so the tests can also build formats
// that must be refused.
WAVEFORMATEX Format(WORD tag, WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX wfx;
    wfx.wFormatTag = tag;
    wfx.nChannels = channels;
    wfx.nSamplesPerSec = rate;
    wfx.wBitsPerSample = bits;
    wfx.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    wfx.nAvgBytesPerSec = rate * wfx.nBlockAlign;
    return wfx;
}

// An open stream of 16-bit PCM with its buffers; everything is given back at the end.
class Stream {
public:
    // The callback gets the address of calls_, so the object has to stay in place until the
    // destructor has closed the handle.
    explicit Stream(WAVEFORMATEX wfx = Format(WAVE_FORMAT_PCM, 1, 22050, 16)) {
        EXPECT_EQ(waveOutOpen(&hwo_, WAVE_MAPPER, &wfx, reinterpret_cast<DWORD_PTR>(&Record),
                              reinterpret_cast<DWORD_PTR>(&calls_), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
    }
    ~Stream() {
        // The order matters: the reset hands back queued buffers, only then can their headers be
        // unprepared, and a close with buffers still queued would return WAVERR_STILLPLAYING.
        waveOutReset(hwo_);
        for (auto& header : headers_) waveOutUnprepareHeader(hwo_, header.get(), sizeof(WAVEHDR));
        EXPECT_EQ(waveOutClose(hwo_), MMSYSERR_NOERROR);
    }
    // Queues `bytes` (kept alive by the stream).
    WAVEHDR* Write(std::vector<char> bytes) {
        // Both vectors hold pointers, so when they grow the sample bytes and headers stay where
        // they are. The wave output keeps using those addresses after this call returns.
        data_.push_back(std::make_unique<std::vector<char>>(std::move(bytes)));
        headers_.push_back(std::make_unique<WAVEHDR>());
        WAVEHDR* header = headers_.back().get();
        header->lpData = data_.back()->data();
        header->dwBufferLength = static_cast<DWORD>(data_.back()->size());
        EXPECT_EQ(waveOutPrepareHeader(hwo_, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        EXPECT_EQ(waveOutWrite(hwo_, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        return header;
    }
    // `frames` mono 16-bit samples of `value`.
    WAVEHDR* WriteConstant(std::size_t frames, std::int16_t value) {
        // Two bytes a sample fit the default format of the stream; in another format the same
        // bytes would make a different number of frames.
        std::vector<char> bytes(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) std::memcpy(&bytes[i * 2], &value, 2);
        return Write(std::move(bytes));
    }
    HWAVEOUT handle() const { return hwo_; }
    Calls& calls() { return calls_; }

private:
    HWAVEOUT hwo_ = nullptr;
    Calls calls_;
    std::vector<std::unique_ptr<std::vector<char>>> data_;
    std::vector<std::unique_ptr<WAVEHDR>> headers_;
};

// A capture file of the test, attached from now until Finish.
class Capture {
public:
    Capture() {
        std::string error;
        sink_ = platform::CaptureSink::Create(dir_.path() / "capture.wav", error);
        EXPECT_NE(sink_, nullptr) << error;
        // The output is given a raw pointer, so the sink must be detached before it is destroyed.
        // Finish and the destructor both keep to that.
        WaveOutput::Instance().Attach(sink_.get());
    }
    ~Capture() {
        // After Finish the pointer is empty and there is nothing left to detach.
        if (sink_) WaveOutput::Instance().Detach(sink_.get());
    }
    std::vector<std::int16_t> Finish() {
        // The capture ends at the current phone time, so its length is FrameAt of this moment,
        // silence included. The sink is destroyed before the file is read, and Finish can
        // therefore be called only once.
        WaveOutput::Instance().Detach(sink_.get());
        sink_.reset();
        return sound_test::ReadCapture(dir_.path() / "capture.wav");
    }

private:
    // Declared before sink_ and so destroyed after it: the folder outlasts the sink that writes
    // into it.
    testing_support::TempDir dir_;
    std::unique_ptr<platform::CaptureSink> sink_;
};

// The first frame of `samples` at or after `from` that is not silence, or -1.
long FirstSound(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    // The result counts from the start of the samples, not from the given position. A position at
    // or past the end gives -1, so -1 also serves as proof of silence up to the end.
    for (std::size_t i = from; i < samples.size(); ++i) {
        if (samples[i] != 0) return static_cast<long>(i);
    }
    return -1;
}

TEST_F(WaveOutputTest, ABufferComesBackWhenItsLastSampleHasPlayed) {
    Stream stream;
    stream.WriteConstant(33075, 1000);  // 1.5 s
    stream.WriteConstant(11025, 1000);  // 0.5 s more, straight after
    Sleep(5000);
    EXPECT_EQ(stream.calls().doneAt, (std::vector<DWORD>{1500, 2000}));
    // Opening the stream reports to the callback as well, ahead of the buffers.
    EXPECT_EQ(stream.calls().messages.front(), static_cast<UINT>(WOM_OPEN));
    EXPECT_TRUE((stream.calls().done[0]->dwFlags & WHDR_DONE) != 0);
    EXPECT_TRUE((stream.calls().done[0]->dwFlags & WHDR_INQUEUE) == 0);
}

TEST_F(WaveOutputTest, AnyFormatPlaysForItsOwnDuration) {
    struct Case {
        WAVEFORMATEX wfx;
        std::size_t frames;
        DWORD endsAt;
    };
    const Case cases[] = {
        {Format(WAVE_FORMAT_PCM, 2, 44100, 16), 66150, 1500},
        {Format(WAVE_FORMAT_PCM, 1, 8000, 8), 8000, 1000},
        {Format(WAVE_FORMAT_IEEE_FLOAT, 1, 48000, 32), 12000, 250},
        {Format(WAVE_FORMAT_PCM, 8, 192000, 16), 19200, 100},
    };
    for (const Case& c : cases) {
        // The clock runs on from case to case, so each end is measured from its own start.
        const DWORD start = GetTickCount();
        Stream stream(c.wfx);
        // The length in bytes follows from the format: 66150 frames of 4 bytes at 44100 Hz last
        // 1500 ms, whatever rate the output itself uses.
        stream.Write(std::vector<char>(c.frames * c.wfx.nBlockAlign, 0));
        Sleep(3000);
        ASSERT_EQ(stream.calls().doneAt.size(), 1u);
        EXPECT_NEAR(stream.calls().doneAt[0] - start, c.endsAt, 1) << c.wfx.nSamplesPerSec;
    }
}

TEST_F(WaveOutputTest, FormatsAndCallsItCannotServeAreRefused) {
    HWAVEOUT hwo = nullptr;
    // Several rows sit just outside a limit: 9 channels and 192001 Hz fail here, while 8 channels
    // at 192000 Hz play in the test above. The float row fails because of its 16 bits, since
    // 32-bit float plays there.
    const struct {
        WAVEFORMATEX wfx;
        MMRESULT result;
    } cases[] = {
        {Format(WAVE_FORMAT_PCM, 0, 22050, 16), WAVERR_BADFORMAT},
        {Format(WAVE_FORMAT_PCM, 9, 22050, 16), WAVERR_BADFORMAT},
        {Format(WAVE_FORMAT_PCM, 1, 999, 16), WAVERR_BADFORMAT},
        {Format(WAVE_FORMAT_PCM, 1, 192001, 16), WAVERR_BADFORMAT},
        {Format(WAVE_FORMAT_PCM, 1, 22050, 24), WAVERR_BADFORMAT},
        {Format(WAVE_FORMAT_IEEE_FLOAT, 1, 22050, 16), WAVERR_BADFORMAT},
        {Format(2, 1, 22050, 16), WAVERR_BADFORMAT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(waveOutOpen(&hwo, 0, &c.wfx, 0, 0, CALLBACK_NULL), c.result);
    }
    WAVEFORMATEX wfx = Format(WAVE_FORMAT_PCM, 1, 22050, 16);
    // Mono 16-bit frames take 2 bytes, so a block size of 4 contradicts the other fields.
    wfx.nBlockAlign = 4;
    EXPECT_EQ(waveOutOpen(&hwo, 0, &wfx, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    wfx = Format(WAVE_FORMAT_PCM, 1, 22050, 16);
    EXPECT_EQ(waveOutOpen(&hwo, 1, &wfx, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutOpen(&hwo, 0, nullptr, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(&hwo, 0, &wfx, 1, 0, CALLBACK_WINDOW), MMSYSERR_NOTSUPPORTED);
    // A query only asks whether the format would open, so it needs no place for a handle; a real
    // open does.
    EXPECT_EQ(waveOutOpen(nullptr, 0, &wfx, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutOpen(nullptr, 0, &wfx, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);

    // A handle stops being valid once closed, even though the variable still holds its old value.
    HWAVEOUT stale = nullptr;
    ASSERT_EQ(waveOutOpen(&stale, 0, &wfx, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(stale), MMSYSERR_NOERROR);
    WAVEHDR header;
    EXPECT_EQ(waveOutWrite(stale, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutClose(stale), MMSYSERR_INVALHANDLE);

    Stream stream;
    char data[4] = {};
    // With data and length filled in, the missing waveOutPrepareHeader is what the write has left
    // to object to.
    header.lpData = data;
    header.dwBufferLength = sizeof data;
    EXPECT_EQ(waveOutWrite(stream.handle(), &header, sizeof header), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutPrepareHeader(stream.handle(), &header, sizeof header - 1),
              MMSYSERR_INVALPARAM);
}

TEST_F(WaveOutputTest, AResetStopsNowAndGivesEveryBufferBack) {
    Capture capture;
    {
        Stream stream;
        stream.WriteConstant(22050, 500);
        stream.WriteConstant(22050, 500);
        Sleep(250);
        // Two seconds are queued and only 250 ms have passed, so the close is refused. The handle
        // must survive that, since the reset needs it next.
        EXPECT_EQ(waveOutClose(stream.handle()), WAVERR_STILLPLAYING);
        EXPECT_EQ(waveOutReset(stream.handle()), MMSYSERR_NOERROR);
        // Both came back during the reset, at its time.
        EXPECT_EQ(stream.calls().doneAt, (std::vector<DWORD>{250, 250}));
        // Left alone, the buffers would have ended at 1000 and 2000 ms; waiting until 2250 shows
        // that neither is reported a second time.
        Sleep(2000);
        EXPECT_EQ(stream.calls().doneAt.size(), 2u);
    }
    const auto samples = capture.Finish();
    const auto stopped = static_cast<std::size_t>(WaveOutput::FrameAt(250));
    ASSERT_EQ(samples.size(), WaveOutput::FrameAt(2250));
    // The cut is exact to the frame: the last one before 250 ms still sounds, and from the frame
    // at 250 ms on there is silence.
    EXPECT_EQ(samples[stopped - 1], 500);
    EXPECT_EQ(FirstSound(samples, stopped), -1);
}

TEST_F(WaveOutputTest, SourcesOverlapAndTheCaptureHoldsThemAtTheirPhoneTime) {
    Capture capture;
    Sleep(1234);
    {
        Stream first;
        first.WriteConstant(22050, 1000);  // 1.234 s - 2.234 s
        Sleep(500);
        Stream second;
        second.WriteConstant(22050, 2000);  // 1.734 s - 2.734 s
        Sleep(3000);
    }
    const auto samples = capture.Finish();
    // The waits add up to 1234 + 500 + 3000 = 4734 ms, and the capture covers them all, including
    // the silent start and end.
    ASSERT_EQ(samples.size(), WaveOutput::FrameAt(4734));
    const auto at = [](int ms) {
        return static_cast<std::size_t>(WaveOutput::FrameAt(static_cast<platform::PhoneMs>(ms)));
    };
    EXPECT_EQ(FirstSound(samples), static_cast<long>(at(1234)));
    EXPECT_EQ(samples[at(1234)], 1000);
    EXPECT_EQ(samples[at(1733)], 1000);
    // Both streams are heard from here on and their samples are added: 1000 + 2000 = 3000.
    EXPECT_EQ(samples[at(1734)], 3000);
    // Each source is 22050 frames long, so offset 22049 is the last frame of the first one and
    // offset 22050 already holds the second alone.
    EXPECT_EQ(samples[at(1234) + 22049], 3000);
    EXPECT_EQ(samples[at(1234) + 22050], 2000);
    EXPECT_EQ(samples[at(1734) + 22049], 2000);
    EXPECT_EQ(FirstSound(samples, at(1734) + 22050), -1);
}

TEST_F(WaveOutputTest, TheVolumeScalesWhatIsHeardFromWhenItIsSet) {
    sound_test::EventRecorder events;
    Capture capture;
    DWORD volume = 0;
    EXPECT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    // Full volume is 0xFFFF in both words.
    EXPECT_EQ(volume, 0xFFFFFFFFu);
    {
        Stream stream;
        stream.WriteConstant(22050, 20000);
        Sleep(200);
        // The low word is the mono device's volume; the high word is kept but not heard.
        EXPECT_EQ(waveOutSetVolume(nullptr, 0x00008000), MMSYSERR_NOERROR);
        Sleep(200);
        // The low word is now 0, which silences the sound despite the full high word. The next
        // call, made without a handle, brings it back, so both ways set one shared volume.
        EXPECT_EQ(waveOutSetVolume(stream.handle(), 0xFFFF0000), MMSYSERR_NOERROR);
        Sleep(200);
        // 13107 * 3 = 39321 is three fifths of 65535, so 20000 is heard as 12000.
        EXPECT_EQ(waveOutSetVolume(nullptr, 13107 * 3), MMSYSERR_NOERROR);
        Sleep(1000);
    }
    EXPECT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 39321u);
    EXPECT_EQ(waveOutGetVolume(nullptr, nullptr), MMSYSERR_INVALPARAM);
    const auto samples = capture.Finish();
    const auto at = [](int ms) {
        return static_cast<std::size_t>(WaveOutput::FrameAt(static_cast<platform::PhoneMs>(ms)));
    };
    // The buffer was queued at full volume before the change, yet the frame at 200 ms is already
    // scaled and the one at 199 ms is not.
    EXPECT_EQ(samples[at(199)], 20000);
    // 20000 * 32768 / 65535 is about 10000.15, which rounds to 10000.
    EXPECT_EQ(samples[at(200)], std::lround(20000.0 * 0x8000 / 0xFFFF));
    EXPECT_EQ(samples[at(400)], 0);
    EXPECT_EQ(samples[at(600)], 12000);
    // The log holds the whole 32-bit value as set: 0xFFFF0000 appears as 4294901760, although only
    // its low word is heard.
    EXPECT_EQ(events.Lines("volume"), (std::vector<std::string>{R"({"value":32768,"ms":200})",
                                                                R"({"value":4294901760,"ms":400})",
                                                                R"({"value":39321,"ms":600})"}));
}

TEST_F(WaveOutputTest, TheCaptureIsWholeAtEveryChangeAndSilentWhereNothingPlays) {
    testing_support::TempDir dir;
    std::string error;
    // Set up by hand instead of through Capture, because the file is read below while the sink is
    // still attached.
    auto sink = platform::CaptureSink::Create(dir.path() / "c.wav", error);
    ASSERT_NE(sink, nullptr);
    WaveOutput::Instance().Attach(sink.get());
    Sleep(60 * 1000);
    {
        Stream stream;
        stream.WriteConstant(441, -7);  // written at one minute: what came before is on disk
        // ReadCapture also checks the sizes in the header, so the file has to be complete here and
        // not merely hold the samples.
        const auto before = sound_test::ReadCapture(dir.path() / "c.wav");
        EXPECT_EQ(before.size(), WaveOutput::FrameAt(60 * 1000));
        EXPECT_EQ(FirstSound(before), -1);
        // 441 frames at 22050 Hz last 20 ms; the other 80 ms become silence at the end of the
        // capture.
        Sleep(100);
    }
    WaveOutput::Instance().Detach(sink.get());
    const auto samples = sound_test::ReadCapture(dir.path() / "c.wav");
    EXPECT_EQ(samples.size(), WaveOutput::FrameAt(60100));
    EXPECT_EQ(FirstSound(samples), static_cast<long>(WaveOutput::FrameAt(60000)));
    EXPECT_EQ(samples[WaveOutput::FrameAt(60000) + 440], -7);
    EXPECT_EQ(FirstSound(samples, WaveOutput::FrameAt(60000) + 441), -1);

    // A file in a folder that does not exist gives a null sink and an error text that names the
    // path.
    EXPECT_EQ(platform::CaptureSink::Create(dir.path() / "missing" / "c.wav", error), nullptr);
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST_F(WaveOutputTest, ConversionKeepsTheSoundAndDownmixes) {
    Capture capture;
    {
        // Stereo 44.1 kHz, left 8000 and right 4000: mono 6000 at half the frames.
        Stream stream(Format(WAVE_FORMAT_PCM, 2, 44100, 16));
        std::vector<char> bytes(44100 * 4);
        // A frame takes 4 bytes, with the left sample first and the right one two bytes later.
        for (std::size_t i = 0; i < 44100; ++i) {
            const std::int16_t left = 8000, right = 4000;
            std::memcpy(&bytes[i * 4], &left, 2);
            std::memcpy(&bytes[i * 4 + 2], &right, 2);
        }
        stream.Write(std::move(bytes));
        Sleep(1500);
    }
    const auto samples = capture.Finish();
    int sounding = 0;
    for (std::int16_t s : samples) sounding += s != 0 ? 1 : 0;
    // One second of sound comes to 22050 output frames, and (8000 + 4000) / 2 gives 6000. The
    // margins of 30 allow for a conversion that is not exact to the frame or the value.
    EXPECT_NEAR(sounding, 22050, 30);
    // Frame 11025 lies half a second in, well away from both ends of the sound.
    EXPECT_NEAR(samples[11025], 6000, 30);
}

}  // namespace

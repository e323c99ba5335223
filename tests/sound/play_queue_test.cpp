// The play queue of a CMainDlg over the phone's audio library: files in order, one
// notification each, the stop request, the owners' end actions, and files that cannot be
// played in the middle of a series.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "dialogs/msg_dlg.h"
#include "mmsystem.h"
#include "sound/audio_library.h"
#include "sound/sound_fixture.h"

namespace {

namespace fs = std::filesystem;
using sound_testing::AudioFiles;
using sound_testing::EventMs;

// The player under test and its owner, for the window that receives its notifications.
CMainDlg* g_player = nullptr;
// Handed to OnPlayEnd to choose the end action. SetUp puts it back to PO_MAIN, so a test that
// wants the alarm sets it before it starts to play.
int g_owner = PO_MAIN;
std::vector<UINT_PTR> g_timers;

// Stands in for the owners' windows. Any window of this class passes its notifications to
// g_player, whichever player they came from. With g_player null they fall through to
// DefWindowProcW.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_AUDIO_NOTIFY && g_player != nullptr) {
        // Only the alarm passes its window, which is where its replay timer then arrives.
        return g_player->OnPlayEnd(wParam, lParam, g_owner, g_owner == PO_ALARM ? hwnd : nullptr);
    }
    if (message == WM_TIMER) {
        g_timers.push_back(wParam);
        // A timer repeats until it is killed, so ending it at its first tick records each start
        // once.
        KillTimer(hwnd, wParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The low n bytes of the value, lowest first, as WAV headers store numbers: Bytes(22050, 4) gives
// 22 56 00 00 in hexadecimal.
std::string Bytes(std::uint32_t value, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
    return s;
}

// A PCM WAV file; its header may claim other channels or data than it has.
std::string Wav(int channels, std::uint32_t dataBytes, std::size_t realBytes) {
    // 36 is what follows the size field ahead of the samples: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header. This size follows the real bytes, while the data
    // chunk below states dataBytes, so the two can disagree.
    std::string wav = "RIFF" + Bytes(36 + static_cast<std::uint32_t>(realBytes), 4) + "WAVEfmt ";
    wav += Bytes(16, 4) + Bytes(1, 2) + Bytes(static_cast<std::uint32_t>(channels), 2);
    // 22050 samples a second of two bytes per channel, so 44100 bytes of mono last one second.
    wav += Bytes(22050, 4) + Bytes(22050u * 2u * static_cast<std::uint32_t>(channels), 4);
    wav += Bytes(static_cast<std::uint32_t>(2 * channels), 2) + Bytes(16, 2);
    wav += "data" + Bytes(dataBytes, 4);
    // Each sample is two bytes with the same value, so an odd realBytes loses its last byte.
    for (std::size_t i = 0; i < realBytes / 2; ++i) wav += Bytes(3000, 2);
    return wav;
}

class PlayQueueTest : public sound_testing::SoundPhoneTest {
protected:
    // The base class goes first because it starts the program thread. The window is created on
    // that thread, since a window's messages go to the thread that created it.
    void SetUp() override {
        SoundPhoneTest::SetUp();
        g_timers.clear();
        g_owner = PO_MAIN;
        OnProgram([this] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = u"PlayQueueOwner";
            RegisterClassW(&wc);
            owner_ = CreateWindowExW(0, u"PlayQueueOwner", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, nullptr, nullptr);
            player_ = std::make_unique<CMainDlg>();
            g_player = player_.get();
            player_->InitAudio(owner_);
        });
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        // g_player is cleared first, so a notification still on its way cannot reach a player that
        // is gone. The window has to be destroyed on the thread that created it, so all this comes
        // before the base class stops the program thread.
        OnProgram([this] {
            g_player = nullptr;
            player_.reset();
            DestroyWindow(owner_);
            UnregisterClassW(u"PlayQueueOwner", nullptr);
        });
        SoundPhoneTest::TearDown();
    }

    // The full path, as the queue takes it. AudioFiles cuts the program folder off again, so the
    // expected lists say "Sound\\1.wav".
    static std::u16string Sound(const std::u16string& name) {
        return u"\\Program Files\\鸣钟精灵\\Sound\\" + name;
    }
    // Read on the program thread, where the queue also changes, so the size is never taken in the
    // middle of a change.
    std::size_t QueueSize() {
        std::size_t size = 0;
        OnProgram([&] { size = player_->m_queue.size(); });
        return size;
    }
    std::vector<nlohmann::json> Volumes() { return Events("volume"); }

    HWND owner_ = nullptr;
    std::unique_ptr<CMainDlg> player_;
};

TEST_F(PlayQueueTest, OnlyFilesAreQueuedAndTheyPlayInOrderThenTheSavedVolumeComesBack) {
    // A folder with the name of a sound: it exists, but it is not a file, so the queue has to
    // refuse it.
    fs::create_directory(Device().programFolder() / "Sound" / "folder.wav");
    OnProgram([&] {
        player_->m_dwVolume = 0x1234;
        player_->AddPlayFile(Sound(u"1.wav").c_str());
        player_->AddPlayFile(u"");
        player_->AddPlayFile(Sound(u"missing.wav").c_str());
        player_->AddPlayFile(Sound(u"folder.wav").c_str());
        player_->AddPlayFile(Sound(u"2.wav").c_str());
        player_->AddPlayFile(Sound(u"3.wav").c_str());
        // Of the six calls, the empty name, the missing file and the folder add nothing.
        EXPECT_EQ(player_->m_queue.size(), 3u);
        player_->StartPlay();
    });
    EXPECT_EQ(QueueSize(), 3u) << "the front file stays queued while it plays";
    Wait(5000);
    EXPECT_EQ(AudioFiles(Events("audio"), "play"),
              (std::vector<std::string>{"Sound\\1.wav", "Sound\\2.wav", "Sound\\3.wav"}));
    EXPECT_EQ(AudioFiles(Events("audio"), "end").size(), 3u);
    EXPECT_EQ(QueueSize(), 0u);
    const auto volumes = Volumes();
    // A single volume event shows that nothing is given back between the files, only after the
    // last one.
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0]["value"], 0x1234);
    EXPECT_EQ(EventMs(volumes[0]), EventMs(Events("audio").back()));
    // The mark for "nothing saved". It cannot be 0xFFFFFFFF, which is a real volume with both
    // channels at full level.
    OnProgram([&] { EXPECT_EQ(player_->m_dwVolume, 0xFFFFFFFEu); });
}

TEST_F(PlayQueueTest, AnEmptyQueueStartsNothing) {
    OnProgram([&] { player_->StartPlay(); });
    Wait(1000);
    EXPECT_TRUE(Events("audio").empty());
}

TEST_F(PlayQueueTest, ANotificationOtherThanZeroChangesNothing) {
    OnProgram([&] {
        player_->AddPlayFile(Sound(u"Orlivan.wav").c_str());
        player_->AddPlayFile(Sound(u"1.wav").c_str());
        player_->StartPlay();
        // Called directly while the first file plays. Had it counted as an end, the front file
        // would have left the queue.
        EXPECT_EQ(player_->OnPlayEnd(1, 0, PO_MAIN, nullptr), 0);
        EXPECT_EQ(player_->m_queue.size(), 2u);
    });
    Wait(3000);
    EXPECT_EQ(AudioFiles(Events("audio"), "play"),
              (std::vector<std::string>{"Sound\\Orlivan.wav", "Sound\\1.wav"}));
}

// A stop empties the queue; a notification after it finds nothing to play, and with
// nothing saved the volume is left as it is, without a word to the user.
TEST_F(PlayQueueTest, AStopEmptiesTheQueueAndALateNotificationRunsTheEndActionOnce) {
    OnProgram([&] {
        player_->m_dwVolume = 0x2222;
        player_->AddPlayFile(Sound(u"Orlivan.wav").c_str());
        player_->AddPlayFile(Sound(u"1.wav").c_str());
        player_->StartPlay();
    });
    // Short enough that the first file is still playing, so StopPlay has a file to stop.
    Wait(300);
    OnProgram([&] {
        player_->StopPlay();
        EXPECT_TRUE(player_->m_queue.empty());
        EXPECT_TRUE(player_->m_bStopRequested);
        // Both are posted, so they are handled only after this work returns, with the queue
        // already empty. The first gives 0x2222 back and the second finds nothing saved, hence one
        // volume event below.
        PostMessageW(owner_, UM_AUDIO_NOTIFY, 0, 0);
        PostMessageW(owner_, UM_AUDIO_NOTIFY, 0, 0);
    });
    Wait(3000);
    EXPECT_EQ(AudioFiles(Events("audio"), "stop"),
              (std::vector<std::string>{"Sound\\Orlivan.wav"}));
    EXPECT_TRUE(AudioFiles(Events("audio"), "end").empty()) << "a stopped file does not end";
    const auto volumes = Volumes();
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0]["value"], 0x2222);
    EXPECT_TRUE(Events("message-box").empty());
    EXPECT_EQ(FindWindowW(u"Dialog", nullptr), nullptr);
}

// Files a user could choose that cannot be played end at once; the series goes on.
TEST_F(PlayQueueTest, FilesThatCannotBePlayedEndAtOnceAndTheSeriesGoesOn) {
    const fs::path resound = Device().programFolder() / "ReSound";
    // The truncated file stops at byte 30, inside the format chunk that ends at 36. The huge
    // header claims almost 4 GB of data over 800 real bytes, and the last one claims no channels
    // at all.
    const struct {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"truncated.wav", Wav(1, 44100, 44100).substr(0, 30)},
        {"empty.wav", ""},
        {"renamed.wav", "ID3\x03\x00 not a sound at all, only a renamed text"},
        {"text.mp3", "just some words in a file named .mp3\n"},
        {"huge-header.wav", Wav(2, 0xFFFFFFF0u, 800)},
        {"zero-channels.wav", Wav(0, 4000, 4000)},
    };
    OnProgram([&] { player_->m_dwVolume = 0x3333; });
    std::vector<std::string> expected = {"Sound\\1.wav"};
    for (const auto& b : bad) {
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before AddPlayFile looks for it.
        std::ofstream(resound / b.name, std::ios::binary) << b.bytes;
        expected.push_back(std::string("ReSound\\") + b.name);
    }
    expected.push_back("Sound\\2.wav");
    OnProgram([&] {
        player_->AddPlayFile(Sound(u"1.wav").c_str());
        for (const auto& b : bad) {
            std::u16string name = u"\\Program Files\\鸣钟精灵\\ReSound\\";
            // Widening byte by byte is right only for ASCII, which all these names are.
            for (const char* p = b.name; *p != 0; ++p) name += static_cast<char16_t>(*p);
            player_->AddPlayFile(name.c_str());
        }
        player_->AddPlayFile(Sound(u"2.wav").c_str());
        // All eight are accepted: the queue asks whether a file exists, not whether it can be
        // played.
        EXPECT_EQ(player_->m_queue.size(), expected.size());
        player_->StartPlay();
    });
    Wait(5000);
    const auto audio = Events("audio");
    // Each file is opened once and in order, the unplayable ones too, and each reports one end.
    // Without that end the series would stop at the first bad file.
    EXPECT_EQ(AudioFiles(audio, "open"), expected);
    EXPECT_EQ(AudioFiles(audio, "end").size(), expected.size());
    EXPECT_EQ(QueueSize(), 0u);
    const auto volumes = Volumes();
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0]["value"], 0x3333);
}

// The alarm's end action: the replay timer, a second after the queue ran dry.
TEST_F(PlayQueueTest, TheAlarmOwnerStartsItsReplayTimerWhenTheQueueRunsDry) {
    g_owner = PO_ALARM;
    long start = NowMs();
    OnProgram([&] {
        player_->AddPlayFile(Sound(u"1.wav").c_str());
        player_->StartPlay();
    });
    // Long enough for the short file and the second of the timer after it.
    Wait(3000);
    ASSERT_EQ(g_timers.size(), 1u);
    EXPECT_EQ(g_timers[0], static_cast<UINT_PTR>(IDT_ALARM_REPLAY));
    EXPECT_TRUE(Volumes().empty()) << "only the main window gives a volume back";
    const auto ends = Events("audio");
    EXPECT_GT(EventMs(ends.back()), start);
}

// Each window has a player of its own: stopping one leaves the other playing.
TEST_F(PlayQueueTest, EveryOwnerHasItsOwnPlayer) {
    std::unique_ptr<CMainDlg> other;
    HWND otherOwner = nullptr;
    OnProgram([&] {
        otherOwner = CreateWindowExW(0, u"PlayQueueOwner", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, nullptr, nullptr);
        other = std::make_unique<CMainDlg>();
        other->InitAudio(otherOwner);
        EXPECT_NE(other->m_hPlayer, 0u);
        EXPECT_NE(other->m_hPlayer, player_->m_hPlayer);
        player_->AddPlayFile(Sound(u"Orlivan.wav").c_str());
        player_->StartPlay();
        other->AddPlayFile(Sound(u"Orlivan.wav").c_str());
        other->AddPlayFile(Sound(u"1.wav").c_str());
        other->StartPlay();
        other->StopPlay();
        // The other player's StopPlay has emptied its own queue of two, while this one still holds
        // the file it is playing.
        EXPECT_EQ(player_->m_queue.size(), 1u);
    });
    Wait(3000);
    const auto audio = Events("audio");
    // One stop for two queued files: only the file that was playing is stopped, and the waiting
    // one is dropped without an event.
    EXPECT_EQ(AudioFiles(audio, "stop").size(), 1u);
    EXPECT_EQ(AudioFiles(audio, "end"), (std::vector<std::string>{"Sound\\Orlivan.wav"}));
    OnProgram([&] {
        // The player goes before the window it notifies, and both go on the program thread, as in
        // TearDown.
        other.reset();
        DestroyWindow(otherOwner);
    });
}

// Closing the player while a file plays: the file is closed and the player ended, without
// a stop first.
TEST_F(PlayQueueTest, ThePlayerIsClosedWithItsOwner) {
    OnProgram([&] {
        player_->AddPlayFile(Sound(u"Orlivan.wav").c_str());
        player_->StartPlay();
    });
    // The file has begun but not ended, so CloseAudio meets an open one.
    Wait(100);
    OnProgram([&] {
        player_->CloseAudio();
        EXPECT_EQ(player_->m_hPlayer, 0u);
    });
    const auto audio = Events("audio");
    EXPECT_EQ(AudioFiles(audio, "close"), (std::vector<std::string>{"Sound\\Orlivan.wav"}));
    EXPECT_TRUE(AudioFiles(audio, "stop").empty());
}

}  // namespace

// The library's entry points over a table of players.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "audiodll/audio_player.h"
#include "audiodll/audiodll.h"

namespace {

// Enough for every window of a program, and a bound on a program that forgets to let go.
constexpr std::size_t kMaxPlayers = 64;

class PlayerTable {
public:
    // Never destroyed: at exit the platform's wave streams may be gone before it.
    static PlayerTable& Instance() {
        static PlayerTable* table = new PlayerTable;
        return *table;
    }

    DWORD Add() {
        std::lock_guard guard(lock_);
        if (players_.size() >= kMaxPlayers) return 0;
        do {
            ++next_;
        } while (next_ == 0 || players_.count(next_) != 0);
        players_.emplace(next_, std::make_shared<audiodll::AudioPlayer>(next_));
        return next_;
    }

    std::shared_ptr<audiodll::AudioPlayer> Get(DWORD handle) {
        std::lock_guard guard(lock_);
        const auto it = players_.find(handle);
        return it == players_.end() ? nullptr : it->second;
    }

    std::shared_ptr<audiodll::AudioPlayer> Remove(DWORD handle) {
        std::lock_guard guard(lock_);
        const auto it = players_.find(handle);
        if (it == players_.end()) return nullptr;
        auto player = std::move(it->second);
        players_.erase(it);
        return player;
    }

private:
    std::mutex lock_;
    std::map<DWORD, std::shared_ptr<audiodll::AudioPlayer>> players_;
    DWORD next_ = 0;
};

DWORD Done(bool ok) { return ok ? 1 : 0; }

}  // namespace

DWORD MAP_Initialize(DWORD, DWORD) { return PlayerTable::Instance().Add(); }

DWORD MAP_SetMessageWindow(DWORD hPlayer, HWND hwnd) {
    const auto player = PlayerTable::Instance().Get(hPlayer);
    if (!player) return 0;
    player->SetWindow(hwnd);
    return 1;
}

DWORD MAP_Open(DWORD hPlayer, LPCWSTR pszFile) {
    const auto player = PlayerTable::Instance().Get(hPlayer);
    if (!player || pszFile == nullptr) return 0;
    // A path too long for the phone names no file: it is opened, and ends when played.
    return Done(player->Open(pszFile));
}

DWORD MAP_Play(DWORD hPlayer) {
    const auto player = PlayerTable::Instance().Get(hPlayer);
    return Done(player && player->Play());
}

DWORD MAP_GetStatus(DWORD hPlayer) {
    const auto player = PlayerTable::Instance().Get(hPlayer);
    return player ? player->Status() : 0;
}

DWORD MAP_Stop(DWORD hPlayer) {
    const auto player = PlayerTable::Instance().Get(hPlayer);
    return Done(player && player->Stop());
}

DWORD MAP_Close(DWORD hPlayer) {
    const auto player = PlayerTable::Instance().Get(hPlayer);
    return Done(player && player->Close());
}

DWORD MAP_Uninitialize(DWORD hPlayer) {
    // The player goes with the last reference: a call still running on it finishes first.
    return Done(PlayerTable::Instance().Remove(hPlayer) != nullptr);
}

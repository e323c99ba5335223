#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "winuser.h"

namespace platform {

// A message sent from another thread (or process) and waiting for the receiving thread,
// or a piece of work that must run on the thread that owns a window. The sender waits
// until `done`; `onDone`, when set, runs on the receiving thread after the reply.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> call;  // instead of a message
    std::function<void(LRESULT)> onDone;
    LRESULT result = 0;
    bool done = false;
    bool replied = false;  // ReplyMessage answered before the handler returned

    static std::shared_ptr<SentMessage> Of(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto sent = std::make_shared<SentMessage>();
        sent->hwnd = hwnd;
        sent->message = message;
        sent->wParam = wParam;
        sent->lParam = lParam;
        return sent;
    }
    // The record `slot` keeps, made blank, once nobody else holds it; a new one in `slot`
    // otherwise. For what a thread sends again and again (a heartbeat each second), so that
    // it does not allocate each time. Lock held: the record's other holders let it go under
    // the lock.
    static std::shared_ptr<SentMessage> BlankIn(std::shared_ptr<SentMessage>& slot) {
        if (slot == nullptr || slot.use_count() > 1)
            slot = std::make_shared<SentMessage>();
        else
            *slot = SentMessage{};
        return slot;
    }
};

// The message queue of one thread. Guarded by the clock's lock.
class MessageQueue {
public:
    explicit MessageQueue(DWORD thread) : thread_(thread) {}

    DWORD thread() const { return thread_; }

    std::deque<MSG>& posted() { return posted_; }
    std::deque<std::shared_ptr<SentMessage>>& incoming() { return incoming_; }
    // The sent messages this thread is handling now, innermost last.
    std::vector<std::shared_ptr<SentMessage>>& handling() { return handling_; }
    // A blank record for what the thread hands itself as a sent message (a timer's callback
    // it runs): the last one again once nobody holds it, so that a heartbeat does not
    // allocate at each period.
    std::shared_ptr<SentMessage> BlankOwnSent() { return SentMessage::BlankIn(ownSent_); }

    void PostQuit(int code) {
        quit_ = true;
        quitCode_ = code;
    }
    bool quitPending() const { return quit_; }
    int quitCode() const { return quitCode_; }
    void ClearQuit() { quit_ = false; }

    // The index of the first posted message that `matches` accepts, or -1.
    long FindPosted(const std::function<bool(const MSG&)>& matches) const;

private:
    DWORD thread_ = 0;
    std::deque<MSG> posted_;
    std::deque<std::shared_ptr<SentMessage>> incoming_;
    std::vector<std::shared_ptr<SentMessage>> handling_;
    std::shared_ptr<SentMessage> ownSent_;
    bool quit_ = false;
    int quitCode_ = 0;
};

}  // namespace platform

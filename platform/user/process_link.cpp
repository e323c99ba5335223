/*
 * Exchanges one-line JSON requests between processes over Unix stream sockets, with one connection
 * for each request. On the serving side, Serve binds the address that AddressFor derives and
 * starts a thread, whose ServeLoop reads a line and passes it to the handler, leaving the
 * connection for Answer to close. On the asking side, Call connects to the address derived the
 * same way, writes the request and keeps handling messages sent to its own thread until a helper
 * thread has read the reply. The handler has to be set before serving starts, since a request that
 * finds none is refused.
 */
#include "platform/user/process_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/user/messaging.h"
#include "platform/user/user_state.h"

namespace platform {

namespace {

// How long a peer may take to send a whole request line, in real milliseconds.
constexpr int kRequestTimeoutMs = 5000;

// FNV-1a, 64 bits wide. Both ends build the socket name from this value, so it must come out equal
// in every process, which std::hash does not promise.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and would
        // flip the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

socklen_t AddressFor(const std::filesystem::path& run, DWORD process, sockaddr_un& address) {
    std::error_code ec;
    // Two spellings of one folder must lead to the same name. If the path cannot be resolved, it
    // is hashed as given.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(run, ec);
    if (ec) canonical = run;
    char name[96];
    // At most 8 + 16 + 1 + 10 = 35 characters, so the name is never cut short.
    const int n = std::snprintf(name, sizeof name, "orlivan/%016llx/%u",
                                static_cast<unsigned long long>(Fnv1a(canonical.string())),
                                static_cast<unsigned>(process));
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Abstract namespace: a leading NUL, then the name.
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(n));
    // Every byte within the length counts in an abstract name, so the length stops right after it.
    // Process 42 gives a name of 27 characters and a length of 2 + 1 + 27 = 30 on Linux.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                  static_cast<std::size_t>(n));
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A peer that has hung up must yield an error here, not a SIGPIPE that ends the process. A
        // send may also take only part of the data, hence the loop.
        const ssize_t n = ::send(fd, data, left, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// One line, without its newline; nothing on end of file, error or timeout (-1: none).
std::optional<std::string> ReadLine(int fd, int timeoutMs) {
    std::string line;
    char buffer[512];
    for (;;) {
        if (timeoutMs >= 0) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        line.append(buffer, static_cast<std::size_t>(n));
        const auto end = line.find('\n');
        if (end != std::string::npos) return line.substr(0, end);
        // Bounds the memory a peer can use up: more than 1,048,576 bytes without a newline ends
        // the read with nothing.
        if (line.size() > (1u << 20)) return std::nullopt;
    }
}

}  // namespace

ProcessLink& ProcessLink::Instance() {
    static ProcessLink link;
    return link;
}

ProcessLink::ProcessLink() {
    // The clock outlives the server thread, which uses it.
    Clock::Instance();
}

ProcessLink::~ProcessLink() {
    std::lock_guard guard(lock_);
    StopLocked();
}

void ProcessLink::SetHandler(Handler handler) {
    std::lock_guard guard(lock_);
    handler_ = std::move(handler);
}

// Called with lock_ held. The flag is set before the waiters are woken, so that a server thread in
// AwaitIdle sees it; the byte in the pipe ends a poll. The descriptors are closed after the join,
// when the thread no longer uses them.
void ProcessLink::StopLocked() {
    if (!server_.joinable()) return;
    stopping_ = true;
    Clock::Instance().WakeIdleWaiters();
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe_[1], &stop, 1);
    server_.join();
    stopping_ = false;
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    listenFd_ = -1;
    wakePipe_[0] = wakePipe_[1] = -1;
}

void ProcessLink::Serve(const std::filesystem::path& run, DWORD process) {
    std::lock_guard guard(lock_);
    // Repeated calls with the same folder and process keep the running server. After a failed
    // setup no thread is joinable, so the next call tries again.
    if (server_.joinable() && run == run_ && process == process_) return;
    StopLocked();
    run_ = run;
    process_ = process;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un address;
    const socklen_t length = AddressFor(run, process, address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        ::close(fd);
        return;
    }
    listenFd_ = fd;
    // The loop gets its descriptors by value and so need not read the members that lock_ guards.
    server_ = std::thread([this, fd, wake = wakePipe_[0]] { ServeLoop(fd, wake); });
}

void ProcessLink::ServeLoop(int listenFd, int wakeFd) {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        const auto line = ReadLine(fd, kRequestTimeoutMs);
        // Parsing without exceptions turns bad JSON into a discarded value, and a failed read
        // gives null. Neither is an object, so both are refused below.
        const nlohmann::json request =
            line ? nlohmann::json::parse(*line, nullptr, false) : nlohmann::json();
        Handler handler;
        {
            std::lock_guard guard(lock_);
            // Called from a copy, so that lock_ is not held while the handler runs.
            handler = handler_;
        }
        if (!request.is_object() || !handler) {
            Answer(fd, {{"ok", false}, {"error", ERROR_INVALID_PARAMETER}});
            continue;
        }
        handler(fd, request);
        // In virtual time a request is done with, receiver and all, before the next is
        // taken: a post followed by a send is then handled in that order in every run.
        Clock::Instance().AwaitIdle([this] { return stopping_.load(); });
    }
}

void ProcessLink::Answer(int fd, const nlohmann::json& answer) {
    // dump escapes newlines inside strings, so the one added here is the end of the message.
    WriteAll(fd, answer.dump() + "\n");
    ::close(fd);
}

std::optional<nlohmann::json> ProcessLink::Call(const std::filesystem::path& run, DWORD process,
                                                const nlohmann::json& request) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_un address;
    const socklen_t length = AddressFor(run, process, address);
    int connected = -1;
    do {
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0 || !WriteAll(fd, request.dump() + "\n")) {
        ::close(fd);
        return std::nullopt;
    }
    struct Reply {
        bool done = false;
        std::optional<nlohmann::json> value;
    };
    // Shared with the reader thread, which fills it under the clock's lock; done is set last and
    // ends the wait below.
    auto reply = std::make_shared<Reply>();
    Clock& clock = Clock::Instance();
    // The answer may take as long as the other process's handler: it is read aside, and
    // this thread waits on the clock.
    std::thread reader([fd, reply] {
        const auto line = ReadLine(fd, -1);
        std::optional<nlohmann::json> value;
        if (line) {
            nlohmann::json parsed = nlohmann::json::parse(*line, nullptr, false);
            if (parsed.is_object()) value = std::move(parsed);
        }
        Clock& c = Clock::Instance();
        std::lock_guard guard(c.Lock());
        reply->value = std::move(value);
        reply->done = true;
    });
    clock.ChildStarted();
    {
        auto lock = LockUser();
        MessageQueue& self = User().QueueOfThisThread();
        while (!reply->done) {
            // The other process may send a message back to this thread before it answers. Without
            // handling it here, each side would wait for the other.
            if (HandleIncomingLocked(lock, self)) continue;
            clock.Wait(
                lock, [&] { return reply->done || !self.incoming().empty(); }, std::nullopt);
        }
    }
    clock.ChildEnded();
    // Joined before the close, so that the reader never uses a closed descriptor; after the join
    // the value can be read without the lock.
    reader.join();
    ::close(fd);
    return reply->value;
}

}  // namespace platform

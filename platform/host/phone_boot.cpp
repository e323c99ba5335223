/*
 * Carries a phone's state across an exec of its own executable, and works out what a script does
 * while the phone is off. BootAgain writes the clock and script position into one environment
 * variable and the script's text into a memory file whose descriptor survives the exec;
 * TakeBootState in the new image reads both back, so the word order must match on both sides.
 * RunWhileOff touches neither: it only walks the commands and reports where and at what time the
 * phone comes on.
 */
#include "platform/host/phone_boot.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/kernel/host_write.h"

namespace platform {

namespace {

// "virtual LOCALMS" or "real LOCALMS", then for a script " FD NEXT WAITLEFT" (WAITLEFT "-"
// for none). The script's text is in the inherited file FD.
constexpr const char* kBootVar = "ORLIVAN_PHONE_BOOT";

// An empty file gives "", which differs from nullopt for a failed read, so an empty script still
// counts as a script.
std::optional<std::string> ReadAll(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The whole word must be the number: "12x", an empty word or a value too large for T is refused.
template <class T>
bool Number(const std::string& word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

std::optional<BootState> TakeBootState() {
    const char* value = std::getenv(kBootVar);
    if (value == nullptr) return std::nullopt;
    // The words are copied out before the variable is removed, since `value` points into the
    // environment.
    std::istringstream words{std::string(value)};
    ::unsetenv(kBootVar);
    BootState state;
    std::string mode, local;
    if (!(words >> mode >> local) || (mode != "virtual" && mode != "real") ||
        !Number(local, state.localMs))
        return std::nullopt;
    state.virtualClock = mode == "virtual";
    std::string fdText, next, waitLeft;
    // Fewer than three further words mean a boot without a script, as in "real 5000".
    if (words >> fdText >> next >> waitLeft) {
        int fd = -1;
        if (!Number(fdText, fd) || !Number(next, state.next)) return std::nullopt;
        if (waitLeft != "-") {
            unsigned long long left = 0;
            if (!Number(waitLeft, left)) return std::nullopt;
            state.waitLeft = left;
        }
        ::lseek(fd, 0, SEEK_SET);
        // Exec keeps the file offset, which BootAgain's writing left at the end; without the
        // rewind this would read nothing.
        state.script = ReadAll(fd);
        ::close(fd);
        if (!state.script) return std::nullopt;
    }
    return state;
}

std::string BootAgain(const std::vector<std::string>& args, const BootState& state) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return std::string("cannot find the running executable to boot again");
    self[length] = '\0';

    std::string value =
        std::string(state.virtualClock ? "virtual " : "real ") + std::to_string(state.localMs);
    int fd = -1;
    if (state.script) {
        fd = ::memfd_create("orlivan-script", MFD_CLOEXEC);
        if (fd < 0 || WriteWhole(fd, *state.script) != 0) {
            if (fd >= 0) ::close(fd);
            return std::string("cannot keep the script to boot again: ") + std::strerror(errno);
        }
        // With descriptor 5, next command 3 and 250 ms left, the value ends in " 5 3 250".
        value += " " + std::to_string(fd) + " " + std::to_string(state.next) + " " +
                 (state.waitLeft ? std::to_string(*state.waitLeft) : std::string("-"));
    }
    ::setenv(kBootVar, value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(self);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Exec discards whatever stdio still holds in its buffers.
    std::fflush(stdout);
    std::fflush(stderr);
    // Only the new image gets the script's file; the phone's processes never do.
    if (fd >= 0) ::fcntl(fd, F_SETFD, 0);
    ::execv(self, argv.data());
    // Kept now, because the clean-up calls below may change errno.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unsetenv(kBootVar);
    return std::string("cannot boot again: ") + std::strerror(error);
}

OffScript RunWhileOff(const std::vector<ScriptCommand>& commands, std::size_t next,
                      std::optional<unsigned long long> waitLeft, std::int64_t localMs,
                      const std::string& name) {
    OffScript off;
    off.localMs = localMs;
    for (std::size_t i = next; i < commands.size(); ++i) {
        const ScriptCommand& c = commands[i];
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                // Only the first command can be the interrupted wait: with 300 left of a 1000 ms
                // wait, then a 500 ms wait, the clock moves on 800.
                off.localMs +=
                    static_cast<std::int64_t>(i == next && waitLeft ? *waitLeft : c.milliseconds);
                break;
            case ScriptCommand::Kind::Time:
                off.localMs = c.time.ms;
                break;
            case ScriptCommand::Kind::PowerOn:
                off.outcome = OffScript::Outcome::PowerOn;
                off.next = i + 1;
                return off;
            case ScriptCommand::Kind::Quit:
                return off;
            default:
                off.outcome = OffScript::Outcome::Error;
                off.error = name + ":" + std::to_string(c.line) +
                            ": the phone is off: only wait, time, poweron and quit can follow";
                return off;
        }
    }
    return off;
}

}  // namespace platform

/*
 * Keeps a table of named functions and runs one on request on a new thread. Registration and
 * lookup share one mutex, held only while the table is touched. The function found is copied out
 * and passed, with a private copy of the arguments, to the thread, which frees both when it is
 * done.
 */
#include "platform/kernel/builtin_programs.h"

#include <map>
#include <mutex>

#include "winbase.h"

namespace platform {

namespace {

std::mutex g_lock;
std::map<std::string, BuiltinProgram>& Programs() {
    static std::map<std::string, BuiltinProgram> programs;
    return programs;
}

struct Start {
    BuiltinProgram program;
    std::u16string arguments;
};

DWORD RunProgram(LPVOID parameter) {
    Start* start = static_cast<Start*>(parameter);
    const DWORD code = start->program(std::move(start->arguments));
    delete start;
    return code;
}

}  // namespace

void RegisterBuiltinProgram(std::string name, BuiltinProgram program) {
    std::lock_guard guard(g_lock);
    Programs()[std::move(name)] = std::move(program);
}

bool StartBuiltinProgram(const std::string& name, std::u16string_view arguments) {
    BuiltinProgram program;
    {
        std::lock_guard guard(g_lock);
        auto it = Programs().find(name);
        if (it == Programs().end()) return false;
        // A copy lets the lock go before the thread is created and keeps a later registration
        // under the same name from changing this start.
        program = it->second;
    }
    auto* start = new Start{std::move(program), std::u16string(arguments)};
    HANDLE thread = CreateThread(nullptr, 0, RunProgram, start, 0, nullptr);
    if (thread == nullptr) {
        // RunProgram frees the block only if its thread exists; here it is still ours.
        delete start;
        return false;
    }
    CloseHandle(thread);
    return true;
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace testing_support {

// Crash tests: a process doing work is killed (SIGKILL) at a moment picked at random.
// How many kills a crash test makes: `count` unless ORLIVAN_CRASH_KILLS asks for more (a
// longer run than CI's: ORLIVAN_CRASH_KILLS=2000 ctest -R Crash).
int CrashKills(int count);

// Forks a child that repeats `step` for ever (the registry connection of this process is let
// go first, so that the child opens its own). Once the child has finished `after` steps it is
// killed a random while into the next, the while drawn from `seed`. True when it was killed
// so; false when it ended of itself (a step failed: the child exits at once).
bool KillDuringStep(const std::function<bool()>& step, int after, std::uint32_t seed);

// Starts `argv` (argv[0] a path), and kills it a random while after its start, at most
// `withinMicroseconds` later (it may have finished by then). Its exit status, or 128 + the
// signal that ended it.
int RunAndKill(const char* const* argv, int withinMicroseconds, std::uint32_t seed);
// Starts `argv` with its standard output read line by line, and kills it `delayMicroseconds`
// after it printed a line holding `mark` (it may have finished by then). `marked` tells
// whether that line came; when it did not, the process ran to its end.
struct MarkedRun {
    int status = -1;  // as above
    bool marked = false;
};
MarkedRun RunAndKillAfterLine(const char* const* argv, std::string_view mark,
                              int delayMicroseconds);
// Runs `argv` to its end; its exit status as above.
int RunToEnd(const char* const* argv);

}  // namespace testing_support

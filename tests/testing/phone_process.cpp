/*
 * Runs a program with its standard streams tied to files in a fresh temporary directory and, once
 * the child has ended, reads what it wrote back into strings. With files in place of pipes, a
 * child that prints a lot can't stall while the parent waits for it. The event helpers stand
 * apart: one parses a log line by line and skips empty lines, the other filters such a list by
 * kind and keeps its order.
 */
#include "testing/phone_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::filesystem::path BuiltExecutable(const std::string& name) {
    return std::filesystem::path(ORLIVAN_BINARY_DIR) / name;
}

ProcessResult RunProcess(const std::filesystem::path& executable,
                         const std::vector<std::string>& args, const std::string& input) {
    char pattern[] = "/tmp/orlivan-run-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    const auto inFile = dir / "in", outFile = dir / "out", errFile = dir / "err";
    // The stream is a temporary, so the input is flushed and the file closed by the end of this
    // statement, before the child opens it.
    std::ofstream(inFile) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT, 0644);
    std::vector<std::string> words = {executable.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must be complete by now and stay
    // unchanged until the spawn.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal is reported as a shell does it: signal 9 gives 137. If the
        // spawn fails, status keeps its -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadAll(outFile);
    result.err = ReadAll(errFile);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

std::vector<nlohmann::json> EventsOf(const std::vector<nlohmann::json>& events,
                                     const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events) {
        if (e.value("ev", "") == ev) out.push_back(e);
    }
    return out;
}

}  // namespace testing_support

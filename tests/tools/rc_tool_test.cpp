/*
 * Runs the resource compiler executable through a shell and checks its exit status, its messages
 * and what becomes of its output file. Each test writes its sources into the fixture's temporary
 * folder and passes one argument string to RunTool, which returns the status with both output
 * streams merged. A successful run comes first, so the failing runs that reuse its output path
 * have an earlier result to remove.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/temp_dir.h"

namespace {

// A status of -1 means no exit code was obtained: the pipe did not open, or the shell did not exit
// normally.
struct ToolRun {
    int status = -1;
    std::string output;
};

// The arguments go into the shell command unquoted, so they must hold no spaces or shell
// characters beyond those meant for the shell.
ToolRun RunTool(const std::string& arguments) {
    const std::string command =
        std::string(ORLIVAN_BINARY_DIR) + "/orlivan_rc " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 256> chunk;
    // fgets returns at most 255 characters at a time; appending joins the pieces of a longer line.
    // Reading to the end before pclose keeps the child from blocking on a full pipe.
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
        run.output += chunk.data();
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code itself, so it has to be decoded before a test
    // can compare it with 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the tool
// starts.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder for the compiler's input and its output and depfile.
class RcToolTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Both paths are built from dir, so dir must stay declared before them.
    const std::filesystem::path out = dir.path() / "out.cpp";
    const std::filesystem::path dep = dir.path() / "out.d";
};

// The build runs the compiler as a command; what matters there is its exit status, the
// message on standard error and that no stale output survives.
TEST_F(RcToolTest, BadInputFailsWithFileAndLineAndRemovesTheOutput) {
    const auto good = dir.path() / "good.rsrc";
    const auto bad = dir.path() / "bad.rsrc";
    Write(good, "strings\n    1 \"鸣钟精灵\"\nend\n");
    // The faulty reference, text 99, stands on the sixth line counting the comment line, which is
    // the 6 expected in the message.
    Write(bad, "// comment\nmenu 7\n    item 1 \"a\"\nend\nbar 7\n    key 1 text 99\nend\n");

    const ToolRun ok = RunTool("--output " + out.string() + " --depfile " + dep.string() +
                               " --function testing::Res " + good.string());
    ASSERT_EQ(ok.status, 0) << ok.output;
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_NE(Read(dep).find(good.string()), std::string::npos);

    const ToolRun failed =
        RunTool("--output " + out.string() + " " + good.string() + " " + bad.string());
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output,
              bad.string() + ":6: error: the key's text, string 99, is not in the string table\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // Status 2 is for a command line that cannot be used, here one without an input and one whose
    // function name starts with a digit; status 1 above was for bad input.
    EXPECT_EQ(RunTool("--output " + out.string()).status, 2);
    EXPECT_EQ(RunTool("--output " + out.string() + " --function 9x " + good.string()).status, 2);
}

// The build hands the program's ids header over with --ids: its names then compile, it is a
// dependency of the output, and a line of it the compiler cannot read fails the build there.
TEST_F(RcToolTest, ReadsTheIdsHeaderItIsGiven) {
    const auto ids = dir.path() / "ids.h";
    const auto rsrc = dir.path() / "named.rsrc";
    Write(ids, "#pragma once\n#define IDS_NAME 1  // the name\n");
    Write(rsrc, "strings\n    IDS_NAME \"鸣钟精灵\"\nend\n");

    const ToolRun ok = RunTool("--output " + out.string() + " --depfile " + dep.string() +
                               " --ids " + ids.string() + " " + rsrc.string());
    ASSERT_EQ(ok.status, 0) << ok.output;
    EXPECT_NE(Read(dep).find(ids.string()), std::string::npos);

    // The same source without --ids fails at its second line, where the name is used.
    EXPECT_EQ(RunTool("--output " + out.string() + " " + rsrc.string()).output,
              rsrc.string() + ":2: error: 'IDS_NAME' is not a name of the ids headers\n");
    Write(ids, "#pragma once\n#define IDS_NAME 1\n#define UM_TICK (WM_USER + 1000)\n");
    const ToolRun failed =
        RunTool("--output " + out.string() + " --ids " + ids.string() + " " + rsrc.string());
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output, ids.string() +
                                 ":3: error: UM_TICK must be a plain number here, not '(WM_USER + "
                                 "1000)': the resource compiler reads no expressions\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace

#include "platform/host/unused_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
struct Square : Shape {
    int Corners() const override { return 4; }
};

int Twice(int n) { return 2 * n; }
// Pointers the loader relocated at start-up, in the tables that were written then.
int (*const kTable[])(int) = {Twice, [](int n) { return n + 1; }};
const char* const kWords[] = {"code", "constants", "symbols"};

std::string Snapshot() {
    const std::unique_ptr<Shape> shape = std::make_unique<Square>();
    std::function<int(int)> call = kTable[1];
    return std::to_string(shape->Corners()) + " " + std::to_string(kTable[0](21)) + " " +
           std::to_string(call(1)) + " " + kWords[0] + kWords[1] + kWords[2];
}

// The process goes on as before once its unused pages are let go, again and again: its
// code and constants come back as they were, and the tables written at start-up are kept.
TEST(UnusedPages, TheProcessRunsOnAsBefore) {
    const std::string before = Snapshot();
    EXPECT_EQ(before, "4 42 2 codeconstantssymbols");
    for (int i = 0; i < 3; ++i) {
        platform::ReleaseUnusedPages();
        EXPECT_EQ(Snapshot(), before);
    }
}

}  // namespace

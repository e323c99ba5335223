/*
 * Checks a rendered surface pixel by pixel against a stored PNG and turns the outcome into a gtest
 * result. The update switch is read first and bypasses the comparison. Otherwise a missing
 * reference, a different size and too many differing pixels are tested in that order, and each of
 * these failures writes the rendered image to disk. A pass removes such an image left by an
 * earlier run.
 */
#include "testing/golden_image.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace testing_support {

namespace {

bool UpdateRequested() {
    const char* flag = std::getenv("ORLIVAN_UPDATE_GOLDEN");
    // Exactly "1" turns updating on; an unset variable, an empty one or a word such as "true"
    // leaves the comparison on.
    return flag != nullptr && std::string_view(flag) == "1";
}

std::filesystem::path ActualPathFor(const std::filesystem::path& reference) {
    std::filesystem::path actual = reference;
    // Only the last extension is replaced, so main.png becomes main.actual.png in the same folder.
    actual.replace_extension(".actual.png");
    return actual;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

}  // namespace

std::filesystem::path SourceTestPath(const std::string& relative) {
    return std::filesystem::path(ORLIVAN_SOURCE_DIR) / "tests" / relative;
}

::testing::AssertionResult MatchesGolden(const platform::Surface& actual,
                                         const std::filesystem::path& reference,
                                         GoldenTolerance tolerance) {
    const std::filesystem::path actualPath = ActualPathFor(reference);
    if (UpdateRequested()) {
        std::filesystem::create_directories(reference.parent_path());
        if (!platform::WritePng(actual, reference))
            return ::testing::AssertionFailure() << "cannot write " << reference;
        // With an error_code, remove reports a failure there instead of throwing, so a leftover
        // that cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove(actualPath, ec);
        return ::testing::AssertionSuccess();
    }
    auto expected = platform::ReadPng(reference);
    if (!expected) {
        platform::WritePng(actual, actualPath);
        return ::testing::AssertionFailure()
               << "no reference image " << reference << "; actual written to " << actualPath
               << " (ORLIVAN_UPDATE_GOLDEN=1 makes it the reference)";
    }
    // The sizes must agree before the loops below, which read both images at the coordinates of
    // `actual`.
    if (expected->width() != actual.width() || expected->height() != actual.height()) {
        platform::WritePng(actual, actualPath);
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height()
               << " differs from the reference " << expected->width() << "x" << expected->height()
               << "; actual written to " << actualPath;
    }
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            std::uint32_t a = actual.At(x, y), e = expected->At(x, y);
            bool differs = false;
            // These shifts cover the low three bytes; the top byte is not compared. With a
            // tolerance of 16, channel values 100 and 116 agree, 100 and 117 differ.
            for (int shift : {0, 8, 16})
                differs = differs || std::abs(Channel(a, shift) - Channel(e, shift)) >
                                         tolerance.channelTolerance;
            // The count rises only for a differing pixel, and its old value 0 singles out the
            // first one in row order.
            if (differs && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (differing > tolerance.maxDifferingPixels) {
        platform::WritePng(actual, actualPath);
        std::ostringstream message;
        message << differing << " pixels differ from " << reference << " (first at " << firstX
                << ", " << firstY << "); actual written to " << actualPath;
        return ::testing::AssertionFailure() << message.str();
    }
    std::error_code ec;
    std::filesystem::remove(actualPath, ec);
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support

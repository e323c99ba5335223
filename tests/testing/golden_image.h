#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/gdi/surface.h"

namespace testing_support {

// How close an image must be to its reference: a pixel differs when one of its channels
// is more than `channelTolerance` away, and at most `maxDifferingPixels` may differ.
struct GoldenTolerance {
    int channelTolerance = 16;
    int maxDifferingPixels = 0;
};

// Compares `actual` with the PNG `reference`. On a mismatch (or a missing reference) the
// actual image is written beside it as NAME.actual.png. With ORLIVAN_UPDATE_GOLDEN=1 in
// the environment the reference is (re)written instead and the comparison passes.
::testing::AssertionResult MatchesGolden(const platform::Surface& actual,
                                         const std::filesystem::path& reference,
                                         GoldenTolerance tolerance = {});

// tests/<relative>, in the source tree.
std::filesystem::path SourceTestPath(const std::string& relative);

}  // namespace testing_support

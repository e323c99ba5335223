#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "testing/golden_image.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "wingdi.h"

namespace {

using gdi_test::GdiTest;

HFONT MakeFont(int height, const char16_t* face, int weight = FW_NORMAL) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

class TextTest : public GdiTest {};

TEST_F(TextTest, GoldenChineseAndLatinCentred) {
    platform::Surface surface(240, 120);
    surface.Fill(0xFFFFFF);
    HDC dc = platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 240, 120});
    SetBkMode(dc, TRANSPARENT);
    RECT band{0, 0, 240, 30};
    DrawTextW(dc, u"鸣钟精灵 -> 06:00 - 22:00", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT band2{0, 30, 240, 60};
    SetTextColor(dc, RGB(16, 52, 107));
    DrawTextW(dc, u"热键注册不成功，可能已经有其它程序", -1, &band2,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    HFONT big = MakeFont(-56, u"微软雅黑");
    HGDIOBJ old = SelectObject(dc, big);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT rest{0, 60, 240, 120};
    DrawTextW(dc, u"重启 09", -1, &rest, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(big);
    DeleteDC(dc);
    platform::WritePng(surface, "/tmp/gdi-text.png");
    EXPECT_TRUE(testing_support::MatchesGolden(
        surface, testing_support::SourceTestPath("platform/gdi/golden/text_centred.png")));
}

}  // namespace

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/font.h"
#include "wintypes.h"

namespace platform {

// One line of DrawTextW: its text, width in pixels and the unit to underline for a '&'
// prefix (-1 for none).
struct TextLine {
    std::u16string text;
    int width = 0;
    int underline = -1;
};

// Turns DrawTextW's text into lines: '&' prefixes, hard breaks at CR/LF, word breaks at
// blanks and between Chinese characters (never before closing punctuation), words
// longer than the line broken between characters, tabs expanded, end ellipsis.
class TextLayout {
public:
    static std::vector<TextLine> Layout(std::u16string_view text, UINT format, int maxWidth,
                                        const Font& font);
};

}  // namespace platform

/*
 * Turns a string and DrawText flags into measured lines. Layout first rewrites the text, resolving
 * prefixes and tabs, then cuts it into ranges at line ends, with Wrap dividing them further for
 * DT_WORDBREAK, and last measures each range and shortens it if asked. The ranges and the
 * underline position index the same rewritten string, in UTF-16 units, so any step that changes
 * the string must move the underline too.
 */
#include "platform/gdi/text_layout.h"

#include <algorithm>

#include "platform/kernel/utf_convert.h"
#include "wingdi.h"

namespace platform {

namespace {

// Characters next to which a line may break without a space.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsClosing(char32_t c) {
    static constexpr std::u16string_view kClosing =
        u",.;:?!)]}%\u3001\u3002\uFF0C\uFF0E\uFF1B\uFF1A\uFF1F\uFF01\uFF09\u300B\u300D\u300F"
        u"\u3011\u3009\u201D\u2019\u2026\uFF05";
    // The range test comes first because the cast would cut larger values down: U+1002C would pass
    // for a comma.
    return c < 0x10000 && kClosing.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}

char32_t At(std::u16string_view s, std::size_t i) {
    std::size_t k = i;
    return NextCodePoint(s, k);
}

struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Breaks [b, e) of `s` into lines no wider than `maxWidth`.
void Wrap(std::u16string_view s, std::size_t b, std::size_t e, int maxWidth, const Font& font,
          std::vector<Range>& out) {
    std::size_t pos = b;
    // A blank line still yields a range, so it keeps its height.
    if (b == e) {
        out.push_back({b, e});
        return;
    }
    while (pos < e) {
        int width = 0;
        // Staying equal to `pos` means that no break point has been found on this line.
        std::size_t lastBreak = pos;
        std::size_t i = pos;
        while (i < e) {
            std::size_t next = i;
            char32_t cp = NextCodePoint(s, next);
            int advance = font.Advance(cp);
            // The `i > pos` test puts at least one character on a line even when maxWidth is 0, so
            // the outer loop always advances. Spaces may run past the edge, since they are trimmed
            // below.
            if (width + advance > maxWidth && i > pos && cp != u' ') break;
            width += advance;
            if (next < e) {
                char32_t following = At(s, next);
                // Breaks after the last space of a run, or beside a wide character unless closing
                // punctuation follows, which must not start a line.
                if (cp == u' ' && following != u' ')
                    lastBreak = next;
                else if ((IsWide(cp) || IsWide(following)) && following != u' ' &&
                         !IsClosing(following))
                    lastBreak = next;
            }
            i = next;
        }
        // With advances of 6 and a width of 25, "ab cd" overflows at "d"; the last break is 3, so
        // this line is "ab" after trimming and the next starts at "c".
        std::size_t lineEnd;
        if (i >= e)
            lineEnd = e;
        else if (lastBreak > pos)
            lineEnd = lastBreak;
        else
            lineEnd = i;  // one word longer than the line: break between characters
        std::size_t trimmed = lineEnd;
        while (trimmed > pos && s[trimmed - 1] == u' ') --trimmed;
        out.push_back({pos, trimmed});
        pos = lineEnd;
        while (pos < e && s[pos] == u' ') ++pos;
    }
}

}  // namespace

std::vector<TextLine> TextLayout::Layout(std::u16string_view text, UINT format, int maxWidth,
                                         const Font& font) {
    // Prefixes: "&&" is an ampersand, "&x" underlines x.
    std::u16string s;
    std::size_t underline = std::u16string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (!(format & DT_NOPREFIX) && c == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                s += u'&';
                ++i;
            } else if (i + 1 < text.size()) {
                // The index the next character will get: "Sa&ve" becomes "Save" with underline 2.
                // A later prefix replaces an earlier one, and a lone "&" at the end is dropped.
                underline = s.size();
            }
            continue;
        }
        if (c == u'\t' && (format & DT_EXPANDTABS)) {
            std::size_t lineStart = s.find_last_of(u"\r\n");
            std::size_t column =
                lineStart == std::u16string::npos ? s.size() : s.size() - lineStart - 1;
            // Fills up to the next multiple of 8 characters: column 3 gets 5 spaces, column 8 gets
            // 8.
            s.append(8 - column % 8, u' ');
            if (underline != std::u16string::npos && underline >= s.size()) underline = s.size();
            continue;
        }
        s += c;
    }

    std::vector<Range> ranges;
    if (format & DT_SINGLELINE) {
        std::u16string flat;
        std::size_t flatUnderline = std::u16string::npos;
        // Line ends are removed, not replaced by spaces, so the underline is counted again: in
        // "a\nb" index 2 becomes 1.
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == u'\r' || s[i] == u'\n') continue;
            if (i == underline) flatUnderline = flat.size();
            flat += s[i];
        }
        s = std::move(flat);
        underline = flatUnderline;
        ranges.push_back({0, s.size()});
    } else {
        std::size_t b = 0;
        // Runs one past the end so that the last line is stored without a terminator; "a\n" gives
        // "a" and an empty line.
        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != u'\r' && s[i] != u'\n') continue;
            if (format & DT_WORDBREAK)
                Wrap(s, b, i, std::max(maxWidth, 0), font, ranges);
            else
                ranges.push_back({b, i});
            // Skips the second half of a CR LF pair, which would otherwise add a blank line.
            if (i < s.size() && s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            b = i + 1;
        }
    }

    std::vector<TextLine> lines;
    lines.reserve(ranges.size());
    for (const Range& r : ranges) {
        TextLine line;
        line.text = s.substr(r.begin, r.end - r.begin);
        if (underline != std::u16string::npos && underline >= r.begin && underline < r.end)
            line.underline = static_cast<int>(underline - r.begin);
        line.width = font.TextWidth(line.text);
        if ((format & DT_END_ELLIPSIS) && line.width > maxWidth) {
            const std::u16string dots = u"...";
            int dotsWidth = font.TextWidth(dots);
            // May remove the whole text, leaving only the dots even if they are wider than the
            // line.
            while (!line.text.empty() && font.TextWidth(line.text) + dotsWidth > maxWidth) {
                line.text.pop_back();
                // A high surrogate left without its partner is removed as well.
                if (!line.text.empty() && line.text.back() >= 0xD800 && line.text.back() <= 0xDBFF)
                    line.text.pop_back();
            }
            // Done before the dots are added, so that the underline of a removed character does
            // not land on a dot.
            if (line.underline >= static_cast<int>(line.text.size())) line.underline = -1;
            line.text += dots;
            line.width = font.TextWidth(line.text);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace platform

/*
 * Compares file names and matches them against wildcard patterns, one UTF-16 unit at a time,
 * folding both sides through the same function so that the two agree on case.
 */
#include "platform/kernel/file_name_match.h"

#include "platform/kernel/character_case.h"

namespace platform {

char16_t FoldFileNameChar(char16_t c) { return ToLowerCase(c); }

bool FileNamesEqual(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldFileNameChar(a[i]) != FoldFileNameChar(b[i])) return false;
    }
    return true;
}

bool FileNameMatches(std::u16string_view pattern, std::u16string_view name) {
    if (pattern == u"*.*") pattern = u"*";
    // Greedy match that backtracks only to the last star: linear in practice and never
    // exponential, whatever the pattern.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::u16string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || FoldFileNameChar(pattern[p]) ==
                                                                    FoldFileNameChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            // The last star takes one more character and the pattern after it is retried. For
            // `*ab` on "aab", b fails against the second a, so starN goes from 0 to 1 and matching
            // resumes there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace platform

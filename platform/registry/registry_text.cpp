#include "platform/registry/registry_text.h"

#include <locale.h>
#include <wctype.h>

namespace platform::regtext {

namespace {

// The C.UTF-8 locale carries the full Unicode case mappings; it ships with the C library.
// Without it only ASCII letters fold.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char16_t Upper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;  // a surrogate has no case
    const locale_t locale = CaseLocale();
    if (locale == static_cast<locale_t>(0)) return c;
    const wint_t upper = towupper_l(static_cast<wint_t>(c), locale);
    // A letter whose upper case lies outside the basic plane keeps its own form.
    return upper < 0x10000 ? static_cast<char16_t>(upper) : c;
}

}  // namespace

std::u16string Fold(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out) c = Upper(c);
    return out;
}

std::string FoldToUtf8(std::u16string_view name) { return ToUtf8(Fold(name)); }

}  // namespace platform::regtext

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/rc/rc_error.h"

namespace rc {

// Everything read from the resource files, checked for form but not yet cross-checked
// (resource_checker.h does that once every file is read).

// A style value as written: names of the platform's constants and numbers joined by '|'.
// Names are left to the C++ compiler, which reports a misspelt one at its resource line.
struct StyleExpr {
    std::vector<std::string> terms;  // identifiers, or numbers as C++ literals ("0x10u")
};

struct StringDef {
    std::uint32_t id = 0;
    std::u16string text;
    SourcePos pos;
};

struct ControlDef {
    std::uint16_t id = 0;
    std::u16string className;
    std::optional<std::u16string> text;
    enum class ResourceKind { kNone, kIcon, kBitmap };
    ResourceKind resourceKind = ResourceKind::kNone;
    std::uint16_t resourceId = 0;  // the icon or bitmap the control shows
    int x = 0, y = 0, cx = 0, cy = 0;
    StyleExpr style;
    StyleExpr exStyle;
    SourcePos pos;
};

struct DialogDef {
    std::uint16_t id = 0;
    StyleExpr style;
    StyleExpr exStyle;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::optional<std::u16string> caption;
    std::uint16_t pointSize = 0;
    std::optional<std::u16string> typeface;
    std::vector<ControlDef> controls;
    SourcePos pos;
};

struct MenuItemDef {
    enum class Kind { kCommand, kSeparator, kPopup };
    Kind kind = Kind::kCommand;
    std::uint16_t id = 0;
    std::u16string text;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItemDef> items;  // a pop-up's entries
    SourcePos pos;
};

struct MenuDef {
    std::uint16_t id = 0;
    std::vector<MenuItemDef> items;
    SourcePos pos;
};

struct BarKeyDef {
    std::uint16_t command = 0;
    std::uint16_t text = 0;   // string-table id
    std::uint16_t text2 = 0;  // the second string word
    std::uint16_t image = 0xFFFE;
    std::uint16_t state = 4;
    std::optional<std::uint16_t> style;  // default: plain, or drop-down with a pop-up
    std::optional<std::uint16_t> popup;  // the sub-menu index
    SourcePos pos;

    std::uint16_t EffectiveStyle() const { return style ? *style : (popup ? 24 : 16); }
};

struct BarDef {
    std::uint16_t id = 0;
    std::uint16_t menu = 0;
    std::vector<BarKeyDef> keys;
    SourcePos pos;
};

// A bitmap (packed DIB) or icon (.ico file image), already in its binary form.
struct BlobDef {
    std::uint16_t id = 0;
    std::vector<std::uint8_t> bytes;
    SourcePos pos;
};

struct ResourceSet {
    std::vector<std::string> includes;  // headers the style names come from
    std::vector<StringDef> strings;
    std::vector<DialogDef> dialogs;
    std::vector<MenuDef> menus;
    std::vector<BarDef> bars;
    std::vector<BlobDef> bitmaps;
    std::vector<BlobDef> icons;
    std::vector<std::filesystem::path> inputs;  // every file read, for the build's dependencies
};

}  // namespace rc

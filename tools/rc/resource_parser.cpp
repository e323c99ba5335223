/*
 * Turns the text of resource files into definitions collected in one ResourceSet. ParseText cuts
 * the text into lines, has each split into tokens and drops the empty ones; a FileParser then
 * walks that list with a single cursor, and each statement's method consumes the lines up to its
 * own 'end'. Names are resolved as they are met, so the ids headers must be read before the files
 * that use them. An error throws RcError at the line concerned and leaves the definitions added so
 * far in the set.
 */
#include "tools/rc/resource_parser.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/kernel/utf_convert.h"
#include "tools/rc/id_table.h"
#include "tools/rc/image_builder.h"
#include "tools/rc/line_lexer.h"

namespace rc {

namespace {

// ParseText keeps only lines with at least one token, so the parser reads tokens[0] without a
// check.
struct Line {
    SourcePos pos;
    std::vector<Token> tokens;
};

// False past the end of the line and for a quoted text, so "end" in quotes does not close a block.
bool IsWord(const Line& line, std::size_t i, std::string_view word) {
    return i < line.tokens.size() && line.tokens[i].kind == Token::Kind::kWord &&
           line.tokens[i].word == word;
}

std::string Describe(const Token& token) {
    if (token.kind == Token::Kind::kString) return "a quoted text";
    return "'" + token.word + "'";
}

// Accepts capitals, digits and _ with no leading digit. This is what tells a name from a number:
// IDC_OK is a name, 0x10 is not.
bool IsIdentifier(const std::string& word) {
    if (word.empty() || !((word[0] >= 'A' && word[0] <= 'Z') || word[0] == '_')) return false;
    for (char ch : word) {
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
    }
    return true;
}

// Walks the lines of one file, block by block.
class FileParser {
public:
    // `set` and `ids` are held by reference and must outlive the parser; the lines become its own.
    FileParser(ResourceSet& set, const IdTable& ids, std::vector<Line> lines,
               std::filesystem::path baseDir, std::string fileName)
        : set_(set),
          ids_(ids),
          lines_(std::move(lines)),
          baseDir_(std::move(baseDir)),
          fileName_(std::move(fileName)) {}

    void Run() {
        while (next_ < lines_.size()) {
            // The cursor moves on before the statement is parsed, so a block method finds its
            // first inner line next. The reference stays valid because lines_ does not change
            // after construction.
            const Line& line = lines_[next_++];
            const Token& first = line.tokens[0];
            if (first.kind != Token::Kind::kWord) Fail(line, "a line starts with a keyword");
            const std::string& keyword = first.word;
            if (keyword == "include") {
                ParseInclude(line);
            } else if (keyword == "strings") {
                ExpectEnd(line, 1);
                ParseStrings(line);
            } else if (keyword == "dialog") {
                ParseDialog(line);
            } else if (keyword == "menu") {
                ParseMenu(line);
            } else if (keyword == "bar") {
                ParseBar(line);
            } else if (keyword == "bitmap") {
                ParsePicture(line, /*icon=*/false);
            } else if (keyword == "icon") {
                ParsePicture(line, /*icon=*/true);
            } else {
                Fail(line, "unknown statement " + Describe(first) +
                               "; expected include, strings, dialog, menu, bar, bitmap or icon");
            }
        }
    }

private:
    // Does not return, so callers go on as if the condition they tested held, for example when
    // they dereference an optional.
    [[noreturn]] static void Fail(const Line& line, const std::string& message) {
        throw RcError(line.pos, message);
    }

    // The next line of the block opened at `opener`; fails at the end of the file.
    const Line& NextInBlock(const Line& opener, const std::string& what) {
        // A missing 'end' has no line of its own, so the message points at the line that opened
        // the block.
        if (next_ >= lines_.size()) Fail(opener, what + " has no 'end'");
        return lines_[next_++];
    }

    // Every read of a required token goes through here, which turns a line that is too short into
    // an error naming what was expected.
    static const Token& At(const Line& line, std::size_t i, const std::string& what) {
        if (i >= line.tokens.size()) Fail(line, "expected " + what + " at the end of the line");
        return line.tokens[i];
    }

    // `i` is the number of tokens the statement has used; the first one beyond them is reported.
    static void ExpectEnd(const Line& line, std::size_t i) {
        if (i < line.tokens.size()) Fail(line, "unexpected " + Describe(line.tokens[i]));
    }

    // Both bounds are allowed values. A quoted text counts as no number even if it holds digits.
    static long long Number(const Line& line, std::size_t i, const std::string& what, long long min,
                            long long max) {
        const Token& token = At(line, i, what);
        const std::optional<long long> value =
            token.kind == Token::Kind::kWord ? ParseInteger(token.word) : std::nullopt;
        if (!value || *value < min || *value > max) {
            Fail(line, "expected " + what + " (a number from " + std::to_string(min) + " to " +
                           std::to_string(max) + "), not " + Describe(token));
        }
        return *value;
    }

    // An id: a number, or a name of the ids headers. A number for which the headers have a
    // name of its kind (the name's prefix, such as "IDD_") must be written as that name.
    long long IdNumber(const Line& line, std::size_t i, const std::string& what, long long min,
                       long long max, std::string_view kind) const {
        const Token& token = At(line, i, what);
        // Whatever is not a name goes to Number, which also words the error for a quoted text.
        if (token.kind != Token::Kind::kWord || !IsIdentifier(token.word)) {
            const long long value = Number(line, i, what, min, max);
            // If a header gives IDD_MAIN the value 100, "dialog 100" fails here and the message
            // asks for IDD_MAIN.
            if (const std::string* name = ids_.NameOf(kind, value)) {
                Fail(line, "write " + *name + " for " + std::to_string(value) +
                               ": an id with a name is written by its name");
            }
            return value;
        }
        // The lookup is by name alone. `kind` plays no part in it, so a name with another prefix
        // is accepted if its value is in range.
        const IdTable::Id* id = ids_.Find(token.word);
        if (id == nullptr) Fail(line, "'" + token.word + "' is not a name of the ids headers");
        if (id->value < min || id->value > max) {
            Fail(line, "expected " + what + " (a number from " + std::to_string(min) + " to " +
                           std::to_string(max) + "), not " + token.word + " (" +
                           std::to_string(id->value) + ")");
        }
        return id->value;
    }

    // Starts at 1, so 0 is refused, and the upper bound makes the cast lossless. Strings, commands
    // and controls, which allow other ranges, call IdNumber themselves.
    std::uint16_t Id(const Line& line, std::size_t i, const std::string& what,
                     std::string_view kind) const {
        return static_cast<std::uint16_t>(IdNumber(line, i, what, 1, 65535, kind));
    }

    static std::u16string Text(const Line& line, std::size_t i, const std::string& what) {
        const Token& token = At(line, i, what);
        if (token.kind != Token::Kind::kString) {
            Fail(line, "expected " + what + " in double quotes, not " + Describe(token));
        }
        return token.text;
    }

    // Words from i up to the end of the line or the first of `stops`, read as names and
    // numbers joined by '|'. Advances i past them.
    static StyleExpr Style(const Line& line, std::size_t& i, const std::set<std::string>& stops) {
        // The words are glued together with blanks and then cut at '|', so spacing around the bar
        // does not matter: "A|B | C" gives A, B and C. A blank left inside a part means a missing
        // bar, as in "A B|C".
        std::string joined;
        const std::size_t start = i;
        while (i < line.tokens.size()) {
            const Token& token = line.tokens[i];
            if (token.kind != Token::Kind::kWord) Fail(line, "a style cannot hold a quoted text");
            // In a control the next option word ends the style. Dialogs pass an empty set, so
            // there the style runs to the end of the line.
            if (stops.count(token.word) != 0) break;
            joined += token.word + " ";
            ++i;
        }
        if (i == start) Fail(line, "expected a style: names and numbers joined by '|'");
        StyleExpr expr;
        std::size_t from = 0;
        while (true) {
            const std::size_t bar = joined.find('|', from);
            std::string term =
                joined.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
            while (!term.empty() && term.back() == ' ') term.pop_back();
            while (!term.empty() && term.front() == ' ') term.erase(term.begin());
            // Catches a bar at either end as well as a doubled one: "A|" leaves an empty second
            // part.
            if (term.empty()) Fail(line, "a style has an empty part between '|'");
            if (term.find(' ') != std::string::npos) {
                Fail(line, "style names must be joined by '|': '" + term + "'");
            }
            // A negative number fails this test, is no identifier either, and so ends in the error
            // below.
            if (const auto value = ParseInteger(term); value && *value >= 0) {
                char literal[24];  // "0x", sixteen digits, "u" and the end
                // Numbers become unsigned hexadecimal literals, so 16 is stored as "0x10u".
                std::snprintf(literal, sizeof literal, "0x%llXu", *value);
                expr.terms.emplace_back(literal);
            } else if (IsIdentifier(term)) {
                // A name is stored as written and is not looked up here.
                expr.terms.push_back(term);
            } else {
                Fail(line, "'" + term +
                               "' is neither a style name (capitals, digits and _) nor a number");
            }
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        return expr;
    }

    // `seen` belongs to the caller and lives as long as the block or line in which the word may
    // occur once.
    static void Once(const Line& line, std::set<std::string>& seen, const std::string& word) {
        if (!seen.insert(word).second) Fail(line, "'" + word + "' is given twice");
    }

    void ParseInclude(const Line& line) {
        const std::u16string name = Text(line, 1, "a header name");
        ExpectEnd(line, 2);
        const std::string header = platform::ToUtf8(name);
        // The name must be longer than its ending, so ".h" alone is refused. "sub/a.h" passes,
        // while a blank or a backslash fails.
        const bool plain = !header.empty() && header.size() > 2 &&
                           header.substr(header.size() - 2) == ".h" &&
                           header.find_first_not_of(
                               "abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./") == std::string::npos;
        if (!plain) Fail(line, "include names a header such as \"commctrl.h\"");
        set_.includes.push_back(header);
    }

    void ParseStrings(const Line& opener) {
        while (true) {
            const Line& line = NextInBlock(opener, "the string table");
            // The word cannot clash with a string's name, because names have no small letters.
            if (IsWord(line, 0, "end")) {
                ExpectEnd(line, 1);
                return;
            }
            StringDef def;
            // The range starts at 0, so Id, which refuses 0, cannot be used here.
            def.id = static_cast<std::uint32_t>(IdNumber(line, 0, "a string id", 0, 65535, "IDS_"));
            def.text = Text(line, 1, "the string's text");
            ExpectEnd(line, 2);
            def.pos = line.pos;
            set_.strings.push_back(std::move(def));
        }
    }

    // Reads four numbers in a fixed order and leaves `i` after them. Positions may be negative,
    // sizes may not.
    static void Rect(const Line& line, std::size_t& i, int& x, int& y, int& cx, int& cy) {
        x = static_cast<int>(Number(line, i++, "x", -32768, 32767));
        y = static_cast<int>(Number(line, i++, "y", -32768, 32767));
        cx = static_cast<int>(Number(line, i++, "a width", 0, 32767));
        cy = static_cast<int>(Number(line, i++, "a height", 0, 32767));
    }

    // The id and the class stand in fixed places; the options follow in free order. In `control
    // IDC_OK "BUTTON" text "OK" rect 10 10 50 14` the options start at token 3, text moves `i` to
    // 5, and rect moves it to the end at 10.
    ControlDef ParseControl(const Line& line) {
        // Serves twice: as the list of valid options and as the words that end a style.
        static const std::set<std::string> kOptions = {"text", "icon",  "bitmap",
                                                       "rect", "style", "exstyle"};
        ControlDef c;
        c.pos = line.pos;
        // -1 is the usual id of a control nobody addresses; it is stored as 0xFFFF.
        c.id = static_cast<std::uint16_t>(IdNumber(line, 1, "a control id", -1, 65535, "IDC_") &
                                          0xFFFF);
        c.className = Text(line, 2, "the control's window class");
        if (c.className.empty()) Fail(line, "the control's window class is empty");
        std::set<std::string> seen;
        std::size_t i = 3;
        while (i < line.tokens.size()) {
            const Token& token = line.tokens[i];
            if (token.kind != Token::Kind::kWord || kOptions.count(token.word) == 0) {
                Fail(line, "unexpected " + Describe(token) +
                               "; a control takes text, icon, bitmap, rect, style and exstyle");
            }
            const std::string option = token.word;
            if (option == "text" || option == "icon" || option == "bitmap") {
                // The three options share one entry in `seen`, so any second one fails, be it the
                // same option or another.
                if (!seen.insert("content").second) {
                    Fail(line, "a control shows one of text, icon and bitmap");
                }
            } else {
                Once(line, seen, option);
            }
            // `i` now stands on the option's value, and each branch has to leave it on the next
            // option.
            ++i;
            if (option == "text") {
                c.text = Text(line, i++, "the control's text");
            } else if (option == "icon" || option == "bitmap") {
                c.resourceKind = option == "icon" ? ControlDef::ResourceKind::kIcon
                                                  : ControlDef::ResourceKind::kBitmap;
                // Only the form and range of the id are checked here. The picture may be defined
                // later or in another file, so CheckResourceSet looks for it.
                c.resourceId =
                    Id(line, i++, "the " + option + "'s id", option == "icon" ? "IDI_" : "IDB_");
            } else if (option == "rect") {
                Rect(line, i, c.x, c.y, c.cx, c.cy);
            } else if (option == "style") {
                c.style = Style(line, i, kOptions);
            } else {
                c.exStyle = Style(line, i, kOptions);
            }
        }
        if (seen.count("rect") == 0) Fail(line, "the control has no rect");
        return c;
    }

    // Builds the dialog in a local and adds it to the set at its 'end', so one that fails halfway
    // is not added.
    void ParseDialog(const Line& opener) {
        DialogDef d;
        d.pos = opener.pos;
        d.id = Id(opener, 1, "a dialog id", "IDD_");
        ExpectEnd(opener, 2);
        const std::string what = "dialog " + std::to_string(d.id);
        std::set<std::string> seen;
        while (true) {
            const Line& line = NextInBlock(opener, what);
            const Token& first = line.tokens[0];
            // A quoted first token gives an empty keyword, which matches no statement and reaches
            // the error at the end of the chain.
            const std::string keyword = first.kind == Token::Kind::kWord ? first.word : "";
            std::size_t i = 1;
            if (keyword == "end") {
                ExpectEnd(line, 1);
                break;
            }
            if (keyword == "control") {
                // ParseControl uses up the whole line, so the ExpectEnd below is skipped. Controls
                // may repeat and keep their order.
                d.controls.push_back(ParseControl(line));
                continue;
            }
            if (keyword == "style" || keyword == "exstyle" || keyword == "rect" ||
                keyword == "font" || keyword == "caption") {
                Once(line, seen, keyword);
            }
            if (keyword == "style") {
                d.style = Style(line, i, {});
            } else if (keyword == "exstyle") {
                d.exStyle = Style(line, i, {});
            } else if (keyword == "rect") {
                Rect(line, i, d.x, d.y, d.cx, d.cy);
            } else if (keyword == "font") {
                // The order of the tokens is fixed: font 8 "Arial", the size before the face.
                d.pointSize = static_cast<std::uint16_t>(Number(line, i++, "a point size", 1, 255));
                d.typeface = Text(line, i++, "the font's face name");
            } else if (keyword == "caption") {
                d.caption = Text(line, i++, "the caption");
            } else {
                Fail(line, "unknown dialog statement " + Describe(first) +
                               "; expected style, exstyle, rect, font, caption, control or end");
            }
            ExpectEnd(line, i);
        }
        // The rect is the one statement a dialog cannot do without; the others keep the defaults
        // of DialogDef when left out.
        if (seen.count("rect") == 0) Fail(opener, what + " has no rect");
        set_.dialogs.push_back(std::move(d));
    }

    // Reads entries up to the matching 'end' and calls itself for each pop-up, so every level
    // consumes its own 'end' and the shared cursor returns to the level above just after it.
    void ParseMenuItems(const Line& opener, const std::string& what,
                        std::vector<MenuItemDef>& items) {
        while (true) {
            const Line& line = NextInBlock(opener, what);
            MenuItemDef item;
            item.pos = line.pos;
            std::size_t i = 1;
            if (IsWord(line, 0, "end")) {
                ExpectEnd(line, 1);
                return;
            } else if (IsWord(line, 0, "item")) {
                item.kind = MenuItemDef::Kind::kCommand;
                // Command ids may be 0, which Id would refuse.
                item.id = static_cast<std::uint16_t>(
                    IdNumber(line, i++, "a command id", 0, 65535, "IDM_"));
                item.text = Text(line, i++, "the item's text");
            } else if (IsWord(line, 0, "separator")) {
                item.kind = MenuItemDef::Kind::kSeparator;
            } else if (IsWord(line, 0, "popup")) {
                item.kind = MenuItemDef::Kind::kPopup;
                item.text = Text(line, i++, "the pop-up's text");
            } else {
                Fail(line, "unknown menu statement " + Describe(line.tokens[0]) +
                               "; expected item, separator, popup or end");
            }
            std::set<std::string> seen;
            for (; i < line.tokens.size(); ++i) {
                // Which flags are allowed depends on the entry: a command takes both, a pop-up
                // only grayed, a separator none.
                if (item.kind != MenuItemDef::Kind::kSeparator && IsWord(line, i, "grayed")) {
                    Once(line, seen, "grayed");
                    item.grayed = true;
                } else if (item.kind == MenuItemDef::Kind::kCommand && IsWord(line, i, "checked")) {
                    Once(line, seen, "checked");
                    item.checked = true;
                } else {
                    // `i` is inside the line here, so this call reports the token and does not
                    // return.
                    ExpectEnd(line, i);
                }
            }
            if (item.kind == MenuItemDef::Kind::kPopup) {
                // The flags must be read first, as the nested entries start on the following line.
                // The pop-up's line is the opener that a missing 'end' is reported at.
                ParseMenuItems(line, "the pop-up \"" + platform::ToUtf8(item.text) + "\"",
                               item.items);
            }
            // Added in file order, separators included; bar keys refer to a top-level pop-up by
            // this position.
            items.push_back(std::move(item));
        }
    }

    void ParseMenu(const Line& opener) {
        MenuDef m;
        m.pos = opener.pos;
        m.id = Id(opener, 1, "a menu id", "IDR_");
        ExpectEnd(opener, 2);
        ParseMenuItems(opener, "menu " + std::to_string(m.id), m.items);
        set_.menus.push_back(std::move(m));
    }

    void ParseBar(const Line& opener) {
        BarDef b;
        b.pos = opener.pos;
        b.id = Id(opener, 1, "a bar id", "IDR_");
        // A bar opens the menu with its own id unless a 'menu' line names another, so bar 200
        // alone opens menu 200.
        b.menu = b.id;
        ExpectEnd(opener, 2);
        const std::string what = "bar " + std::to_string(b.id);
        bool menuGiven = false;
        while (true) {
            const Line& line = NextInBlock(opener, what);
            if (IsWord(line, 0, "end")) {
                ExpectEnd(line, 1);
                break;
            }
            if (IsWord(line, 0, "menu")) {
                if (menuGiven) Fail(line, "'menu' is given twice");
                menuGiven = true;
                b.menu = Id(line, 1, "a menu id", "IDR_");
                ExpectEnd(line, 2);
                continue;
            }
            if (!IsWord(line, 0, "key")) {
                Fail(line, "unknown bar statement " + Describe(line.tokens[0]) +
                               "; expected menu, key or end");
            }
            BarKeyDef k;
            k.pos = line.pos;
            k.command =
                static_cast<std::uint16_t>(IdNumber(line, 1, "a command id", 0, 65535, "IDM_"));
            std::set<std::string> seen;
            // Each round takes two tokens, an option and its value. If the value is missing, the
            // read of it below fails through At.
            for (std::size_t i = 2; i < line.tokens.size();) {
                const Token& token = line.tokens[i++];
                const std::string option = token.kind == Token::Kind::kWord ? token.word : "";
                if (option != "text" && option != "text2" && option != "popup" &&
                    option != "image" && option != "state" && option != "style") {
                    Fail(line, "unexpected " + Describe(token) +
                                   "; a key takes text, text2, popup, image, state and style");
                }
                Once(line, seen, option);
                // The two texts are string ids; the other words are plain numbers.
                const std::string word = "the key's " + option;
                const bool text = option == "text" || option == "text2";
                // Both ways of reading are limited to 0 to 65535, so the cast loses nothing.
                const auto value =
                    static_cast<std::uint16_t>(text ? IdNumber(line, i++, word, 0, 65535, "IDS_")
                                                    : Number(line, i++, word, 0, 65535));
                if (option == "text") k.text = value;
                if (option == "text2") k.text2 = value;
                // An index into the menu's entries. It is checked in CheckResourceSet, since the
                // menu may not have been read yet.
                if (option == "popup") k.popup = value;
                if (option == "image") k.image = value;
                if (option == "state") k.state = value;
                if (option == "style") k.style = value;
            }
            if (seen.count("text") == 0) Fail(line, "the key has no text (a string id)");
            b.keys.push_back(k);
        }
        // Reported at the opener, as an empty bar has no key line to point at.
        if (b.keys.empty()) Fail(opener, what + " has no key");
        set_.bars.push_back(std::move(b));
    }

    std::vector<std::uint8_t> ReadFile(const Line& line, const std::u16string& name) {
        // A relative name starts from baseDir_, which ParseFile sets to the resource file's
        // folder. An absolute name replaces it, as path's operator/ does.
        const std::filesystem::path path = baseDir_ / std::filesystem::path(platform::ToUtf8(name));
        std::ifstream in(path, std::ios::binary);
        if (!in) Fail(line, "cannot read '" + path.string() + "'");
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // Recorded so that the dependency file lists the picture and a change to it triggers a
        // rebuild.
        set_.inputs.push_back(path);
        return bytes;
    }

    // Handles two forms. With 'file' the statement is a single line and has no 'end'; without it,
    // the colours and rows follow as a block.
    void ParsePicture(const Line& opener, bool icon) {
        const std::string kind = icon ? "icon" : "bitmap";
        BlobDef blob;
        blob.pos = opener.pos;
        // Puts the article together for the message: "a" and "n " give "an icon id", "a" and a
        // blank give "a bitmap id".
        blob.id = Id(opener, 1, "a" + std::string(icon ? "n " : " ") + kind + " id",
                     icon ? "IDI_" : "IDB_");
        if (IsWord(opener, 2, "file")) {
            const std::u16string name = Text(opener, 3, "the file name");
            ExpectEnd(opener, 4);
            const std::vector<std::uint8_t> file = ReadFile(opener, name);
            // The image builder knows no positions, so its std::invalid_argument is thrown again
            // as an RcError at the statement's line.
            try {
                blob.bytes = icon ? CheckedIcoFile(file) : PackedDibFromBmpFile(file);
            } catch (const std::invalid_argument& e) {
                Fail(opener, platform::ToUtf8(name) + ": " + e.what());
            }
        } else {
            ExpectEnd(opener, 2);
            blob.bytes = ParsePixelArt(opener, icon, kind + " " + std::to_string(blob.id));
        }
        (icon ? set_.icons : set_.bitmaps).push_back(std::move(blob));
    }

    // Rows wait here with their lines until the block ends, so that a bad row is reported where it
    // stands. The pointers lead into lines_.
    struct PendingImage {
        std::vector<std::pair<const Line*, std::string>> rows;
        const Line* start = nullptr;
    };

    // Works in two passes: the block is first read whole, then characters are turned into colours.
    // A row may therefore use a colour declared below it, and 'bits' may stand anywhere in the
    // block.
    std::vector<std::uint8_t> ParsePixelArt(const Line& opener, bool icon,
                                            const std::string& what) {
        std::map<char, Pixel> palette;
        std::vector<char> colourOrder;  // a palette bitmap's colour table, as declared
        int bits = 24;
        std::vector<PendingImage> images;
        while (true) {
            const Line& line = NextInBlock(opener, what);
            if (IsWord(line, 0, "end")) {
                ExpectEnd(line, 1);
                break;
            }
            if (IsWord(line, 0, "color")) {
                const Token& key = At(line, 1, "the colour's character");
                // The slash is left out because a row starting with // would be dropped as a
                // comment. A quote cannot serve either, since the lexer makes it the start of a
                // text.
                if (key.kind != Token::Kind::kWord || key.word.size() != 1 || key.word[0] < '!' ||
                    key.word[0] > '~' || key.word[0] == '/') {
                    Fail(line, "a colour is named by one printable ASCII character other than /");
                }
                const char ch = key.word[0];
                if (palette.count(ch) != 0)
                    Fail(line, std::string("colour '") + ch + "' is given twice");
                const Token& value = At(line, 2, "a colour (#RRGGBB)");
                Pixel p;
                if (value.kind == Token::Kind::kWord && value.word == "transparent") {
                    if (!icon) Fail(line, "a bitmap has no transparent colour");
                    p.transparent = true;
                } else {
                    // The form is checked before the conversion: exactly seven characters, # and
                    // six hexadecimal digits, so #FFF is refused. #1E90FF is read as 0x1E90FF and
                    // split into 30, 144 and 255.
                    const std::optional<long long> rgb =
                        value.kind == Token::Kind::kWord && value.word.size() == 7 &&
                                value.word[0] == '#' &&
                                value.word.find_first_not_of("0123456789abcdefABCDEF", 1) ==
                                    std::string::npos
                            ? ParseInteger("0x" + value.word.substr(1))
                            : std::nullopt;
                    if (!rgb) {
                        Fail(line, std::string("expected a colour as #RRGGBB") +
                                       (icon ? " or transparent" : "") + ", not " +
                                       Describe(value));
                    }
                    p.r = static_cast<std::uint8_t>((*rgb >> 16) & 0xFF);
                    p.g = static_cast<std::uint8_t>((*rgb >> 8) & 0xFF);
                    p.b = static_cast<std::uint8_t>(*rgb & 0xFF);
                }
                ExpectEnd(line, 3);
                palette[ch] = p;
                // The map sorts by character, so the declared order is kept separately; it becomes
                // the order of the colour table.
                colourOrder.push_back(ch);
            } else if (!icon && IsWord(line, 0, "bits")) {
                const Token& value = At(line, 1, "the bits per pixel");
                const std::optional<long long> n =
                    value.kind == Token::Kind::kWord ? ParseInteger(value.word) : std::nullopt;
                if (!n || (*n != 1 && *n != 4 && *n != 8 && *n != 24)) {
                    Fail(line, "a bitmap has 1, 4, 8 or 24 bits per pixel, not " + Describe(value));
                }
                ExpectEnd(line, 2);
                bits = static_cast<int>(*n);
            } else if (icon && IsWord(line, 0, "image")) {
                ExpectEnd(line, 1);
                // Rows go to the last picture in the list, so each 'image' line ends the picture
                // before it.
                images.push_back({});
                images.back().start = &line;
            } else if (IsWord(line, 0, "row")) {
                const Token& pixels = At(line, 1, "the row's pixels");
                if (pixels.kind != Token::Kind::kWord)
                    Fail(line, "a row is written without quotes");
                ExpectEnd(line, 2);
                // Without an 'image' line the first row opens the picture. In a bitmap this is the
                // only way one is opened, so all its rows form a single picture.
                if (images.empty()) {
                    images.push_back({});
                    images.back().start = &line;
                }
                images.back().rows.emplace_back(&line, pixels.word);
            } else {
                Fail(line, "unknown " + std::string(icon ? "icon" : "bitmap") + " statement " +
                               Describe(line.tokens[0]) + "; expected color, " +
                               (icon ? "image, " : "bits, ") + "row or end");
            }
        }
        if (images.empty()) Fail(opener, what + " has no rows");
        std::vector<PixelImage> pictures;
        for (const PendingImage& pending : images) {
            // Happens when an 'image' line is followed by another or by 'end'; the message points
            // at that 'image' line.
            if (pending.rows.empty()) Fail(*pending.start, "the image has no rows");
            PixelImage image;
            // One byte is one pixel, as colours are named by ASCII characters. A byte of a longer
            // character has no palette entry and fails below.
            image.width = static_cast<int>(pending.rows.front().second.size());
            image.height = static_cast<int>(pending.rows.size());
            for (const auto& [line, row] : pending.rows) {
                if (static_cast<int>(row.size()) != image.width) {
                    Fail(*line, "the row is " + std::to_string(row.size()) +
                                    " pixels wide, the first row of its picture " +
                                    std::to_string(image.width));
                }
                for (char ch : row) {
                    const auto it = palette.find(ch);
                    if (it == palette.end()) {
                        Fail(*line, std::string("the pixel '") + ch + "' has no colour");
                    }
                    image.pixels.push_back(it->second);
                }
            }
            pictures.push_back(std::move(image));
        }
        // Catches only what the image builder throws. RcError is not a std::invalid_argument, so
        // the errors raised by Fail in this block keep their own position.
        try {
            if (icon) return IcoFromPixels(pictures);
            if (pictures.size() != 1) Fail(opener, "a bitmap holds one picture");
            // At 24 bits the pixels carry their colours themselves, so neither a table nor a limit
            // on the colours is needed.
            if (bits == 24) return PackedDibFromPixels(pictures.front());
            // 1 shifted left by `bits` is the table's capacity: 2, 16 or 256 entries. Declared
            // colours count even if no row uses them.
            if (colourOrder.size() > (1u << bits)) {
                Fail(opener, what + " has " + std::to_string(colourOrder.size()) +
                                 " colours, more than " + std::to_string(bits) +
                                 " bits per pixel hold");
            }
            // Each pixel is the position of its colour among the colour lines.
            std::vector<Pixel> table;
            std::map<char, std::uint8_t> index;
            for (char ch : colourOrder) {
                // The size before the push is the colour's position. With '.' declared first and
                // '#' second, the row .#. becomes 0, 1, 0.
                index[ch] = static_cast<std::uint8_t>(table.size());
                table.push_back(palette[ch]);
            }
            std::vector<std::uint8_t> indices;
            for (const auto& [line, row] : images.front().rows) {
                // The first pass over the rows has shown that every character has a colour, so
                // this lookup adds no entries.
                for (char ch : row) indices.push_back(index[ch]);
            }
            return PackedDibFromIndices(pictures.front().width, pictures.front().height, indices,
                                        table, bits);
        } catch (const std::invalid_argument& e) {
            Fail(opener, what + ": " + e.what());
        }
    }

    ResourceSet& set_;
    const IdTable& ids_;
    // Must not change while parsing: references and the pointers in PendingImage lead into it.
    std::vector<Line> lines_;
    // Index of the first line not yet consumed, shared by all block methods; it only moves
    // forward.
    std::size_t next_ = 0;
    std::filesystem::path baseDir_;
    std::string fileName_;
};

}  // namespace

void ResourceParser::ReadIds(const std::filesystem::path& path) {
    ids_.ReadFile(path);
    // Headers count as inputs too, so that an edited id rebuilds the output.
    set_.inputs.push_back(path);
}

// Takes the header's text from memory, so no file is added to the inputs; `fileName` is passed on
// with the text.
void ResourceParser::ReadIdsText(const std::string& fileName, std::string_view text) {
    ids_.ReadText(fileName, text);
}

void ResourceParser::ParseFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RcError({path.string(), 0}, "cannot read the file");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    set_.inputs.push_back(path);
    // The file's folder becomes the base for the picture files it names.
    ParseText(path.string(), text, path.parent_path());
}

void ResourceParser::ParseText(const std::string& fileName, std::string_view text,
                               const std::filesystem::path& baseDir) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    // A byte-order mark at the start is allowed and skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    // Equality is allowed, so an empty text or one ending in a newline gives a last empty line,
    // which is dropped; the missing newline then ends the loop.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view raw = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Counts every line, also those dropped below, so that messages match what an editor
        // shows.
        ++number;
        Line line;
        line.pos = {fileName, number};
        line.tokens = TokenizeLine(raw, line.pos);
        // Blank and comment lines end here, which gives the parser its rule that each line has a
        // first token.
        if (!line.tokens.empty()) lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The whole text is split before parsing starts, so a lexical error on the last line is
    // reported before any statement is handled.
    FileParser(set_, ids_, std::move(lines), baseDir, fileName).Run();
}

}  // namespace rc

#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

// A face of a font file.
struct FontFile {
    std::string path;
    int index = 0;
    bool operator<(const FontFile& o) const {
        return path != o.path ? path < o.path : index < o.index;
    }
};

// What fontconfig answered on an earlier start, kept in the device directory
// ("fonts.cache") so that a phone starts without reading fontconfig's configuration: which
// file each family name asked for resolved to, or that none is installed by that name, and
// the default face. A file's answer holds while the file keeps its size and time; the
// answers that found no font hold while the system's font cache folder keeps its time (a
// font installed since updates it). Anything else, or a damaged cache, is asked again.
class FontFileCache {
public:
    // Reads `file`; an empty path keeps nothing.
    explicit FontFileCache(std::filesystem::path file);

    // The answer for a lower-case family name ("" for the default face): nullopt when it
    // is not known; a known answer of "not installed" is an empty optional inside.
    std::optional<std::optional<FontFile>> Find(const std::string& family) const;
    // Records an answer and writes the cache again (whole, replacing the old one at once).
    void Keep(const std::string& family, const std::optional<FontFile>& file);

private:
    struct Stamp {
        long long size = -1;
        long long time = -1;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::optional<FontFile> file;
        Stamp stamp;  // the file's, or the font cache folder's for no file
    };
    static Stamp StampOf(const std::filesystem::path& path);
    void Write() const;

    std::filesystem::path file_;
    Stamp fontFolder_;
    std::map<std::string, Entry> entries_;
};

}  // namespace platform

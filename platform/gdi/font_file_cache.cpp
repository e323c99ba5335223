/*
 * Remembers which font file each family name resolved to, in a tab-separated text file that
 * outlives the process. The constructor loads the lines whose stamp still matches the disk, Find
 * answers from the map in memory, and Keep adds an answer and rewrites the whole file. Stale lines
 * are dropped on loading, so they leave the file at the next Keep.
 */
#include "platform/gdi/font_file_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

constexpr const char* kHeader = "orlivan font cache 1";
// Where fontconfig keeps its own cache: rebuilt, with a new time, when fonts come or go.
constexpr const char* kSystemFontCache = "/var/cache/fontconfig";

// A tab or newline inside a field would shift the fields of its line when it is read back.
bool Storable(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

}  // namespace

FontFileCache::Stamp FontFileCache::StampOf(const std::filesystem::path& path) {
    struct stat facts {};
    // A failed stat leaves size and time at -1, which the callers take as "cannot be checked".
    if (::stat(path.c_str(), &facts) != 0) return {};
    return {static_cast<long long>(facts.st_size),
            static_cast<long long>(facts.st_mtim.tv_sec) * 1000000000LL + facts.st_mtim.tv_nsec};
}

FontFileCache::FontFileCache(std::filesystem::path file) : file_(std::move(file)) {
    // Taken before the early return, since Keep needs it even when there is no file to write.
    fontFolder_ = StampOf(kSystemFontCache);
    if (file_.empty()) return;
    std::ifstream in(file_);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return;
    // One line an answer: family, size, time, index and path; no path for "not installed".
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string family, size, time, index, path;
        if (!std::getline(fields, family, '\t') || !std::getline(fields, size, '\t') ||
            !std::getline(fields, time, '\t') || !std::getline(fields, index, '\t'))
            return;
        // Fails on the empty last field of a "not installed" line, which just leaves the path
        // empty.
        std::getline(fields, path);
        Entry entry;
        try {
            entry.stamp = {std::stoll(size), std::stoll(time)};
            if (!path.empty()) entry.file = FontFile{path, std::stoi(index)};
        } catch (const std::exception&) {
            entries_.clear();  // damaged: ask everything again
            return;
        }
        const Stamp now = entry.file ? StampOf(entry.file->path) : fontFolder_;
        // The time test matters when both stamps are -1: they compare equal, yet prove nothing.
        if (now == entry.stamp && now.time >= 0) entries_[family] = entry;
    }
}

std::optional<std::optional<FontFile>> FontFileCache::Find(const std::string& family) const {
    const auto it = entries_.find(family);
    if (it == entries_.end()) return std::nullopt;
    return it->second.file;
}

void FontFileCache::Keep(const std::string& family, const std::optional<FontFile>& file) {
    if (!Storable(family) || (file && !Storable(file->path))) return;
    Entry entry{file, file ? StampOf(file->path) : fontFolder_};
    if (entry.stamp.time < 0) return;
    entries_[family] = entry;
    Write();
}

void FontFileCache::Write() const {
    if (file_.empty()) return;
    // Several processes of one device may write at once: each writes a file of its own
    // and puts it in place whole.
    std::filesystem::path temporary = file_;
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kHeader << '\n';
        for (const auto& [family, entry] : entries_) {
            out << family << '\t' << entry.stamp.size << '\t' << entry.stamp.time << '\t'
                << (entry.file ? entry.file->index : 0) << '\t'
                << (entry.file ? entry.file->path : std::string()) << '\n';
        }
        // Flushing here brings out write errors while the old cache is still in place; the closing
        // brace then closes the stream before the rename.
        if (!out.flush()) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace platform

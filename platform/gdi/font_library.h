#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace platform {

// One opened font file (a face of it), shared by every Font of that face. FreeType faces
// are not thread-safe: whoever touches `face()` holds `lock()`.
class FontFace {
public:
    FontFace(void* library, const std::string& path, int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool valid() const { return face_ != nullptr; }
    // The FT_Face.
    void* face() const { return face_; }
    std::mutex& lock() { return lock_; }
    const std::string& path() const { return path_; }

private:
    struct Stream;
    void* face_ = nullptr;
    std::string path_;
    std::unique_ptr<Stream> stream_;
    std::mutex lock_;
};

// FreeType and fontconfig for the whole process. Face names the phone's programs ask for
// ("System", "微软雅黑", anything not installed under that exact family name) resolve to
// the CJK font WenQuanYi Micro Hei, which holds both the Chinese and the Latin glyphs.
class FontLibrary {
public:
    static FontLibrary& Instance();

    // The face for a family name (UTF-8); null only when no font at all is installed.
    std::shared_ptr<FontFace> FaceFor(const std::string& family);
    // The family the default face resolved to, for diagnostics and tests.
    std::string DefaultFamilyPath();

private:
    FontLibrary();
    ~FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::mutex lock_;
};

}  // namespace platform

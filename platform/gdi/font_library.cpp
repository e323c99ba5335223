#include "platform/gdi/font_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "platform/gdi/font_file_cache.h"
#include "platform/gdi/fontconfig_on_demand.h"
#include "platform/gdi/freetype_on_demand.h"
#include "platform/kernel/device_paths.h"

// Libraries of the host that keep a little memory for the life of the process, which the
// leak checker of sanitized builds is told to expect: fontconfig, while it parses its
// configuration files, and D-Bus, which SDL's window front end starts. There can be only
// one list in a program, and every phone draws text, so it lives here.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace platform {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return s;
}

const char* const kDefaultFamily = "WenQuanYi Micro Hei";

}  // namespace

// The font file read as FreeType asks, where FT_New_Face would map it whole: a CJK font is
// megabytes, of which a phone draws a few hundred glyphs, and each touch of a mapping
// brings in its neighbourhood too.
struct FontFace::Stream {
    FT_StreamRec rec{};
    int fd = -1;

    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count) {
        auto* self = static_cast<Stream*>(stream->descriptor.pointer);
        // A read of nothing is a seek: 0 when it lands within the file.
        if (count == 0) return offset <= stream->size ? 0 : 1;
        const ssize_t got = ::pread(self->fd, buffer, count, static_cast<off_t>(offset));
        return got > 0 ? static_cast<unsigned long>(got) : 0;
    }
    static void Close(FT_Stream) {}  // the face's owner closes the file
};

FontFace::FontFace(void* library, const std::string& path, int index)
    : path_(path), stream_(std::make_unique<Stream>()) {
    Stream& stream = *stream_;
    stream.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat facts {};
    if (stream.fd < 0 || ::fstat(stream.fd, &facts) != 0) return;
    stream.rec.size = static_cast<unsigned long>(facts.st_size);
    stream.rec.descriptor.pointer = &stream;
    stream.rec.read = Stream::Read;
    stream.rec.close = Stream::Close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream.rec;
    FT_Face f = nullptr;
    if (FreeType::Load()->openFace(static_cast<FT_Library>(library), &args, index, &f) == 0)
        face_ = f;
}

FontFace::~FontFace() {
    if (face_ != nullptr) FreeType::Load()->doneFace(static_cast<FT_Face>(face_));
    if (stream_->fd >= 0) ::close(stream_->fd);
}

struct FontLibrary::Impl {
    FT_Library library = nullptr;
    const Fontconfig* fc = nullptr;  // loaded with `config`
    FcConfig* config = nullptr;
    bool configLoaded = false;
    std::unique_ptr<FontFileCache> cache;
    std::map<std::string, std::optional<FontFile>> families;  // lower-case name -> file
    std::map<FontFile, std::shared_ptr<FontFace>> faces;
    std::optional<FontFile> defaultFile;
    bool defaultResolved = false;

    // The file of `family` when a font of exactly that family is installed.
    // fontconfig reads its configuration and its cache of every installed font, the larger
    // part of a phone's start: only when an answer is not in the device's cache.
    FcConfig* Config() {
        if (!configLoaded) {
            configLoaded = true;
            fc = Fontconfig::Load();
            if (fc != nullptr) config = fc->initLoadConfigAndFonts();
        }
        return config;
    }

    // The answer for a lower-case family name, from the cache or else from `ask`.
    template <typename Ask>
    std::optional<FontFile> Resolve(const std::string& key, Ask ask) {
        if (auto known = cache->Find(key)) return *known;
        std::optional<FontFile> file = ask();
        if (Config() != nullptr) cache->Keep(key, file);
        return file;
    }

    std::optional<FontFile> Match(const std::string& family, const char* lang) {
        FcConfig* fonts = Config();
        if (fonts == nullptr) return std::nullopt;
        FcPattern* pattern = fc->patternCreate();
        if (!family.empty())
            fc->patternAddString(pattern, FC_FAMILY,
                                 reinterpret_cast<const FcChar8*>(family.c_str()));
        if (lang != nullptr)
            fc->patternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
        fc->configSubstitute(fonts, pattern, FcMatchPattern);
        fc->defaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = fc->fontMatch(fonts, pattern, &result);
        fc->patternDestroy(pattern);
        if (match == nullptr) return std::nullopt;
        std::optional<FontFile> out;
        bool familyMatches = family.empty();
        FcChar8* name = nullptr;
        for (int i = 0;
             !familyMatches && fc->patternGetString(match, FC_FAMILY, i, &name) == FcResultMatch;
             ++i)
            familyMatches = Lower(reinterpret_cast<const char*>(name)) == Lower(family);
        FcChar8* file = nullptr;
        int index = 0;
        if (familyMatches && fc->patternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            fc->patternGetInteger(match, FC_INDEX, 0, &index);
            out = FontFile{reinterpret_cast<const char*>(file), index};
        }
        fc->patternDestroy(match);
        return out;
    }

    std::optional<FontFile> Default() {
        if (!defaultResolved) {
            defaultResolved = true;
            defaultFile = Resolve("", [this] {
                std::optional<FontFile> file = Match(kDefaultFamily, nullptr);
                return file ? file : Match("", "zh-cn");
            });
        }
        return defaultFile;
    }
};

FontLibrary& FontLibrary::Instance() {
    // Never destroyed: fonts may be released by static destructors at exit.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
    const FreeType* freeType = FreeType::Load();
    if (freeType == nullptr || freeType->initFreeType(&impl_->library) != 0)
        impl_->library = nullptr;
    const std::filesystem::path device = GetDevicePaths().root;
    impl_->cache =
        std::make_unique<FontFileCache>(device.empty() ? device : device / "fonts.cache");
}

FontLibrary::~FontLibrary() = default;

std::shared_ptr<FontFace> FontLibrary::FaceFor(const std::string& family) {
    std::lock_guard guard(lock_);
    if (impl_->library == nullptr) return nullptr;
    std::string key = Lower(family);
    auto known = impl_->families.find(key);
    std::optional<FontFile> file;
    if (known != impl_->families.end()) {
        file = known->second;
    } else {
        if (!family.empty())
            file = impl_->Resolve(key, [&] { return impl_->Match(family, nullptr); });
        impl_->families.emplace(key, file);
    }
    if (!file) file = impl_->Default();
    if (!file) return nullptr;
    auto& face = impl_->faces[*file];
    if (!face) {
        face = std::make_shared<FontFace>(impl_->library, file->path, file->index);
        if (!face->valid()) {
            face.reset();
            return nullptr;
        }
    }
    return face;
}

std::string FontLibrary::DefaultFamilyPath() {
    std::lock_guard guard(lock_);
    auto file = impl_->Default();
    return file ? file->path : std::string();
}

}  // namespace platform

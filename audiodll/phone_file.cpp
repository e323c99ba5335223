/*
 * Reads a whole sound file into memory after translating its phone path to a host path.
 */
#include "audiodll/phone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "audiodll/audio_decoder.h"
#include "platform/kernel/phone_path.h"

namespace audiodll {

std::optional<std::vector<std::uint8_t>> ReadPhoneFile(const std::u16string& phonePath) {
    const platform::PhonePathLookup found = platform::LookUpPhonePath(phonePath);
    if (found.error != 0 || found.isDirectory) return std::nullopt;
    // O_NOFOLLOW makes the open fail if the last part of the host path is a symbolic link.
    const int fd = ::open(found.host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<std::uint8_t>> bytes;
    // Checked on the open descriptor, so type and size belong to the very file read. An empty file
    // passes and yields an empty vector, not nullopt.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<std::uintmax_t>(st.st_size) <= kMaxFileBytes) {
        std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // One read may return less than asked, so it continues from done.
        while (done < data.size()) {
            const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        data.resize(done);
        bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

}  // namespace audiodll

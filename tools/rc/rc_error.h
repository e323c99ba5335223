#pragma once

#include <stdexcept>
#include <string>

namespace rc {

// Where a definition stands in the resource files, for messages a person can act on.
struct SourcePos {
    std::string file;
    int line = 0;

    std::string ToString() const { return file + ":" + std::to_string(line); }
};

// Bad input: thrown with the place it was found; what() reads "file:line: error: message".
class RcError : public std::runtime_error {
public:
    RcError(const SourcePos& pos, const std::string& message)
        : std::runtime_error(pos.ToString() + ": error: " + message),
          pos_(pos),
          message_(message) {}

    const SourcePos& pos() const { return pos_; }
    const std::string& message() const { return message_; }

private:
    SourcePos pos_;
    std::string message_;
};

}  // namespace rc

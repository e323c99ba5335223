#pragma once

#include <optional>
#include <string>

namespace platform {

// One word of a subcommand's options (`orlivan agenda`, `orlivan history`): "--name=value"
// is the option "--name" with its value; any other word is a name alone.
struct OptionWord {
    std::string name;
    std::optional<std::string> value;
};

inline OptionWord SplitOptionWord(const std::string& word) {
    const auto eq = word.find('=');
    if (!word.starts_with("--") || eq == std::string::npos) return {word, std::nullopt};
    return {word.substr(0, eq), word.substr(eq + 1)};
}

}  // namespace platform

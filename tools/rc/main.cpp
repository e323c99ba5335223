// orlivan_rc: compiles the readable resource files into C++ for the build.
//   orlivan_rc --output FILE.cpp [--depfile FILE.d] [--function NAME] [--ids HEADER.h]...
//              INPUT.rsrc...
// On bad input it prints "file:line: error: message", removes the output and exits 1.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/rc/cpp_writer.h"
#include "tools/rc/resource_checker.h"
#include "tools/rc/resource_parser.h"

namespace {

// Returns 2 for a bad command line, which a build can tell from the 1 of bad input.
int Usage() {
    std::cerr << "usage: orlivan_rc --output FILE.cpp [--depfile FILE.d] [--function NAME] "
                 "[--ids HEADER.h]... INPUT.rsrc...\n";
    return 2;
}

// Splits the name at each "::" and tests every part as an identifier. "app::Res" passes; "::Res"
// and "app::" give an empty part and are refused, as is a part starting with a digit.
bool IsQualifiedName(const std::string& name) {
    if (name.empty()) return false;
    std::size_t from = 0;
    while (true) {
        const std::size_t sep = name.find("::", from);
        const std::string part =
            name.substr(from, sep == std::string::npos ? std::string::npos : sep - from);
        if (part.empty() || (part[0] >= '0' && part[0] <= '9')) return false;
        for (char ch : part) {
            const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                            (ch >= '0' && ch <= '9') || ch == '_';
            if (!ok) return false;
        }
        if (sep == std::string::npos) return true;
        from = sep + 2;
    }
}

std::string DepfileEscaped(const std::string& path) {
    std::string out;
    for (char ch : path) {
        if (ch == ' ' || ch == '#' || ch == '\\') out.push_back('\\');
        if (ch == '$') out.push_back('$');
        out.push_back(ch);
    }
    return out;
}

// Writes only when the text changed, so an unchanged resource set rebuilds nothing.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    {
        // The inner block closes this stream before the rename, since Windows can refuse to
        // replace a file that is open.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
            if (old == text) return true;
        }
    }
    // The text goes to a file beside the target and is then renamed over it, so a failed write
    // leaves the old file whole.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out a write error, such as a full disk, while it can still stop the
        // rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path output;
    std::filesystem::path depfile;
    std::string function = "ProgramResources";
    std::vector<std::filesystem::path> idHeaders;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without a value after it fails this test and falls to the '-' branch, which
        // prints the usage.
        if ((arg == "--output" || arg == "--depfile" || arg == "--function" || arg == "--ids") &&
            i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--output") output = value;
            if (arg == "--depfile") depfile = value;
            if (arg == "--function") function = value;
            if (arg == "--ids") idHeaders.emplace_back(value);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            inputs.emplace_back(arg);
        }
    }
    if (output.empty() || inputs.empty()) return Usage();
    if (!IsQualifiedName(function)) {
        std::cerr << "orlivan_rc: '" << function << "' is not a C++ function name\n";
        return 2;
    }
    try {
        rc::ResourceParser parser;
        // The headers come before the inputs, because the parser looks a name up at the moment it
        // meets it.
        for (const auto& header : idHeaders) parser.ReadIds(header);
        for (const auto& input : inputs) parser.ParseFile(input);
        // Runs after the last input, since a bar may name a menu or string that another file
        // defines.
        rc::CheckResourceSet(parser.set());
        if (!WriteIfChanged(output, rc::WriteCpp(parser.set(), function, output.string()))) {
            std::cerr << "orlivan_rc: cannot write " << output.string() << "\n";
            return 1;
        }
        if (!depfile.empty()) {
            std::string deps = DepfileEscaped(output.string()) + ":";
            // The set's inputs hold the ids headers and picture files as well as the resource
            // files, so a change to one of them triggers a rebuild.
            for (const auto& input : parser.set().inputs)
                deps += " \\\n  " + DepfileEscaped(input.string());
            if (!WriteIfChanged(depfile, deps + "\n")) {
                std::cerr << "orlivan_rc: cannot write " << depfile.string() << "\n";
                return 1;
            }
        }
    } catch (const rc::RcError& e) {
        std::cerr << e.what() << "\n";
        std::error_code ec;
        // A stale output would let the build go on with old resources. The error code keeps a
        // missing file from throwing here.
        std::filesystem::remove(output, ec);
        return 1;
    }
    return 0;
}

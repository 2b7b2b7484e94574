#pragma once
// The suites' one temporary-folder helper: a fresh folder under the system's
// temporary directory, removed with the object. Tests run in parallel, so
// each gets its own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "orchard-test-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }
    // Writes text to name (folders must exist); returns the file's path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace testsupport

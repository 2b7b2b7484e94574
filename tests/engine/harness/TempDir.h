#pragma once
// A fresh folder under the system's temporary directory, removed with the
// object; tests run in parallel, so each gets its own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace harness_test {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "orchard-test-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace harness_test

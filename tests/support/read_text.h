#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A file's whole contents, byte for byte; empty when it cannot be read.
inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

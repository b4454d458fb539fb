// Whole files as bytes, read and written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ravik_test {

// Throws std::runtime_error when the file cannot be read.
std::string read_file(const std::filesystem::path& file);
// Makes or replaces the file; throws std::runtime_error when it cannot.
void write_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ravik_test

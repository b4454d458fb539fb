// What the build-time generators share (DOSVFONT.COM's font ROM, the page's
// CP932 tables): their command line, one output folder, and their files,
// each written whole or the build stopped with the reason.
//
//   NAME OUTPUT_FOLDER
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace programs {

inline void write_table(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// main's body: write(folder) with the folder named on the command line;
// status 2 for a wrong command line, 1 with the reason for a failure.
template <typename Write>
int generate_tables(const char* name, int argc, char** argv, Write write)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", name);
        return 2;
    }
    try {
        write(std::filesystem::path(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
    return 0;
}

}  // namespace programs

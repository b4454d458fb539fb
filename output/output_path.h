// Where -o points once its symbolic links are followed, as open(2) follows
// them: the name the last link names, which need not exist yet.  The file
// there is what gets written; the links stay.
#pragma once

#include <string>

namespace output {

struct OutputPath {
    std::string folder;  // "." for a name without a folder
    std::string name;    // within folder
};

// Throws OutputError naming the path as shown: a loop of links, a link that
// cannot be read, a folder that cannot be searched.
OutputPath follow_links(const std::string& path, const std::string& shown);

}  // namespace output

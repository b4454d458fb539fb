// The DOS programs the build made, put on a DOSBox drive.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/support/built_programs.h"
#include "tests/support/dos/dosbox_session.h"

namespace dosbox {

inline void put_programs(Drive& drive, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        drive.put(ravik_test::dos_programs() / name, name);
    }
}

}  // namespace dosbox

// Skips the test when DOSBox cannot run here.
#define SKIP_WITHOUT_DOSBOX()                                                                                          \
    do {                                                                                                               \
        if (std::string why = dosbox::unavailable_reason(); !why.empty()) {                                            \
            GTEST_SKIP() << why;                                                                                       \
        }                                                                                                              \
    } while (false)

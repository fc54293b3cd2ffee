#pragma once
// The checks of the programs built without Qt (tests/<folder>/without_qt.cpp), which have no Qt
// Test to report through: each failed check says what failed, and the exit status tells CTest.

#include <cstdio>

namespace without_qt {

inline int failures = 0;

inline void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

// The program's exit status: 0, after saying `works`, when every check held.
inline int result(const char* works)
{
    if (failures == 0)
        std::printf("%s\n", works);
    return failures == 0 ? 0 : 1;
}

} // namespace without_qt

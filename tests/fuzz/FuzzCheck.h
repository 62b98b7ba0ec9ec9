#pragma once
// The fuzz targets' assertion: a broken rule stops the run with its text, as a crash would.

#include <cstdio>
#include <cstdlib>

inline void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

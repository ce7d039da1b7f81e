#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace alq_test {

// Whether the environment says that every tool the tests use is installed (ALQ_REQUIRE_TOOLS=1,
// which scripts/test sets once scripts/setup has run).
inline bool tools_required() {
    const char* required = std::getenv("ALQ_REQUIRE_TOOLS");
    return required != nullptr && std::strcmp(required, "1") == 0;
}

}  // namespace alq_test

// Skips the test for want of a tool, so that a developer without it can still run the rest; where
// every tool is meant to be installed the test fails instead, since its skip would hide that it
// never ran.
#define ALQ_SKIP_FOR_MISSING_TOOL(reason)                                                          \
    do {                                                                                           \
        if (alq_test::tools_required()) {                                                          \
            GTEST_FAIL() << reason << ", though ALQ_REQUIRE_TOOLS=1 says every tool is installed"; \
        }                                                                                          \
        GTEST_SKIP() << reason;                                                                    \
    } while (0)

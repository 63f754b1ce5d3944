// The version: the macros of the generated header, the version the linked
// library gives, and the project's version they both come from.
#include <gtest/gtest.h>

#include <string>

#include "Devedizu/version.hpp"

namespace {

TEST(Version, TheHeadersTheLibraryAndTheProjectAgree) {
  const Devedizu::version linked = Devedizu::LinkedVersion();
  EXPECT_EQ(linked, (Devedizu::version{DEVEDIZU_VERSION_MAJOR, DEVEDIZU_VERSION_MINOR,
                                       DEVEDIZU_VERSION_PATCH}));
  EXPECT_EQ(std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
                std::to_string(linked.patch),
            DEVEDIZU_TEST_PROJECT_VERSION);
}

}  // namespace

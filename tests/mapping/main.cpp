/*
 * Sets the parser's brace texts before any test runs; GoogleTest deletes the environment.
 */
#include <gtest/gtest.h>

#include "capture.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new mappingtest::Braces);
  return RUN_ALL_TESTS();
}

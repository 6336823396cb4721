#include <gtest/gtest.h>

#include "platform/FpuPrecision.h"

// Builds without Qt: the tests need no application object.
int main(int argc, char** argv) {
  SetExtendedPrecision();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>
TEST(Load, Placeholder) {}

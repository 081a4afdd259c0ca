/*
 * Checks that ChangeFileExt changes only the last component's final extension, ignores dots in
 * directory names, and adds an extension when there is none.
 */
#include "kit/ProgramFiles.h"

#include <gtest/gtest.h>

namespace orvik::host {
namespace {

TEST(ChangeFileExt, ReplacesOrAddsTheExtensionOfTheLastComponent) {
    EXPECT_EQ(ChangeFileExt("C:\\Tools\\Orvik.exe", ".dxf"), "C:\\Tools\\Orvik.dxf");
    EXPECT_EQ(ChangeFileExt("/opt/v1.2/orvik", ".ini"), "/opt/v1.2/orvik.ini");
    EXPECT_EQ(ChangeFileExt("a.b.exe", ".ini"), "a.b.ini");
}

}  // namespace
}  // namespace orvik::host

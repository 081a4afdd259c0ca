/*
 * Checks that writing a default-constructed Drawing gives non-empty DXF text.
 */
#include <gtest/gtest.h>

#include "cad/dxf/DxfFile.h"

TEST(DxfSmoke, NewDrawing) { EXPECT_FALSE(orvik::cad::dxf::WriteDxf(orvik::cad::Drawing()).empty()); }

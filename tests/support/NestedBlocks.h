// A drawing whose one block reference expands to ten million lines: B0 a line, each of B1 … B7
// ten references to the one below, model space a reference to B7. What the expansion cap is for.
#pragma once

#include <string>

#include "cad/Drawing.h"

namespace orvik::testsupport {

// The blocks B0 … B7 into d, and a reference to B7 at `at` into its model space.
inline void AddTenMillionLinesReference(cad::Drawing& d, const cad::Point3& at) {
    cad::Entity line;
    line.type = "LINE";
    line.geometry = cad::LineGeom{{0, 0, 0}, {1, 0, 0}};
    d.AddToBlock(d.AddBlock("B0", {0, 0, 0}), line);
    for (int level = 1; level <= 7; ++level) {
        cad::BlockDef& block = d.AddBlock("B" + std::to_string(level), {0, 0, 0});
        for (int i = 0; i < 10; ++i) {
            cad::Entity insert;
            insert.type = "INSERT";
            insert.geometry = cad::InsertGeom{"B" + std::to_string(level - 1), {0, i * 2.0, 0}};
            d.AddToBlock(block, insert);
        }
    }
    cad::AddInsert(d, "B7", at);
}

inline cad::Drawing TenMillionLinesInOneReference() {
    cad::Drawing d;
    AddTenMillionLinesReference(d, {0, 0, 0});
    return d;
}

}  // namespace orvik::testsupport

// Two-side completion: a triangle from two picked sides that meet at a corner.
#pragma once

#include "geom/Records.h"
#include "kit/CommandFrame.h"

namespace orvik {

// Draws the third side between the far ends of A1–A2 and B1–B2 and annotates the triangle
// (corner, far end of A, far end of B); says so and draws nothing when the sides do not meet
// at an end within 0.01.
void CompleteTwoSides(host::CommandRun& run, const TAcadPoint& a1, const TAcadPoint& a2,
                      const TAcadPoint& b1, const TAcadPoint& b2);

}  // namespace orvik

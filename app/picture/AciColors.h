// The CAD's 256 indexed colours (ACI) as RGB.
#pragma once

#include <QColor>

namespace orvik::app::picture {

// Colour of index 1…255; 7 and 255 (white on the CAD's dark screen) become black, as on paper.
// Other indices (0 by block, 256 by layer, out of range) give black.
QColor AciColor(int index);

}  // namespace orvik::app::picture

// What a drawing's model space holds, read through the host's automation model alone: one line
// per entity (class, layer, geometry, text, the tool's extended data), sorted, so that the same
// steps on two hosts can be compared whatever their handles and entity order.
#pragma once

#include <string>
#include <vector>

#include "host/Host.h"

namespace orvik::conformance {

std::vector<std::string> DrawingSummary(host::IDocument& doc);

}  // namespace orvik::conformance

// Extended data between the host's arrays (types, values) and the drawing's records.
#pragma once

#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "host/Host.h"

namespace orvik::cad {

// The data of one application as GetXData gives it (1001 name first); all applications for an
// empty name; empty arrays when there is none. Names compare case-insensitively.
host::XData ReadXData(const std::vector<XDataApp>& stored, const std::string& app);

// SetXData: validates the arrays (HostError on a bad code, value kind or length) and replaces
// the data of every application they name. An application given without items is removed.
void WriteXData(std::vector<XDataApp>& stored, const host::XData& data);

}  // namespace orvik::cad

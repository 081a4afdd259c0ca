// The drawing's named records (Drawing::namedRecords) in the OBJECTS section: each an XRECORD
// entered under its name in the named-object dictionary (the section's first object), its texts
// as group 1 values, encoded as every text of the file is (its code page, \U+XXXX for what the
// code page lacks).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cad/Drawing.h"

namespace orvik::cad::dxf {

using NamedRecords = std::map<std::string, std::vector<std::string>>;

// Whether the drawing, written, keeps its named records: a new drawing does, a file read does
// when it has an OBJECTS section with the dictionary (R12 has none).
bool KeepsNamedRecords(const Drawing& drawing);

// Takes the drawing's own records (names beginning with "ORVIK_") out of the OBJECTS section's
// groups as read, their dictionary entries and their XRECORDs, into records; other programs'
// records stay in the groups as they are.
void TakeNamedRecords(Tags& objects, NamedRecords& records);

// The section's groups with the records entered in the named-object dictionary, each XRECORD
// with a handle from newHandle. Without a dictionary the groups come back unchanged.
Tags WithNamedRecords(const Tags& objects, const NamedRecords& records, const std::function<std::string()>& newHandle);

}  // namespace orvik::cad::dxf

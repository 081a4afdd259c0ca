/*
 * Carries named lists of texts through a DXF as XRECORD objects listed in the OBJECTS section's
 * first object, when that object is a DICTIONARY. TakeNamedRecords finds the dictionary's entries
 * whose names pass IsOwnRecordName, then maps each entry's handle to its name. It collects the
 * code-1 texts of the XRECORDs with those handles, and removes both the entries and those XRECORDs
 * from the groups. WithNamedRecords does the reverse, giving each record a fresh handle from the
 * caller. KeepsNamedRecords tells whether a drawing has a place for them.
 */
#include "cad/dxf/DxfNamedRecords.h"

#include <set>

#include "cad/dxf/DxfLayout.h"

namespace orvik::cad::dxf {

namespace {

constexpr int kTextCode = 1;

// Only spaces are stripped, and an all-space text gives ""; "  5A " gives "5A".
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Where each object (from its 0 group) begins in the groups, and the end.
std::vector<std::size_t> ObjectStarts(const Tags& objects) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].code == 0) starts.push_back(i);
    // The closing index lets object k span starts[k] to starts[k+1]; groups before the first 0
    // group belong to no object.
    starts.push_back(objects.size());
    return starts;
}

std::string HandleOf(const Tags& objects, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (objects[i].code == 5) return Trimmed(objects[i].value);
    return "";
}

bool IsDictionary(const Tags& objects, const std::vector<std::size_t>& starts) {
    // Only the first object is checked, and it needs a 0 group at least.
    return starts.size() > 1 && Trimmed(objects[starts[0]].value) == "DICTIONARY";
}

bool IsOwnRecordName(const std::string& name) { return name.rfind("ORVIK_", 0) == 0; }

}  // namespace

bool KeepsNamedRecords(const Drawing& drawing) {
    // With no section list, the answer is yes; otherwise, only an OBJECTS section that opens with
    // a DICTIONARY will do.
    if (!drawing.passthrough.count(layout::kSections)) return true;
    const auto objects = drawing.passthrough.find(layout::Section("OBJECTS"));
    return objects != drawing.passthrough.end() && IsDictionary(objects->second, ObjectStarts(objects->second));
}

void TakeNamedRecords(Tags& objects, NamedRecords& records) {
    const std::vector<std::size_t> starts = ObjectStarts(objects);
    if (!IsDictionary(objects, starts)) return;
    // The dictionary's own entries: name (3) then handle (350 or 360).
    std::map<std::string, std::string> owned;  // handle → name
    std::set<std::size_t> dropped;
    // The bound keeps each name and handle pair inside the dictionary's own groups.
    for (std::size_t i = starts[0]; i + 1 < starts[1]; ++i) {
        const bool entry = objects[i].code == 3 && (objects[i + 1].code == 350 || objects[i + 1].code == 360);
        if (!entry || !IsOwnRecordName(objects[i].value)) continue;
        // The key is the trimmed handle; when two entries share a handle, the later name wins.
        owned[Trimmed(objects[i + 1].value)] = objects[i].value;
        dropped.insert(i);
        dropped.insert(i + 1);
    }
    for (std::size_t k = 1; k + 1 < starts.size(); ++k) {
        const auto name = owned.find(HandleOf(objects, starts[k], starts[k + 1]));
        // Only an XRECORD is taken; any other object under an owned handle stays, though its entry
        // is still dropped.
        if (name == owned.end() || Trimmed(objects[starts[k]].value) != "XRECORD") continue;
        std::vector<std::string>& texts = records[name->second];
        // Every group of the XRECORD is dropped; only its code-1 texts are kept, in file order.
        for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) {
            if (objects[i].code == kTextCode) texts.push_back(objects[i].value);
            dropped.insert(i);
        }
    }
    Tags kept;
    // All other groups keep their order.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!dropped.count(i)) kept.push_back(objects[i]);
    objects = std::move(kept);
}

Tags WithNamedRecords(const Tags& objects, const NamedRecords& records, const std::function<std::string()>& newHandle) {
    const std::vector<std::size_t> starts = ObjectStarts(objects);
    // Without records, or without a leading dictionary, the groups come back unchanged and no
    // records are written.
    if (records.empty() || !IsDictionary(objects, starts)) return objects;
    // Each new XRECORD names the dictionary as its reactor and owner (330).
    const std::string owner = HandleOf(objects, starts[0], starts[1]);
    Tags entries, xrecords;
    for (const auto& [name, texts] : records) {
        const std::string handle = newHandle();
        entries.push_back({3, name});
        entries.push_back({350, handle});
        xrecords.insert(xrecords.end(), {{0, "XRECORD"}, {5, handle}, {102, "{ACAD_REACTORS"}, {330, owner}, {102, "}"},
                                         {330, owner}, {100, "AcDbXrecord"}, {280, "1"}});
        for (const std::string& text : texts) xrecords.push_back({kTextCode, text});
    }
    // The entries go at the end of the dictionary's groups, and the XRECORDs go after every other
    // object.
    Tags out(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(starts[1]));
    out.insert(out.end(), entries.begin(), entries.end());
    out.insert(out.end(), objects.begin() + static_cast<std::ptrdiff_t>(starts[1]), objects.end());
    out.insert(out.end(), xrecords.begin(), xrecords.end());
    return out;
}

}  // namespace orvik::cad::dxf

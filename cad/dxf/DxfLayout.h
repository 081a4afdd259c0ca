// How the reader files a DXF's untyped parts in Drawing::passthrough, shared with the writer.
#pragma once

#include <string>

namespace orvik::cad::dxf::layout {

inline const std::string kSections = "#SECTIONS";          // section names in file order (code 2)
inline const std::string kVersion = "#VERSION";            // $ACADVER as read (code 1)
inline const std::string kNoHandles = "#NOHANDLES";        // present when entities had no handles
inline const std::string kUtf8Text = "#UTF8TEXT";          // present when an old file's texts were UTF-8
inline const std::string kBinary = "#BINARY";              // present when the file was binary: group code bytes (code 70)
inline const std::string kHeader = "HEADER";               // the HEADER section's groups
inline const std::string kTables = "#TABLES";              // table names in file order (code 2)
inline const std::string kBlockRecordOrder = "#BLOCK_RECORDS";  // record names in table order

inline std::string Section(const std::string& name) { return "SECTION:" + name; }
inline std::string TableHead(const std::string& name) { return "TABLE:" + name + ":HEAD"; }
inline std::string TableEntries(const std::string& name) { return "TABLE:" + name; }
inline std::string TableEnd(const std::string& name) { return "TABLE:" + name + ":END"; }
inline std::string TableCount(const std::string& name) { return "#COUNT:" + name; }
// 999 comments written before the section numbered `index` (or before EOF).
inline std::string Comments(std::size_t index) { return "#COMMENTS:" + std::to_string(index); }
inline std::string OrphanRecord(const std::string& name) { return "BLOCK_RECORD:ORPHAN:" + name; }

}  // namespace orvik::cad::dxf::layout

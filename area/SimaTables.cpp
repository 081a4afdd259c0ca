#include "area/SimaTables.h"

#include "base/NumberText.h"

namespace orvik {

namespace {

constexpr char kNameHeader[] = "点名";
constexpr char kArcRow[] = "弓形";

}  // namespace

bool IsCoordinateTable(const TableCells& table) {
    return !table.empty() && !table.front().empty() && table.front().front() == kNameHeader;
}

SimaFile SimaOfCoordinateTables(std::span<const TableCells> tables, const std::string& title) {
    SimaFile file;
    file.title = title;
    for (const TableCells& table : tables) {
        if (!IsCoordinateTable(table)) continue;
        SimaParcel parcel;
        parcel.number = std::to_string(file.parcels.size() + 1);
        parcel.name = "座標求積表" + parcel.number;
        // Point rows come first; the total rows have no name.
        for (std::size_t r = 1; r < table.size() && !table[r].front().empty(); ++r) {
            const std::vector<std::string>& row = table[r];
            if (row.front() == kArcRow) continue;
            parcel.vertices.push_back(file.points.size());
            file.points.push_back({std::to_string(file.points.size() + 1), row.at(0), base::TextToReal(row.at(1)),
                                   base::TextToReal(row.at(2)), std::nullopt});
        }
        file.parcels.push_back(std::move(parcel));
    }
    return file;
}

}  // namespace orvik

#include "app/xlsx/TableXlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>


#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace orvik::app {

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

std::string ColumnName(std::size_t column) { return std::string(1, static_cast<char>('A' + column)); }

// Display columns of a UTF-8 text: wide for anything beyond ASCII.
double Width(const std::string& text) {
    double width = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) width += c < 0x80 ? 1 : 2;
    }
    return width;
}

// What a cell shows.
std::string Shown(const TableCell& cell) {
    if (const auto* number = std::get_if<TableNumber>(&cell)) return NumberText(*number);
    return std::get<std::string>(cell);
}

// The first total row's value as a SUM over the body rows above it: only where it is that
// sum of the shown rows (a coordinate table's exact total need not be), so that the workbook
// never recalculates a figure the drawing does not show.
bool IsSumOfRows(const TableRecord& table, std::size_t column) {
    const std::size_t totalRow = table.bodyRows + 1;
    if (table.bodyRows == 0 || totalRow >= table.rows.size()) return false;
    const auto* total = std::get_if<TableNumber>(&table.rows[totalRow][column]);
    if (!total) return false;
    double sum = 0;
    for (std::size_t r = 1; r <= table.bodyRows; ++r) {
        if (const auto* number = std::get_if<TableNumber>(&table.rows[r][column])) sum += number->value;
    }
    return NumberText({sum, total->decimals}) == NumberText(*total);
}

int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

// The library opens files by narrow names (the ANSI code page on Windows), so it writes into
// the temporary folder under a name of ASCII letters; the file is removed when done.
class ScratchFile {
public:
    ScratchFile() {
        static std::atomic<int> count{0};
        folder_ = std::filesystem::temp_directory_path();
        path_ = folder_ / ("orvik-" + std::to_string(ProcessId()) + "-" + std::to_string(++count) + ".xlsx");
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::string Name() const { return path_.string(); }
    std::string Folder() const { return folder_.string(); }
    std::string Bytes() const {
        std::ifstream in(path_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) throw std::runtime_error("cannot read the workbook back from " + Name());
        return bytes;
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

}  // namespace

std::string TablesXlsxBytes(const std::vector<TableRecord>& tables) {
    const ScratchFile scratch;
    const std::string name = scratch.Name();
    std::string folder = scratch.Folder();
    // Its own temporary files go there too (not to the root folder, as tmpfile() does on Windows).
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(name.c_str(), &options));
    if (!workbook) throw std::runtime_error("cannot write the workbook " + name);
    std::map<int, lxw_format*> formats;  // by decimals
    auto format = [&](int decimals) {
        auto& f = formats[decimals];
        if (!f) {
            f = workbook_add_format(workbook.get());
            const std::string code = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
            format_set_num_format(f, code.c_str());
        }
        return f;
    };
    int areaTables = 0, coordinateTables = 0;
    for (const TableRecord& table : tables) {
        const bool coordinates = table.kind == TableKind::Coordinate;
        const std::string name = coordinates ? "座標求積表" + std::to_string(++coordinateTables)
                                             : "求積表" + std::to_string(++areaTables);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), name.c_str());
        std::vector<double> widths;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TableRow& cells = table.rows[r];
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const std::string text = Shown(cells[c]);
                if (widths.size() <= c) widths.resize(c + 1, 0);
                widths[c] = std::max(widths[c], Width(text));
                if (text.empty()) continue;
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                const auto* number = std::get_if<TableNumber>(&cells[c]);
                if (!number) {
                    worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
                } else if (r == table.bodyRows + 1 && c + 1 == cells.size() && IsSumOfRows(table, c)) {
                    const std::string formula =
                        "=SUM(" + ColumnName(c) + "2:" + ColumnName(c) + std::to_string(table.bodyRows + 1) + ")";
                    worksheet_write_formula_num(sheet, row, col, formula.c_str(), format(number->decimals), number->value);
                } else {
                    worksheet_write_number(sheet, row, col, number->value, format(number->decimals));
                }
            }
        }
        if (!table.note.empty())
            worksheet_write_string(sheet, static_cast<lxw_row_t>(table.rows.size()), 0, table.note.c_str(), nullptr);
        for (std::size_t c = 0; c < widths.size(); ++c) {
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c] + 2, nullptr);
        }
    }
    lxw_workbook* raw = workbook.release();
    if (const lxw_error error = workbook_close(raw); error != LXW_NO_ERROR) {
        throw std::runtime_error("cannot write the workbook " + name + ": " + lxw_strerror(error));
    }
    return scratch.Bytes();
}

}  // namespace orvik::app

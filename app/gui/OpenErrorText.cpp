/*
 * Turns a failed read or write of a drawing into the window's Japanese message. For a DxfError,
 * its reason picks the wording: not a DXF at all, a folder, a file that cannot be opened, or a
 * broken DXF with its line. Any other exception shows its own what() text.
 */
#include "app/gui/OpenErrorText.h"

#include <QFileInfo>

#include "cad/dxf/DxfError.h"

namespace orvik::app::gui {

QString OpenErrorText(const std::exception& error, const QString& file) {
    const QString name = QFileInfo(file).fileName();
    const auto* dxf = dynamic_cast<const cad::dxf::DxfError*>(&error);
    if (dxf == nullptr) return "図面を読み込めません: " + name + "\n" + QString::fromStdString(error.what());
    const std::string& reason = dxf->reason();
    // No group code on the first line (a picture, a text) or nothing at all: no DXF.
    if ((dxf->line() == 1 && reason.starts_with("group code expected")) || reason == "empty file") {
        return "DXF ファイルではありません: " + name;
    }
    if (reason == "is a folder, not a drawing") return "フォルダーは開けません: " + name;
    if (reason.starts_with("cannot open the file") || reason == "cannot read the file") {
        return "ファイルを開けません: " + name;
    }
    const QString where = dxf->line() > 0 ? QString::number(dxf->line()) + " 行目: " : QString();
    return "DXF ファイルを読み込めません: " + name + "\n" + where + QString::fromStdString(reason);
}

QString SaveErrorText(const std::exception& error, const QString& file) {
    const auto* dxf = dynamic_cast<const cad::dxf::DxfError*>(&error);
    const std::string reason = dxf != nullptr ? dxf->reason() : std::string(error.what());
    return "保存できません: " + QFileInfo(file).fileName() + "\n" + QString::fromStdString(reason);
}

}  // namespace orvik::app::gui

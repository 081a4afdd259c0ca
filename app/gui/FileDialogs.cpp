/*
 * Builds every file dialog through one helper, Ask. Ask uses Qt's own dialog with Japanese labels,
 * opens only existing files and lets a save take any name. AskSheetToSave also picks the extension
 * from the chosen file type when the name carries neither .pdf nor .tif/.tiff.
 */
#include "app/gui/FileDialogs.h"

#include <QFileDialog>

namespace orvik::app::gui {

namespace {

// `chosenFilter`, when given, receives the file type selected at the end.
QString Ask(QWidget* parent, const QString& title, const QString& start, const QString& filter, bool save,
            QString* chosenFilter = nullptr) {
    QFileDialog dialog(parent, title, start, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, "場所:");
    dialog.setLabelText(QFileDialog::FileName, "ファイル名:");
    dialog.setLabelText(QFileDialog::FileType, "ファイルの種類:");
    dialog.setLabelText(QFileDialog::Accept, save ? "保存" : "開く");
    dialog.setLabelText(QFileDialog::Reject, "キャンセル");
    // A cancelled dialog, or one with no file selected, returns an empty string, which callers
    // take as cancelled; chosenFilter is then left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (chosenFilter) *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AskDrawingToOpen(QWidget* parent, const QString& folder) {
    return Ask(parent, "図面を開く", folder, "DXF 図面 (*.dxf)", false);
}

QString AskDrawingToSave(QWidget* parent, const QString& file) {
    return Ask(parent, "名前を付けて保存", file, "DXF 図面 (*.dxf)", true);
}

QString AskWorkbookToSave(QWidget* parent, const QString& folder) {
    return Ask(parent, "求積表を保存", folder, "Excel ブック (*.xlsx)", true);
}

QString AskSimaToOpen(QWidget* parent, const QString& folder) {
    return Ask(parent, "SIMA 読込", folder, "SIMA 座標ファイル (*.sim)", false);
}

QString AskSimaToSave(QWidget* parent, const QString& folder) {
    return Ask(parent, "SIMA 保存", folder, "SIMA 座標ファイル (*.sim)", true);
}

QString AskSheetToSave(QWidget* parent, const QString& file) {
    const QString tiff = "TIFF 400 dpi (*.tif *.tiff)";
    QString chosen;
    const QString name = Ask(parent, "シート出力", file, "PDF (*.pdf);;" + tiff, true, &chosen);
    // A name already ending in .pdf, .tif or .tiff keeps its ending whatever type was chosen:
    // "plan.tif" with PDF selected stays a TIFF name.
    const bool known = name.endsWith(".pdf", Qt::CaseInsensitive) || name.endsWith(".tif", Qt::CaseInsensitive) ||
                       name.endsWith(".tiff", Qt::CaseInsensitive);
    if (name.isEmpty() || known) return name;
    // Otherwise the chosen type decides: "plan" with the TIFF filter chosen becomes "plan.tif",
    // and any other filter gives "plan.pdf".
    return WithExtension(name, chosen == tiff ? ".tif" : ".pdf");
}

QString WithExtension(const QString& file, const QString& extension) {
    // "a.DXF" stays as it is, while "a.dx" becomes "a.dx.dxf".
    return file.endsWith(extension, Qt::CaseInsensitive) ? file : file + extension;
}

}  // namespace orvik::app::gui

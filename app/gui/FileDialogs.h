// The file dialogs of orvik-gui in Japanese (Qt's own dialog, labelled here, so that it reads
// the same without Qt's translations) and the extension a name without one gets.
#pragma once

#include <QString>

class QWidget;

namespace orvik::app::gui {

// The file to open; empty when cancelled. `folder`: where the dialog starts.
QString AskDrawingToOpen(QWidget* parent, const QString& folder);
// Where to save the drawing; empty when cancelled. `file`: the name proposed.
QString AskDrawingToSave(QWidget* parent, const QString& file);
// Where to save the workbook; empty when cancelled.
QString AskWorkbookToSave(QWidget* parent, const QString& folder);
// The SIMA file to read; empty when cancelled.
QString AskSimaToOpen(QWidget* parent, const QString& folder);
// Where to save the SIMA file; empty when cancelled.
QString AskSimaToSave(QWidget* parent, const QString& folder);
// Where to write a drawing sheet, PDF or TIFF; a name without either extension gets the one of
// the type chosen in the dialog. Empty when cancelled.
QString AskSheetToSave(QWidget* parent, const QString& file);

// The name with `extension` (".dxf") added unless it ends with it already (any letter case).
QString WithExtension(const QString& file, const QString& extension);

}  // namespace orvik::app::gui

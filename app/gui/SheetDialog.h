// シート出力: the sheet's paper, scale and title block entries, with a preview of the sheet and
// the check of blank entries kept up to date as they are typed. The dialog only edits the
// settings; the main window writes the file.
#pragma once

#include <QDialog>
#include <QImage>
#include <vector>

#include "app/SheetSettings.h"
#include "records/TableRecord.h"
#include "cad/Drawing.h"

class QComboBox;
class QPushButton;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvik::app::gui {

class SheetDialog : public QDialog {
    Q_OBJECT
public:
    // `drawing` and `tables` (the drawing's, for 地積) must outlive the dialog.
    SheetDialog(const cad::Drawing& drawing, const std::vector<TableRecord>& tables, const SheetSettings& settings,
                QWidget* parent);

    SheetSettings Settings() const;
    // What the preview shows: the sheet, or nothing when the drawing does not fit it.
    const QImage& Preview() const { return preview_; }
    // The check under the preview: the blank entries, or why there is no sheet.
    QString Check() const;

private:
    QLineEdit* AddText(const QString& caption, const std::string& value, const char* name);
    void Update();

    const cad::Drawing& drawing_;
    QFormLayout* form_;
    const std::vector<TableRecord>& tables_;
    QComboBox* paper_;
    QComboBox* orientation_;
    QSpinBox* scale_;
    QLineEdit* district_;
    QLineEdit* lotNumber_;
    QLineEdit* area_;
    QComboBox* zone_;
    QComboBox* datum_;
    QLineEdit* surveyDate_;
    QLineEdit* madeDate_;
    QLineEdit* applicant_;
    QLineEdit* author_;
    QLabel* previewLabel_;
    QLabel* check_;
    QPushButton* export_;
    QImage preview_;
};

}  // namespace orvik::app::gui

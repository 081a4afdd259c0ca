/*
 * Shows a command's message as a modal Qt message box over the parent widget and turns the button
 * the user pressed back into a host answer.
 */
#include "app/gui/QtMessageSink.h"

#include <QMessageBox>

namespace orvik::app::gui {

host::MessageAnswer QtMessageSink::Show(const std::string& text, const std::string& caption,
                                        host::MessageIcon icon, host::MessageButtons buttons) {
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    // Stop, Question and Information map to Qt's icons; None leaves the box without an icon.
    switch (icon) {
        case host::MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        case host::MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case host::MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case host::MessageIcon::None: break;
    }
    // Only YesNo asks a question, and closing the box any way other than Yes answers No.
    if (buttons == host::MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? host::MessageAnswer::Yes : host::MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return host::MessageAnswer::Ok;
}

}  // namespace orvik::app::gui

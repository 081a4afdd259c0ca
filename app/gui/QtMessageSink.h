// Message boxes of the commands as Qt message boxes, over the tool window.
#pragma once

#include "host/Messages.h"

class QWidget;

namespace orvik::app::gui {

class QtMessageSink : public host::IMessageSink {
public:
    explicit QtMessageSink(QWidget* parent) : parent_(parent) {}
    host::MessageAnswer Show(const std::string& text, const std::string& caption, host::MessageIcon icon,
                             host::MessageButtons buttons) override;

private:
    QWidget* parent_;
};

}  // namespace orvik::app::gui

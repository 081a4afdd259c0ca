// What the window says when a drawing cannot be read or written, in Japanese: a file that is
// no DXF at all is named as such; the reader's reason for a broken DXF follows its line.
#pragma once

#include <QString>
#include <exception>

namespace orvik::app::gui {

QString OpenErrorText(const std::exception& error, const QString& file);
QString SaveErrorText(const std::exception& error, const QString& file);

}  // namespace orvik::app::gui

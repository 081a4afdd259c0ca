// What orvik-gui sets up around its QApplication, shared with the tests: the interface font's
// substitute before any widget, then one style everywhere and numbers in the C form whatever
// the user's locale (Qt takes the user's locale when the application starts).
#pragma once

namespace orvik::app::gui {

void BeforeApplication();
void AfterApplication();

}  // namespace orvik::app::gui

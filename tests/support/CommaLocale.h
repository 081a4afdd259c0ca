// A comma-decimal locale for tests that check number texts do not follow the process locale.
#pragma once

#include <locale>
#include <string>

namespace orvik::testsupport {

// Switches the C and C++ locales to de_DE.UTF-8 and back. When the system has no such locale it
// is compiled into the test's temporary folder and found through LOCPATH, which stays set so the
// test may switch between "C" and "de_DE.UTF-8" itself.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when no comma-decimal locale could be set up (the test then skips).
    bool active() const { return active_; }

private:
    std::string savedC_;
    std::locale savedCpp_;
    bool active_ = false;
};

}  // namespace orvik::testsupport

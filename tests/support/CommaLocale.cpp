#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>

// glibc keeps the LOCPATH search list it copies in setlocale for the life of the process; the
// leak checker of the sanitizer build is told not to report it.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace orvik::testsupport {

#ifdef _WIN32
namespace {
// mingw's libstdc++ knows only the "C" locale by name: the comma comes as a facet.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};
}  // namespace

CommaLocale::CommaLocale() : savedC_(std::setlocale(LC_ALL, nullptr)) {
    std::setlocale(LC_ALL, "German_Germany.1252");  // the C runtime names locales this way
    active_ = std::localeconv()->decimal_point == std::string(",");
    if (active_) std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
}
#else
CommaLocale::CommaLocale() : savedC_(std::setlocale(LC_ALL, nullptr)) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        const std::string dir = ::testing::TempDir() + "orvik_locales";
        const std::string cmd = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            setenv("LOCPATH", dir.c_str(), 1);
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        }
    }
    active_ = std::localeconv()->decimal_point == std::string(",");
    if (active_) {
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error&) {
            active_ = false;
        }
    }
}
#endif

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, savedC_.c_str());
    std::locale::global(savedCpp_);
}

}  // namespace orvik::testsupport

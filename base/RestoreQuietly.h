// Putting state back from a destructor.
#pragma once

namespace orvik::base {

// Runs restore, never throwing. One failed call must not leave the host changed, so a refused
// call is tried once more before giving up.
template <class F>
void RestoreQuietly(F&& restore) noexcept {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            restore();
            return;
        } catch (...) {
        }
    }
}

}  // namespace orvik::base

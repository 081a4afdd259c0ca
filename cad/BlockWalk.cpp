/*
 * Tells whether a block already lies on a walk's path by searching only the first size_ entries,
 * so unused slots are never compared.
 */
#include "cad/BlockWalk.h"

#include <algorithm>

namespace orvik::cad {

bool BlockPath::Holds(const BlockDef* block) const {
    return std::find(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(size_), block) !=
           blocks_.begin() + static_cast<std::ptrdiff_t>(size_);
}

}  // namespace orvik::cad

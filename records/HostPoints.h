// Conversions between the geometry records (extended reals) and the host's points (doubles).
#pragma once

#include "geom/Records.h"
#include "host/Host.h"

namespace orvik {

inline host::Point3 ToHost(const TAcadPoint& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

inline TAcadPoint FromHost(const host::Point3& p) { return {p.x, p.y, p.z}; }

}  // namespace orvik

/*
 * Holds one GEOS reentrant context for the object's lifetime, routes its error messages into
 * error_, and frees every geometry through the handle it was made with.
 */
#include "geom/Geos.h"

namespace orvik {

void GeosContext::Deleter::operator()(GEOSGeometry* g) const {
    if (g) GEOSGeom_destroy_r(h, g);
}

// The handler keeps error_'s address, so the object must stay in place; copying is deleted and no
// move is declared.
GeosContext::GeosContext() : h_(GEOS_init_r()) { GEOSContext_setErrorMessageHandler_r(h_, &GeosContext::KeepError, &error_); }

GeosContext::~GeosContext() { GEOS_finish_r(h_); }

GeosContext::Geometry GeosContext::Collect(int type, std::vector<GEOSGeometry*>& members) const {
    Geometry all = Own(GEOSGeom_createCollection_r(h_, type, members.data(), static_cast<unsigned>(members.size())));
    if (!all)
        for (GEOSGeometry* g : members) GEOSGeom_destroy_r(h_, g);
    // Emptied in both cases, because the pointers now belong to the collection or have already
    // been freed.
    members.clear();
    return all;
}

void GeosContext::KeepError(const char* message, void* userdata) {
    // Each message replaces the one before, and trailing line ends are trimmed.
    auto* out = static_cast<std::string*>(userdata);
    *out = message;
    while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
}

}  // namespace orvik

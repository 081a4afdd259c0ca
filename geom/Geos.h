// GEOS through its reentrant C API: one context per object, every geometry owned by a smart
// pointer, and the text of the last error kept. Points go in and come out as any type with
// double members x and y.
#pragma once

#include <geos_c.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace orvik {

class GeosContext {
public:
    struct Deleter {
        GEOSContextHandle_t h;
        void operator()(GEOSGeometry* g) const;
    };
    using Geometry = std::unique_ptr<GEOSGeometry, Deleter>;

    GeosContext();
    ~GeosContext();
    GeosContext(const GeosContext&) = delete;
    GeosContext& operator=(const GeosContext&) = delete;

    GEOSContextHandle_t Handle() const { return h_; }
    // The last error GEOS reported, without its line end; empty while none was.
    const std::string& Error() const { return error_; }

    Geometry Own(GEOSGeometry* g) const { return Geometry(g, Deleter{h_}); }

    // A collection of `type` (GEOS_MULTILINESTRING, GEOS_GEOMETRYCOLLECTION, …) that takes the
    // members; where GEOS refuses it, the members are freed and the result is null.
    Geometry Collect(int type, std::vector<GEOSGeometry*>& members) const;

    // A coordinate sequence of the points in order; null where GEOS refuses it.
    template <class Points>
    GEOSCoordSequence* Sequence(const Points& points) const {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h_, static_cast<unsigned>(std::size(points)), 2);
        if (!seq) return nullptr;
        unsigned i = 0;
        for (const auto& p : points) GEOSCoordSeq_setXY_r(h_, seq, i++, p.x, p.y);
        return seq;
    }

    // The coordinates of a line or ring as GEOS holds them (a ring repeats its first point at
    // the end); none for a null geometry or one without a sequence.
    template <class Point>
    std::vector<Point> Coordinates(const GEOSGeometry* line) const {
        std::vector<Point> points;
        const GEOSCoordSequence* seq = line ? GEOSGeom_getCoordSeq_r(h_, line) : nullptr;
        unsigned size = 0;
        if (!seq || !GEOSCoordSeq_getSize_r(h_, seq, &size)) return points;
        for (unsigned i = 0; i < size; ++i) {
            Point p{};
            GEOSCoordSeq_getXY_r(h_, seq, i, &p.x, &p.y);
            points.push_back(p);
        }
        return points;
    }

private:
    static void KeepError(const char* message, void* userdata);

    GEOSContextHandle_t h_;
    std::string error_;
};

}  // namespace orvik

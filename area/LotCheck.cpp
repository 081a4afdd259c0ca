/*
 * Cross-checks an area table against the geometry of the lot records attached to its number texts.
 * CheckLots pairs each text's triangle with the text's number key and unites the triangles to find
 * their covered area, holes and overlaps. It then adds each traced outline's arc area and whatever
 * a partly listed outline still lacks, and divides by the squared scale divisor. ArcsOfLots and
 * the arc segments in CheckLots both walk the texts through NumberOrder, so both list arcs in
 * ascending number order. CheckDrawingLots gathers the texts from a document, computes the table
 * from the same records and runs CheckLots on them.
 */
#include "area/LotCheck.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "area/AreaRecords.h"
#include "geom/ArcSegment.h"
#include "geom/PlaneGeometry.h"
#include "geom/TriangleOverlap.h"
#include "geom/TriangleUnion.h"

namespace orvik {

namespace {

const TAcadPoint& Corner(const TAcadTriangle& t, int i) { return i == 0 ? t.p1 : i == 1 ? t.p2 : t.p3; }

// The signed segment of an arc on side `side` of t: positive where it bulges out of t.
double SegmentOf(const TAcadTriangle& t, const SideArc& arc) {
    // Cross product of p1→p2 and p1→p3, negative for a clockwise triangle: with p1 (0,0), p2 (1,0)
    // and p3 (0,1) it is 1·1 − 0·0 = 1, counterclockwise.
    const Real turn = (t.p2.x - t.p1.x) * (t.p3.y - t.p1.y) - (t.p3.x - t.p1.x) * (t.p2.y - t.p1.y);
    // Zero, a degenerate triangle, counts as counterclockwise; a clockwise triangle flips the sign
    // ArcSegmentArea gives for the side.
    const double orientation = turn < 0 ? -1 : 1;
    return orientation * ArcSegmentArea(Corner(t, arc.side), Corner(t, (arc.side + 1) % 3), arc.bulge);
}

// Indices of the texts in ascending order of their numbers, equal numbers as gathered.
std::vector<std::size_t> NumberOrder(std::span<const NumberedLot> lots) {
    std::vector<std::size_t> order(lots.size());
    // The sort permutes indices 0…n−1 and leaves lots itself untouched.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return NumberKey(lots[a].numberText) < NumberKey(lots[b].numberText);
    });
    return order;
}

// The same three corners within kSameVertex, in any order.
bool SameCorners(const TAcadTriangle& a, const TAcadTriangle& b) {
    // Starting from the sorted order, next_permutation visits all six orderings of b's corners
    // before it returns false.
    std::array<int, 3> q{0, 1, 2};
    do {
        if (SamePoint(a.p1, Corner(b, q[0]), kSameVertex) && SamePoint(a.p2, Corner(b, q[1]), kSameVertex) &&
            SamePoint(a.p3, Corner(b, q[2]), kSameVertex))
            return true;
    } while (std::next_permutation(q.begin(), q.end()));
    return false;
}

// The triangles of one traced outline among the texts.
struct OutlineTriangles {
    OutlineOrigin origin;
    // No two entries are SameCorners of each other, so a triangle listed by several texts counts
    // once.
    std::vector<TAcadTriangle> distinct;
};

std::vector<OutlineTriangles> ByOutline(std::span<const NumberedLot> lots) {
    std::vector<OutlineTriangles> outlines;
    for (const NumberedLot& text : lots) {
        // Texts without a lot record, or whose lot was not traced from an outline, join no group.
        if (!text.lot || !text.lot->outline) continue;
        const OutlineOrigin& origin = *text.lot->outline;
        // Groups by origin id with a linear search, so outlines come in the order their first text
        // appears.
        auto it = std::find_if(outlines.begin(), outlines.end(),
                               [&](const OutlineTriangles& o) { return o.origin.id == origin.id; });
        if (it == outlines.end()) it = outlines.insert(outlines.end(), {origin, {}});
        const TAcadTriangle& t = text.lot->corners;
        if (std::none_of(it->distinct.begin(), it->distinct.end(), [&](const TAcadTriangle& d) { return SameCorners(t, d); }))
            it->distinct.push_back(t);
    }
    return outlines;
}

}  // namespace

std::vector<TableArc> ArcsOfLots(std::span<const NumberedLot> lots) {
    std::vector<TableArc> arcs;
    for (const std::size_t i : NumberOrder(lots)) {
        if (!lots[i].lot) continue;
        const TAcadTriangle& t = lots[i].lot->corners;
        for (const SideArc& arc : lots[i].lot->arcs) {
            const TAcadPoint& a = Corner(t, arc.side);
            const TAcadPoint& b = Corner(t, (arc.side + 1) % 3);
            // Each row holds the chord between the side's corners, the arc radius and the signed
            // segment, not divided by the scale divisor, unlike the segments CheckLots lists.
            arcs.push_back({static_cast<double>(Distance2D(a, b)), ArcRadius(a, b, arc.bulge), SegmentOf(t, arc)});
        }
    }
    return arcs;
}

bool EveryTextHasLot(std::span<const NumberedLot> lots) {
    // An empty span yields false, so a drawing without number texts never counts as fully covered.
    return !lots.empty() && std::all_of(lots.begin(), lots.end(), [](const NumberedLot& l) { return l.lot.has_value(); });
}

AreaCrossCheck CheckLots(double tableArea, std::span<const NumberedLot> lots, const AreaTableSettings& settings) {
    // Areas scale with the square: with a divisor of 1000, a triangle of 2e8 drawing units²
    // becomes 200.
    const double squareDivisor = settings.scaleDivisor * settings.scaleDivisor;
    AreaCrossCheck check;
    check.tableArea = tableArea;
    // triangles and numbers stay parallel index for index, because the union and overlap results
    // name triangles by their place in this filtered list, not in lots.
    std::vector<TAcadTriangle> triangles;
    std::vector<int> numbers;
    for (const NumberedLot& text : lots) {
        if (!text.lot) continue;
        triangles.push_back(text.lot->corners);
        numbers.push_back(NumberKey(text.numberText));
    }
    const TriangleUnion ground = UniteTriangles(triangles);
    double coordinates = ground.area;
    for (const UnionHole& hole : ground.holes) {
        AreaCrossCheck::Gap gap{hole.area / squareDivisor, {}};
        for (const std::size_t t : hole.around) gap.around.push_back(numbers[t]);
        // Sorted so each gap lists the surrounding numbers in ascending order, whatever order the
        // union found them in.
        std::sort(gap.around.begin(), gap.around.end());
        check.gaps.push_back(std::move(gap));
    }
    for (const auto& [a, b] : OverlappingTriangles(triangles))
        check.overlaps.emplace_back(std::min(numbers[a], numbers[b]), std::max(numbers[a], numbers[b]));
    std::sort(check.overlaps.begin(), check.overlaps.end());

    for (const OutlineTriangles& outline : ByOutline(lots)) {
        // Arc area is added for every outline, complete or not.
        coordinates += outline.origin.arcArea;
        // A polygon of n vertices triangulates into n − 2 triangles: a pentagon traced with 5
        // vertices expects 3.
        const int expected = outline.origin.vertexCount - 2;
        const int present = static_cast<int>(outline.distinct.size());
        // An outline with all its triangles listed adds nothing beyond its arcs, since the union
        // already covers it.
        if (present >= expected) continue;
        check.missing.push_back({expected - present, expected});
        // What the listed triangles leave of the outline (a hole among them is counted above).
        coordinates += std::max(0.0, outline.origin.chordArea - UniteTriangles(outline.distinct).area);
    }
    // Same order and same skipped texts as ArcsOfLots, so the segments follow its rows one for
    // one.
    for (const std::size_t i : NumberOrder(lots)) {
        if (!lots[i].lot) continue;
        for (const SideArc& arc : lots[i].lot->arcs)
            check.arcSegments.push_back(SegmentOf(lots[i].lot->corners, arc) / squareDivisor);
    }
    check.coordinateArea = coordinates / squareDivisor;
    return check;
}

std::optional<AreaCrossCheck> CheckDrawingLots(host::IDocument& doc, const AreaTableSettings& settings) {
    std::vector<NumberedLot> lots;
    // Fills lots with the number texts alongside the records; no records, or any text without a
    // lot, gives nothing.
    std::optional<std::vector<AreaRecord>> records = CollectAreaRecords(doc, true, nullptr, &lots);
    if (!records || !EveryTextHasLot(lots)) return std::nullopt;
    // The records are sorted before the table's area is computed from them.
    SortAreaRecords(*records);
    // Without arcRows, no arcs are passed to the table.
    const std::vector<TableArc> arcs = settings.arcRows ? ArcsOfLots(lots) : std::vector<TableArc>{};
    return CheckLots(ComputeAreaTable(*records, settings, arcs).area, lots, settings);
}

}  // namespace orvik

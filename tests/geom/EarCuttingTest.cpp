// The indexed ear cutting against the plain one it replaces: a scan over the working polygon
// for every choice, test and removal. Both must give the same triangles and cuts, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geom/RegionTriangulation.h"
#include "geom/PlaneGeometry.h"
#include "tests/geom/Outlines.h"

namespace orvik {
namespace {

using testgeom::Poly;
using testgeom::Shifted;
using testgeom::Spikes;

// Ears are ranked by how far their vertex angle lies from 60°; the smallest deviation is cut
// first.
constexpr double kPreferredEarAngle = std::numbers::pi / 3;

// The plain ear cutting: every step scans the whole working polygon.
class ScanningEarCutter {
public:
    // outline_ is kept by reference for the validity test against the original outline, so the
    // caller's Poly must outlive the cutter. v_ is the working copy that shrinks as ears go, and
    // deviation_ is filled for every vertex before any choice is made.
    ScanningEarCutter(const Poly& outline, double viewSize)
        : outline_(outline), viewSize_(viewSize), v_(outline), deviation_(v_.size()) {
        for (int i = 0; i < Size(); ++i) UpdateDeviation(i);
    }
    int Size() const { return static_cast<int>(v_.size()); }
    const Poly& Vertices() const { return v_; }
    // Any index, negative or past the end, wraps around: with 5 vertices, At(-1) is v_[4] and
    // At(6) is v_[1].
    const TAcadPoint& At(int i) const { return v_[Wrap(i)]; }
    bool Valid(const TAcadPoint& a, const TAcadPoint& b) const {
        return IsValidDiagonal(a, b, v_, outline_, viewSize_);
    }
    void Reject(const TAcadPoint& p) { rejected_.push_back(p); }
    void ClearRejected() { rejected_.clear(); }
    // Scans every vertex and keeps the first one with the strictly smallest deviation that is not
    // rejected, so ties, as in a regular polygon, go to the lowest index. Returns -1 when no
    // vertex qualifies, for example when every vertex is rejected or every deviation is NaN.
    int ChooseEar() const {
        int chosen = -1;
        double best = std::numeric_limits<double>::infinity();
        for (int i = 0; i < Size(); ++i) {
            const double deviation = deviation_[static_cast<std::size_t>(i)];
            if (deviation < best && !IsRejected(v_[static_cast<std::size_t>(i)])) {
                best = deviation;
                chosen = i;
            }
        }
        return chosen;
    }
    // Removes the first vertex within kSameVertex of p, which is not necessarily the one at the
    // cut's index. Only the two vertices that become neighbours, at k-1 and k after the erase, get
    // new deviations. If nothing matches, nothing changes.
    void Remove(const TAcadPoint& p) {
        for (std::size_t k = 0; k < v_.size(); ++k) {
            if (!SamePoint(v_[k], p, kSameVertex)) continue;
            v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(k));
            deviation_.erase(deviation_.begin() + static_cast<std::ptrdiff_t>(k));
            if (!v_.empty()) {
                UpdateDeviation(static_cast<int>(k) - 1);
                UpdateDeviation(static_cast<int>(k));
            }
            return;
        }
    }

private:
    // Rejections are kept as points, not indices, so they stay correct while indices shift after
    // removals.
    bool IsRejected(const TAcadPoint& p) const {
        return std::any_of(rejected_.begin(), rejected_.end(),
                           [&](const TAcadPoint& q) { return SamePoint(p, q, kSameVertex); });
    }
    std::size_t Wrap(int i) const {
        const int w = Size();
        // Adding w once handles C++'s negative remainders: i = -2 with w = 5 gives -2 % 5 = -2,
        // then (-2 + 5) % 5 = 3.
        return static_cast<std::size_t>(((i % w) + w) % w);
    }
    void UpdateDeviation(int i) {
        deviation_[Wrap(i)] = std::fabs(VertexAngle(At(i - 1), At(i), At(i + 1)) - kPreferredEarAngle);
    }
    const Poly& outline_;
    double viewSize_;
    Poly v_;
    std::vector<double> deviation_;
    Poly rejected_;
};

// The cut joins the ear's two neighbours, and the triangle lists from, tip and to in that order;
// the test compares this order exactly.
void Cut(RegionTriangulation& r, const TAcadPoint& from, const TAcadPoint& tip, const TAcadPoint& to) {
    r.cuts.push_back({from, to});
    r.triangles.push_back({from, tip, to});
}

// The reference result. It takes the best ear; when the diagonal across it is invalid, it rejects
// the tip and tries again. Otherwise it clears the rejections, cuts the ear, and then tries one or
// two further ears around the gap, starting on the side whose new angle is nearer 60°.
RegionTriangulation ScanningTriangulation(const Poly& outline, double viewSize) {
    RegionTriangulation r;
    ScanningEarCutter ears(outline, viewSize);
    // Fewer than three vertices give no triangles, and ok stays false.
    if (ears.Size() < 3) return r;
    // Rejected tries count as passes too, so an outline whose ears keep being refused stops after
    // 4 × n passes instead of looping.
    const long passLimit = 4 * static_cast<long>(outline.size());
    for (long pass = 0; ears.Size() != 3 && pass < passLimit; ++pass) {
        const int c = ears.ChooseEar();
        if (!ears.Valid(ears.At(c - 1), ears.At(c + 1))) {
            ears.Reject(ears.At(c));
            continue;
        }
        const TAcadPoint left2 = ears.At(c - 2), left = ears.At(c - 1), tip = ears.At(c),
                         right = ears.At(c + 1), right2 = ears.At(c + 2);
        ears.ClearRejected();
        Cut(r, left, tip, right);
        // alpha and beta are the angles at left and right as they will be once tip is gone. They
        // are taken before Remove while left2 and right2 are still known.
        const double alpha = VertexAngle(left2, left, right);
        const double beta = VertexAngle(left, right, right2);
        ears.Remove(tip);
        // Example: alpha of 55° and beta of 90° give |30°| > |5°|, so leftFirst is true. The left
        // ear left2-left-right is cut first, and then, if still valid, left2-right-right2.
        const bool leftFirst = std::fabs(beta - kPreferredEarAngle) > std::fabs(alpha - kPreferredEarAngle);
        const TAcadPoint& x = leftFirst ? left2 : right2;
        const TAcadPoint& s = leftFirst ? left : right;
        const TAcadPoint& y = leftFirst ? right : left;
        const TAcadPoint& z = leftFirst ? right2 : left2;
        if (ears.Size() > 3 && ears.Valid(x, y)) {
            Cut(r, x, s, y);
            ears.Remove(s);
            if (ears.Size() > 3 && ears.Valid(x, z)) {
                Cut(r, x, y, z);
                ears.Remove(y);
            }
        }
    }
    // Ending with anything but exactly three vertices returns the partial triangles and cuts with
    // ok false. Exactly three become the last triangle, with no cut of their own.
    if (ears.Size() != 3) return r;
    const Poly& last = ears.Vertices();
    r.triangles.push_back({last[0], last[1], last[2]});
    r.ok = true;
    return r;
}

// Equal bit for bit (NaN equal to NaN).
bool Same(Real a, Real b) { return a == b || (std::isnan(a) && std::isnan(b)); }
// Compares all three coordinates, z included, so NaN vertices still compare equal in the NaN case.
bool Same(const TAcadPoint& p, const TAcadPoint& q) { return Same(p.x, q.x) && Same(p.y, q.y) && Same(p.z, q.z); }

// n vertices counter-clockwise from (r, 0). Every vertex has the same angle, so every ear ties on
// deviation.
Poly Regular(int n, double r) {
    Poly p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

// Teeth 500 wide and 10 000 high on a spine 1000 high, counter-clockwise.
Poly Comb(int teeth) {
    const double d = 500, spine = 1000, height = 10000;
    // The base runs from 0 to (2·teeth − 1)·500, and the outline has 4·teeth vertices: Comb(10) is
    // 9500 wide with 40.
    Poly p{{0, 0, 0}, {(2 * teeth - 1) * d, 0, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back({2 * d * i + d, height, 0});
        p.push_back({2 * d * i, height, 0});
        if (i > 0) {
            p.push_back({2 * d * i, spine, 0});
            p.push_back({2 * d * i - d, spine, 0});
        }
    }
    return p;
}

// Sorted angles with radii from 5000 to 20000 give an outline in angular order around the origin.
// The seed alone fixes its shape.
Poly Star(unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles) a = unit(rng) * 2 * std::numbers::pi;
    std::sort(angles.begin(), angles.end());
    Poly p;
    for (double a : angles) {
        const double r = 5000 + 15000 * unit(rng);
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

// A rectangular spiral corridor 200 wide, turning inwards.
Poly Spiral(int turns) {
    // Each turn adds four corners to the outer and the inner wall, 200 apart, and pulls the next
    // turn in by 400; Spiral(12) has 96 vertices.
    Poly outer, inner;
    double x0 = 0, y0 = 0, x1 = 20000, y1 = 20000;
    for (int t = 0; t < turns; ++t) {
        outer.push_back({x0, y0, 0});
        outer.push_back({x1, y0, 0});
        outer.push_back({x1, y1, 0});
        outer.push_back({x0 + 400, y1, 0});
        inner.push_back({x0 + 200, y0 + 200, 0});
        inner.push_back({x1 - 200, y0 + 200, 0});
        inner.push_back({x1 - 200, y1 - 200, 0});
        inner.push_back({x0 + 600, y1 - 200, 0});
        x0 += 400, y0 += 400, x1 -= 400, y1 -= 400;
    }
    Poly p = outer;
    // The inner wall is appended backwards so the corridor closes at its inner end. Reversing the
    // whole list then flips the direction the outline is walked.
    p.insert(p.end(), inner.rbegin(), inner.rend());
    std::reverse(p.begin(), p.end());
    return p;
}

// The example lot's outline as the boundary traces it (neighbour lot lines end on the middle of
// its east and west sides) and its corners alone.
const Poly kLotCorners{{0, 0},         {18500, 0},    {19200, 7800}, {17600, 14200}, {11800, 17300},
                       {6900, 16100}, {1200, 15000}, {-900, 9800},  {400, 4100}};
Poly TracedLot() {
    Poly p = kLotCorners;
    // Adds (18850, 3900), midway along the east side. The second insert index counts this added
    // vertex and lands between (-900,9800) and (400,4100), adding (-250, 6950). The result has 11
    // vertices, two of them collinear with their neighbours.
    p.insert(p.begin() + 2, {(18500 + 19200) / 2.0, 3900, 0});
    p.insert(p.begin() + 9, {(-900 + 400) / 2.0, (9800 + 4100) / 2.0, 0});
    return p;
}

struct Lot {
    std::string name;
    Poly outline;
    // Passed to both triangulations as their view size.
    double viewSize = 30000;
};

// Lets the test framework print a failing lot by its name alone.
void PrintTo(const Lot& c, std::ostream* os) { *os << c.name; }

std::vector<Lot> Lots() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Lot> lots{
        {"LotCorners", kLotCorners},
        {"TracedLot", TracedLot()},
        {"TracedLotClockwise", [] { Poly p = TracedLot(); std::reverse(p.begin(), p.end()); return p; }()},
        {"TracedLotInSurveyCoordinates", Shifted(TracedLot(), -35123456.789, 12345678.901)},
        {"LShape", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, 100},
        {"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 100},
        {"CollinearRow", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2.5, 2}}, 100},
        {"CollinearRuns", {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {3000, 1000}, {3000, 2000},
                           {1500, 2000}, {0, 2000}, {0, 1000}}},
        {"RepeatedVertex", {{0, 0}, {4000, 0}, {4000, 0}, {4000, 3000}, {2000, 5000}, {0, 3000}}},
        {"TouchingItself", {{0, 0}, {6000, 0}, {6000, 6000}, {3000, 3000}, {4000, 6000},
                            {2000, 6000}, {3000, 3000}, {0, 6000}}},
        {"VerticesWithinTolerance", {{0, 0}, {5000, 0}, {5000.0004, 0.0003}, {5000, 4000},
                                     {0.0002, 4000}, {0, 4000}}},
        {"NaNVertex", {{0, 0}, {5000, 0}, {nan, 2000}, {5000, 4000}, {0, 4000}}},
        {"Regular60", Regular(60, 20000)},
        {"Regular500", Regular(500, 20000), 60000},
        {"Regular1000", Regular(1000, 100000), 300000},
        {"Comb10", Comb(10), 30000},
        {"Comb100", Comb(100), 120000},
        {"Spiral", Spiral(12), 30000},
        {"Spikes", Spikes(600, 40000, 41500), 300000},
        {"ShallowSpikes", Spikes(300, 40000, 40100), 300000},
    };
    // Rays shorter than the outline: a cut can change the answer for a midpoint far from it,
    // through the end of the midpoint's ray.
    lots.push_back({"StarShortRays14959", Star(14959, 47), 521});
    lots.push_back({"StarShortRays18907", Star(18907, 35), 733});
    // Twelve more stars, seed s with 10 + 30·s vertices, from 40 up to 370.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        lots.push_back({"Star" + std::to_string(seed), Star(seed, 10 + 30 * static_cast<int>(seed)), 60000});
    }
    return lots;
}

class EarCuttingLots : public ::testing::TestWithParam<Lot> {};

// ok, the triangles and the cuts must all match the scan, in order. ASSERT on the sizes stops the
// test before an index could run past the shorter list.
TEST_P(EarCuttingLots, GivesTheScansTrianglesAndCutsInOrder) {
    const Lot& lot = GetParam();
    const RegionTriangulation want = ScanningTriangulation(lot.outline, lot.viewSize);
    const RegionTriangulation got = TriangulateRegion(lot.outline, lot.viewSize);
    EXPECT_EQ(got.ok, want.ok);
    ASSERT_EQ(got.triangles.size(), want.triangles.size());
    for (std::size_t i = 0; i < want.triangles.size(); ++i) {
        const TAcadTriangle& g = got.triangles[i];
        const TAcadTriangle& w = want.triangles[i];
        EXPECT_TRUE(Same(g.p1, w.p1) && Same(g.p2, w.p2) && Same(g.p3, w.p3)) << "triangle " << i;
    }
    ASSERT_EQ(got.cuts.size(), want.cuts.size());
    for (std::size_t i = 0; i < want.cuts.size(); ++i) {
        EXPECT_TRUE(Same(got.cuts[i].st, want.cuts[i].st) && Same(got.cuts[i].ed, want.cuts[i].ed)) << "cut " << i;
    }
}

// Test names come from the lot names, so each name must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Outlines, EarCuttingLots, ::testing::ValuesIn(Lots()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvik

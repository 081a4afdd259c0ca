/*
 * Finds the triangulation of a simple polygon whose smallest angle is largest, with ties broken by
 * the second smallest angle. The Solver constructor first marks which vertex pairs i < j may be
 * sides of a triangle. Solve then fills, from the shortest vertex ranges up, the best apex k for
 * each valid range i..j. Collect walks those apexes down from the whole range 0..n−1, and should
 * be called only after Solve returned true. Number reorders the triangles depth-first across
 * shared sides and lists each diagonal once.
 */
#include "geom/WidestTriangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

#include "geom/PlaneGeometry.h"
#include "geom/PointInPolygon.h"

namespace orvik {

namespace {

// Angles closer than this, in radians, count as equal in Beats, so a score has to win by more than
// this to replace the one already stored.
constexpr double kAngleTie = 1e-12;

// The two smallest angles of a set of triangles; (∞, ∞) for none. Larger is better,
// compared on the smallest first.
struct Score {
    double first = std::numeric_limits<double>::infinity();
    double second = std::numeric_limits<double>::infinity();

    // Keeps the two smallest values added so far, with repeats counted: adding 0.3 and then 0.3
    // again gives (0.3, 0.3). An infinite value changes nothing.
    void Add(double angle) {
        if (angle < first) {
            second = first;
            first = angle;
        } else if (angle < second) {
            second = angle;
        }
    }
    // Only the two smallest values of either score can be among the two smallest of their union,
    // so adding those two values merges the scores.
    void Add(const Score& other) {
        Add(other.first);
        Add(other.second);
    }
    // Example: a first angle of 0.5 against 0.5 + 1e-13 is a tie, so the second smallest angles
    // decide.
    bool Beats(const Score& other) const {
        if (first > other.first + kAngleTie) return true;
        if (first < other.first - kAngleTie) return false;
        return second > other.second + kAngleTie;
    }
};

// Gives the unsigned angle at v, in [0, π], from atan2 of the cross and dot products. A coincident
// point gives 0, so a degenerate triangle scores worst.
double AngleAt(const TAcadPoint& v, const TAcadPoint& a, const TAcadPoint& b) {
    const double ux = static_cast<double>(a.x - v.x), uy = static_cast<double>(a.y - v.y);
    const double wx = static_cast<double>(b.x - v.x), wy = static_cast<double>(b.y - v.y);
    if ((ux == 0 && uy == 0) || (wx == 0 && wy == 0)) return 0;
    return std::fabs(std::atan2(ux * wy - uy * wx, ux * wx + uy * wy));
}

class Solver {
public:
    // Only the cells with i < j are filled. For a diagonal, the cheap corner tests at both ends
    // run before Inside, which scans the whole polygon.
    Solver(std::span<const TAcadPoint> polygon, double rayLength)
        : p_(polygon), n_(static_cast<int>(polygon.size())), turn_(SignedArea2(polygon) < 0 ? -1 : 1),
          valid_(Cells(), 0), score_(Cells()), apex_(Cells(), -1) {
        for (int i = 0; i < n_; ++i) {
            for (int j = i + 1; j < n_; ++j) {
                valid_[At(i, j)] = IsSide(i, j) || (!LeavesOutside(i, j) && !LeavesOutside(j, i) && Inside(i, j, rayLength));
            }
        }
    }

    bool Solve() {
        // Ranges are solved by growing length, so i..k and k..j are finished before any i..j that
        // uses them. Length 2 is the smallest range that holds a triangle.
        for (int length = 2; length < n_; ++length) {
            for (int i = 0; i + length < n_; ++i) {
                const int j = i + length;
                // A pair that is neither a side nor a valid diagonal cannot close a range.
                if (!valid_[At(i, j)]) continue;
                for (int k = i + 1; k < j; ++k) Try(i, k, j);
            }
        }
        // IsSide makes 0–(n−1) always valid, so the answer depends only on whether that range
        // found an apex.
        return apex_[At(0, n_ - 1)] >= 0;
    }

    // Triangles of the range i..j, the one on side i–j first.
    void Collect(int i, int j, std::vector<std::array<int, 3>>& out) const {
        // A range of a single side holds no triangle.
        if (j - i < 2) return;
        const int k = apex_[At(i, j)];
        out.push_back({i, k, j});
        Collect(i, k, out);
        Collect(k, j, out);
    }

private:
    std::size_t Cells() const { return static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_); }
    std::size_t At(int i, int j) const { return static_cast<std::size_t>(i) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(j); }
    bool IsSide(int i, int j) const { return j == i + 1 || (i == 0 && j == n_ - 1); }
    bool Inside(int i, int j, double rayLength) const {
        const TAcadPoint& a = p_[static_cast<std::size_t>(i)];
        const TAcadPoint& b = p_[static_cast<std::size_t>(j)];
        return PointInPolygon(MidPoint(a, b), p_, n_, rayLength) && !SegmentCrossesPolygon(a, b, p_, n_);
    }
    // Whether the segment from vertex i towards vertex j starts clearly outside the corner at i
    // (beyond a relative tolerance, so that nothing the full test would take is passed over).
    // Rejects most invalid diagonals in constant time.
    bool LeavesOutside(int i, int j) const {
        const TAcadPoint& v = Vertex(i);
        // For a clockwise polygon `before` and `after` swap, so the inside always turns
        // counter-clockwise from `after` to `before`.
        const TAcadPoint& before = Vertex(turn_ > 0 ? i - 1 : i + 1);
        const TAcadPoint& after = Vertex(turn_ > 0 ? i + 1 : i - 1);
        const double dx = static_cast<double>(Vertex(j).x - v.x), dy = static_cast<double>(Vertex(j).y - v.y);
        const double ax = static_cast<double>(after.x - v.x), ay = static_cast<double>(after.y - v.y);
        const double bx = static_cast<double>(before.x - v.x), by = static_cast<double>(before.y - v.y);
        auto cross = [](double ux, double uy, double wx, double wy) { return ux * wy - uy * wx; };
        const double d = std::hypot(dx, dy);
        // The tolerance grows with the lengths that enter each cross product, so the tests do not
        // depend on the drawing's scale.
        const double eps = 1e-9 * d * (std::hypot(ax, ay) + std::hypot(bx, by));
        // The inside turns counter-clockwise from the side to `after` round to the side to `before`.
        if (cross(ax, ay, bx, by) > 0) return cross(ax, ay, dx, dy) < -eps || cross(dx, dy, bx, by) < -eps;
        // The corner is reflex here, so the outside is the convex wedge from `before` round to
        // `after`. The direction leaves the polygon only when it lies clearly inside that wedge.
        return cross(bx, by, dx, dy) > eps && cross(dx, dy, ax, ay) > eps;
    }
    // Wraps any index into range, including negative ones: with n = 5, Vertex(−1) is vertex 4.
    const TAcadPoint& Vertex(int i) const { return p_[static_cast<std::size_t>(((i % n_) + n_) % n_)]; }
    // Twice the signed area, accumulated in long double; it is positive for a counter-clockwise
    // outline.
    static double SignedArea2(std::span<const TAcadPoint> p) {
        long double sum = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const TAcadPoint& q = p[(i + 1) % p.size()];
            sum += p[i].x * q.y - q.x * p[i].y;
        }
        return static_cast<double>(sum);
    }

    // A range of one side needs no triangle; any longer range counts as done once it has an apex.
    bool Done(int i, int j) const { return j - i < 2 || apex_[At(i, j)] >= 0; }

    void Try(int i, int k, int j) {
        if (!valid_[At(i, k)] || !valid_[At(k, j)] || !Done(i, k) || !Done(k, j)) return;
        Score s;
        if (k - i >= 2) s.Add(score_[At(i, k)]);
        if (j - k >= 2) s.Add(score_[At(k, j)]);
        // More angles only lower a score: one that does not beat the best so far never will.
        const std::size_t cell = At(i, j);
        if (apex_[cell] >= 0 && !s.Beats(score_[cell])) return;
        for (double angle : TriangleAngles(p_[static_cast<std::size_t>(i)], p_[static_cast<std::size_t>(k)],
                                           p_[static_cast<std::size_t>(j)])) {
            s.Add(angle);
        }
        // The comparison is strict, so on a tie the smallest k that reached the score keeps the
        // cell.
        if (apex_[cell] < 0 || s.Beats(score_[cell])) {
            score_[cell] = s;
            apex_[cell] = k;
        }
    }

    std::span<const TAcadPoint> p_;
    int n_;
    int turn_;  // +1 counter-clockwise, −1 clockwise
    std::vector<char> valid_;
    std::vector<Score> score_;
    std::vector<int> apex_;
};

// Preorder over the triangles' adjacency from a triangle with one neighbour, so that going
// forward a number's neighbour is the next number.
IndexTriangulation Number(const std::vector<std::array<int, 3>>& triangles) {
    // Each side is keyed with its smaller index first. A diagonal ends up with two owning
    // triangles, a polygon side with one.
    std::map<std::pair<int, int>, std::vector<int>> bySide;
    auto side = [](int a, int b) { return std::pair{std::min(a, b), std::max(a, b)}; };
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const auto& v = triangles[t];
        for (int e = 0; e < 3; ++e) bySide[side(v[static_cast<std::size_t>(e)], v[static_cast<std::size_t>((e + 1) % 3)])].push_back(static_cast<int>(t));
    }
    std::vector<std::vector<int>> neighbours(triangles.size());
    for (const auto& [key, owners] : bySide) {
        if (owners.size() == 2) {
            neighbours[static_cast<std::size_t>(owners[0])].push_back(owners[1]);
            neighbours[static_cast<std::size_t>(owners[1])].push_back(owners[0]);
        }
    }
    // Starts from a triangle with at most one neighbour, so the walk can run forward from an end.
    // If none is found it starts from triangle 0.
    int start = 0;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        if (neighbours[t].size() <= 1) {
            start = static_cast<int>(t);
            break;
        }
    }
    IndexTriangulation result;
    std::vector<char> seen(triangles.size(), 0);
    // Records each diagonal once, when the first triangle that uses it is output.
    std::map<std::pair<int, int>, bool> drawn;
    std::vector<int> stack{start};
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        if (seen[static_cast<std::size_t>(t)]) continue;
        seen[static_cast<std::size_t>(t)] = 1;
        const auto& v = triangles[static_cast<std::size_t>(t)];
        result.triangles.push_back(v);
        for (int e = 0; e < 3; ++e) {
            const auto key = side(v[static_cast<std::size_t>(e)], v[static_cast<std::size_t>((e + 1) % 3)]);
            if (bySide[key].size() == 2 && !drawn[key]) {
                drawn[key] = true;
                result.diagonals.push_back(key);
            }
        }
        const auto& next = neighbours[static_cast<std::size_t>(t)];
        // Neighbours are pushed in reverse so that they are popped in list order. A triangle
        // pushed twice is skipped by `seen` the second time.
        for (auto it = next.rbegin(); it != next.rend(); ++it) {
            if (!seen[static_cast<std::size_t>(*it)]) stack.push_back(*it);
        }
    }
    return result;
}

}  // namespace

std::array<double, 3> TriangleAngles(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c) {
    return {AngleAt(a, b, c), AngleAt(b, c, a), AngleAt(c, a, b)};
}

double SmallestAngle(std::span<const TAcadTriangle> triangles) {
    // No angle of a triangle exceeds π, so starting at π returns π for an empty set and changes
    // nothing otherwise.
    double smallest = std::numbers::pi;
    for (const TAcadTriangle& t : triangles) {
        for (double angle : TriangleAngles(t.p1, t.p2, t.p3)) smallest = std::min(smallest, angle);
    }
    return smallest;
}

std::optional<IndexTriangulation> WidestTriangulation(std::span<const TAcadPoint> polygon, double rayLength) {
    if (polygon.size() < 3) return std::nullopt;
    Solver solver(polygon, rayLength);
    // No triangulation by valid diagonals was found.
    if (!solver.Solve()) return std::nullopt;
    std::vector<std::array<int, 3>> triangles;
    solver.Collect(0, static_cast<int>(polygon.size()) - 1, triangles);
    return Number(triangles);
}

}  // namespace orvik

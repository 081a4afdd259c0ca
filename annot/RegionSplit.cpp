#include "annot/RegionSplit.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "annot/AnnotationWriter.h"
#include "geom/AcadCtrl2016.h"
#include "host/HostRoutines.h"
#include "records/HostPoints.h"
#include "settings/ToolSettings.h"

namespace orvik {

namespace {

constexpr double kPreferredEarAngle = std::numbers::pi / 3;
constexpr int kBoundaryWaitMs = 100;

// Points compared with SamePoint at the point tolerance, found through a grid of cells one
// tolerance wide: a matching point lies in the same or a neighbouring cell. Points whose cell
// cannot be computed (not finite, or too far out) are kept aside and compared one by one.
class PointSet {
public:
    void Add(const TAcadPoint& p) {
        if (const auto cell = CellOf(p)) {
            cells_[*cell].push_back(p);
        } else {
            aside_.push_back(p);
        }
    }
    bool Contains(const TAcadPoint& p) const {
        for (const TAcadPoint& q : aside_) {
            if (SamePoint(p, q, kSameVertex)) return true;
        }
        const auto cell = CellOf(p);
        if (!cell) return false;
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto it = cells_.find({cell->first + dx, cell->second + dy});
                if (it == cells_.end()) continue;
                for (const TAcadPoint& q : it->second) {
                    if (SamePoint(p, q, kSameVertex)) return true;
                }
            }
        }
        return false;
    }
    void Clear() {
        cells_.clear();
        aside_.clear();
    }

private:
    using Cell = std::pair<long long, long long>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return std::hash<long long>()(c.first) ^ (std::hash<long long>()(c.second) * 0x9e3779b97f4a7c15ULL);
        }
    };
    static std::optional<Cell> CellOf(const TAcadPoint& p) {
        constexpr Real kLimit = 1e15L;
        const Real cx = std::floor(p.x / kSameVertex), cy = std::floor(p.y / kSameVertex);
        if (!(std::fabs(cx) < kLimit && std::fabs(cy) < kLimit)) return std::nullopt;
        return Cell{static_cast<long long>(cx), static_cast<long long>(cy)};
    }
    std::unordered_map<Cell, std::vector<TAcadPoint>, CellHash> cells_;
    std::vector<TAcadPoint> aside_;
};

// The working polygon with cyclic indices, the deviation of each corner from 60° (kept up to
// date as vertices go) and the vertices rejected since the last cut.
class EarCutter {
public:
    EarCutter(std::span<const TAcadPoint> outline, double viewSize)
        : outline_(outline), viewSize_(viewSize), v_(outline.begin(), outline.end()),
          deviation_(v_.size()) {
        for (int i = 0; i < Size(); ++i) UpdateDeviation(i);
    }

    int Size() const { return static_cast<int>(v_.size()); }
    const std::vector<TAcadPoint>& Vertices() const { return v_; }

    const TAcadPoint& At(int i) const { return v_[Wrap(i)]; }

    bool Valid(const TAcadPoint& a, const TAcadPoint& b) const {
        return IsValidDiagonal(a, b, v_, outline_, viewSize_);
    }

    void Reject(const TAcadPoint& p) { rejected_.Add(p); }
    void ClearRejected() { rejected_.Clear(); }

    // The corner nearest to 60° among the vertices not rejected (lowest index on a tie);
    // −1 when every vertex is rejected.
    int ChooseEar() const {
        int chosen = -1;
        double best = std::numeric_limits<double>::infinity();
        for (int i = 0; i < Size(); ++i) {
            const double deviation = deviation_[static_cast<std::size_t>(i)];
            if (deviation < best && !rejected_.Contains(v_[static_cast<std::size_t>(i)])) {
                best = deviation;
                chosen = i;
            }
        }
        return chosen;
    }

    // Removes the first vertex equal to p within the point tolerance.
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
    std::size_t Wrap(int i) const {
        const int w = Size();
        return static_cast<std::size_t>(((i % w) + w) % w);
    }
    void UpdateDeviation(int i) {
        deviation_[Wrap(i)] = std::fabs(VertexAngle(At(i - 1), At(i), At(i + 1)) - kPreferredEarAngle);
    }

    std::span<const TAcadPoint> outline_;
    double viewSize_;
    std::vector<TAcadPoint> v_;
    std::vector<double> deviation_;
    PointSet rejected_;
};

void Cut(RegionTriangulation& result, const TAcadPoint& from, const TAcadPoint& tip,
         const TAcadPoint& to) {
    result.cuts.push_back({from, to});
    result.triangles.push_back({from, tip, to});
}

// One pass that found a valid ear at c: cut it, then up to two more ears fanning from the
// neighbour whose new corner lies nearer to 60°.
void CutEarAndFan(EarCutter& ears, RegionTriangulation& result, int c) {
    const TAcadPoint left2 = ears.At(c - 2), left = ears.At(c - 1), tip = ears.At(c),
                     right = ears.At(c + 1), right2 = ears.At(c + 2);
    ears.ClearRejected();
    Cut(result, left, tip, right);
    const double alpha = VertexAngle(left2, left, right);
    const double beta = VertexAngle(left, right, right2);
    ears.Remove(tip);

    const bool leftFirst =
        std::fabs(beta - kPreferredEarAngle) > std::fabs(alpha - kPreferredEarAngle);
    const TAcadPoint& x = leftFirst ? left2 : right2;
    const TAcadPoint& s = leftFirst ? left : right;
    const TAcadPoint& y = leftFirst ? right : left;
    const TAcadPoint& z = leftFirst ? right2 : left2;
    // The third cut X–Z only closes a triangle (X, Y, Z) once S is gone.
    if (ears.Size() > 3 && ears.Valid(x, y)) {
        Cut(result, x, s, y);
        ears.Remove(s);
        if (ears.Size() > 3 && ears.Valid(x, z)) {
            Cut(result, x, y, z);
            ears.Remove(y);
        }
    }
}

std::string FormatPickCoordinate(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::fixed, 4);
    if (ec != std::errc()) throw host::HostError("pick point out of range");
    return std::string(buffer, end);
}

// The traced boundary: its vertices and, when asked for, the bulge of each side.
struct TracedOutline {
    std::vector<TAcadPoint> points;
    std::vector<double> bulges;
};

// Traces the boundary around pick with the host's BOUNDARY command and takes its vertices (and
// bulges when withBulges), erasing the temporary polyline. Empty when no boundary was made or it
// is not a polyline.
TracedOutline TraceOutline(host::CommandRun& run, const TAcadPoint& pick, bool withBulges) {
    host::IDocument& doc = *run.doc;
    const host::ObjectId before = host::LastEntityId(doc);
    doc.SendCommand("_-BOUNDARY A O P \r" + FormatPickCoordinate(static_cast<double>(pick.x)) +
                    "," + FormatPickCoordinate(static_cast<double>(pick.y)) + "\r\r");
    host::WaitForHostIdle(run.ctx, *run.app, kBoundaryWaitMs);
    const host::ObjectId after = host::LastEntityId(doc);
    if (after == before) {
        run.ShowMessage("境界を作成できません．", "Acad_Orvik");
        return {};
    }
    auto entity = host::As<host::IEntity>(doc.ObjectIdToObject(after));
    if (!entity || entity->EntityName() != "AcDbPolyline") return {};
    auto polyline = host::As<host::ILwPolyline>(entity);
    if (!polyline) return {};
    const std::vector<double> xy = polyline->Coordinates();
    TracedOutline outline;
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) outline.points.push_back({xy[i], xy[i + 1], 0});
    if (withBulges) outline.bulges = host::ReadBulges(*polyline, outline.points.size());
    polyline->Erase();
    return outline;
}

void AnnotateRegion(host::CommandRun& run, const std::vector<TAcadTriangle>& triangles,
                    const ListAnnotation& values) {
    const WriterTarget target = TargetOf(run);
    WrittenSegments written;
    for (const TAcadTriangle& t : triangles) {
        AnnotateListedTriangle(target, t, values, written, NumberSizeRead::BeforeTexts);
    }
}

}  // namespace

std::vector<TAcadPoint> TraceRegionOutline(host::CommandRun& run, const TAcadPoint& pick) {
    return TraceOutline(run, pick, false).points;
}

bool IsValidDiagonal(const TAcadPoint& a, const TAcadPoint& b, std::span<const TAcadPoint> working,
                     std::span<const TAcadPoint> outline, double viewSize) {
    const TAcadPoint mid = MidPoint(a, b);
    const double ray = 10 * viewSize;
    const int w = static_cast<int>(working.size());
    const int n = static_cast<int>(outline.size());
    return PointInPolygon(mid, working, w, ray) && PointInPolygon(mid, outline, n, ray) &&
           !SegmentCrossesPolygon(a, b, working, w) && !SegmentCrossesPolygon(a, b, outline, n);
}

RegionTriangulation TriangulateRegion(std::span<const TAcadPoint> outline, double viewSize) {
    RegionTriangulation result;
    const long passLimit = 4 * static_cast<long>(outline.size());
    EarCutter ears(outline, viewSize);
    // An outline of fewer than three vertices can never come down to three.
    if (ears.Size() < 3) return result;
    for (long pass = 0; ears.Size() != 3 && pass < passLimit; ++pass) {
        const int c = ears.ChooseEar();
        if (ears.Valid(ears.At(c - 1), ears.At(c + 1))) {
            CutEarAndFan(ears, result, c);
        } else {
            ears.Reject(ears.At(c));
        }
    }
    if (ears.Size() != 3) return result;
    const std::vector<TAcadPoint>& last = ears.Vertices();
    result.triangles.push_back({last[0], last[1], last[2]});
    result.ok = true;
    return result;
}

void SplitRegion(host::CommandRun& run, const TAcadPoint& pick, bool annotate,
                 const RegionSplitOptions& options) {
    settings::ToolSettings& s = run.ctx.settings;
    host::IDocument& doc = *run.doc;
    const ListAnnotation values = PrepareListAnnotation(run);
    const double viewSize = host::AsReal(doc.GetVariable("VIEWSIZE"));

    const TracedOutline traced = TraceOutline(run, pick, static_cast<bool>(options.onSplit));
    const std::vector<TAcadPoint>& outline = traced.points;
    if (!outline.empty()) {
        const RegionTriangulation split = options.widest ? TriangulateRegionWidest(outline, viewSize)
                                                         : TriangulateRegion(outline, viewSize);
        auto modelSpace = doc.ModelSpace();
        for (const TAcadLine& cut : split.cuts) {
            auto line = modelSpace->AddLine(ToHost(cut.st), ToHost(cut.ed));
            line->SetLayer(s.sideLayer);
            line->Update();
        }
        if (!split.ok) {
            run.ShowMessage("分割に失敗しました．", "IJ_Orvik");
        } else {
            if (annotate) AnnotateRegion(run, split.triangles, values);
            if (options.onSplit) options.onSplit({outline, traced.bulges, split.triangles});
        }
    }
    run.BringHostToFront();
}

}  // namespace orvik

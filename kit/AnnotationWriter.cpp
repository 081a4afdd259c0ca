/*
 * Writes triangle annotations into model space: side lines, upright length texts, and a numbered
 * circle whose text carries area and lot records. Every write fetches its host objects through the
 * target's shared WriterSession, which caches the model-space proxy, the layers already ensured
 * and the check selection set, and creates entities through one NewEntities on the chosen layer.
 * Each created entity's ID is logged while the creation log is recording. AnnotateTriangle and
 * AnnotateListedTriangle compose these writers for one triangle: they check the number limit first
 * and advance nextNumber last. The session finishes its additions in its destructor, when the last
 * WriterTarget sharing it goes away.
 */
#include "kit/AnnotationWriter.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>

#include "base/Text.h"
#include "geom/PlaneGeometry.h"
#include "geom/Rounding.h"
#include "geom/TriangleGeometry.h"
#include "records/AreaRecord.h"
#include "records/HostPoints.h"
#include "settings/SettingNumbers.h"

namespace orvik {

namespace {

constexpr double kPi = std::numbers::pi;

// A new text comes unturned: only another angle is set.
void SetRotation(host::IText& text, double radians) {
    if (radians != 0) text.SetRotation(radians);
}

void Log(const WriterTarget& target, host::IAcadObject& object) {
    // IDs are appended in creation order, for circles, texts and lines alike.
    if (target.log.recording) target.log.ids.push_back(object.ObjectID());
}

// Number of TEXT entities the crossing window between two corners catches.
int CountTexts(host::ISelectionSet& set, const TAcadPoint& corner1, const TAcadPoint& corner2) {
    // Group code 0 is the entity type, so only plain TEXT entities are counted, not MTEXT.
    set.Select(host::kSelectCrossing, ToHost(corner1), ToHost(corner2),
               host::SelectionFilter{{0}, {"TEXT"}});
    return set.Count();
}

// q1 and q2 lie one text height either way along f; each window's corners are those points moved
// half a height to one side. For mid (0,0), f = 0 and height 1, the corners are (1,0.5),(-1,0.5),
// then (1,-0.5),(-1,-0.5).
bool TextBesideMidpoint(host::ISelectionSet& set, const TAcadPoint& mid, double f, double height) {
    set.Clear();
    const TAcadPoint q1 = PolarPoint(mid, height, f);
    const TAcadPoint q2 = PolarPoint(mid, -height, f);
    const double normal = f + kPi / 2;
    const int first = CountTexts(set, PolarPoint(q1, height / 2, normal),
                                 PolarPoint(q2, height / 2, normal));
    set.Clear();
    const int second = CountTexts(set, PolarPoint(q1, -height / 2, normal),
                                  PolarPoint(q2, -height / 2, normal));
    return first + second != 0;
}

bool LineThroughPoint(host::ISelectionSet& set, const TAcadPoint& point) {
    set.Clear();
    // The wildcard "*LINE" matches any entity type ending in LINE, so polylines count as well as
    // lines.
    set.SelectAtPoint(ToHost(point), host::SelectionFilter{{0}, {"*LINE"}});
    return set.Count() != 0;
}

void AddNumber(const WriterTarget& target, const TAcadTriangle& t, const TAcadPoint& position,
               int number, double numberRadius, double numberTextHeight,
               const host::AngleSettings& angles, const TriangleOrigin& origin) {
    const std::string& layer = target.settings.textLayer;
    // Cached per session, so numbering many triangles asks the host about the layer once.
    target.session->EnsureLayer(target.doc, layer);
    host::IBlock& modelSpace = target.session->ModelSpace(target.doc);
    const host::Point3 centre = ToHost(position);

    host::NewEntities& adding = target.session->Adding(target.doc);

    auto circle = adding.On(layer, [&] { return modelSpace.AddCircle(centre, numberRadius); });
    Log(target, *circle);

    // The circle is added before the text, so both IDs are logged in that order.
    auto text = adding.On(layer, [&] { return modelSpace.AddText(std::to_string(number), centre, numberTextHeight); });
    SetRotation(*text, NumberTextRotation(angles));
    text->SetAlignment(host::kAlignMiddleCenter);
    text->SetTextAlignmentPoint(centre);
    // The area record gets plan distances in the order P0–P1, P1–P2, P2–P0.
    AttachAreaRecord(*text, static_cast<double>(Distance2D(t.p1, t.p2)),
                     static_cast<double>(Distance2D(t.p2, t.p3)),
                     static_cast<double>(Distance2D(t.p3, t.p1)));
    AttachLotRecord(*text, LotRecord{t, origin.outline, origin.arcs});
    Log(target, *text);
}

// The area is computed from the three side lengths, taken in the order corner–apex, apex–foot,
// foot–corner.
double RightTriangleArea(const TAcadPoint& corner, const TAcadPoint& apex, const TAcadPoint& foot) {
    return TriangleAreaBySides(static_cast<double>(Distance2D(corner, apex)),
                               static_cast<double>(Distance2D(apex, foot)),
                               static_cast<double>(Distance2D(foot, corner)));
}

}  // namespace

WriterSession::~WriterSession() {
    if (!adding_) return;
    // A destructor must not throw, so a failure of Finish becomes a deferred stop of the run, or
    // is dropped when there is no run.
    try {
        adding_->Finish();
    } catch (const std::exception& e) {
        if (run_) run_->deferredStops.emplace_back(e.what());
    }
}

host::IBlock& WriterSession::ModelSpace(host::IDocument& doc) {
    // The proxy is fetched once and held for the whole session, so later calls reuse it.
    if (!modelSpace_) modelSpace_ = doc.ModelSpace();
    return *modelSpace_;
}

host::NewEntities& WriterSession::Adding(host::IDocument& doc) {
    if (!adding_) adding_ = std::make_unique<host::NewEntities>(doc, app_);
    return *adding_;
}

host::ISelectionSet& WriterSession::CheckSet(host::IDocument& doc) {
    if (!checkSet_) checkSet_ = std::make_unique<host::TempSelectionSet>(doc);
    // The temporary set is created on the first check only; writers that never check make none.
    return **checkSet_;
}

void WriterSession::EnsureLayer(host::IDocument& doc, const std::string& name) {
    // The search is linear and ignores case; the name is stored in the case it was first given.
    const auto same = [&](const std::string& known) { return base::EqualsIgnoreCase(known, name); };
    if (std::any_of(ensuredLayers_.begin(), ensuredLayers_.end(), same)) return;
    host::EnsureLayer(doc, name, false);
    ensuredLayers_.push_back(name);
}

WriterTarget TargetOf(host::CommandRun& run) {
    // The session keeps &run to report its finishing failure from its destructor, so the run must
    // outlive every copy of this target.
    return WriterTarget{*run.doc, run.ctx.settings, run.ctx.state.CreationLog,
                        std::make_shared<WriterSession>(run.app, &run)};
}

double UprightAngle(const TAcadPoint& a, const TAcadPoint& b) {
    double f = static_cast<double>(LineAngle(a, b));
    // f = π becomes 0 and f = 3π/2 becomes π/2, while π/2 itself stays, so an exactly vertical
    // side always reads upward.
    if (f > kPi / 2 && f <= 3 * kPi / 2) f -= kPi;
    return f;
}

double LengthTextRotation(double f, const host::AngleSettings& angles) {
    // With angBase 0 and f = 0.5, angDir 1 gives -0.5 and any other angDir gives 0.5.
    return angles.angDir == 1 ? angles.angBase - f : angles.angBase + f;
}

double NumberTextRotation(const host::AngleSettings& angles) {
    return angles.angDir == 1 ? angles.angBase : -angles.angBase;
}

void WriteLengthText(const WriterTarget& target, const TAcadPoint& a, const TAcadPoint& b,
                     double sideTextHeight, double scaleDivisor,
                     const host::AngleSettings& angles, bool checkExisting,
                     const std::string& layer) {
    const TAcadPoint mid = MidPoint(a, b);
    const double f = UprightAngle(a, b);
    const double length = static_cast<double>(Distance2D(a, b));
    // The check comes first, so a skipped side costs neither formatting nor host writes.
    if (checkExisting && TextBesideMidpoint(target.session->CheckSet(target.doc), mid, f, sideTextHeight)) return;

    const std::string value = FormatRounded(target.settings.lengthDigits,
                                            target.settings.lengthRounding, length / scaleDivisor);
    const host::Point3 at = ToHost(mid);
    host::IBlock& modelSpace = target.session->ModelSpace(target.doc);
    auto text = target.session->Adding(target.doc).On(layer, [&] { return modelSpace.AddText(value, at, sideTextHeight); });
    SetRotation(*text, LengthTextRotation(f, angles));
    // With a non-left alignment the host places the text by its alignment point, which is
    // therefore set to the same midpoint.
    text->SetAlignment(host::kAlignBottomCenter);
    text->SetTextAlignmentPoint(at);
    Log(target, *text);
}

void WriteSideLengths(const WriterTarget& target, const TAcadTriangle& t, double sideTextHeight,
                      double scaleDivisor, const host::AngleSettings& angles,
                      const std::string& layer) {
    WriteLengthText(target, t.p1, t.p2, sideTextHeight, scaleDivisor, angles, true, layer);
    WriteLengthText(target, t.p2, t.p3, sideTextHeight, scaleDivisor, angles, true, layer);
    WriteLengthText(target, t.p3, t.p1, sideTextHeight, scaleDivisor, angles, true, layer);
}

void DrawSideLine(const WriterTarget& target, const TAcadPoint& p1, const TAcadPoint& p2,
                  bool checkExisting, const std::string& layer) {
    if (checkExisting && LineThroughPoint(target.session->CheckSet(target.doc), MidPoint(p1, p2))) return;
    host::IBlock& modelSpace = target.session->ModelSpace(target.doc);
    auto line = target.session->Adding(target.doc).On(layer, [&] { return modelSpace.AddLine(ToHost(p1), ToHost(p2)); });
    Log(target, *line);
}

void WriteNumberThreeSide(const WriterTarget& target, const TAcadTriangle& t, int number,
                          double numberRadius, double numberTextHeight,
                          const host::AngleSettings& angles, const TriangleOrigin& origin) {
    // TriangleIncenter falls back to the centroid for a triangle without area (three collinear
    // vertices can remain at the end of a region split).
    AddNumber(target, t, TriangleIncenter(t.p1, t.p2, t.p3), number, numberRadius,
              numberTextHeight, angles, origin);
}

void WriteNumberBaseHeight(const WriterTarget& target, const TAcadTriangle& t,
                           const TAcadPoint& baseStart, const TAcadPoint& baseEnd,
                           const TAcadPoint& apex, const TAcadPoint& foot, int number,
                           double numberRadius, double numberTextHeight,
                           const host::AngleSettings& angles, const TriangleOrigin& origin) {
    const bool startLarger =
        RightTriangleArea(baseStart, apex, foot) > RightTriangleArea(baseEnd, apex, foot);
    const TAcadPoint& corner = startLarger ? baseStart : baseEnd;
    AddNumber(target, t, TriangleIncenter(corner, apex, foot), number, numberRadius,
              numberTextHeight, angles, origin);
}

void RequireNumberLeft(const settings::ToolSettings& settings) {
    if (settings.numberSpent)
        throw host::CommandStop("番号が" + std::to_string(settings::kMaxNumber) + "を超えるため，中止しました．");
}

void AnnotateTriangle(const WriterTarget& target, const TAcadTriangle& t, double sideTextHeight,
                      double scaleDivisor, const host::AngleSettings& angles, bool threeSide) {
    const settings::ToolSettings& s = target.settings;
    // Checked before anything is drawn, so a stop leaves nothing of this triangle in the drawing.
    RequireNumberLeft(s);
    target.session->EnsureLayer(target.doc, s.sideLayer);
    // The host refuses a text on a layer that does not exist; the length texts come before the
    // number writer would make the layer.
    target.session->EnsureLayer(target.doc, s.textLayer);
    DrawSideLine(target, t.p1, t.p3, true, s.sideLayer);
    DrawSideLine(target, t.p2, t.p3, true, s.sideLayer);
    if (threeSide) {
        WriteSideLengths(target, t, sideTextHeight, scaleDivisor, angles, s.textLayer);
        const int number = s.nextNumber;
        const double radius = settings::Number(s, &settings::ToolSettings::numberRadius);
        const double height = settings::Number(s, &settings::ToolSettings::numberTextHeight);
        WriteNumberThreeSide(target, t, number, radius, height, angles);
    } else {
        // A base of no length leaves the foot unwritten; the three vertices then coincide.
        TAcadPoint baseStart, baseEnd, apex, foot = t.p1;
        FindAltitude(t, baseStart, baseEnd, apex, foot);
        WriteLengthText(target, apex, foot, sideTextHeight, scaleDivisor, angles, true, s.textLayer);
        WriteLengthText(target, baseEnd, baseStart, sideTextHeight, scaleDivisor, angles, true,
                        s.textLayer);
        target.session->EnsureLayer(target.doc, s.heightLayer);
        // The height line is never checked against existing lines: each triangle has its own.
        DrawSideLine(target, apex, foot, false, s.heightLayer);
        const int number = s.nextNumber;
        const double radius = settings::Number(s, &settings::ToolSettings::numberRadius);
        const double height = settings::Number(s, &settings::ToolSettings::numberTextHeight);
        WriteNumberBaseHeight(target, t, baseStart, baseEnd, apex, foot, number, radius, height,
                              angles);
    }
    // Advanced only after every entity of the triangle has been written.
    settings::SetNextNumber(target.settings, target.settings.nextNumber + 1);
}

bool WrittenSegments::Contains(const TAcadPoint& a, const TAcadPoint& b) const {
    for (const TAcadLine& l : segments_) {
        if ((SamePoint(a, l.st, kSameVertex) && SamePoint(b, l.ed, kSameVertex)) ||
            (SamePoint(a, l.ed, kSameVertex) && SamePoint(b, l.st, kSameVertex))) {
            return true;
        }
    }
    return false;
}

void WrittenSegments::Add(const TAcadPoint& a, const TAcadPoint& b) {
    segments_.push_back({a, b});
}

// The settings are read before any layer is made, so a bad value stops the run with the drawing
// unchanged.
ListAnnotation PrepareListAnnotation(host::CommandRun& run) {
    settings::ToolSettings& s = run.ctx.settings;
    host::IDocument& doc = *run.doc;
    ListAnnotation values;
    values.sideTextHeight = settings::Number(s, &settings::ToolSettings::sideTextHeight);
    values.scaleDivisor = settings::Number(s, &settings::ToolSettings::scaleDivisor);
    // These go straight to the host, not through a session, so no session's layer list records
    // them.
    host::EnsureLayer(doc, s.textLayer, false);
    host::EnsureLayer(doc, s.sideLayer, false);
    host::EnsureLayer(doc, s.heightLayer, false);
    values.angles = host::ReadAngleSettings(doc);
    return values;
}

void AnnotateListedTriangle(const WriterTarget& target, const TAcadTriangle& t,
                            const ListAnnotation& values, WrittenSegments& written,
                            NumberSizeRead numberSizeRead, const TriangleOrigin& origin) {
    settings::ToolSettings& s = target.settings;
    RequireNumberLeft(s);
    const double sideTextHeight = values.sideTextHeight;
    const double scaleDivisor = values.scaleDivisor;
    const host::AngleSettings& angles = values.angles;
    double radius = 0;
    double height = 0;
    // Reading at the number instead means a bad radius or height stops the run after this
    // triangle's length texts are already written.
    auto readNumberSize = [&] {
        radius = settings::Number(s, &settings::ToolSettings::numberRadius);
        height = settings::Number(s, &settings::ToolSettings::numberTextHeight);
    };
    if (numberSizeRead == NumberSizeRead::BeforeTexts) readNumberSize();
    // Method 1 is the base-height method; any other value writes all three sides.
    if (s.method == 1) {
        TAcadPoint baseStart, baseEnd, apex, foot = t.p1;
        FindAltitude(t, baseStart, baseEnd, apex, foot);
        // Only the base is shared between triangles; the height belongs to this triangle alone and
        // is always written.
        if (!written.Contains(baseStart, baseEnd)) {
            WriteLengthText(target, baseStart, baseEnd, sideTextHeight, scaleDivisor, angles,
                            false, s.textLayer);
            written.Add(baseStart, baseEnd);
        }
        WriteLengthText(target, apex, foot, sideTextHeight, scaleDivisor, angles, false,
                        s.textLayer);
        DrawSideLine(target, apex, foot, false, s.heightLayer);
        if (numberSizeRead == NumberSizeRead::AtNumber) readNumberSize();
        WriteNumberBaseHeight(target, t, baseStart, baseEnd, apex, foot, s.nextNumber, radius,
                              height, angles, origin);
    } else {
        // Sides are visited in the order P0–P1, P1–P2, P2–P0, so texts and the list grow in that
        // order.
        for (const auto& [a, b] : {std::pair{t.p1, t.p2}, {t.p2, t.p3}, {t.p3, t.p1}}) {
            if (written.Contains(a, b)) continue;
            WriteLengthText(target, a, b, sideTextHeight, scaleDivisor, angles, false,
                            s.textLayer);
            written.Add(a, b);
        }
        if (numberSizeRead == NumberSizeRead::AtNumber) readNumberSize();
        WriteNumberThreeSide(target, t, s.nextNumber, radius, height, angles, origin);
    }
    // Advanced even when every side was already listed, since the number is always written.
    settings::SetNextNumber(s, s.nextNumber + 1);
}

}  // namespace orvik

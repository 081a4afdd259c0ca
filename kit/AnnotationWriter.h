// The one place that puts a triangle's annotation into the drawing: side lines, length texts
// standing upright along their segments, and the numbered circle whose text carries the
// triangle's area record.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geom/Records.h"
#include "host/Host.h"
#include "kit/CommandFrame.h"
#include "kit/HostRoutines.h"
#include "kit/ModuleState.h"
#include "kit/NewEntities.h"
#include "records/LotRecord.h"
#include "settings/ToolSettings.h"

namespace orvik {

// What the writer keeps for one command run so that the host is asked once, not per entity:
// the model-space proxy, the layers already made sure of, one temporary selection set for
// every check of what the drawing already holds (deleted when the run ends), and the layer and
// refresh of what it adds (host::NewEntities). (Over COM each call and each release of a proxy
// is a round trip.)
class WriterSession {
public:
    // app: refreshed once when the session ends; null for none. run: where a CLAYER that could
    // not be put back at the session's end is reported (host::CommandRun::deferredStops); null
    // outside a command.
    explicit WriterSession(std::shared_ptr<host::IApplication> app = nullptr, host::CommandRun* run = nullptr)
        : app_(std::move(app)), run_(run) {}
    // Ends what it adds (host::NewEntities::Finish), its stop noted in the run.
    ~WriterSession();
    WriterSession(const WriterSession&) = delete;
    WriterSession& operator=(const WriterSession&) = delete;
    host::IBlock& ModelSpace(host::IDocument& doc);
    host::NewEntities& Adding(host::IDocument& doc);
    // EnsureLayer (not made current), once per name in any letter case.
    void EnsureLayer(host::IDocument& doc, const std::string& name);
    host::ISelectionSet& CheckSet(host::IDocument& doc);

private:
    std::shared_ptr<host::IApplication> app_;
    host::CommandRun* run_;
    std::shared_ptr<host::IBlock> modelSpace_;
    std::vector<std::string> ensuredLayers_;
    std::unique_ptr<host::TempSelectionSet> checkSet_;
    std::unique_ptr<host::NewEntities> adding_;
};

// Where the writer works: the active document, the window's settings (rounding, layers,
// number, radius and text height), the creation log it appends to while recording, and what it
// keeps for the run.
struct WriterTarget {
    host::IDocument& doc;
    settings::ToolSettings& settings;
    host::CreationLog& log;
    std::shared_ptr<WriterSession> session = std::make_shared<WriterSession>();
};

// The target of one attached command run.
WriterTarget TargetOf(host::CommandRun& run);

// Direction of a segment turned so that a text along it reads upright: LineAngle(A, B), less π
// when it lies in (π/2, 3π/2].
double UprightAngle(const TAcadPoint& a, const TAcadPoint& b);

// Rotation handed to the host for a length text along direction f.
double LengthTextRotation(double f, const host::AngleSettings& angles);

// Rotation handed to the host for a number text.
double NumberTextRotation(const host::AngleSettings& angles);

// One length text for segment A–B: the plan length divided by scaleDivisor, rounded with the
// length settings, bottom centre on the midpoint. With checkExisting nothing is written when a
// TEXT lies in either window of one text height beside the midpoint.
void WriteLengthText(const WriterTarget& target, const TAcadPoint& a, const TAcadPoint& b,
                     double sideTextHeight, double scaleDivisor,
                     const host::AngleSettings& angles, bool checkExisting,
                     const std::string& layer);

// Length texts of P0–P1, P1–P2, P2–P0 (each skipped where a text is already there).
void WriteSideLengths(const WriterTarget& target, const TAcadTriangle& t, double sideTextHeight,
                      double scaleDivisor, const host::AngleSettings& angles,
                      const std::string& layer);

// A line P1→P2; with checkExisting none when a *LINE entity passes through the midpoint.
void DrawSideLine(const WriterTarget& target, const TAcadPoint& p1, const TAcadPoint& p2,
                  bool checkExisting, const std::string& layer);

// Where a triangle came from, for its lot record: the outline it was cut from and the arcs of
// that outline on its sides; nothing for a triangle of picked lines or of a baseline.
struct TriangleOrigin {
    std::optional<OutlineOrigin> outline;
    std::vector<SideArc> arcs;
};

// Circle and number text at the incentre (the centroid for a triangle without area); the text
// carries the area record |P0P1|, |P1P2|, |P2P0| and the lot record of t and its origin.
void WriteNumberThreeSide(const WriterTarget& target, const TAcadTriangle& t, int number,
                          double numberRadius, double numberTextHeight,
                          const host::AngleSettings& angles, const TriangleOrigin& origin = {});

// As WriteNumberThreeSide, the number in the larger of the two right triangles the height
// line apex–foot cuts off (the baseEnd one on a tie).
void WriteNumberBaseHeight(const WriterTarget& target, const TAcadTriangle& t,
                           const TAcadPoint& baseStart, const TAcadPoint& baseEnd,
                           const TAcadPoint& apex, const TAcadPoint& foot, int number,
                           double numberRadius, double numberTextHeight,
                           const host::AngleSettings& angles, const TriangleOrigin& origin = {});

// Stops the command (host::CommandStop, with the message) when the number has gone past 1000:
// the next triangle would repeat the last number.
void RequireNumberLeft(const settings::ToolSettings& settings);

// Sides P0–P2 and P1–P2 (P0–P1 is never drawn), the lengths of the chosen method and the
// number nextNumber; then advances nextNumber.
void AnnotateTriangle(const WriterTarget& target, const TAcadTriangle& t, double sideTextHeight,
                      double scaleDivisor, const host::AngleSettings& angles, bool threeSide);

// The sides whose length text one command run has written: two ends within 0.001 on x and y,
// in either direction.
class WrittenSegments {
public:
    bool Contains(const TAcadPoint& a, const TAcadPoint& b) const;
    void Add(const TAcadPoint& a, const TAcadPoint& b);
    const std::vector<TAcadLine>& Segments() const { return segments_; }

private:
    std::vector<TAcadLine> segments_;
};

// When a run reads the number radius and number text height settings, which throw on a bad
// value: before any of the triangle's texts, or only when its number is written.
enum class NumberSizeRead { BeforeTexts, AtNumber };

// What the commands that annotate a list of triangles read before they draw: the side text
// height and the scale as reals, the three layers made sure of (none made current), and the
// drawing's angle settings.
struct ListAnnotation {
    double sideTextHeight = 0;
    double scaleDivisor = 1;
    host::AngleSettings angles;
};
ListAnnotation PrepareListAnnotation(host::CommandRun& run);

// One triangle of a command run that writes each shared side's length once: with the base-height
// method the base's length (unless listed), the height's length, the height line and the number;
// otherwise each unlisted side's length and the number. Lists the sides it writes, then advances
// nextNumber.
void AnnotateListedTriangle(const WriterTarget& target, const TAcadTriangle& t,
                            const ListAnnotation& values, WrittenSegments& written,
                            NumberSizeRead numberSizeRead, const TriangleOrigin& origin = {});

}  // namespace orvik

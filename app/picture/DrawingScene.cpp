/*
 * Turns a drawing's model space into a Scene. SceneBuilder first maps layers and non-erased blocks
 * by upper-cased name. Build then hands each model-space entity to cad::WalkBlocks, which calls
 * Add for each record and, for a block reference, goes on with the Context that Inside returns.
 * Add resolves the colour through the layer and the enclosing reference, then picks an AddGeometry
 * overload. That overload turns lines, bulged polylines, circles, arcs and leaders into painter
 * paths, and texts into a reference-font transform with a box, all already mapped into drawing
 * coordinates.
 */
#include "app/picture/DrawingScene.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>

#include "app/picture/AciColors.h"
#include "app/picture/FontSetup.h"
#include "base/Text.h"
#include "cad/BlockWalk.h"
#include "cad/Geometry.h"

namespace orvik::app::picture {

namespace {

// Every text is measured in a font of this pixel size; each text's transform then scales it to the
// entity's height.
constexpr double kReferencePixels = 100;  // pixel size of the reference font
// Colour indices that take the colour of the enclosing block reference and of the layer, as
// Resolve applies them.
constexpr int kByBlock = 0;
constexpr int kByLayer = 256;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Only x and y are checked, since the scene is flat and z is never used.
bool Finite(const cad::Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

QPointF Pt(const cad::Point3& p) { return {p.x, p.y}; }

// Adds the arc from `from` to `to` whose bulge is b (tan of a quarter of the included angle,
// positive counter-clockwise); the path's current point is `from`.
void AddBulge(QPainterPath& path, QPointF from, QPointF to, double b) {
    QPointF chord = to - from;
    double c = std::hypot(chord.x(), chord.y());
    // A near-zero bulge or coincident ends give a straight segment; the arc construction below
    // would divide by c or by tan(0).
    if (std::abs(b) < 1e-9 || c < 1e-12) {
        path.lineTo(to);
        return;
    }
    // Example: b = 1 gives theta = 4·atan(1) = π, a half circle; tan(π/2) is huge, so h ≈ 0, the
    // centre is the chord's middle and r = c/2.
    double theta = 4 * std::atan(b);
    double h = (c / 2) / std::tan(theta / 2);  // signed distance from the chord's middle
    // Unit normal a quarter turn counter-clockwise from the chord; for 0 < theta < π, h > 0 puts
    // the centre on the left, and for theta > π, h < 0 puts it on the right, giving the major arc.
    QPointF normal(-chord.y() / c, chord.x() / c);
    QPointF center = (from + to) / 2 + normal * h;
    double r = std::hypot(from.x() - center.x(), from.y() - center.y());
    double start = std::atan2(from.y() - center.y(), from.x() - center.x());
    QRectF box(center.x() - r, center.y() - r, 2 * r, 2 * r);
    // Qt's angles turn the other way in a y-up system.
    path.arcTo(box, -Degrees(start), -Degrees(theta));
}

QPainterPath Polyline(const std::vector<QPointF>& points, const std::vector<double>& bulges,
                      bool closed) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    std::size_t n = points.size();
    // A closed polyline adds the segment from the last point back to the first, using the last
    // bulge; an open one leaves bulges[n-1] unused and a single point gives only a moveTo. bulges
    // must be as long as points.
    std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        AddBulge(path, points[i], points[(i + 1) % n], bulges[i]);
    }
    return path;
}

struct Context {
    QTransform toDrawing;  // block coordinates → drawing coordinates
    QColor color;          // what "by block" resolves to
    std::string layer;     // what layer "0" inside a block resolves to ("" in model space)
};

// Holds the drawing by reference, so it must outlive the builder; Build moves the scene out, so
// call it once.
class SceneBuilder {
public:
    explicit SceneBuilder(const cad::Drawing& drawing)
        : drawing_(drawing), font_(ReferenceFont()), metrics_(font_) {
        // Upper-cased keys make lookups case-insensitive; a repeated name keeps the last one.
        // Erased blocks are left out, so references to them find nothing and Inside skips them.
        for (const cad::Layer& l : drawing.layers) layers_[base::ToUpper(l.name)] = &l;
        for (const cad::BlockDef& b : drawing.blocks) {
            if (!b.erased) blocks_[base::ToUpper(b.name)] = &b;
        }
    }

    Scene Build() {
        // Top level: no transform, by-block colour black, and an empty layer so that layer "0"
        // stays "0".
        const Context model{QTransform(), Qt::black, ""};
        const auto find = [this](const std::string& name) { return FindBlock(name); };
        const auto add = [this](const cad::Entity& e, const cad::BlockDef* block, const Context& ctx) {
            return Add(e, block, ctx);
        };
        for (const cad::Entity& e : drawing_.entities) {
            // A walk that returns true marks the whole scene as capped; drawing goes on with the
            // other entities.
            if (!e.paperSpace && cad::WalkBlocks(e, model, find, add)) scene_.capped = true;
        }
        return std::move(scene_);
    }

private:
    const cad::Layer* FindLayer(const std::string& name) const {
        auto it = layers_.find(base::ToUpper(name));
        return it == layers_.end() ? nullptr : it->second;
    }

    // Colour of an entity, or nothing when its layer is off or frozen.
    std::optional<QColor> Resolve(const cad::Entity& e, const Context& ctx) const {
        // A record on layer "0" inside a block takes the layer of the reference that placed it; in
        // model space ctx.layer is empty and "0" stays.
        std::string layerName = e.layer == "0" && !ctx.layer.empty() ? ctx.layer : e.layer.str();
        const cad::Layer* layer = FindLayer(layerName);
        // An unknown layer hides nothing; a known one with a negative colour or flag bit 1 hides
        // every record on it.
        if (layer && (layer->color < 0 || (layer->flags & 1) != 0)) return std::nullopt;
        int index = e.color;
        // By-block takes the context's colour (black at top level); by-layer uses 7 when the layer
        // is unknown, which AciColor gives as black; a negative index uses its magnitude.
        if (index == kByBlock) return ctx.color;
        if (index == kByLayer) return AciColor(layer ? layer->color : 7);
        return AciColor(std::abs(index));
    }

    void AddPath(QPainterPath path, const QColor& color, const Context& ctx, bool filled = false) {
        // The context's transform is applied here, so each enclosing block placement is already
        // included in the stored path.
        scene_.paths.push_back({ctx.toDrawing.map(path), color, filled});
    }

    const cad::BlockDef* FindBlock(const std::string& name) const {
        auto it = blocks_.find(base::ToUpper(name));
        return it == blocks_.end() ? nullptr : it->second;
    }

    // Draws one record; for a block reference, the context its block's records are drawn in.
    std::optional<Context> Add(const cad::Entity& e, const cad::BlockDef* block, const Context& ctx) {
        if (e.erased) return std::nullopt;
        std::optional<QColor> color = Resolve(e, ctx);
        if (!color) return std::nullopt;
        // Only block references yield a context; the walk draws the block's records in it.
        if (const auto* g = std::get_if<cad::InsertGeom>(&e.geometry)) return Inside(*g, block, e, *color, ctx);
        std::visit([&](const auto& g) { AddGeometry(g, e, *color, ctx); }, e.geometry);
        return std::nullopt;
    }

    void AddGeometry(const std::monostate&, const cad::Entity&, const QColor&, const Context&) {}

    void AddGeometry(const cad::LineGeom& g, const cad::Entity&, const QColor& color,
                     const Context& ctx) {
        if (!Finite(g.start) || !Finite(g.end)) return;
        QPainterPath path(Pt(g.start));
        path.lineTo(Pt(g.end));
        AddPath(path, color, ctx);
    }

    void AddGeometry(const cad::LwPolylineGeom& g, const cad::Entity&, const QColor& color,
                     const Context& ctx) {
        std::vector<QPointF> points;
        std::vector<double> bulges;
        for (const cad::LwVertex& v : g.vertices) {
            // One non-finite vertex drops the whole polyline; a non-finite bulge just makes that
            // segment straight.
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
            points.emplace_back(v.x, v.y);
            bulges.push_back(std::isfinite(v.bulge) ? v.bulge : 0);
        }
        AddPath(Polyline(points, bulges, g.closed), color, ctx);
    }

    void AddGeometry(const cad::PolylineGeom& g, const cad::Entity&, const QColor& color,
                     const Context& ctx) {
        std::vector<QPointF> points;
        std::vector<double> bulges;
        for (const auto& v : g.vertices) {
            if (!Finite(v.point)) return;
            points.push_back(Pt(v.point));
            bulges.push_back(std::isfinite(v.bulge) ? v.bulge : 0);
        }
        AddPath(Polyline(points, bulges, g.closed), color, ctx);
    }

    void AddGeometry(const cad::CircleGeom& g, const cad::Entity&, const QColor& color,
                     const Context& ctx) {
        if (!Finite(g.center) || !std::isfinite(g.radius) || g.radius <= 0) return;
        QPainterPath path;
        path.addEllipse(Pt(g.center), g.radius, g.radius);
        AddPath(path, color, ctx);
    }

    void AddGeometry(const cad::ArcGeom& g, const cad::Entity&, const QColor& color,
                     const Context& ctx) {
        if (!Finite(g.center) || !std::isfinite(g.radius) || g.radius <= 0 ||
            !std::isfinite(g.startAngle) || !std::isfinite(g.endAngle)) {
            return;
        }
        // Example: start 350°, end 10° gives −340°, which becomes +20°; equal angles give 0, which
        // becomes a full 360° circle.
        double sweep = std::fmod(g.endAngle - g.startAngle, 2 * std::numbers::pi);
        if (sweep <= 0) sweep += 2 * std::numbers::pi;
        QRectF box(g.center.x - g.radius, g.center.y - g.radius, 2 * g.radius, 2 * g.radius);
        QPainterPath path;
        // Starting the path at the arc's first point keeps arcTo from drawing a line in from the
        // origin.
        path.arcMoveTo(box, -Degrees(g.startAngle));
        path.arcTo(box, -Degrees(g.startAngle), -Degrees(sweep));
        AddPath(path, color, ctx);
    }

    void AddGeometry(const cad::LeaderGeom& g, const cad::Entity&, const QColor& color,
                     const Context& ctx) {
        if (g.vertices.size() < 2 || !std::all_of(g.vertices.begin(), g.vertices.end(), Finite)) {
            return;
        }
        QPainterPath path(Pt(g.vertices.front()));
        for (std::size_t i = 1; i < g.vertices.size(); ++i) path.lineTo(Pt(g.vertices[i]));
        AddPath(path, color, ctx);
        // The negated comparison also rejects a NaN size.
        if (!g.arrow || !(g.arrowSize > 0) || !std::isfinite(g.arrowSize)) return;
        // Closed filled arrowhead: its tip on the first point, one third as wide as long.
        QPointF tip = Pt(g.vertices[0]);
        QPointF dir = Pt(g.vertices[1]) - tip;
        double len = std::hypot(dir.x(), dir.y());
        if (len < 1e-12) return;
        dir /= len;
        // Example: size 3 pointing along +x from a tip at (0,0): back (3,0), side (0,0.5), so the
        // triangle is 3 long and 1 wide.
        QPointF back = tip + dir * g.arrowSize;
        QPointF side(-dir.y() * g.arrowSize / 6, dir.x() * g.arrowSize / 6);
        QPainterPath head(tip);
        head.lineTo(back + side);
        head.lineTo(back - side);
        head.closeSubpath();
        AddPath(head, color, ctx, true);
    }

    void AddGeometry(const cad::TextGeom& g, const cad::Entity&, const QColor& color,
                     const Context& ctx) {
        if (g.text.empty() || !Finite(g.insertion) || !std::isfinite(g.height) ||
            g.height <= 0 || !std::isfinite(g.rotation) || !std::isfinite(g.widthFactor)) {
            return;
        }
        QString text = QString::fromStdString(g.text);
        double advance = metrics_.horizontalAdvance(text);
        // Falls back to 0.7 of the ascent when the font reports no cap height; scale then makes
        // the cap height equal the entity's height.
        double cap = metrics_.capHeight() > 0 ? metrics_.capHeight() : metrics_.ascent() * 0.7;
        double scale = g.height / cap;
        double widthFactor = g.widthFactor > 0 ? g.widthFactor : 1;
        double rotation = g.rotation;
        QPointF anchor = Pt(g.insertion);
        bool aligned = g.halign == 3 || g.halign == 5;
        // Both kinds follow the span's direction. halign 3 scales the whole text so that
        // advance·widthFactor·scale equals the span length. halign 5 keeps the height and
        // stretches widthFactor to the same length.
        if (aligned && Finite(g.alignment) && advance > 0) {
            // Aligned and fit texts span the baseline from the first point to the second.
            QPointF span = Pt(g.alignment) - anchor;
            double length = std::hypot(span.x(), span.y());
            if (length > 1e-12) {
                rotation = std::atan2(span.y(), span.x());
                if (g.halign == 3) scale = length / (advance * widthFactor);
                else widthFactor = length / (advance * scale);
            }
        } else if ((g.halign != 0 || g.valign != 0) && Finite(g.alignment)) {
            anchor = Pt(g.alignment);
        }
        // Offset of the reference text's origin (left end of the baseline) from the anchor.
        double dx = 0;
        // Offsets are in reference-font units: halign 1 and 4 centre on the anchor, 2 ends on it;
        // halign 4 also centres vertically below.
        if (!aligned && (g.halign == 1 || g.halign == 4)) dx = -advance / 2;
        if (!aligned && g.halign == 2) dx = -advance;
        double dy = 0;  // y down: positive moves the baseline below the anchor
        if (g.halign == 4 || g.valign == 2) dy = cap / 2;
        else if (g.valign == 3) dy = cap;
        else if (g.valign == 1) dy = -metrics_.descent();

        // QTransform applies the last call first: the offset, then the shear, then the scale that
        // also flips y upward, then the rotation and the move to the anchor.
        QTransform local;  // reference font coordinates → drawing coordinates
        local.translate(anchor.x(), anchor.y());
        local.rotateRadians(rotation);
        local.scale(scale * widthFactor, -scale);
        // Negated because reference y points down: with a positive angle, points above the
        // baseline (negative y) shift toward +x.
        if (std::isfinite(g.oblique) && g.oblique != 0) local.shear(-std::tan(g.oblique), 0);
        local.translate(dx, dy);
        // The box spans from the ascent above the baseline to the descent below it; the offsets
        // are applied by the transform, not here.
        QRectF box(0, -metrics_.ascent(), advance, metrics_.ascent() + metrics_.descent());
        // The text's own transform comes first, then the enclosing block placements.
        scene_.texts.push_back({text, local * ctx.toDrawing, box, color});
    }

    // A block reference draws nothing itself; the walk in Build draws its block inside it.
    void AddGeometry(const cad::InsertGeom&, const cad::Entity&, const QColor&, const Context&) {}

    std::optional<Context> Inside(const cad::InsertGeom& g, const cad::BlockDef* block, const cad::Entity& e,
                                  const QColor& color, const Context& ctx) const {
        // A reference to an unknown or erased block, or with a non-finite insertion point, draws
        // nothing of its block.
        if (!block || !Finite(g.insertion)) return std::nullopt;
        QTransform place;
        place.translate(g.insertion.x, g.insertion.y);
        place.rotateRadians(std::isfinite(g.rotation) ? g.rotation : 0);
        // Block records are moved so the block's base point sits at the origin, then scaled,
        // rotated and moved to the insertion point; the parent context follows.
        place.scale(g.xscale, g.yscale);
        place.translate(-block->base.x, -block->base.y);
        std::string layer = e.layer == "0" && !ctx.layer.empty() ? ctx.layer : e.layer.str();
        // The reference's resolved colour becomes what by-block records inside it take.
        return Context{place * ctx.toDrawing, color, layer};
    }

    const cad::Drawing& drawing_;
    QFont font_;
    QFontMetricsF metrics_;
    std::map<std::string, const cad::Layer*> layers_;
    std::map<std::string, const cad::BlockDef*> blocks_;
    Scene scene_;
};

}  // namespace

QFont ReferenceFont() {
    // Substitutions go in first so the family name resolves; hinting and kerning are off so
    // measurements come from unhinted outlines without pair adjustments.
    InstallFontSubstitutions();
    QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
    font.setPixelSize(static_cast<int>(kReferencePixels));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QRectF Scene::Extents() const {
    QRectF all;
    // Widened a little, so that a point or a horizontal line still counts (Qt skips null rects).
    auto unite = [&](const QRectF& r) { all |= r.normalized().adjusted(0, 0, 1e-9, 1e-9); };
    for (const ScenePath& p : paths) unite(p.path.boundingRect());
    // mapRect gives the axis-aligned box of the rotated or sheared text box.
    for (const SceneText& t : texts) unite(t.toDrawing.mapRect(t.box));
    return all;
}

Scene BuildScene(const cad::Drawing& drawing) { return SceneBuilder(drawing).Build(); }

}  // namespace orvik::app::picture

// The embedded engine as tests use it: a scripted user, the host handles (application and
// document), a command context on an in-memory desktop with a recording message sink, and
// readers for what the commands drew.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "cad/Engine.h"
#include "cad/Operator.h"
#include "geom/Records.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::testing {

struct EngineFixture {
    cad::Engine engine;
    std::shared_ptr<cad::ScriptedOperator> user = std::make_shared<cad::ScriptedOperator>();
    std::shared_ptr<host::IHostConnector> connector = engine.Connector();
    std::shared_ptr<host::IApplication> app = engine.Application();
    std::shared_ptr<host::IDocument> doc = app->ActiveDocument();
    host::MemoryDesktop desktop;
    host::RecordingMessageSink messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    host::CommandContext ctx{*connector, desktop, messages, settings, state};

    explicit EngineFixture(cad::Drawing d = cad::Drawing{}) : engine(std::move(d)) { engine.SetOperator(user); }

    cad::Drawing& drawing() { return engine.GetDrawing(); }

    // Live entities of model space.
    std::size_t LiveCount() {
        std::size_t n = 0;
        for (const auto& e : drawing().entities) n += e.erased ? 0 : 1;
        return n;
    }
    // True when a message of the engine's command line contains `part`.
    bool LogHas(const std::string& part) const {
        for (const auto& line : engine.CommandLineLog())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    void Line(double x1, double y1, double x2, double y2, const std::string& layer = "0") {
        cad::AddLine(drawing(), {x1, y1, 0}, {x2, y2, 0}, layer);
    }
    // A closed outline drawn as lines from vertex to vertex.
    void Outline(const std::vector<host::Point3>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            const host::Point3& a = v[i];
            const host::Point3& b = v[(i + 1) % v.size()];
            cad::AddLine(drawing(), a, b);
        }
    }
    void Polyline(const std::vector<host::Point3>& v, bool closed) {
        cad::AddLwPolyline(drawing(), v, {}, closed);
    }

    // Live (not erased) model-space entities of a DXF type, optionally on one layer.
    std::vector<const cad::Entity*> Live(const std::string& type, const std::string& layer = "") {
        std::vector<const cad::Entity*> out;
        for (const cad::Entity& e : drawing().entities) {
            if (e.erased || e.type != type) continue;
            if (!layer.empty() && e.layer != layer) continue;
            out.push_back(&e);
        }
        return out;
    }

    std::vector<const cad::TextGeom*> Texts(const std::string& layer = "") {
        std::vector<const cad::TextGeom*> out;
        for (const cad::Entity* e : Live("TEXT", layer)) out.push_back(&std::get<cad::TextGeom>(e->geometry));
        return out;
    }
    // Number texts: texts that carry an area record.
    std::vector<const cad::Entity*> NumberTexts() {
        std::vector<const cad::Entity*> out;
        for (const cad::Entity* e : Live("TEXT")) {
            if (!e->xdata.empty()) out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> LengthStrings() {
        std::vector<std::string> out;
        for (const cad::Entity* e : Live("TEXT")) {
            if (e->xdata.empty()) out.push_back(std::get<cad::TextGeom>(e->geometry).text);
        }
        return out;
    }
    std::vector<cad::LineGeom> Lines(const std::string& layer = "") {
        std::vector<cad::LineGeom> out;
        for (const cad::Entity* e : Live("LINE", layer)) out.push_back(std::get<cad::LineGeom>(e->geometry));
        return out;
    }

    host::Variable Var(const std::string& name) { return drawing().header.at(name); }
};

// The command text of a BOUNDARY pick at (x, y), as the region split sends it.
inline std::string BoundaryText(double x, double y) {
    char point[96];
    std::snprintf(point, sizeof point, "%.4f,%.4f", x, y);
    return std::string("_-BOUNDARY A O P \r") + point + "\r\r";
}

inline const cad::TextGeom& TextOf(const cad::Entity* e) { return std::get<cad::TextGeom>(e->geometry); }

// The record a, b, c of a number text entity.
inline std::vector<double> RecordOf(const cad::Entity* e) {
    for (const cad::XDataApp& app : e->xdata) {
        for (const cad::XDataItem& item : app.items) {
            if (const auto* p = std::get_if<std::vector<double>>(&item.value)) return *p;
        }
    }
    return {};
}

// Same segment within tol, either direction.
inline bool SameSegment(const cad::LineGeom& l, host::Point3 a, host::Point3 b, double tol = 1e-9) {
    auto near = [&](host::Point3 p, host::Point3 q) {
        return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol;
    };
    return (near(l.start, a) && near(l.end, b)) || (near(l.start, b) && near(l.end, a));
}

inline bool SamePt(const TAcadPoint& p, double x, double y, double tol = 1e-9) {
    return std::fabs(static_cast<double>(p.x) - x) < tol && std::fabs(static_cast<double>(p.y) - y) < tol;
}

// Strictly or on the boundary inside triangle t (plan), with a small tolerance.
inline bool InsideTriangle(const host::Point3& p, const host::Point3& a, const host::Point3& b,
                           const host::Point3& c, double tol = 1e-6) {
    auto cross = [](host::Point3 o, host::Point3 u, host::Point3 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool hasNeg = d1 < -tol || d2 < -tol || d3 < -tol;
    const bool hasPos = d1 > tol || d2 > tol || d3 > tol;
    return !(hasNeg && hasPos);
}

}  // namespace orvik::testing

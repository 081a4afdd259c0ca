// A fresh engine with a scripted operator and the host handles tests talk to.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cad/Engine.h"

namespace orvik::cad::testing {

// Builds a fresh engine around a drawing, gives it a shared scripted operator, and caches the
// application and its active document so each test starts from the same host handles. LiveCount
// counts model-space records not flagged erased, and LogHas searches the engine's command-line log
// for a substring.
struct EngineFixture {
    Engine engine;
    std::shared_ptr<ScriptedOperator> op = std::make_shared<ScriptedOperator>();
    std::shared_ptr<host::IApplication> app;
    std::shared_ptr<host::IDocument> doc;

    explicit EngineFixture(Drawing d = Drawing{}) : engine(std::move(d)) {
        engine.SetOperator(op);
        app = engine.Application();
        doc = app->ActiveDocument();
    }
    Drawing& drawing() { return engine.GetDrawing(); }

    // Live entities of model space.
    std::size_t LiveCount() {
        std::size_t n = 0;
        for (const auto& e : drawing().entities) n += e.erased ? 0 : 1;
        return n;
    }
    bool LogHas(const std::string& part) const {
        for (const auto& line : engine.CommandLineLog())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// Formats the point with four decimals, so (1.5, -2) gives "1.5000,-2.0000", and places it after
// the BOUNDARY command text, followed by two carriage returns.
inline std::string BoundaryText(double x, double y) {
    char point[96];
    std::snprintf(point, sizeof point, "%.4f,%.4f", x, y);
    return std::string("_-BOUNDARY A O P \r") + point + "\r\r";
}

}  // namespace orvik::cad::testing

// What a run adds: each layer asked once whether it is locked, CLAYER switched once per change of
// layer and put back, a Layer put only for a layer the host will not make current, all of it one
// UNDO step, one refresh at the end; a locked layer, a CLAYER that cannot be put back and an UNDO
// step that cannot be ended stop the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/CommandFrame.h"
#include "kit/NewEntities.h"
#include "tests/kit/FakeHost.h"

namespace orvik::host::test {
namespace {

// Stands for a new entity: only its Layer put is of interest.
struct Added {
    std::string layer;  // "" until put
    void SetLayer(const std::string& name) { layer = name; }
};

struct Case {
    const char* name;
    std::string clayer;                 // as the run finds it
    std::vector<std::string> layers;    // of the entities added, in order
    std::string refused;                // a layer the host will not make current
    std::vector<std::string> calls;     // the host calls of the run
    std::vector<std::string> puts;      // each entity's Layer put ("" = none)
};

TEST(NewEntities, MakesEachLayerCurrentOnceAndPutsCurrentBack) {
    const std::vector<Case> cases{
        {"one layer", "0", {"T", "T", "T"}, "",
         {"Layers.FindItem T", "Lock T", "StartUndoMark", "Get CLAYER", "Set CLAYER T", "Set CLAYER 0",
          "EndUndoMark", "Update"},
         {"", "", ""}},
        {"the current layer in another letter case", "t", {"T", "T"}, "",
         {"Layers.FindItem T", "Lock T", "StartUndoMark", "Get CLAYER", "EndUndoMark", "Update"}, {"", ""}},
        {"layers taking turns", "0", {"S", "S", "T", "S"}, "",
         {"Layers.FindItem S", "Lock S", "StartUndoMark", "Get CLAYER", "Set CLAYER S", "Layers.FindItem T", "Lock T",
          "Set CLAYER T", "Set CLAYER S", "Set CLAYER 0", "EndUndoMark", "Update"},
         {"", "", "", ""}},
        {"a layer the host refuses as current", "0", {"F", "T", "F"}, "F",
         {"Layers.FindItem F", "Lock F", "StartUndoMark", "Get CLAYER", "Set CLAYER F", "Layers.FindItem T", "Lock T",
          "Set CLAYER T", "Set CLAYER 0", "EndUndoMark", "Update"},
         {"F", "", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = std::make_shared<FakeApplication>();
        FakeDrawing& drawing = app->document->drawing;
        drawing.variables["CLAYER"] = c.clayer;
        drawing.layers = {"0", "S", "T", "F"};
        if (!c.refused.empty()) drawing.log.failing.insert("Set CLAYER " + c.refused);
        std::vector<std::shared_ptr<Added>> added;
        {
            NewEntities adding(*app->document, app);
            for (const std::string& layer : c.layers) {
                added.push_back(adding.On(layer, [] { return std::make_shared<Added>(); }));
            }
        }
        EXPECT_EQ(drawing.log.calls, c.calls);
        std::vector<std::string> puts;
        for (const auto& a : added) puts.push_back(a->layer);
        EXPECT_EQ(puts, c.puts);
        EXPECT_EQ(std::get<std::string>(drawing.variables["CLAYER"]), c.clayer);
    }
}

TEST(NewEntities, NothingAddedAsksTheHostNothing) {
    auto app = std::make_shared<FakeApplication>();
    { NewEntities adding(*app->document, app); }
    EXPECT_TRUE(app->document->drawing.log.calls.empty());
}

TEST(NewEntities, ABlockDefinitionsEntitiesGetNoRefresh) {
    auto app = std::make_shared<FakeApplication>();
    app->document->drawing.variables["CLAYER"] = std::string("0");
    {
        NewEntities adding(*app->document, nullptr);
        adding.On("T", [] { return std::make_shared<Added>(); });
    }
    EXPECT_EQ(app->document->drawing.log.calls,
              (std::vector<std::string>{"Layers.FindItem T", "StartUndoMark", "Get CLAYER", "Set CLAYER T", "Set CLAYER 0",
                                        "EndUndoMark"}));
}

TEST(NewEntities, ALockedLayerStopsTheCommandBeforeAnythingIsAddedOnIt) {
    auto app = std::make_shared<FakeApplication>();
    FakeDrawing& drawing = app->document->drawing;
    drawing.layers = {"0", "S", "H_TEXT"};
    drawing.lockedLayers = {"H_TEXT"};
    int added = 0;
    const auto add = [&] {
        ++added;
        return std::make_shared<Added>();
    };
    try {
        NewEntities adding(*app->document, app);
        adding.On("S", add);
        adding.On("h_text", add);
        ADD_FAILURE() << "a locked layer was written on";
    } catch (const CommandStop& e) {
        EXPECT_NE(std::string(e.what()).find("「H_TEXT」"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ロック"), std::string::npos) << e.what();
    }
    EXPECT_EQ(added, 1);  // on S only
    EXPECT_EQ(std::get<std::string>(drawing.variables["CLAYER"]), "0");
    EXPECT_EQ(drawing.log.calls,
              (std::vector<std::string>{"Layers.FindItem S", "Lock S", "StartUndoMark", "Get CLAYER", "Set CLAYER S",
                                        "Layers.FindItem h_text", "Lock H_TEXT", "Set CLAYER 0",
                                        "EndUndoMark", "Update"}));
}

// What the host would not put back stops the command, each named with the host's error; the
// UNDO step is ended and the window refreshed all the same.
TEST(NewEntities, WhatCannotBePutBackStopsTheCommand) {
    struct Refusal {
        const char* name;
        std::set<std::string> failing;
        std::vector<std::string> texts;  // in the stop's text, in this order
        std::string clayer;              // after the run
    };
    const Refusal refusals[] = {
        {"CLAYER", {"Set CLAYER 0"}, {kLayerNotRestored, "「T」のまま", "元は「0」", "refused: Set CLAYER 0"}, "T"},
        {"the end of the UNDO step", {"EndUndoMark"}, {kUndoStepOpen, "refused: EndUndoMark"}, "0"},
        {"both", {"Set CLAYER 0", "EndUndoMark"}, {kLayerNotRestored, "\n", kUndoStepOpen}, "T"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        auto app = std::make_shared<FakeApplication>();
        FakeDrawing& drawing = app->document->drawing;
        drawing.log.failing = r.failing;
        std::string text;
        try {
            NewEntities adding(*app->document, app);
            adding.On("T", [] { return std::make_shared<Added>(); });
        } catch (const CommandStop& e) {
            text = e.what();
        }
        std::size_t at = 0;
        for (const std::string& part : r.texts) {
            at = text.find(part, at);
            EXPECT_NE(at, std::string::npos) << part << " not in: " << text;
        }
        EXPECT_EQ(text.rfind(r.texts.front(), 0), 0u) << text;
        EXPECT_EQ(drawing.log.calls.end()[-2], "EndUndoMark");
        EXPECT_EQ(drawing.log.calls.back(), "Update");
        EXPECT_EQ(std::get<std::string>(drawing.variables["CLAYER"]), r.clayer);
    }
}

TEST(NewEntities, WhileAnErrorIsOnItsWayCurrentIsPutBackWithoutAnotherOne) {
    auto app = std::make_shared<FakeApplication>();
    FakeDrawing& drawing = app->document->drawing;
    const auto run = [&] {
        NewEntities adding(*app->document, app);
        adding.On("T", [] { return std::make_shared<Added>(); });
        throw HostError("the work failed");
    };
    EXPECT_THROW(run(), HostError);
    EXPECT_EQ(std::get<std::string>(drawing.variables["CLAYER"]), "0");
    EXPECT_EQ(std::ranges::count(drawing.log.calls, "EndUndoMark"), 1);
    drawing.log.failing = {"Set CLAYER 0", "EndUndoMark"};
    try {
        run();
    } catch (const CommandStop&) {
        ADD_FAILURE() << "a failed put-back replaced the error in flight";
    } catch (const HostError& e) {
        EXPECT_STREQ(e.what(), "the work failed");
    }
}

}  // namespace
}  // namespace orvik::host::test

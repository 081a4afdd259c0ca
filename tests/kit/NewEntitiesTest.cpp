// What a run adds: each layer asked once whether it is locked, CLAYER switched once per change of
// layer and put back, a Layer put only for a layer the host will not make current, one refresh at
// the end; a locked layer and a CLAYER that cannot be put back stop the command.
#include <gtest/gtest.h>

#include <memory>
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
         {"Layers.FindItem T", "Lock T", "Get CLAYER", "Set CLAYER T", "Set CLAYER 0",
          "Update"},
         {"", "", ""}},
        {"the current layer in another letter case", "t", {"T", "T"}, "",
         {"Layers.FindItem T", "Lock T", "Get CLAYER", "Update"}, {"", ""}},
        {"layers taking turns", "0", {"S", "S", "T", "S"}, "",
         {"Layers.FindItem S", "Lock S", "Get CLAYER", "Set CLAYER S", "Layers.FindItem T", "Lock T",
          "Set CLAYER T", "Set CLAYER S", "Set CLAYER 0", "Update"},
         {"", "", "", ""}},
        {"a layer the host refuses as current", "0", {"F", "T", "F"}, "F",
         {"Layers.FindItem F", "Lock F", "Get CLAYER", "Set CLAYER F", "Layers.FindItem T", "Lock T",
          "Set CLAYER T", "Set CLAYER 0", "Update"},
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
              (std::vector<std::string>{"Layers.FindItem T", "Get CLAYER", "Set CLAYER T", "Set CLAYER 0"}));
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
              (std::vector<std::string>{"Layers.FindItem S", "Lock S", "Get CLAYER", "Set CLAYER S",
                                        "Layers.FindItem h_text", "Lock H_TEXT", "Set CLAYER 0",
                                        "Update"}));
}

TEST(NewEntities, ACurrentLayerThatCannotBePutBackStopsTheCommand) {
    auto app = std::make_shared<FakeApplication>();
    FakeDrawing& drawing = app->document->drawing;
    drawing.log.failing.insert("Set CLAYER 0");
    bool stopped = false;
    try {
        NewEntities adding(*app->document, app);
        adding.On("T", [] { return std::make_shared<Added>(); });
    } catch (const CommandStop& e) {
        stopped = true;
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(kLayerNotRestored, 0), 0u) << text;
        EXPECT_NE(text.find("「T」のまま"), std::string::npos) << text;
        EXPECT_NE(text.find("元は「0」"), std::string::npos) << text;
        EXPECT_NE(text.find("refused: Set CLAYER 0"), std::string::npos) << text;  // the host's error
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(drawing.log.calls.back(), "Update");  // the refresh still happens
    EXPECT_EQ(std::get<std::string>(drawing.variables["CLAYER"]), "T");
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
    drawing.log.failing.insert("Set CLAYER 0");
    try {
        run();
    } catch (const CommandStop&) {
        ADD_FAILURE() << "the failed put-back replaced the error in flight";
    } catch (const HostError& e) {
        EXPECT_STREQ(e.what(), "the work failed");
    }
}

}  // namespace
}  // namespace orvik::host::test

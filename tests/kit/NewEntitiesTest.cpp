// What a run adds: CLAYER switched once per change of layer and put back, a Layer put only for a
// layer the host will not make current, one refresh at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
         {"Get CLAYER", "Set CLAYER T", "Set CLAYER 0", "Update"}, {"", "", ""}},
        {"the current layer in another letter case", "t", {"T", "T"}, "",
         {"Get CLAYER", "Update"}, {"", ""}},
        {"layers taking turns", "0", {"S", "S", "T", "S"}, "",
         {"Get CLAYER", "Set CLAYER S", "Set CLAYER T", "Set CLAYER S", "Set CLAYER 0", "Update"},
         {"", "", "", ""}},
        {"a layer the host refuses as current", "0", {"F", "T", "F"}, "F",
         {"Get CLAYER", "Set CLAYER F", "Set CLAYER T", "Set CLAYER 0", "Update"}, {"F", "", "F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = std::make_shared<FakeApplication>();
        FakeDrawing& drawing = app->document->drawing;
        drawing.variables["CLAYER"] = c.clayer;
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
              (std::vector<std::string>{"Get CLAYER", "Set CLAYER T", "Set CLAYER 0"}));
}

}  // namespace
}  // namespace orvik::host::test

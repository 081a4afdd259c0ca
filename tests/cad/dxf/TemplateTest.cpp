// The new-drawing template is data: a sound DXF file that our writer would write unchanged.
#include <gtest/gtest.h>

#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfTags.h"
#include "cad/dxf/DxfTemplate.h"

namespace orvik::cad::dxf {
namespace {

TEST(Template, IsASoundDrawingWrittenByOurOwnRules)
{
    const std::string_view text = NewDrawingTemplate();
    ASSERT_TRUE(text.starts_with("  0\nSECTION")) << text.substr(0, 40);
    DxfAudit audit;
    const Drawing d = ReadDxf(text, "template", &audit);
    EXPECT_TRUE(audit.Clean()) << FormatAudit(audit);
    EXPECT_EQ(WriteDxf(d), text);
}

TEST(Template, TableCountsMatchTheirEntries)
{
    const Tags tags = SplitTags(NewDrawingTemplate(), "template").tags;
    std::size_t tables = 0;
    for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
        if (!(tags[i] == Tag{0, "TABLE"})) continue;
        const std::string name = tags[i + 1].value;
        std::string declared;
        std::size_t j = i + 1, entries = 0;
        for (; j < tags.size() && tags[j].code != 0; ++j)
            if (tags[j].code == 70) declared = tags[j].value;
        for (; j < tags.size() && !(tags[j] == Tag{0, "ENDTAB"}); ++j) entries += tags[j].code == 0;
        EXPECT_EQ(declared, std::to_string(entries)) << name;
        ++tables;
    }
    EXPECT_GE(tables, 9u);  // VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD
}

}  // namespace
}  // namespace orvik::cad::dxf

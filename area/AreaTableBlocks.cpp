/*
 * Creates, explodes and deletes the block definitions that carry a table. CreateNumberedBlock
 * picks the next free number, ExplodeLastReference turns the placed reference into plain entities,
 * and DeleteBlockDefinition removes the definition. In the last two, host errors become false.
 */
#include "area/AreaTableBlocks.h"

#include <algorithm>
#include <cstdint>

#include "base/NumberText.h"
#include "base/Text.h"
#include "kit/HostRoutines.h"
#include "settings/ToolSettings.h"

namespace orvik {

NumberedBlock CreateNumberedBlock(host::IDocument& doc, const std::string& prefix) {
    const std::shared_ptr<host::IBlocks> blocks = doc.Blocks();
    const std::string wanted = base::ToUpper(prefix);
    std::int64_t highest = 0;
    const int count = blocks->Count();
    for (int i = 0; i < count; ++i) {
        const std::string name = blocks->Item(i)->Name();
        if (base::ToUpper(name).starts_with(wanted)) {
            highest = std::max<std::int64_t>(
                highest, base::TextToIntDef(std::string_view(name).substr(prefix.size()), 0));
        }
    }
    std::shared_ptr<host::IBlock> block =
        blocks->Add(host::Point3{0, 0, 0}, prefix + std::to_string(highest + 1));
    try {
        std::string name = block->Name();
        return {std::move(block), std::move(name)};
    } catch (const host::HostError&) {
        // Without its name nobody could delete it later: take it back now.
        try {
            block->Delete();
        } catch (const host::HostError&) {
        }
        throw;
    }
}

bool ExplodeLastReference(host::IDocument& doc, const std::string& blockName) {
    try {
        host::TempSelectionSet set(doc);
        set->Clear();
        set->Select(host::kSelectLast, std::nullopt, std::nullopt, host::SelectionFilter{});
        if (set->Count() == 0) return false;
        const std::shared_ptr<host::IEntity> last = set->Item(0);
        // The type is checked before the cast and the name after it, so only a reference to this
        // block is exploded.
        if (last->EntityName() != "AcDbBlockReference") return false;
        const auto reference = host::As<host::IBlockReference>(last);
        if (!reference || reference->Name() != blockName) return false;
        // Exploding leaves the pieces in place, and the reference itself is then deleted. The
        // definition stays for DeleteBlockDefinition.
        reference->ExplodeInPlace();
        reference->Delete();
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

bool DeleteBlockDefinition(host::IDocument& doc, const std::string& blockName) {
    try {
        const std::shared_ptr<host::IBlock> block = doc.Blocks()->FindItem(blockName);
        if (!block) return false;
        block->Delete();
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

}  // namespace orvik

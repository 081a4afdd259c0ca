// The temporary block definition that carries an area table until the user has placed it:
// created under the next free number, exploded once inserted, then deleted.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"

namespace orvik {

struct NumberedBlock {
    std::shared_ptr<host::IBlock> block;
    std::string name;  // as the host reports it
};

// A new, empty block definition named prefix + (largest number among the blocks whose name
// begins with prefix, in any letter case, plus one), with insertion base (0, 0, 0).
NumberedBlock CreateNumberedBlock(host::IDocument& doc, const std::string& prefix);

// Explodes the drawing's last entity when it is a reference to blockName (exact case) and
// deletes the reference. False when there was none or a host call failed.
bool ExplodeLastReference(host::IDocument& doc, const std::string& blockName);

// Deletes the first block definition named blockName in any letter case. False when there is
// none or the host refused.
bool DeleteBlockDefinition(host::IDocument& doc, const std::string& blockName);

}  // namespace orvik

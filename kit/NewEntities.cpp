#include "kit/NewEntities.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "base/RestoreQuietly.h"
#include "base/Text.h"

namespace orvik::host {

NewEntities::NewEntities(IDocument& doc, std::shared_ptr<IApplication> app)
    : doc_(doc), app_(std::move(app)) {}

NewEntities::~NewEntities() {
    if (saved_ && !base::EqualsIgnoreCase(current_, *saved_)) {
        base::RestoreQuietly([&] { doc_.SetVariable("CLAYER", *saved_); });
    }
    if (added_ && app_) base::RestoreQuietly([&] { app_->Update(); });
}

bool NewEntities::MakeCurrent(const std::string& layer) {
    if (!saved_) {
        const Variable clayer = doc_.GetVariable("CLAYER");
        const std::string* name = std::get_if<std::string>(&clayer);
        saved_ = name ? *name : std::string();
        current_ = *saved_;
    }
    if (base::EqualsIgnoreCase(current_, layer)) return true;
    if (saved_->empty()) return false;  // a CLAYER that could not be put back is left alone
    const auto same = [&](const std::string& refused) { return base::EqualsIgnoreCase(refused, layer); };
    if (std::any_of(refused_.begin(), refused_.end(), same)) return false;
    try {
        doc_.SetVariable("CLAYER", layer);
    } catch (const HostError& e) {
        if (e.kind() != HostErrorKind::Failed && e.kind() != HostErrorKind::InvalidCall) throw;
        refused_.push_back(layer);
        return false;
    }
    current_ = layer;
    return true;
}

}  // namespace orvik::host

/*
 * Reads a text setting as a number through base::TextToReal; NumberIfAny turns its failure into
 * nothing.
 */
#include "settings/SettingNumbers.h"

#include "base/NumberText.h"

namespace orvik::settings {

double Number(const ToolSettings& settings, TextSetting field) { return base::TextToReal(settings.*field); }

std::optional<double> NumberIfAny(const ToolSettings& settings, TextSetting field) {
    try {
        return Number(settings, field);
    } catch (const base::ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace orvik::settings

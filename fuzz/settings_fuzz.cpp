// Fuzz target: any bytes read as a settings file: every key of the tool is read, the command
// line's checks run, and the document keeps what it read: written out and read again, every key
// reads the same; a key set reads back as set. A crash, a sanitizer report or a key that reads
// otherwise is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/IniFile.h"
#include "app/SettingsFile.h"
#include "app/cli/SettingsCheck.h"
#include "settings/SettingKeys.h"

namespace {

using orvik::app::IniFile;

void RequireSameKeys(const IniFile& a, const IniFile& b)
{
    for (const orvik::settings::SettingKey& key : orvik::settings::kSettingKeys)
        if (a.Get(key.section, key.key) != b.Get(key.section, key.key)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::FromBytes(bytes);
    (void)orvik::app::cli::SettingsFileWarning(ini);
    (void)orvik::app::cli::RefusedChoice(ini);
    (void)orvik::app::cli::AdjustedSpinners(ini);
    orvik::settings::ToolSettings settings;
    orvik::app::ReadToolSettings(ini, settings);
    RequireSameKeys(ini, IniFile::FromBytes(ini.ToBytes()));
    ini.Set(orvik::settings::kSettingsSection, "M_Layer", "画層");
    if (IniFile::FromBytes(ini.ToBytes()).Get(orvik::settings::kSettingsSection, "M_Layer") != "画層") std::abort();
    return 0;
}

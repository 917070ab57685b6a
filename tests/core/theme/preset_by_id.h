#pragma once

#include "core/theme/veska_theme_preset.h"

#include <QString>

namespace tessaly::testing {

// A preset of the catalogue the test knows to be there.
inline const core::VeskaThemePreset& preset(const char* id)
{
    return *core::VeskaThemePreset::getById(QString::fromLatin1(id));
}

} // namespace tessaly::testing

#pragma once

#include <QString>

namespace tessaly::core {

// The current language subtag for a deprecated one ("iw" gives "he"), as the
// IANA language subtag registry prefers it; any other subtag unchanged.
QString replaceDeprecatedLanguageSubtag(const QString& subtag);

} // namespace tessaly::core

#include "app/l10n_object.h"

#include "core/l10n/locale_provider.h"
#include "core/services/guarded_zone.h"

namespace tessaly::app {

// The zone logs a store that cannot be written; the new language stays in force.
void L10nObject::setLocale(const QString& languageCode) { core::spawn(locale_.setLocale(languageCode)); }

} // namespace tessaly::app

#include "features/home/frame/web_active_section.h"

#include "core/providers/web_frame_providers.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::home {

WebActiveSection::WebActiveSection(QObject* parent)
    : QObject(parent), providers_(*platform::viewProviders()),
      subscription_(providers_.listen(core::webActiveSectionProvider, [this](auto&) { Q_EMIT sectionChanged(); }))
{
}

QString WebActiveSection::section() const
{
    return core::webNavSectionName(providers_.read(core::webActiveSectionProvider).value());
}

void WebActiveSection::setSection(const QString& section)
{
    if (const auto named = core::webNavSectionFromName(section))
        providers_.read(core::webActiveSectionProvider).set(*named);
}

} // namespace tessaly::features::home

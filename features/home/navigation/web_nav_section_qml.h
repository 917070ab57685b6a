#pragma once

#include "core/providers/web_frame_providers.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home::web_nav_section {
Q_NAMESPACE
QML_NAMED_ELEMENT(WebNavSection)

// The desktop sections as QML reads them, in the frame's order.
enum Section { allChats, directMessages, groups, feed, aiAssistant, contacts, discover, profile, settings };
Q_ENUM_NS(Section)

static_assert(int(settings) == int(core::WebNavSection::settings));

} // namespace tessaly::features::home::web_nav_section

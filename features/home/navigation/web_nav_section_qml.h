#pragma once

#include "core/providers/web_frame_providers.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home::web_nav_section {
Q_NAMESPACE
QML_NAMED_ELEMENT(WebNavSection)

// The desktop sections as QML reads them (QML wants capitals), in the frame's order.
enum Section { AllChats, DirectMessages, Groups, Feed, AiAssistant, Contacts, Discover, Profile, Settings };
Q_ENUM_NS(Section)

static_assert(int(AllChats) == int(core::WebNavSection::allChats) && int(Settings) == int(core::WebNavSection::settings));

} // namespace tessaly::features::home::web_nav_section

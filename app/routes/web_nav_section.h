#pragma once

namespace tessaly::app {

// The sections of the desktop navigation rail.
enum class WebNavSection { allChats, directMessages, groups, feed, aiAssistant, contacts, discover, profile, settings };

} // namespace tessaly::app

#pragma once

#include "core/providers/web_frame_providers.h"

namespace tessaly::app {

using core::WebNavSection;

} // namespace tessaly::app

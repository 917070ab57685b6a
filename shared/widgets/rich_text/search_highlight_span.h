#pragma once

#include "core/theme/veska_theme_preset.h"
#include "shared/widgets/rich_text/inline_span.h"

#include <memory>
#include <optional>

namespace tessaly::widgets {

// The span tree with the matches of a message search highlighted; the very
// tree it was given when the query matches nothing.
std::shared_ptr<const InlineSpan> highlightSearchSpan(std::shared_ptr<const InlineSpan> root,
                                                      const std::optional<QString>& query,
                                                      core::Brightness brightness);

} // namespace tessaly::widgets

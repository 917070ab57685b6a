#include "features/ai/editor/preview_renderer.h"

#include "features/ai/editor/image_render.h"

namespace tessaly::features::ai {

QImage PreviewRenderer::render(const ImageAdjustments& adjustments)
{
    if (turns_ != adjustments.quarterTurns() || mirrored_ != adjustments.flipHorizontal || oriented_.isNull()) {
        ImageAdjustments geometry = ImageAdjustments{}.withQuarterTurns(adjustments.quarterTurns());
        geometry.flipHorizontal = adjustments.flipHorizontal;
        oriented_ = orientedPreview(photo_, geometry);
        turns_ = adjustments.quarterTurns();
        mirrored_ = adjustments.flipHorizontal;
    }
    return adjustments.hasColorEdit() ? withColorMatrix(oriented_, adjustments.colorMatrix()) : oriented_;
}

} // namespace tessaly::features::ai

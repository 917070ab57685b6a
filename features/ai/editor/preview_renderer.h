#pragma once

#include "features/ai/editor/image_adjustments.h"

#include <QImage>

namespace tessaly::features::ai {

// The editor's live preview: the photo turned, mirrored and coloured, but
// uncropped. A slider or filter change only colours the kept oriented photo
// again; the turn and mirror are drawn anew only when they change.
class PreviewRenderer {
public:
    explicit PreviewRenderer(QImage photo) : photo_(std::move(photo)) {}

    QImage render(const ImageAdjustments& adjustments);

private:
    QImage photo_;
    QImage oriented_;
    int turns_ = -1;
    bool mirrored_ = false;
};

} // namespace tessaly::features::ai

#pragma once

#include "core/ai/ai_config.h"
#include "features/ai/editor/image_adjustments.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::features::ai {

// A crop shape offered by the crop tool: none is free, 0 the photo's own ratio.
struct AspectOption {
    QString label;
    std::optional<double> ratio;
};

const QList<AspectOption>& aspectOptions();
inline constexpr int kFreeAspect = 0;

QString filterPresetLabel(ImageFilterPreset preset);

// The edits of the open photo and the crop shape chosen for it, with the
// rules the editor's crop tool follows.
class MediaEditorEdits {
public:
    // A new photo of that decoded size: every edit and the crop shape start over.
    void load(double width, double height);

    const ImageAdjustments& adjustments() const { return adjustments_; }
    void setAdjustments(const ImageAdjustments& adjustments) { adjustments_ = adjustments; }
    int aspect() const { return aspect_; }

    // The size as the photo looks after its turns.
    QSizeF orientedSize() const;
    // The aspect a corner drag keeps; none for a free crop.
    std::optional<double> lockedAspect() const;

    void chooseAspect(int index);
    void rotate();
    void flip();
    void clearCrop();
    void resetAll();
    bool canReset() const { return !adjustments_.isIdentity(); }

private:
    double width_ = 1;
    double height_ = 1;
    ImageAdjustments adjustments_;
    int aspect_ = kFreeAspect;
};

// The providers a photo may go to with the user's agreement, for one editor's life.
class PhotoConsent {
public:
    // Those of the providers not agreed to yet, in order.
    QStringList missing(const QStringList& providers) const;
    void agree(const QStringList& providers);

private:
    QSet<QString> agreed_;
};

// Every provider kind a caption request of this configuration may reach, in
// the order they are asked: a vision model standing in for a text-only one,
// the configured one and, with automatic fallback, the enabled backups and the gateway.
QStringList captionProviders(const core::AIConfig& config);

QString consentText(const QStringList& providers);
QString sendConfirmationText(const QString& roomName, const QString& caption);
QString sentFileName(qint64 msSinceEpoch);
QString sharedFileName(qint64 msSinceEpoch);

} // namespace tessaly::features::ai

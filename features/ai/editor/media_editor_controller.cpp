#include "features/ai/editor/media_editor_controller.h"

#include "core/services/guarded_zone.h"
#include "features/ai/editor/edited_photo_view.h"
#include "features/ai/editor/image_render.h"

#include <cmath>

namespace tessaly::features::ai {
namespace {

QString openFailure(const ImageRenderError& error)
{
    return QStringLiteral("Không mở được ảnh: ") + QString::fromUtf8(error.what());
}

} // namespace

MediaEditorController::MediaEditorController(QObject* parent) : QObject(parent) {}

QStringList MediaEditorController::aspectLabels()
{
    QStringList labels;
    for (const AspectOption& option : aspectOptions())
        labels.append(option.label);
    return labels;
}

QStringList MediaEditorController::filterLabels()
{
    QStringList labels;
    for (std::size_t i = 0; i < kImageFilterPresetCount; ++i)
        labels.append(filterPresetLabel(ImageFilterPreset(i)));
    return labels;
}

QRectF MediaEditorController::crop() const
{
    const NormalizedCrop& c = adjustments().crop;
    return {c.left, c.top, c.width, c.height};
}

qreal MediaEditorController::imageAspect() const
{
    const QSizeF oriented = edits_.orientedSize();
    return oriented.width() / oriented.height();
}

int MediaEditorController::percent(qreal value)
{
    return int(std::lround(value * 100));
}

void MediaEditorController::edited(ImageAdjustments adjustments)
{
    edits_.setAdjustments(adjustments);
    apply();
}

void MediaEditorController::apply()
{
    if (view_)
        view_->setAdjustments(adjustments());
    Q_EMIT editsChanged();
}

void MediaEditorController::setFilter(int filter)
{
    if (filter < 0 || filter >= int(kImageFilterPresetCount))
        return;
    ImageAdjustments a = adjustments();
    a.filter = ImageFilterPreset(filter);
    edited(a);
}

void MediaEditorController::setSlider(double ImageAdjustments::*field, qreal value)
{
    ImageAdjustments a = adjustments();
    a.*field = value;
    edited(a);
}

void MediaEditorController::setBrightness(qreal value)
{
    setSlider(&ImageAdjustments::brightness, value);
}

void MediaEditorController::setContrast(qreal value)
{
    setSlider(&ImageAdjustments::contrast, value);
}

void MediaEditorController::setSaturation(qreal value)
{
    setSlider(&ImageAdjustments::saturation, value);
}

void MediaEditorController::setWarmth(qreal value)
{
    setSlider(&ImageAdjustments::warmth, value);
}

void MediaEditorController::setCrop(const QRectF& crop)
{
    ImageAdjustments a = adjustments();
    a.crop = {crop.x(), crop.y(), crop.width(), crop.height()};
    edited(a);
}

void MediaEditorController::setView(EditedPhotoView* view)
{
    if (view_ == view)
        return;
    view_ = view;
    if (view_ && hasPhoto()) {
        view_->setPhoto(photo_);
        view_->setAdjustments(adjustments());
    }
    Q_EMIT viewChanged();
}

void MediaEditorController::chooseAspect(int index)
{
    if (!hasPhoto())
        return;
    edits_.chooseAspect(index);
    apply();
}

void MediaEditorController::rotate()
{
    edits_.rotate();
    apply();
}

void MediaEditorController::flip()
{
    edits_.flip();
    apply();
}

void MediaEditorController::clearCrop()
{
    edits_.clearCrop();
    apply();
}

void MediaEditorController::resetAll()
{
    edits_.resetAll();
    apply();
}

void MediaEditorController::setBusy(bool busy, const QString& label)
{
    busy_ = busy;
    busyLabel_ = label;
    Q_EMIT busyChanged();
}

void MediaEditorController::load(const QByteArray& bytes)
{
    core::spawn(loadPhoto(bytes));
}

QCoro::Task<void> MediaEditorController::loadPhoto(QByteArray bytes)
{
    const QPointer<MediaEditorController> self(this);
    setBusy(true, QStringLiteral("Đang mở ảnh..."));
    try {
        QImage decoded = co_await decodeImageBounded(std::move(bytes));
        if (!self)
            co_return;
        photo_ = std::move(decoded);
        edits_.load(photo_.width(), photo_.height());
        if (view_)
            view_->setPhoto(photo_);
        Q_EMIT photoChanged();
        apply();
    } catch (const ImageRenderError& error) {
        if (self)
            Q_EMIT message(openFailure(error));
    }
    if (self)
        setBusy(false);
}

} // namespace tessaly::features::ai

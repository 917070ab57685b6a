#pragma once

#include "features/ai/editor/media_editor_state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

class EditedPhotoView;

// The photo editor's state on the device: the open photo, its edits, the
// chosen tool and the busy flag around a load. The views it drives are set
// by the screen; nothing here leaves the device.
class MediaEditorController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY photoChanged)
    Q_PROPERTY(QSize photoSize READ photoSize NOTIFY photoChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString busyLabel READ busyLabel NOTIFY busyChanged)
    Q_PROPERTY(QString tool MEMBER tool_ NOTIFY toolChanged)
    Q_PROPERTY(int aspect READ aspect NOTIFY editsChanged)
    Q_PROPERTY(QStringList aspectLabels READ aspectLabels CONSTANT)
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY editsChanged)
    Q_PROPERTY(qreal brightness READ brightness WRITE setBrightness NOTIFY editsChanged)
    Q_PROPERTY(qreal contrast READ contrast WRITE setContrast NOTIFY editsChanged)
    Q_PROPERTY(qreal saturation READ saturation WRITE setSaturation NOTIFY editsChanged)
    Q_PROPERTY(qreal warmth READ warmth WRITE setWarmth NOTIFY editsChanged)
    Q_PROPERTY(QRectF crop READ crop WRITE setCrop NOTIFY editsChanged)
    Q_PROPERTY(qreal imageAspect READ imageAspect NOTIFY editsChanged)
    // 0 for a free crop.
    Q_PROPERTY(qreal lockedAspect READ lockedAspect NOTIFY editsChanged)
    Q_PROPERTY(bool canReset READ canReset NOTIFY editsChanged)
    Q_PROPERTY(EditedPhotoView* view MEMBER view_ WRITE setView NOTIFY viewChanged)

public:
    explicit MediaEditorController(QObject* parent = nullptr);

    bool hasPhoto() const { return !photo_.isNull(); }
    QSize photoSize() const { return photo_.size(); }
    const QImage& photo() const { return photo_; }
    bool busy() const { return busy_; }
    QString busyLabel() const { return busyLabel_; }
    const ImageAdjustments& adjustments() const { return edits_.adjustments(); }

    int aspect() const { return edits_.aspect(); }
    static QStringList aspectLabels();
    static QStringList filterLabels();
    int filter() const { return int(adjustments().filter); }
    qreal brightness() const { return adjustments().brightness; }
    qreal contrast() const { return adjustments().contrast; }
    qreal saturation() const { return adjustments().saturation; }
    qreal warmth() const { return adjustments().warmth; }
    QRectF crop() const;
    qreal imageAspect() const;
    qreal lockedAspect() const { return edits_.lockedAspect().value_or(0); }
    bool canReset() const { return edits_.canReset(); }

    void setFilter(int filter);
    void setBrightness(qreal value);
    void setContrast(qreal value);
    void setSaturation(qreal value);
    void setWarmth(qreal value);
    void setCrop(const QRectF& crop);
    void setView(EditedPhotoView* view);

    Q_INVOKABLE void chooseAspect(int index);
    Q_INVOKABLE void rotate();
    Q_INVOKABLE void flip();
    Q_INVOKABLE void clearCrop();
    Q_INVOKABLE void resetAll();
    // A slider's value as the panel shows it.
    Q_INVOKABLE static int percent(qreal value);

    // Decodes within the editor's bound; a failure keeps the open photo.
    Q_INVOKABLE void load(const QByteArray& bytes);
    QCoro::Task<void> loadPhoto(QByteArray bytes);
    // Around each long step, with the text the busy layer shows.
    void setBusy(bool busy, const QString& label = {});

Q_SIGNALS:
    void photoChanged();
    void busyChanged();
    void toolChanged();
    void editsChanged();
    void viewChanged();
    void message(const QString& text);

private:
    void edited(ImageAdjustments adjustments);
    void setSlider(double ImageAdjustments::*field, qreal value);
    void apply();

    QImage photo_;
    MediaEditorEdits edits_;
    QString tool_ = QStringLiteral("adjust");
    bool busy_ = false;
    QString busyLabel_;
    QPointer<EditedPhotoView> view_;
};

} // namespace tessaly::features::ai

#pragma once

#include "features/ai/editor/media_editor_controller.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// One tile of the filter strip: the open photo filling the square, neither
// turned nor cropped, coloured by one preset alone.
class FilterThumbnail : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaEditorController* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(int preset READ preset WRITE setPreset NOTIFY presetChanged)

public:
    explicit FilterThumbnail(QQuickItem* parent = nullptr);

    MediaEditorController* editor() const { return editor_; }
    void setEditor(MediaEditorController* editor);
    int preset() const { return preset_; }
    void setPreset(int preset);
    // What the tile draws, at the given pixel edge.
    QImage tile(int edge) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void editorChanged();
    void presetChanged();

private:
    void refresh();

    QPointer<MediaEditorController> editor_;
    int preset_ = 0;
    QImage shown_;
};

} // namespace tessaly::features::ai

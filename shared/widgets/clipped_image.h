#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// A bundled picture drawn with rounded corners; when its own file cannot be
// read, the fallback file is drawn instead.
class ClippedImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Resource paths such as ":/assets/images/logo.png".
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString fallbackSource READ fallbackSource WRITE setFallbackSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The file drawn; empty when neither could be read.
    Q_PROPERTY(QString shownSource READ shownSource NOTIFY sourceChanged)

public:
    explicit ClippedImage(QQuickItem* parent = nullptr);

    QString source() const { return source_; }
    void setSource(const QString& source);
    QString fallbackSource() const { return fallbackSource_; }
    void setFallbackSource(const QString& source);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    QString shownSource() const { return shownSource_; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();

private:
    void reload();

    QString source_;
    QString fallbackSource_;
    QString shownSource_;
    qreal radius_ = 0;
    QImage image_;
};

} // namespace tessaly::widgets

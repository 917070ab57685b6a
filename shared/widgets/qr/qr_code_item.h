#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// A text's UTF-8 bytes as a QR code of square modules filling the item: the
// three finder patterns in their own colour, the other dark modules in the
// module colour, the light ones left to the background. Draws nothing when
// the text cannot be encoded.
class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY codeChanged)
    Q_PROPERTY(QColor finderColor READ finderColor WRITE setFinderColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor moduleColor READ moduleColor WRITE setModuleColor NOTIFY colorsChanged)
    // Modules per side, 0 without a code.
    Q_PROPERTY(int modules READ modules NOTIFY codeChanged)

public:
    explicit QrCodeItem(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor finderColor() const { return finderColor_; }
    void setFinderColor(const QColor& color);
    QColor moduleColor() const { return moduleColor_; }
    void setModuleColor(const QColor& color);
    int modules() const { return code_.width(); }

    // The code as drawn, one pixel per module on transparent; null without one.
    QImage moduleImage() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void codeChanged();
    void colorsChanged();

private:
    QString text_;
    QImage code_;
    QColor finderColor_{0xFF006AFD};
    QColor moduleColor_{0xFF050505};
};

} // namespace tessaly::widgets

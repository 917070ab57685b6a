#pragma once

#include "birthday_card.h"

#include <QByteArray>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// A picture for the card's background; null when it does not decode.
QImage decodedBackground(const QByteArray& bytes);

// The card's live preview, drawn by the same routine as the sent image.
class BirthdayCardItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BirthdayCard)
    Q_PROPERTY(int templateIndex READ templateIndex WRITE setTemplateIndex NOTIFY cardChanged)
    Q_PROPERTY(QString recipientName READ recipientName WRITE setRecipientName NOTIFY cardChanged)
    Q_PROPERTY(QString wish READ wish WRITE setWish NOTIFY cardChanged)
    Q_PROPERTY(QString signature READ signature WRITE setSignature NOTIFY cardChanged)
    // Encoded picture bytes; empty for the template background.
    Q_PROPERTY(QByteArray background READ background WRITE setBackground NOTIFY cardChanged)
    // A whole card an AI painted, shown in place of the drawing; empty for none.
    Q_PROPERTY(QByteArray picture READ picture WRITE setPicture NOTIFY cardChanged)

public:
    explicit BirthdayCardItem(QQuickItem* parent = nullptr);

    int templateIndex() const { return static_cast<int>(card_.cardTemplate); }
    void setTemplateIndex(int index);
    QString recipientName() const { return card_.recipientName; }
    void setRecipientName(const QString& name);
    QString wish() const { return card_.wish; }
    void setWish(const QString& wish);
    QString signature() const { return card_.signature; }
    void setSignature(const QString& signature);
    QByteArray background() const { return background_; }
    void setBackground(const QByteArray& bytes);
    QByteArray picture() const { return picture_; }
    void setPicture(const QByteArray& bytes);

    const BirthdayCard& card() const { return card_; }
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void cardChanged();

private:
    void changed();

    BirthdayCard card_;
    QByteArray background_;
    QByteArray picture_;
    QImage pictureImage_;
};

} // namespace tessaly::features::ai

#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

class MessageActionsController;

// The read-receipts sheet's message: who read it and when, following new
// receipts and the user's receipt privacy while the sheet shows it.
class MessageReceipts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The receipts of a MessageActionsController.")
    // "" while no sheet shows a message.
    Q_PROPERTY(QString eventId READ eventId WRITE setEventId NOTIFY changed)
    // Maps of userId, displayName, avatarUrl, showsUserId and timeLabel.
    Q_PROPERTY(QVariantList readers READ readers NOTIFY changed)

public:
    explicit MessageReceipts(MessageActionsController& actions);
    ~MessageReceipts() override;

    QString eventId() const { return eventId_; }
    void setEventId(const QString& eventId);
    QVariantList readers() const;

    // The sent-at text of the receipts sheet.
    Q_INVOKABLE QString sentAtText(const QString& eventId) const;

    // The room's receipts, followed again for the room shown now.
    void follow();

Q_SIGNALS:
    void changed();

private:
    MessageActionsController& actions_;
    QString eventId_;
    QMetaObject::Connection connection_;
};

} // namespace tessaly::features::chat

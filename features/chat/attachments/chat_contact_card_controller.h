#pragma once

#include "features/chat/attachments/contact_card.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The contact card sheet: everyone the user shares a room with, searched by
// name or account; a pick sends the card or puts it into the composer.
class ChatContactCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    // Kept trimmed: a query of spaces shows everyone.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY contactsChanged)
    // Maps of userId, displayName, avatarUrl, inCurrentRoom, filtered by the query.
    Q_PROPERTY(QVariantList contacts READ contacts NOTIFY contactsChanged)
    // All collected, before the search.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY contactsChanged)

public:
    explicit ChatContactCardController(QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString composerText() const { return composerText_; }
    void setComposerText(const QString& text);
    QString query() const { return query_; }
    void setQuery(const QString& query);
    QVariantList contacts() const;
    int totalCount() const { return int(all_.size()); }

    // Collects the contacts afresh from the rooms the client holds.
    Q_INVOKABLE void refresh();
    // sendNow sends the card as its own message; otherwise it goes into the composer.
    Q_INVOKABLE void pick(const QString& userId, bool sendNow);

    void setContacts(QList<ContactEntry> contacts);

Q_SIGNALS:
    void roomIdChanged();
    void composerTextChanged();
    void contactsChanged();
    // Sent by the composer as a standalone text, which reports its own failure.
    void sendTextRequested(const QString& text);
    // The composer's text becomes this, the cursor at its end and the focus on it.
    void composerTextRequested(const QString& text);

private:
    QString roomId_;
    QString composerText_;
    QString query_;
    QList<ContactEntry> all_;
};

} // namespace tessaly::features::chat

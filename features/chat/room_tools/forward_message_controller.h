#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::chat {

// Forwards one message of a room into the rooms the user ticks, one after
// another, and counts what went out. Without a message of a known room it
// forwards nothing and says why.
class ForwardMessageController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString sourceRoomId READ sourceRoomId WRITE setSourceRoomId NOTIFY sourceChanged)
    Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY sourceChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // The message was found in its room: it can be forwarded.
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    // Maps of roomId, name, avatarUrl and selected.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)

public:
    explicit ForwardMessageController(QObject* parent = nullptr);

    QString sourceRoomId() const { return sourceRoomId_; }
    void setSourceRoomId(const QString& roomId);
    QString messageId() const { return messageId_; }
    void setMessageId(const QString& eventId);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool hasMessage() const { return message_.has_value(); }
    QVariantList rows() const;
    int selectedCount() const { return int(selected_.size()); }
    bool sending() const { return sending_; }

    void classBegin() override {}
    void componentComplete() override;

    // A message the caller already holds; it wins over the one looked up.
    void setMessage(const core::TimelineMessage& message);
    Q_INVOKABLE void toggle(const QString& roomId);
    Q_INVOKABLE void setSelected(const QString& roomId, bool selected);
    Q_INVOKABLE void send();

Q_SIGNALS:
    void sourceChanged();
    void changed();
    // After the last room: how many received the message.
    void forwarded(int succeeded);

private:
    void resolveMessage();

    QString sourceRoomId_;
    QString messageId_;
    QString searchText_;
    bool completed_ = false;
    bool sending_ = false;
    std::optional<core::TimelineMessage> message_;
    QStringList selected_;
};

} // namespace tessaly::features::chat

#pragma once

#include "features/chat/room_header/room_scoped_controller.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// A group's name, counts and people: the joined members as members, and
// the invited and banned users each in their own list, never as members.
// It loads the complete member list on request.
class GroupInfoController : public RoomScopedController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString memberLabel READ memberLabel NOTIFY changed)
    // "Đã tải 3/12 thành viên"; empty once nothing is left to load.
    Q_PROPERTY(QString loadedLine READ loadedLine NOTIFY changed)
    Q_PROPERTY(bool offersFullLoad READ offersFullLoad NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // User ids, in the snapshot's order.
    Q_PROPERTY(QStringList members READ members NOTIFY changed)
    Q_PROPERTY(QStringList invited READ invited NOTIFY changed)
    Q_PROPERTY(QStringList banned READ banned NOTIFY changed)

public:
    explicit GroupInfoController(QObject* parent = nullptr);
    GroupInfoController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~GroupInfoController() override;

    QString title() const;
    QString subtitle() const;
    QString memberLabel() const;
    QString loadedLine() const;
    bool offersFullLoad() const;
    bool loading() const { return loading_; }
    QString error() const { return error_; }
    QStringList members() const { return byMembership(QStringLiteral("join")); }
    QStringList invited() const { return byMembership(QStringLiteral("invite")); }
    QStringList banned() const { return byMembership(QStringLiteral("ban")); }

    Q_INVOKABLE void loadFullMembers();

Q_SIGNALS:
    void changed();

private:
    void subscribe() override;
    QStringList byMembership(const QString& membership) const;

    bool loading_ = false;
    bool fullyLoaded_ = false;
    QString error_;
};

} // namespace tessaly::features::chat

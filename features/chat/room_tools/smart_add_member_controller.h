#pragma once

#include "features/chat/room_tools/member_candidates.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::chat {

// The add-member dialog of one room: everybody the user shares a room with,
// filtered as the user types, the homeserver's user directory, a typed
// account, and the invitations, one after another. The people are gathered
// when the dialog opens (reload), not before: walking every room is no cost
// a room screen should pay.
class SmartAddMemberController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // Maps of userId, name, avatarUrl, member and selected.
    Q_PROPERTY(QVariantList shownRows READ shownRows NOTIFY changed)
    // Maps of userId, name and avatarUrl, in the order picked.
    Q_PROPERTY(QVariantList selectedRows READ selectedRows NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    // The typed text is an account nobody listed has.
    Q_PROPERTY(bool offersTypedAccount READ offersTypedAccount NOTIFY changed)
    Q_PROPERTY(bool inviting READ inviting NOTIFY changed)

public:
    static constexpr int kDirectoryLimit = 15;

    explicit SmartAddMemberController(QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QVariantList shownRows() const;
    QVariantList selectedRows() const;
    int selectedCount() const { return int(selected_.size()); }
    bool offersTypedAccount() const;
    bool inviting() const { return inviting_; }

    // Builds the known people again from the client's rooms.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggle(const QString& userId);
    Q_INVOKABLE void removeSelected(const QString& userId);
    // Selects the typed account and clears the search.
    Q_INVOKABLE void selectTypedAccount();
    Q_INVOKABLE void inviteSelected();

Q_SIGNALS:
    void roomIdChanged();
    void changed();
    void searchCleared();
    // After the last invitation: how many went out and whom they failed for.
    void invited(int succeeded, const QStringList& failedNames);

private:
    void search();

    QString roomId_;
    QString searchText_;
    bool inviting_ = false;
    QSet<QString> roomMembers_;
    std::vector<MemberCandidate> known_;
    std::vector<MemberCandidate> shown_;
    std::vector<MemberCandidate> selected_;
};

} // namespace tessaly::features::chat

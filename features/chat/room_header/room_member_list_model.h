#pragma once

#include "platform/ui/keyed_list_model.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::chat {

// One line of the sheet's member list: a member, or the heading of the
// invited or the banned ones.
struct RoomMemberLine {
    // "member" or "heading".
    QString kind;
    // joined, invited or banned.
    QString group;
    // A member row as the section controller makes it; empty for a heading.
    QVariantMap member;
    bool operator==(const RoomMemberLine&) const = default;
};

// The joined members, then the invited and the banned ones, each of these
// two under its heading while it has any.
std::vector<RoomMemberLine> roomMemberLines(const QVariantList& joined, const QVariantList& invited,
                                            const QVariantList& banned);

// The sheet's member lines for a view that reuses its delegates: a sync
// touches only the lines it changes.
class RoomMemberListModel : public platform::ui::KeyedListModel<RoomMemberLine> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The member sheet's lines")

public:
    enum Role { KindRole = Qt::UserRole + 1, GroupRole, MemberRole };

    explicit RoomMemberListModel(QObject* parent = nullptr);

    void setLines(std::vector<RoomMemberLine> lines);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const RoomMemberLine& line) const override;
};

} // namespace tessaly::features::chat

#pragma once

#include "features/home/right_pane/member_list_rules.h"

#include "platform/ui/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::home {

// The member section's lines for a view that reuses its delegates: a sync or
// one more page touches only the lines it is about.
class PaneMemberListModel : public platform::ui::KeyedListModel<PaneMemberRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The member list's rows")

public:
    enum Role {
        // "member", "more" or "heading".
        KindRole = Qt::UserRole + 1,
        GroupRole,
        // userId, name, avatarUrl, isMe, membership, note, inactive, badge,
        // entries (value, label, tone, divided, level, roleName).
        MemberRole,
    };

    explicit PaneMemberListModel(QObject* parent = nullptr);

    // A line's key may appear once; a repeated one is dropped. When the
    // viewer's rights changed, every member's options did.
    void setRows(std::vector<PaneMemberRow> rows, const PaneViewer& viewer);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const PaneMemberRow& row) const override;

private:
    PaneViewer viewer_;
};

} // namespace tessaly::features::home

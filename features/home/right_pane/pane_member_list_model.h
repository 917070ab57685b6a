#pragma once

#include "features/home/right_pane/member_list_rules.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::home {

// The member section's lines for a view that reuses its delegates. A new set
// of lines is applied as the removals, moves and insertions that turn the
// shown lines into it, and a changed line is the only one reported changed,
// so a sync or one more page touches only the lines it is about.
class PaneMemberListModel : public QAbstractListModel {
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
    const std::vector<PaneMemberRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void removeAbsent(const QHash<QString, int>& wanted);
    void moveIntoOrder(const std::vector<PaneMemberRow>& next, const QHash<QString, int>& wanted);
    void insertMissing(const std::vector<PaneMemberRow>& next);
    void updateChanged(std::vector<PaneMemberRow>& next, bool allChanged);
    int indexOf(const QString& key) const;

    std::vector<PaneMemberRow> rows_;
    PaneViewer viewer_;
};

} // namespace tessaly::features::home

#pragma once

#include "features/chat/room_shell/timeline_list_rows.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::chat {

// The room's rows for the list view, index 0 at the bottom. Updates move,
// insert and remove rows by their keys, so the view keeps what it shows.
class TimelineListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the room screen's controller")
public:
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        RowKeyRole,
        EventIdRole,
        SenderIdRole,
        SenderNameRole,
        SenderAvatarRole,
        IsMeRole,
        BodyRole,
        EditedRole,
        RedactedRole,
        RowTypeRole,
        ContentKindRole,
        BigEmojiRole,
        FramedRole,
        ShowTimeRole,
        SwipeToReplyRole,
        TopSpacingRole,
        BottomSpacingRole,
        CornersRole,
        FirstInGroupRole,
        LastInGroupRole,
        SeparatorTextRole,
        TimeTextRole,
        FullTimeRole,
        ReadersRole,
        RepliedSenderRole,
        RepliedTextRole,
        NoticeKindRole,
        FileNameRole,
        StatusRole,
        ThreadReplyCountRole,
        // The pending upload's stage, kind, progress and buttons.
        PendingRole,
        // A map of what the bubble content draws: reactions, cards, colours.
        BubbleRole,
    };

    explicit TimelineListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<TimelineRow> rows);
    const std::vector<TimelineRow>& rows() const { return rows_; }
    // -1 when no row has that key.
    Q_INVOKABLE int indexOfKey(const QString& key) const;

private:
    std::vector<TimelineRow> rows_;
};

} // namespace tessaly::features::chat

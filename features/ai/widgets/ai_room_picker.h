#pragma once

#include "core/rooms/list/room_info.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

class QQuickItem;

namespace tessaly::features::ai {

// The rooms a picker offers: joined rooms that are not spaces, in the given order.
std::vector<core::RoomInfo> aiRoomPickerRooms(const std::vector<core::RoomInfo>& rooms);

// The sheet's state: its fixed rooms, the search and the rooms it shows.
class AIRoomPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showAIRoomPicker")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // One map per shown room: "roomId", "name", "avatarUrl" and "encrypted".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY queryChanged)

public:
    static const QString kNoMatch;

    AIRoomPickerController(QString title, std::vector<core::RoomInfo> rooms, QObject* parent = nullptr);

    QString title() const { return title_; }
    QString query() const { return query_; }
    // Keeps the field's text trimmed.
    void setQuery(const QString& text);
    QVariantList rows() const;
    // The offered rooms whose folded name holds the folded query.
    std::vector<core::RoomInfo> shown() const;

    // Closes with the shown room of that row.
    Q_INVOKABLE void pick(int row);
    // Closes with nothing; later calls do nothing.
    Q_INVOKABLE void dismiss();
    bool isFinished() const { return finished_; }
    // The room it closed with.
    const std::optional<core::RoomInfo>& chosen() const { return chosen_; }

Q_SIGNALS:
    void queryChanged();
    void finished();

private:
    void finish(std::optional<core::RoomInfo> room);

    QString title_;
    std::vector<core::RoomInfo> rooms_;
    QString query_;
    bool finished_ = false;
    std::optional<core::RoomInfo> chosen_;
};

// Opens the room picker over the context's window with the joined rooms
// the room service has now (none when it was not made yet); the tapped
// room, or nothing when the sheet is dismissed or cannot open.
QCoro::Task<std::optional<core::RoomInfo>> showAIRoomPicker(QQuickItem* context, QString title);

} // namespace tessaly::features::ai

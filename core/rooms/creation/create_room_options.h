#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// What one room creation asks the server for.
struct CreateRoomOptions {
    std::optional<QString> name;
    std::optional<QString> topic;
    bool isDirect = false;
    bool encrypted = false;
    QStringList invites;
    QString visibility = QStringLiteral("private");
    QString preset = QStringLiteral("private_chat");
    std::optional<QByteArray> avatarBytes;
    std::optional<QString> avatarFileName;

    static CreateRoomOptions dm(const QString& userId);
    static CreateRoomOptions privateGroup(std::optional<QByteArray> avatarBytes, std::optional<QString> avatarFileName,
                                          bool encrypted, QStringList invites, std::optional<QString> name,
                                          std::optional<QString> topic);
    static CreateRoomOptions publicRoom(std::optional<QByteArray> avatarBytes, std::optional<QString> avatarFileName,
                                        bool encrypted, QStringList invites, std::optional<QString> name,
                                        std::optional<QString> topic);

    // Encryption, history visibility and the group marker, in the order the room is set up.
    nlohmann::ordered_json initialState() const;
};

// Trimmed user ids of the form "@x:y", without our own and without repeats.
QStringList cleanInvites(const QStringList& invites, const QString& ownUserId);

} // namespace tessaly::core

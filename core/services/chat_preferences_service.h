#pragma once

#include "core/services/chat_preferences.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace tessaly::core {

// The signed-in account's chat preferences, cached per user.
class ChatPreferencesService : public QObject {
    Q_OBJECT
public:
    static ChatPreferencesService& instance();

    const ChatPreferences& current() const { return current_; }
    QCoro::Task<ChatPreferences> loadForUser(std::optional<QString> userId);
    // For the given user, else for the user loaded last.
    void update(const ChatPreferences& preferences, const std::optional<QString>& userId = std::nullopt);
    // Forgets every user and returns to the defaults; stored values stay.
    void clearCache();

    static QString storageKeyFor(const std::optional<QString>& userId);

Q_SIGNALS:
    // Every value published after the call that connected.
    void changes(const tessaly::core::ChatPreferences& preferences);

private:
    ChatPreferences readStored(const QString& key) const;
    void publish(const ChatPreferences& preferences);

    ChatPreferences current_;
    std::optional<QString> currentKey_;
    QHash<QString, ChatPreferences> cache_;
};

} // namespace tessaly::core

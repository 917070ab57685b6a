#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

namespace tessaly::core {

struct ChatPreferences {
    bool twelveHourTime = false;
    bool operator==(const ChatPreferences&) const = default;
};

// The signed-in account's chat preferences, cached per user.
class ChatPreferencesService {
public:
    static ChatPreferencesService& instance();

    const ChatPreferences& current() const { return current_; }
    QCoro::Task<ChatPreferences> loadForUser(std::optional<QString> userId);
    void clearCache() { cache_.clear(); }

    static QString storageKeyFor(const std::optional<QString>& userId);

private:
    QString currentKey_;
    ChatPreferences current_;
    QHash<QString, ChatPreferences> cache_;
};

} // namespace tessaly::core

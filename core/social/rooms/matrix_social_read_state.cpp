/*
 * Keeps the ids of read notifications in one account data entry, next to the time of the last
 * change. Saving replaces the stored list, while marking adds to it; both pass through markedLast
 * with the same window. Both also log a failed write instead of passing it to the caller.
 */
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/debug_console.h"

#include <QJsonArray>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kReadType = "im.veska.social.read_notifications";

std::vector<std::string> texts(const QStringList& ids)
{
    std::vector<std::string> out;
    for (const QString& id : ids)
        out.push_back(id.toStdString());
    return out;
}

} // namespace

// Cleans while reading: ids are trimmed, blanks and repeats are dropped, and the first place of
// each id is kept. Stored [" a", "b", "a"] gives [a, b].
QStringList MatrixSocialService::loadReadNotificationIdsFromAccountData()
{
    const auto content = instance()._readAccountData(kReadType);
    QStringList ids;
    if (!content || !content->contains("ids") || !(*content)["ids"].is_array())
        return ids;
    for (const Json& item : (*content)["ids"]) {
        const QString id = QString::fromStdString(socialJsonText(item)).trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

QCoro::Task<void> MatrixSocialService::saveReadNotificationIdsToAccountData(QStringList ids)
{
    if (!currentAccount())
        co_return;
    // Starts from an empty array, so nothing of the stored list survives a save.
    const Json list = markedLast(Json::array(), texts(ids), kReadNotificationWindow);
    try {
        MatrixSocialService::Mutator mutator = [list](const std::optional<Json>&) {
            return Json{{"ids", list}, {"updated_at", socialTimestampText()}};
        };
        co_await _mutateAccountData(kReadType, std::move(mutator));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("saveReadNotificationIdsToAccountData note: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> MatrixSocialService::markNotificationsReadInAccountData(QStringList ids)
{
    const std::vector<std::string> marked = texts(ids);
    // A trial run on an empty list: if no id would be kept, there is nothing to mark and no
    // request is sent.
    if (!currentAccount() || markedLast(Json::array(), marked, kReadNotificationWindow).empty())
        co_return;
    try {
        // The merge happens inside the mutator, on the list as it stands when this write has its
        // turn. Merging earlier would lose ids marked by a write still queued ahead.
        MatrixSocialService::Mutator mutator = [marked](const std::optional<Json>& current) {
            const Json stored = current ? current->value("ids", Json::array()) : Json::array();
            return Json{{"ids", markedLast(stored, marked, kReadNotificationWindow)},
                        {"updated_at", socialTimestampText()}};
        };
        co_await _mutateAccountData(kReadType, std::move(mutator));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("markNotificationsReadInAccountData note: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace tessaly::core

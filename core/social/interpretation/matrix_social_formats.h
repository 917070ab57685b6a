#pragma once

#include "core/veska/micro_date_time.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The stored forms of the social network's account data and room records.
namespace tessaly::core {

// Local wall-clock time without a zone: milliseconds, and microseconds only when not zero.
std::string socialTimestampText(const MicroDateTime& time = QDateTime::currentDateTime());
long long socialEpochMillis(const QDateTime& time = QDateTime::currentDateTimeUtc());
// A value's text form, as id lists compare their items.
std::string socialJsonText(const nlohmann::ordered_json& value);
// Between the client library's JSON and the profile maps.
QJsonObject socialJsonToQt(const nlohmann::ordered_json& content);
nlohmann::ordered_json socialJsonFromQt(const QJsonValue& value);
// A non-negative hash that stays the same across processes.
std::uint32_t socialStableHash(const std::string& text);
// Jenkins' one-at-a-time hash over the UTF-16 units, cut to 30 bits.
std::uint32_t socialOneAtATimeHash(const QString& text);
// "adm_", the milliseconds since the epoch, "_" and the one-at-a-time hash of the action name.
std::string adminActionId(const std::string& action, const QDateTime& at);
// A device-side id: the prefix, the milliseconds since the epoch, "_" and the stable hash of the text.
std::string socialLocalId(const char* prefix, const QDateTime& at, const std::string& hashed);

// The item first, then the list's items of other ids, cut to the window.
nlohmann::ordered_json upsertWithWindow(const nlohmann::ordered_json& list, const nlohmann::ordered_json& item,
                                        const char* idKey, std::size_t window);
// The trimmed non-empty texts of the list, moved ids to the end, only the last `keep` of them.
nlohmann::ordered_json markedLast(const nlohmann::ordered_json& stored, const std::vector<std::string>& marked,
                                  std::size_t keep);

constexpr std::size_t kPostWindow = 40;
constexpr std::size_t kCommentWindow = 200;
constexpr std::size_t kDeletedCommentWindow = 200;
constexpr std::size_t kReadNotificationWindow = 400;
constexpr std::size_t kReportWindow = 100;
constexpr std::size_t kAuditWindow = 150;

// A report as "im.veska.social.moderation_reports" and the report event hold it.
nlohmann::ordered_json moderationReportRecord(const std::string& postId, const std::string& reason,
                                              const std::string& reporterId, const std::string& reporterName,
                                              const QDateTime& at = QDateTime::currentDateTime());
// The reports with this one first, unless one of the same post and reason is listed.
nlohmann::ordered_json withModerationReport(const std::optional<nlohmann::ordered_json>& current,
                                            const nlohmann::ordered_json& report);
// An administrator's action: its common keys, then the action's own ones.
nlohmann::ordered_json adminActionPayload(const std::string& action, const std::string& actorId,
                                          const std::string& actorName, const std::string& summary,
                                          const nlohmann::ordered_json& ownKeys,
                                          const QDateTime& at = QDateTime::currentDateTime());
// The audit log with the action first, then the stored records that are objects, cut to its window.
nlohmann::ordered_json withAuditEntry(const nlohmann::ordered_json& log, const nlohmann::ordered_json& payload);

} // namespace tessaly::core

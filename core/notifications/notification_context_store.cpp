#include "core/notifications/notification_context_store.h"

#include "core/utils/debug_console.h"
#include "core/notifications/product_title.h"
#include "platform/storage/private_files.h"
#include "platform/storage/sqlite_database.h"
#include "platform/storage/sqlite_text.h"
#include "platform/storage/sqlite_transaction.h"

#include <QDir>
#include <QStandardPaths>

namespace tessaly::core {
namespace {

using platform::SqliteStatement;
using platform::sqliteText;

constexpr const char* kDatabaseName = "veska_notification_context.db";
constexpr std::string_view kSchemaV1 =
    "CREATE TABLE notification_room_context (room_id TEXT PRIMARY KEY, display_name TEXT NOT NULL, "
    "avatar_mxc TEXT, is_direct INTEGER NOT NULL, updated_at_ms INTEGER NOT NULL);"
    "CREATE INDEX idx_notification_context_updated ON notification_room_context (updated_at_ms);";

void warn(const char* what, const std::exception& error)
{
    debugConsole(QStringLiteral("⚠️ [NotifContext] ") + QString::fromUtf8(what) + QString::fromUtf8(error.what()));
}

} // namespace

bool NotificationRoomContextPolicy::isFresh(const NotificationRoomContext& context, qint64 nowMs)
{
    return nowMs - context.updatedAtMs <= kFreshMs;
}

bool NotificationRoomContextPolicy::isSafeDisplayName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'!') && !trimmed.startsWith(u'@');
}

QString NotificationRoomContextPolicy::titleFor(const NotificationRoomContext& context)
{
    return isSafeDisplayName(context.displayName) ? context.displayName.trimmed() : productTitle();
}

NotificationContextStore::NotificationContextStore(std::function<QString()> documentsFolder)
    : documentsFolder_(std::move(documentsFolder))
{
}

NotificationContextStore::~NotificationContextStore() = default;

NotificationContextStore& NotificationContextStore::instance()
{
    static NotificationContextStore store(
        [] { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); });
    return store;
}

platform::SqliteDatabase* NotificationContextStore::open()
{
    if (db_)
        return db_.get();
    try {
        const QString folder = documentsFolder_();
        if (!platform::ensurePrivateFolder(folder))
            throw std::runtime_error("no documents folder");
        auto db = std::make_unique<platform::SqliteDatabase>(folder.toStdString() + '/' + kDatabaseName);
        const std::array<std::string_view, 1> scripts{kSchemaV1};
        db->migrate(scripts);
        db_ = std::move(db);
    } catch (const std::exception& e) {
        warn("Không mở được cache ngữ cảnh: ", e);
    }
    return db_.get();
}

void NotificationContextStore::upsertAll(const std::vector<NotificationRoomContext>& contexts)
{
    if (contexts.empty())
        return;
    auto* db = open();
    if (!db)
        return;
    try {
        platform::SqliteTransaction transaction(*db);
        SqliteStatement upsert = db->prepare(
            "INSERT OR REPLACE INTO notification_room_context (room_id, display_name, avatar_mxc, is_direct, "
            "updated_at_ms) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const NotificationRoomContext& context : contexts) {
            upsert.bind(1, sqliteText(context.roomId)).bind(2, sqliteText(context.displayName));
            upsert.bind(3, sqliteText(context.avatarMxc));
            upsert.bind(4, std::int64_t{context.isDirect ? 1 : 0}).bind(5, std::int64_t(context.updatedAtMs)).run();
            upsert.reset();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        warn("Không ghi được lô ngữ cảnh phòng: ", e);
    }
}

std::optional<NotificationRoomContext> NotificationContextStore::readFresh(const QString& roomId, qint64 nowMs)
{
    if (roomId.isEmpty())
        return std::nullopt;
    auto* db = open();
    if (!db)
        return std::nullopt;
    try {
        SqliteStatement row = db->prepare(
            "SELECT room_id, display_name, avatar_mxc, is_direct, updated_at_ms, typeof(avatar_mxc), "
            "typeof(is_direct), typeof(updated_at_ms) FROM notification_room_context WHERE room_id = ?1 LIMIT 1");
        row.bind(1, sqliteText(roomId));
        if (!row.step())
            return std::nullopt;
        NotificationRoomContext context{QString::fromStdString(row.text(0)), QString::fromStdString(row.text(1))};
        if (context.roomId.isEmpty() || context.displayName.isEmpty() || row.text(7) != "integer")
            return std::nullopt;
        if (row.text(5) == "text")
            context.avatarMxc = QString::fromStdString(row.text(2));
        context.isDirect = row.text(6) == "integer" && row.int64(3) == 1;
        context.updatedAtMs = row.int64(4);
        if (!NotificationRoomContextPolicy::isFresh(context, nowMs))
            return std::nullopt;
        return context;
    } catch (const std::exception& e) {
        warn("Không đọc được ngữ cảnh phòng: ", e);
    }
    return std::nullopt;
}

void NotificationContextStore::deleteRoom(const QString& roomId)
{
    auto* db = roomId.isEmpty() ? nullptr : open();
    if (!db)
        return;
    try {
        db->prepare("DELETE FROM notification_room_context WHERE room_id = ?1").bind(1, sqliteText(roomId)).run();
    } catch (const std::exception& e) {
        warn("Không xoá được ngữ cảnh phòng: ", e);
    }
}

void NotificationContextStore::clearAll()
{
    auto* db = open();
    if (!db)
        return;
    try {
        db->exec("DELETE FROM notification_room_context");
    } catch (const std::exception& e) {
        warn("Không xoá được toàn bộ cache: ", e);
    }
}

int NotificationContextStore::purgeExpired(qint64 nowMs)
{
    auto* db = open();
    if (!db)
        return 0;
    try {
        db->prepare("DELETE FROM notification_room_context WHERE updated_at_ms < ?1")
            .bind(1, std::int64_t(nowMs - NotificationRoomContextPolicy::kFreshMs))
            .run();
        SqliteStatement changes = db->prepare("SELECT changes()");
        changes.step();
        return static_cast<int>(changes.int64(0));
    } catch (const std::exception& e) {
        warn("Không dọn được bản ghi quá hạn: ", e);
    }
    return 0;
}

} // namespace tessaly::core

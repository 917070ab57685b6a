#include "core/providers/chat_room_sort_options_notifier.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {

const QString kKeyPrefix = QStringLiteral("veska_chat_room_sort_v1_");

ChatRoomSortOptions initialOptions()
{
    const MatrixRoomService* rooms = MatrixRoomService::existing();
    return rooms ? rooms->sortOptions() : ChatRoomSortOptions();
}

MatrixRoomService& roomService()
{
    return MatrixRoomService::instance(MatrixService::instance());
}

} // namespace

ChatRoomSortOptionsNotifier::ChatRoomSortOptionsNotifier(const std::optional<QString>& userId, QObject* parent)
    : ObservableValue(initialOptions(), parent), key_(storageKey(userId))
{
    // After the provider's build, which must not see the room list change.
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

QString ChatRoomSortOptionsNotifier::storageKey(const std::optional<QString>& userId)
{
    const QString trimmed = userId.value_or(QString()).trimmed();
    return kKeyPrefix + (trimmed.isEmpty() ? QStringLiteral("guest") : trimmed);
}

void ChatRoomSortOptionsNotifier::load()
{
    const QString stored = platform::PreferencesStore::instance().getString(key_).value_or(QString());
    if (stored.isEmpty()) {
        roomService().setSortOptions(value(), false);
        return;
    }
    const auto json = nlohmann::ordered_json::parse(stored.toStdString(), nullptr, false);
    if (!json.is_object() || disposed_)
        return;
    set(ChatRoomSortOptions::fromJson(json));
    roomService().setSortOptions(value());
}

QCoro::Task<void> ChatRoomSortOptionsNotifier::setMode(ChatRoomSortMode mode)
{
    return update(value().copyWith(mode));
}

QCoro::Task<void> ChatRoomSortOptionsNotifier::setKeepPinnedOrder(bool keepPinnedOrder)
{
    return update(value().copyWith(std::nullopt, keepPinnedOrder));
}

QCoro::Task<void> ChatRoomSortOptionsNotifier::setDeprioritizeMuted(bool deprioritizeMuted)
{
    return update(value().copyWith(std::nullopt, std::nullopt, deprioritizeMuted));
}

QCoro::Task<void> ChatRoomSortOptionsNotifier::update(ChatRoomSortOptions options)
{
    if (options != value())
        persist(options);
    co_return;
}

QCoro::Task<void> ChatRoomSortOptionsNotifier::resetToDefault()
{
    return update(ChatRoomSortOptions());
}

void ChatRoomSortOptionsNotifier::persist(const ChatRoomSortOptions& options)
{
    set(options);
    roomService().setSortOptions(options);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(key_, QString::fromStdString(options.toJson().dump()));
    // A failed write leaves the options in force until the app ends.
    prefs.sync();
}

} // namespace tessaly::core

/*
 * Turns typed text into a delayed user search, and a found user into a direct chat or a greeting
 * message. Setting the query arms a timer that ends in searchNow; that numbers the search and
 * spawns the coroutine whose answer is shown only while its number is the latest. Chat and request
 * both go through createDM and report by signal or snack bar. The coroutines hold a QPointer to
 * the controller and test it after their awaits, before they touch a member again.
 */
#include "features/contacts/screens/add_friend_controller.h"

#include "core/matrix/matrix_account_session.h"
#include "core/matrix/own_server_name.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/room_route_path.h"
#include "features/contacts/models/friend_greeting.h"
#include "features/contacts/models/friend_names.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/share_plugin.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::contacts {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Handed out by reference so the test setter can write through it; an empty function converts to
// false and leaves searchUsers with the service.
AddFriendController::UserSearch& searchOverride()
{
    static AddFriendController::UserSearch search;
    return search;
}

QCoro::Task<QList<core::MatrixProfile>> searchUsers(QString text)
{
    if (const auto& search = searchOverride())
        co_return co_await search(std::move(text));
    co_return co_await core::MatrixService::instance().searchUsers(std::move(text));
}

QVariantMap resultRow(const core::MatrixProfile& profile)
{
    // A missing and an empty display name both become an empty string, so either way the row takes
    // the localpart as its name while displayName stays empty.
    const QString displayName = profile.displayName.value_or(QString());
    return {{u"userId"_s, profile.userId},
            {u"displayName"_s, displayName},
            {u"name"_s, displayName.isEmpty() ? core::MatrixAccountSession::localpart(profile.userId) : displayName},
            {u"avatarUrl"_s, profile.avatarUrl.value_or(QString())}};
}

// Throws where there is no service, so the coroutines call it inside their try block and the
// failure ends in a snack bar.
core::MatrixRoomService& roomService()
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service)
        throw core::MatrixServiceError(u"Matrix client not initialized"_s);
    return *service;
}

} // namespace

AddFriendController::AddFriendController(QObject* parent) : AddFriendController(*platform::viewProviders(), parent) {}

AddFriendController::AddFriendController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    connect(&debounce_, &platform::AnimationTimer::timeout, this, [this] { searchNow(query_); });
    // ownAvatarUrl is read from the rooms and ownId from the session, so a change in either one
    // announces the own properties again.
    rooms_ = providers.listen(core::roomListProvider, [this](auto&) { Q_EMIT ownChanged(); });
    session_ = providers.listen(core::currentUserIdProvider, [this](auto&) { Q_EMIT ownChanged(); });
}

void AddFriendController::setUserSearchForTesting(UserSearch search)
{
    searchOverride() = std::move(search);
}

void AddFriendController::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    Q_EMIT queryChanged();
    // Text of spaces only counts as empty: the pending search is dropped and the old results go.
    if (query_.trimmed().isEmpty()) {
        debounce_.stop();
        resetSearch();
        return;
    }
    debounce_.start(350ms);
    // resultsShown depends on query_ but is announced by searchChanged, so the page can switch to
    // the results section before the timer fires.
    Q_EMIT searchChanged();
}

QString AddFriendController::serverName() const
{
    return core::ownServerName();
}

QString AddFriendController::directTarget() const
{
    return directConnectTarget(query_, serverName());
}

QString AddFriendController::ownId() const
{
    // With no user id the result is "@user:" and the server name, so there is text even with
    // nobody signed in.
    return core::MatrixService::instance().userId().value_or(u"@user:"_s + serverName());
}

QString AddFriendController::ownName() const
{
    return core::MatrixAccountSession::localpart(ownId());
}

QString AddFriendController::ownAvatarUrl() const
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = service ? service->clientOrNull() : nullptr;
    if (!client)
        return {};
    const std::string own = ownId().toStdString();
    // The first room that lists the own user decides, even when that member's avatarUrl is empty.
    for (const platform::matrix::Room& room : client->rooms())
        for (const platform::matrix::RoomMember& member : room.participants())
            if (member.userId == own)
                return QString::fromStdString(member.avatarUrl);
    return {};
}

void AddFriendController::searchNow(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Stopping the timer keeps a direct call from being followed by a second search for the typed
    // text.
    debounce_.stop();
    searching_ = true;
    hasSearched_ = true;
    Q_EMIT searchChanged();
    // The number rises before the coroutine gets it. If "an" runs as 1 and "anh" as 2, a late
    // answer to 1 finds searchSerial_ at 2 and is dropped.
    core::spawn(runSearch(trimmed, ++searchSerial_));
}

void AddFriendController::resetSearch()
{
    // An answer still on its way belongs to the search that was reset.
    ++searchSerial_;
    debounce_.stop();
    searching_ = false;
    hasSearched_ = false;
    results_.clear();
    Q_EMIT searchChanged();
}

QCoro::Task<void> AddFriendController::runSearch(QString text, int serial)
{
    QPointer<AddFriendController> self(this);
    QVariantList rows;
    try {
        for (const core::MatrixProfile& profile : co_await searchUsers(text))
            rows << resultRow(profile);
    } catch (const std::exception&) {
        // A failed search is only logged and then shown like one that found nobody.
        core::AppLogService::warn(u"User search failed"_s, u"FRIENDS"_s, core::errorTypeName(std::current_exception()));
        rows.clear();
    }
    // A superseded search leaves without touching searching_, which by then belongs to the newer
    // search or to the reset.
    if (!self || serial != searchSerial_)
        co_return;
    results_ = rows;
    searching_ = false;
    Q_EMIT searchChanged();
}

void AddFriendController::startChat(const QString& userId)
{
    core::spawn(runStartChat(userId));
}

QCoro::Task<void> AddFriendController::runStartChat(QString userId)
{
    QPointer<AddFriendController> self(this);
    QString roomId;
    QString failure;
    try {
        roomId = co_await roomService().createDM(userId);
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        Q_EMIT chatOpened(core::roomRoutePath(roomId));
        co_return;
    }
    Q_EMIT chatFailed();
    showSnackBar(u"Không thể tạo cuộc trò chuyện: "_s + failure, Tone::error);
}

void AddFriendController::sendFriendRequest(const QString& userId, const QString& displayName)
{
    core::spawn(runFriendRequest(userId, displayName));
}

QCoro::Task<void> AddFriendController::runFriendRequest(QString userId, QString displayName)
{
    QPointer<AddFriendController> self(this);
    // Read before the first await: the code after it runs ahead of the self test and must not call
    // members.
    const QString own = ownId();
    std::optional<FriendGreeting> greeting;
    QString failure;
    try {
        core::MatrixRoomService& rooms = roomService();
        const QString roomId = co_await rooms.createDM(userId);
        std::optional<QString> ownMemberName;
        if (const auto room = rooms.getRoomById(roomId))
            ownMemberName = friendReadableName(room->memberState(own.toStdString()), own);
        greeting = FriendGreeting::between(ownMemberName, own, displayName, userId);
        co_await rooms.sendMessage(greeting->text(), roomId);
    } catch (const std::exception&) {
        // The greeting is already set when sendMessage throws; left in place it would be reported
        // as sent.
        greeting.reset();
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    if (greeting)
        showSnackBar(greeting->sentText(), Tone::success);
    else
        showSnackBar(u"Lỗi kết nối: "_s + failure, Tone::error);
}

void AddFriendController::copyOwnId()
{
    QGuiApplication::clipboard()->setText(ownId());
    showSnackBar(u"📋 Đã sao chép Matrix ID của bạn!"_s, Tone::plain, 2s);
}

void AddFriendController::shareOwnId()
{
    const QString text = u"Kết bạn với tôi trên Tessaly qua Matrix ID: "_s + ownId();
    auto* share = plugins::PluginRegistry::installedPlugin<plugins::SharePlugin>();
    try {
        // A missing or unavailable plugin is raised as PluginUnavailable, so one handler covers it
        // together with the same exception out of share.
        if (!share || !share->isAvailable())
            throw plugins::PluginUnavailable(u"no share sheet"_s);
        share->share(text, {});
    } catch (const plugins::PluginUnavailable&) {
        showSnackBar(u"Máy tính này không có bảng chia sẻ của hệ thống. Hãy dùng \"Sao chép ID\"."_s);
    }
}

void AddFriendController::showPhoneContactsNote()
{
    showSnackBar(u"Máy tính này không có danh bạ điện thoại để tìm bạn bè."_s);
}

} // namespace tessaly::features::contacts

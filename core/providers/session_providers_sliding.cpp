/*
 * Produces the room list shown to the user by merging pages from sliding sync with the rooms the
 * SDK already has. The controller gets its pages through a coroutine that reads the client's
 * credentials for each request. The list provider starts the first load itself and uses the SDK
 * rooms alone when the feature is off or the controller reports an error.
 */
#include "core/providers/chat_room_sort_options_provider.h"
#include "core/providers/session_providers.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>

namespace tessaly::core {
namespace {

using platform::Ref;

constexpr std::chrono::seconds kSlidingSyncTimeout{30};

// Parameters are taken by value so that the coroutine frame keeps the sliding service alive while
// a request is pending, even after the provider has let go of it.
QCoro::Task<SlidingSyncResult> fetchPage(MatrixService* service, std::shared_ptr<SlidingSyncService> sliding,
                                         int first, int last)
{
    // Looked up for each page, not captured once, because the client can be absent by the time a
    // page is asked for. A missing client or credential gives an unsupported result instead of an
    // exception.
    auto* client = service->clientOrNull();
    if (!service->isLoggedIn() || !client)
        co_return SlidingSyncResult::unsupported(QStringLiteral("client unavailable"));
    const auto token = client->accessToken();
    if (client->homeserver().isEmpty() || !token || token->empty())
        co_return SlidingSyncResult::unsupported(QStringLiteral("credentials unavailable"));
    SlidingSyncRequest request{QStringLiteral("main"), first, last, 1};
    co_return co_await sliding->sync(QString::fromStdString(*token), client->homeserver(), request);
}

} // namespace

const platform::Provider<platform::ObservableValue<bool>> slidingSyncRoomListEnabledProvider{
    QStringLiteral("slidingSyncRoomListEnabledProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<platform::ObservableValue<bool>>(true); }};

const Derived<std::shared_ptr<SlidingRoomListController>> slidingRoomListControllerProvider =
    platform::computed<std::shared_ptr<SlidingRoomListController>>(
        QStringLiteral("slidingRoomListControllerProvider"), [](Ref& ref) {
            ref.watch(currentUserIdProvider);
            MatrixService* service = ref.watch(matrixServiceProvider).value();
            auto sliding = std::make_shared<SlidingSyncService>(std::make_shared<platform::http::HttpClient>(),
                                                                kSlidingSyncTimeout);
            auto controller = std::make_shared<SlidingRoomListController>(
                [service, sliding](int first, int last) { return fetchPage(service, sliding, first, last); });
            // The lambda owns a share of both objects, so they exist until each has been disposed.
            ref.onDispose([sliding, controller] {
                sliding->dispose();
                controller->dispose();
            });
            return controller;
        });

const Derived<std::vector<SlidingRoomListItem>> slidingRoomListProvider =
    platform::computed<std::vector<SlidingRoomListItem>>(QStringLiteral("slidingRoomListProvider"), [](Ref& ref) {
        const std::vector<RoomInfo> sorted = ref.watch(roomListProvider).value();
        // Returning here leaves the controller provider unwatched, so this list does not cause one
        // to be built while the feature is off.
        if (!ref.watch(slidingSyncRoomListEnabledProvider).value())
            return sdkRoomListItems(sorted);
        const auto controller = ref.watch(slidingRoomListControllerProvider).value();
        ref.invalidateOn(controller.get(), &SlidingRoomListController::changed);
        const SlidingRoomListState& state = controller->state();
        // The first page is requested only when nothing is there, nothing is loading and nothing
        // failed, so an error does not start another load from here. The weak pointer turns the
        // queued call into nothing if the controller is destroyed before it runs.
        if (state.items.empty() && !state.isLoading && !state.hasError) {
            // After this build: no state changes while it runs.
            QMetaObject::invokeMethod(
                ref.scope(), [weak = QPointer(controller.get())] { if (weak) weak->loadInitial(); },
                Qt::QueuedConnection);
        }
        // The subscription to the controller is already in place, so a later state without an
        // error brings the merged list back.
        if (state.hasError)
            return sdkRoomListItems(sorted);
        const bool unreadFirst = ref.watch(chatRoomSortOptionsProvider).value().mode == ChatRoomSortMode::unreadFirst;
        MatrixService* service = ref.watch(matrixServiceProvider).value();
        // The rooms arrive already sorted by the chosen options. The check fetches the client at
        // each call and answers false when there is none.
        return controller->mergeSdkRooms(
            sorted,
            [service](const QString& roomId) {
                auto* client = service->clientOrNull();
                return client && client->getRoomById(roomId.toStdString()).has_value();
            },
            unreadFirst);
    });

} // namespace tessaly::core

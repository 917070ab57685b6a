#include "core/providers/session_providers.h"

#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
using platform::Ref;

const Derived<MatrixService*> matrixServiceProvider =
    platform::computed<MatrixService*>(QStringLiteral("matrixServiceProvider"), [](Ref&) { return &MatrixService::instance(); });

const platform::Provider<platform::StreamValue<MatrixServiceState>> matrixStateProvider =
    platform::streamProvider<MatrixServiceState>(
        QStringLiteral("matrixStateProvider"), [](Ref& ref, platform::StreamSink<MatrixServiceState> sink) {
            ref.watch(matrixServiceProvider).value()->subscribeState(
                ref.scope(), [sink](MatrixServiceState state) { sink.add(state); });
        });

const Derived<MatrixServiceState> matrixCurrentStateProvider =
    platform::computed<MatrixServiceState>(QStringLiteral("matrixCurrentStateProvider"), [](Ref& ref) {
        const auto& state = ref.watch(matrixStateProvider).value();
        if (state.hasError())
            return MatrixServiceState::error;
        return state.hasData() ? *state.value : MatrixServiceState::initializing;
    });

const Derived<std::optional<QString>> currentUserIdProvider =
    platform::computed<std::optional<QString>>(QStringLiteral("currentUserIdProvider"), [](Ref& ref) {
        ref.watch(matrixCurrentStateProvider);
        return ref.watch(matrixServiceProvider).value()->userId();
    });

const Derived<std::vector<platform::matrix::Room>> roomsProvider =
    platform::computed<std::vector<platform::matrix::Room>>(QStringLiteral("roomsProvider"), [](Ref& ref) {
        ref.watch(matrixCurrentStateProvider);
        MatrixService* service = ref.watch(matrixServiceProvider).value();
        return service->isLoggedIn() ? service->client().rooms() : std::vector<platform::matrix::Room>();
    });

const platform::Provider<platform::FutureValue<std::optional<MatrixProfile>>> currentUserProfileProvider =
    platform::futureProvider<std::optional<MatrixProfile>>(QStringLiteral("currentUserProfileProvider"), [](Ref& ref) {
        ref.watch(matrixCurrentStateProvider);
        // None when logged out.
        return ref.watch(matrixServiceProvider).value()->getCurrentProfile();
    });

const platform::Provider<platform::ObservableValue<std::optional<JumpToEventTarget>>> chatJumpToEventProvider{
    QStringLiteral("chatJumpToEventProvider"), [](platform::ProviderContainer&) {
        return std::make_unique<platform::ObservableValue<std::optional<JumpToEventTarget>>>();
    }};

} // namespace tessaly::core

/*
 * Ties the face tag service to the signed-in user and feeds its state to the screens. The service
 * provider follows the current user id and yields null without one; the notifier watches it and
 * loads the state anew in build. User actions go through run, which works on the service and then
 * refreshes, so the screens see the result even after a failure. Coroutines here copy the service
 * pointer first, because a rebuild may replace the member while they wait.
 */
#include "core/face/face_tag_providers.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/face/face_template_list.h"
#include "core/face/matrix_face_directory_backend.h"
#include "core/face/onnx_face_engine.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/matrix_client.h"

#include <stdexcept>

namespace tessaly::core {
namespace {

using State = platform::AsyncValue<FaceTagState>;

// The session's client only while it is still this user's.
FaceTagService::BackendFactory backendsFor(QString userId)
{
    // The client is looked up at each call, not when the service is made. An operation still
    // running after an account switch therefore gets no backend, instead of acting under the other
    // account. The id is captured by value because the factory outlives this function.
    return [userId]() -> std::unique_ptr<FaceDirectoryBackend> {
        platform::matrix::MatrixClient* client = MatrixService::instance().clientOrNull();
        if (!client || !client->userId() || QString::fromStdString(*client->userId()) != userId)
            return nullptr;
        return std::make_unique<MatrixFaceDirectoryBackend>(client);
    };
}

} // namespace

void FaceTagNotifier::build(platform::Ref& ref)
{
    service_ = ref.watch(faceTagServiceProvider).value();
    scope_ = ref.scope();
    restart();
    // refresh copies service_ and scope_ at its start, so both are assigned before it is called.
    spawn(refresh(true));
}

QCoro::Task<void> FaceTagNotifier::refresh(bool maintain)
{
    // The copies keep the service alive across the waits, and the scope pointer turns null once
    // its object is destroyed. In that case nothing is delivered.
    const QPointer<QObject> scope = scope_;
    const std::shared_ptr<FaceTagService> service = service_;
    if (!service) {
        if (scope)
            deliver(State::withData(FaceTagState{}));
        co_return;
    }
    std::optional<State> outcome;
    try {
        FaceTagState state;
        if (maintain)
            state = co_await service->maintain();
        else
            state = co_await service->loadState();
        outcome = State::withData(std::move(state));
    } catch (...) {
        // A failed load becomes an error state and is not raised to the caller of refresh.
        outcome = State::withError(std::current_exception());
    }
    if (scope)
        deliver(std::move(*outcome));
}

QCoro::Task<void> FaceTagNotifier::run(Action action)
{
    const std::shared_ptr<FaceTagService> service = service_;
    if (!service)
        co_return;
    // The error is kept because co_await is not allowed inside a catch handler, and the refresh
    // has to run before it is raised again.
    std::exception_ptr failure;
    try {
        co_await action(*service);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await refresh();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> FaceTagNotifier::enableWithTemplates(QVariant templates)
{
    // A value that is no template list and an empty list are both refused here, before run, so no
    // refresh follows.
    const std::optional<std::vector<FaceVector>> vectors = faceTemplatesOfList(templates);
    if (!vectors || vectors->empty())
        throw std::invalid_argument("no face templates to enable");
    Action enable = [chosen = *vectors](FaceTagService& service) { return service.enable(chosen); };
    co_await run(std::move(enable));
}

const platform::Provider<platform::Computed<std::shared_ptr<FaceTagService>>> faceTagServiceProvider =
    platform::computed<std::shared_ptr<FaceTagService>>(
        QStringLiteral("faceTagServiceProvider"), [](platform::Ref& ref) -> std::shared_ptr<FaceTagService> {
            const std::optional<QString> userId = ref.watch(currentUserIdProvider).value();
            if (!userId || userId->isEmpty())
                return nullptr;
            return std::make_shared<FaceTagService>(*userId, FaceTagService::sharedVault(),
                                                    &OnnxFaceEngine::instance(), backendsFor(*userId));
        });

const platform::Provider<FaceTagNotifier> faceTagProvider{
    QStringLiteral("faceTagProvider"), [](platform::ProviderContainer&) { return std::make_unique<FaceTagNotifier>(); }};

} // namespace tessaly::core

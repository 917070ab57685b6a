/*
 * Builds the message search service for the current Matrix client and replaces it when the session
 * generation changes.
 */
#include "core/providers/session_providers.h"

#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

using platform::Ref;

const Derived<int> matrixSessionGenerationProvider =
    platform::computed<int>(QStringLiteral("matrixSessionGenerationProvider"), [](Ref& ref) {
        // The generation is a plain number on the service, so the watched state is what causes it
        // to be read again.
        ref.watch(matrixCurrentStateProvider);
        return ref.watch(matrixServiceProvider).value()->sessionGeneration();
    });

const Derived<std::shared_ptr<MessageSearchService>> messageSearchServiceProvider =
    platform::computed<std::shared_ptr<MessageSearchService>>(
        QStringLiteral("messageSearchServiceProvider"), [](Ref& ref) -> std::shared_ptr<MessageSearchService> {
            const int generation = ref.watch(matrixSessionGenerationProvider).value();
            MatrixService* session = ref.watch(matrixServiceProvider).value();
            platform::matrix::MatrixClient* client = session->clientOrNull();
            // Null is an ordinary result while there is no client, and users of this provider must
            // check for it.
            if (!client)
                return nullptr;
            // Stale once the session moved on to another generation or client.
            auto service = std::make_shared<MessageSearchService>(*client, [session, generation, client] {
                return session->sessionGeneration() != generation || session->clientOrNull() != client;
            });
            // Someone may still hold the service after a rebuild, so it is disposed explicitly
            // here.
            ref.onDispose([service] { service->dispose(); });
            return service;
        });

} // namespace tessaly::core

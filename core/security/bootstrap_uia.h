#pragma once

#include "platform/matrix/uia_request.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <set>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// Answers the user-interactive auth a bootstrap's key upload asks for: the
// dummy stage first when offered, then the account password once; whatever
// else the server wants ends the bootstrap with a text the screens match on.
class BootstrapUia {
public:
    // Requests already answered with that stage; a request that comes back is a rejection.
    // Held, so that a later request never takes a finished one's address.
    using Tried = std::set<std::shared_ptr<const platform::matrix::UiaRequest>>;

    // Answers or cancels a request that waits for the user; others are left alone.
    static void handleBootstrapUiaEvent(Tried& dummyTried, Tried& passwordTried,
                                        const std::shared_ptr<platform::matrix::UiaRequest>& request,
                                        const QString& userId, const std::optional<QString>& password);

    // Answers every request of the stream with the client's user id at that moment.
    [[nodiscard]] static platform::matrix::UiaRequests::Subscription
    listen(platform::matrix::UiaRequests& stream, QPointer<platform::matrix::MatrixClient> client,
           std::optional<QString> password);
};

} // namespace tessaly::core

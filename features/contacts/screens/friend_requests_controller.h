#pragma once

#include "core/veska/friend_models.h"
#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::contacts {

// The friend requests page: the requests received, to accept or reject, and
// those sent, waiting for an answer.
class FriendRequestsController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    // 0 loading (only before the first answer), 1 error, 2 the list.
    Q_PROPERTY(int receivedStatus READ receivedStatus NOTIFY receivedChanged)
    Q_PROPERTY(QString receivedError READ receivedError NOTIFY receivedChanged)
    // Maps with id (the room), userId (the other party), name, avatarUrl,
    // message and timeText (since the request, in Vietnamese).
    Q_PROPERTY(QVariantList received READ received NOTIFY receivedChanged)
    Q_PROPERTY(int sentStatus READ sentStatus NOTIFY sentChanged)
    Q_PROPERTY(QString sentError READ sentError NOTIFY sentChanged)
    Q_PROPERTY(QVariantList sent READ sent NOTIFY sentChanged)

public:
    explicit FriendRequestsController(QObject* parent = nullptr);
    FriendRequestsController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int receivedStatus() const { return received_.status; }
    QString receivedError() const { return received_.error; }
    QVariantList received() const { return received_.rows; }
    int sentStatus() const { return sent_.status; }
    QString sentError() const { return sent_.error; }
    QVariantList sent() const { return sent_.rows; }

    Q_INVOKABLE void refreshReceived();
    Q_INVOKABLE void refreshSent();
    Q_INVOKABLE void accept(const QString& requestId);
    Q_INVOKABLE void reject(const QString& requestId);

Q_SIGNALS:
    void receivedChanged();
    void sentChanged();

private:
    struct Page {
        int status = 0;
        QString error;
        QVariantList rows;
    };
    // The other party of each request: the receiver of a sent one, the sender of a received one.
    static void follow(Page& page, const platform::AsyncValue<std::vector<core::FriendRequestDto>>& value,
                       bool sentByUs);
    QCoro::Task<void> runAnswer(QString requestId, bool accept);

    Page received_;
    Page sent_;
    platform::Subscription receivedList_;
    platform::Subscription sentList_;
};

} // namespace tessaly::features::contacts

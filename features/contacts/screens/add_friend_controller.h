#pragma once

#include "core/matrix/matrix_service.h"
#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/provider_container.h"
#include "platform/ui/animation_timer.h"

#include <QCoroTask>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::plugins {
class SharePlugin;
}

namespace tessaly::features::contacts {

// The add-friend page: the user search while typing, the own id and its QR
// code, and from each found user a chat or a friend request.
class AddFriendController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    // The search field's text as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    Q_PROPERTY(bool hasSearched READ hasSearched NOTIFY searchChanged)
    // The results section instead of the quick options.
    Q_PROPERTY(bool resultsShown READ resultsShown NOTIFY searchChanged)
    // Maps with userId, displayName (as found, maybe empty), name (the
    // display name, else the localpart) and avatarUrl.
    Q_PROPERTY(QVariantList results READ results NOTIFY searchChanged)
    // The id the typed text connects to when nothing was found.
    Q_PROPERTY(QString directTarget READ directTarget NOTIFY queryChanged)
    Q_PROPERTY(QString serverName READ serverName CONSTANT)
    Q_PROPERTY(QString ownId READ ownId NOTIFY ownChanged)
    Q_PROPERTY(QString ownName READ ownName NOTIFY ownChanged)
    Q_PROPERTY(QString ownAvatarUrl READ ownAvatarUrl NOTIFY ownChanged)

public:
    using UserSearch = std::function<QCoro::Task<QList<core::MatrixProfile>>(QString)>;

    explicit AddFriendController(QObject* parent = nullptr);
    AddFriendController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    // Replaces the session's user search; empty restores it.
    static void setUserSearchForTesting(UserSearch search);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool searching() const { return searching_; }
    bool hasSearched() const { return hasSearched_; }
    bool resultsShown() const { return hasSearched_ || !query_.trimmed().isEmpty(); }
    QVariantList results() const { return results_; }
    QString directTarget() const;
    QString serverName() const;
    QString ownId() const;
    QString ownName() const;
    QString ownAvatarUrl() const;

    // At once, without waiting for the typing to pause.
    Q_INVOKABLE void searchNow(const QString& text);
    // Back to the quick options; the page empties its field.
    Q_INVOKABLE void resetSearch();
    Q_INVOKABLE void startChat(const QString& userId);
    Q_INVOKABLE void sendFriendRequest(const QString& userId, const QString& displayName);
    Q_INVOKABLE void copyOwnId();
    Q_INVOKABLE void shareOwnId();
    Q_INVOKABLE void showPhoneContactsNote();

Q_SIGNALS:
    void queryChanged();
    void searchChanged();
    void ownChanged();
    // The chat is ready at that location, or could not be opened.
    void chatOpened(const QString& location);
    void chatFailed();

private:
    QCoro::Task<void> runSearch(QString text, int serial);
    QCoro::Task<void> runStartChat(QString userId);
    QCoro::Task<void> runFriendRequest(QString userId, QString displayName);

    QString query_;
    // On the animation clock, which tests drive by hand.
    platform::AnimationTimer debounce_;
    bool searching_ = false;
    bool hasSearched_ = false;
    QVariantList results_;
    // Each search takes the next number; only the latest one's answer is shown.
    int searchSerial_ = 0;
    platform::Subscription rooms_;
    platform::Subscription session_;
};

} // namespace tessaly::features::contacts

#pragma once

#include "app/router_provider.h"
#include "core/providers/session_providers.h"
#include "core/rooms/people/presence/matrix_presence_repository.h"
#include "features/contacts/providers/contact_list_scheduler.h"
#include "features/contacts/providers/invite_room_actions.h"
#include "features/contacts/repositories/matrix_directory_search_gateway.h"
#include "features/contacts/screens/contacts_screen_controller.h"
#include "platform/state/computed.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/contacts/manual_contact_scheduler.h"
#include "tests/support/await_ceiling.h"

#include <QTest>
#include <functional>

namespace tessaly::features::contacts {

// Told when the test settles an invitation answer.
class InviteSettled : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void settled();
};

// Answers invitations as the test says: each call waits until the test
// settles it, so that a second press can come while the first runs.
class PendingInviteActions : public InviteRoomActions {
public:
    struct Call {
        QString roomId;
        bool join = false;
    };
    QCoro::Task<void> join(QString roomId) override { return answer(std::move(roomId), true); }
    QCoro::Task<void> reject(QString roomId) override { return answer(std::move(roomId), false); }

    std::vector<Call> calls;
    // Forgets the calls and their outcomes.
    void reset()
    {
        calls.clear();
        failures_.clear();
    }
    // Ends the oldest open call, failing it with the message when one is given.
    void settle(std::optional<QString> failure = std::nullopt)
    {
        failures_.push_back(std::move(failure));
        Q_EMIT signals_.settled();
    }

private:
    QCoro::Task<void> answer(QString roomId, bool join);

    InviteSettled signals_;
    std::vector<std::optional<QString>> failures_;
};

// The homeserver's user directory as the test answers it, one search at a time.
class HeldDirectory : public MatrixDirectorySearchGateway {
public:
    bool isSessionCurrent() const override { return true; }
    std::optional<QString> boundUserId() const override { return QStringLiteral("@me:hs"); }
    QCoro::Task<MatrixDirectoryPage> searchUserDirectory(QString query, int limit) override;

    std::vector<QString> queries;
    // Ends the oldest open search with the page, or with a failure when none is given.
    void answer(std::optional<MatrixDirectoryPage> page);

private:
    InviteSettled signals_;
    std::vector<std::optional<MatrixDirectoryPage>> answers_;
};

// The contacts screen offscreen over a room list, known contacts, a
// presence cache and invitation answers the test writes; any QML warning
// fails the test.
class ContactsScreenFixture : public chat::QmlSceneFixtureOver<> {
protected:
    explicit ContactsScreenFixture(QSize size = {1280, 800});

    void showScreen();
    ContactsScreenController* controller();
    platform::router::Router& router() { return providers_.read(app::routerProvider); }

    void setRooms(std::vector<core::RoomInfo> rooms);
    void failRooms();
    void setKnownContacts(QList<core::ContactEntry> contacts);
    void setPresence(const QString& userId, core::PresenceKind kind);
    // A new login: the presence holder's revision moves.
    void bumpPresenceRevision();
    // The peer-profile holder's revision moves.
    void bumpProfileRevision();
    void resize(int width, int height);
    void type(const QString& text);
    void chooseTab(int tab);
    // The profile dialog open over the window, or null: narrow windows open
    // the profile there instead of the pane.
    QObject* profileDialog()
    {
        for (QObject* dialog : view_.window().contentItem()->findChildren<QObject*>(QStringLiteral("userProfileDialog")))
            if (dialog->property("visible").toBool())
                return dialog;
        return nullptr;
    }
    void closeProfileDialog(QObject* dialog)
    {
        QMetaObject::invokeMethod(dialog, "close");
        settle();
    }
    // Every item of that name, rows of lists included.
    QList<QQuickItem*> itemsNamed(const QString& name);
    // The kinds of the tab list's rows, in order.
    QStringList kinds(const QString& list);

    static core::RoomInfo room(const QString& id, const QString& name, bool direct, QString membership = "join");
    static core::ContactEntry contact(const QString& userId, const QString& name);

    std::shared_ptr<HeldDirectory> directory_ = std::make_shared<HeldDirectory>();
    std::shared_ptr<ManualContactScheduler> scheduler_ = std::make_shared<ManualContactScheduler>();
    std::vector<QString> prefetched_;
    std::shared_ptr<PendingInviteActions> invites_ = std::make_shared<PendingInviteActions>();
    core::MatrixPresenceRepository presence_{
        [this](QString userId) -> QCoro::Task<core::PresencePresentation> {
            prefetched_.push_back(userId);
            co_return core::PresencePresentation{core::PresenceKind::online, std::nullopt, std::nullopt};
        },
        [this] { return online_; }};
    // Offline, the repository prefetches nothing.
    bool online_ = true;

    QList<core::ContactEntry> contacts_;
    bool contactsFailed_ = false;
    int presenceRevision_ = 0;
    int profileRevision_ = 0;
    const platform::Provider<platform::ObservableValue<int>> profileRevisionValue_{
        QStringLiteral("testProfileRevision"),
        [](platform::ProviderContainer&) { return std::make_unique<platform::ObservableValue<int>>(); }};

    const platform::Provider<platform::ObservableValue<std::optional<QString>>> userId_{
        QStringLiteral("testUserId"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::optional<QString>>>(QStringLiteral("@an:hs"));
        }};
    const platform::Provider<platform::ObservableValue<int>> revision_{
        QStringLiteral("testPresenceRevision"),
        [](platform::ProviderContainer&) { return std::make_unique<platform::ObservableValue<int>>(); }};
};

} // namespace tessaly::features::contacts

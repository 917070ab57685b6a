/*
 * Lets a test script the services behind the wall's actions and read back what was asked of them.
 * The factory makes small backends that hold no state of their own: they all refer to the one
 * FakeWallActions, so calls from several of them land in a single list in order. Most actions go
 * through pass(), which writes the call down and then raises if the test asked for that; plain
 * questions such as isFollowing are answered without a record.
 */
#pragma once

#include "core/utils/copy_of.h"
#include "features/profile/wall/actions/wall_actions_backend.h"
#include "tests/support/next_signal.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <memory>
#include <stdexcept>

namespace tessaly::features::profile {

// The services and pickers behind the wall's actions, answered by hand: each
// call is written down, a call named in `refusals` raises that text and one
// named in `failures` that error.
struct FakeWallActions {
    // Entries read as the call's name and its argument, for example "follow @a:hs", or the name
    // alone when the argument is empty.
    QStringList calls;
    QHash<QString, QString> refusals;
    QHash<QString, std::exception_ptr> failures;
    QStringList following;
    QStringList diaryShared;
    bool roomService = true;
    QString roomId = QStringLiteral("!dm:hs");
    std::optional<PickedPicture> picture;
    QString ownId = QStringLiteral("@me:hs");
    // While set, a diary connection waits until the test renames it.
    QPointer<QObject> connectGate;

    WallActionsBackendFactory factory()
    {
        // The factory and its backends refer to this object by address, so it has to outlive them
        // and stay where it is.
        return [this] { return std::make_unique<Backend>(*this); };
    }

private:
    void pass(const QString& call, const QString& argument = {})
    {
        // Written down before the checks, so a refused call is recorded too. The checks look at
        // the name alone: a refusal for "follow" hits every user id. If a name is in both tables,
        // the refusal's text wins.
        calls << (argument.isEmpty() ? call : call + u' ' + argument);
        if (refusals.contains(call))
            throw std::runtime_error(refusals.value(call).toStdString());
        if (failures.contains(call))
            std::rethrow_exception(failures.value(call));
    }

    class Backend : public WallActionsBackend {
    public:
        explicit Backend(FakeWallActions& fake) : fake_(fake) {}
        QString currentUserId() override { return fake_.ownId; }
        bool isFollowing(const QString& userId) override { return fake_.following.contains(userId); }
        bool isDiaryShared(const QString& userId) override { return fake_.diaryShared.contains(userId); }
        // The co_return is what makes this a coroutine. An error from pass() is then kept in the
        // task and raised where it is awaited, as with a real request, and not at the call itself.
        QCoro::Task<void> follow(QString userId) override { fake_.pass(QStringLiteral("follow"), userId); co_return; }
        QCoro::Task<void> unfollow(QString userId) override { fake_.pass(QStringLiteral("unfollow"), userId); co_return; }
        QCoro::Task<void> connectDiary(QString userId) override
        {
            fake_.pass(QStringLiteral("connect"), userId);
            // The wait ends when the gate's object name changes, so the test has to set a name
            // that differs from the present one. "connected" is added only after that, which lets
            // a test check the time between the two entries.
            if (QPointer<QObject> gate = fake_.connectGate)
                co_await testing::nextEmission(gate.data(), &QObject::objectNameChanged);
            fake_.calls << QStringLiteral("connected");
        }
        QCoro::Task<void> disconnectDiary(QString userId) override
        {
            fake_.pass(QStringLiteral("disconnect"), userId);
            co_return;
        }
        bool hasRoomService() override { return fake_.roomService; }
        QCoro::Task<QString> createDirectRoom(QString userId) override
        {
            fake_.pass(QStringLiteral("createDM"), userId);
            co_return core::copyOf(fake_.roomId);
        }
        QCoro::Task<void> block(QString userId) override { fake_.pass(QStringLiteral("block"), userId); co_return; }
        QCoro::Task<std::optional<PickedPicture>> pickPicture(bool camera, int quality) override
        {
            // Recorded with its source and quality, so a camera pick at 80 reads "pick camera 80".
            // An unset picture comes back as no choice, not as an error.
            fake_.pass(QStringLiteral("pick"), (camera ? QStringLiteral("camera ") : QStringLiteral("files ")) +
                                                   QString::number(quality));
            co_return core::copyOf(fake_.picture);
        }
        QCoro::Task<void> updateAvatar(PickedPicture picture) override
        {
            fake_.pass(QStringLiteral("avatar"), picture.fileName);
            co_return;
        }
        QCoro::Task<QString> uploadPicture(PickedPicture picture) override
        {
            fake_.pass(QStringLiteral("upload"), picture.fileName);
            co_return QStringLiteral("mxc://hs/") + picture.fileName;
        }
        QString downloadUrl(const QString& contentUri) override
        {
            return QStringLiteral("http://hs/_matrix/media/v3/download/") + contentUri.mid(6);
        }
        QCoro::Task<void> saveCoverUrl(QString url) override { fake_.pass(QStringLiteral("saveCover"), url); co_return; }

    private:
        FakeWallActions& fake_;
    };
};

} // namespace tessaly::features::profile

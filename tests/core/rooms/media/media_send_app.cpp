// The app's session, room service and media upload queue in a process of
// their own, for the tests that kill it in the middle of a send. Everything
// it keeps lies in the data folder, its credentials in the credential store
// under the given service, so a second start finds the session and the
// journal the first one left.
//
//   media_send_app <data folder> <keychain service> <homeserver> <user> login <room id>
//     signs in with the password in TESSALY_APP_PASSWORD and exits 0 once
//     the room is known.
//   media_send_app <data folder> <keychain service> <homeserver> <user> enqueue <room id> <job id> <file> <mime type>
//     queues the file and prints "<stage> <job id>" at each stage of the job;
//     it stays until killed or until the job ends.
//   media_send_app <data folder> <keychain service> <homeserver> <user> resume <room id> <job id>
//     restores the session and the journal and prints "sent <job id> <event id>"
//     or "failed <job id> <reason>" once the job ended.
//   media_send_app <data folder> <keychain service> <homeserver> <user> logout <room id>
//     signs out, which leaves nothing of the account in the credential store.
//   media_send_app <data folder> <keychain service> <homeserver> <user> chat <room id>
//     reads lines from stdin: "send <text>" queues a text, sent once the one
//     before it was answered, as the composer waits; "settle <seconds>" waits
//     until no send is left unconfirmed and exits 0 (1 when some are left).
//     Prints "synced <ms since epoch>" at each sync, "sent <text>" and
//     "failed <text>: <reason>" as the sends end, and "unconfirmed <count>".
//     "read" prints the room's messages the app holds as
//     "message <sender> <body>" or "unreadable <sender>", then "read <count>".
//     The room screen's composer, as the user drives it: "open <room id>"
//     shows the room (another one is a room change) and prints
//     "opened <room id> <what the field holds>" once its draft was read;
//     "type <text>" fills the field, "return" presses Return in it.
//   media_send_app <data folder> <keychain service> <homeserver> <user> setup <room id>
//     prints "setting up" as it starts to set up secret storage, cross-signing
//     and key backup with the password, and "recovery <key>" once the key
//     would be shown to the user.
//   media_send_app <data folder> <keychain service> <homeserver> <user> gate <room id>
//     prints "gate <what the start asks for>" and, where it asks for the
//     key to be saved, "shown <the recovery key it shows>".
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_queue.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/services/spawn_task.h"
#include "core/rooms/room_sessions.h"
#include "core/security/encryption_gate_requirement.h"
#include "core/security/matrix_crypto_service.h"
#include "core/stores/draft_storage.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/storage/preferences_store.h"
#include "tests/core/rooms/media/room_screen_composer.h"
#include "tests/support/next_signal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace tessaly;
using namespace std::chrono_literals;
using core::MediaUploadJob;
using core::MediaUploadStage;

void say(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

core::MatrixService& session()
{
    return core::MatrixService::instance();
}

core::MatrixRoomService& rooms()
{
    return core::MatrixRoomService::instance(session());
}

// Signs in where the stored session does not, then syncs until the room is there.
QCoro::Task<bool> startSession(QString homeserver, QString user, QString roomId)
{
    co_await session().initialize();
    if (!session().isLoggedIn()) {
        const QString password = qEnvironmentVariable("TESSALY_APP_PASSWORD");
        if (password.isEmpty())
            co_return false;
        // The answer says whether to offer a restore, not whether the sign-in worked.
        co_await session().loginWithPassword(homeserver, user, password);
        if (!session().isLoggedIn())
            co_return false;
    }
    co_return co_await testing::holdsBy(&session().client(), &platform::matrix::MatrixClient::synced,
                                        [&] { return rooms().getRoomById(roomId).has_value(); });
}

// Prints each stage the job reaches; true once it was sent, false once it failed.
QCoro::Task<bool> followJob(core::MediaUploadQueue* queue, QString jobId)
{
    std::optional<MediaUploadStage> said;
    while (true) {
        std::optional<MediaUploadJob> job;
        for (const MediaUploadJob& each : queue->snapshot())
            if (each.id() == jobId)
                job = each;
        if (job && job->stage() != said) {
            said = job->stage();
            if (job->stage() == MediaUploadStage::sent) {
                say(QStringLiteral("sent ") + jobId + u' ' + job->eventId().value_or(QString()));
                co_return true;
            }
            if (job->failure()) {
                say(QStringLiteral("failed ") + jobId + u' ' + core::nameOf(job->failure()->reason));
                co_return false;
            }
            say(core::nameOf(job->stage()) + u' ' + jobId);
        }
        const bool changed = co_await testing::nextEmission(queue, &core::MediaUploadQueue::jobs);
        if (!changed)
            co_return false;
    }
}

QCoro::Task<int> enqueue(core::MediaUploadQueue* queue, QString roomId, QString jobId, QString path, QString mimeType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return 2;
    const QByteArray bytes = file.readAll();
    const bool image = mimeType.startsWith(QStringLiteral("image/"));
    const MediaUploadJob job =
        MediaUploadJob::queued({.id = jobId,
                                .roomId = roomId,
                                .kind = image ? core::MediaUploadKind::image : core::MediaUploadKind::file,
                                .fileName = QFileInfo(path).fileName(),
                                .mimeType = mimeType,
                                .sizeBytes = bytes.size(),
                                .createdAt = QDateTime::currentDateTimeUtc()});
    const core::MediaUploadJournalRejection outcome = co_await queue->enqueue(job, bytes);
    if (outcome != core::MediaUploadJournalRejection::none) {
        say(QStringLiteral("refused ") + core::nameOf(outcome));
        co_return 1;
    }
    const bool sent = co_await followJob(queue, jobId);
    co_return sent ? 0 : 1;
}

// The texts typed into the room one after another, each sent once the one before it was answered.
class Chat : public QObject {
public:
    explicit Chat(QString roomId) : roomId_(std::move(roomId))
    {
        connect(&session().client(), &platform::matrix::MatrixClient::synced, this, [] {
            say(QStringLiteral("synced ") + QString::number(QDateTime::currentMSecsSinceEpoch()));
        });
    }

    void command(const QString& line)
    {
        if (line.startsWith(QStringLiteral("send "))) {
            waiting_.push_back(line.mid(5));
            next();
        } else if (line.startsWith(QStringLiteral("settle "))) {
            settleBy_ = QDateTime::currentMSecsSinceEpoch() + line.mid(7).toLongLong() * 1000;
            settle();
        } else if (line == QLatin1String("read")) {
            read();
        } else if (line.startsWith(QStringLiteral("open "))) {
            core::spawn(open(this, line.mid(5)));
        } else if (line.startsWith(QStringLiteral("type "))) {
            screen().type(line.mid(5));
        } else if (line == QLatin1String("return")) {
            screen().pressReturn();
        }
    }

private:
    void next()
    {
        if (sending_ || waiting_.empty())
            return;
        sending_ = true;
        const QString text = waiting_.front();
        waiting_.pop_front();
        core::spawn(send(this, roomId_, text));
    }

    static QCoro::Task<void> send(QPointer<Chat> self, QString roomId, QString text)
    {
        try {
            co_await rooms().sendTextMessage(roomId, text);
            say(QStringLiteral("sent ") + text);
        } catch (const core::MessageSendException& failure) {
            say(QStringLiteral("failed ") + text + QStringLiteral(": ") + failure.message());
        } catch (const std::exception& failure) {
            say(QStringLiteral("failed ") + text + QStringLiteral(": ") + QString::fromUtf8(failure.what()));
        }
        if (!self)
            co_return;
        self->sending_ = false;
        self->next();
    }

    testing::RoomScreenComposer& screen()
    {
        if (!screen_)
            screen_ = std::make_unique<testing::RoomScreenComposer>();
        return *screen_;
    }

    static QCoro::Task<void> open(QPointer<Chat> self, QString roomId)
    {
        const QString field = co_await self->screen().open(roomId);
        say(QStringLiteral("opened ") + roomId + u' ' + field);
    }

    void read() const
    {
        const std::vector<core::TimelineMessage> messages = rooms().getCachedMessages(roomId_);
        for (const core::TimelineMessage& message : messages)
            say(message.type == core::MessageType::encrypted ? QStringLiteral("unreadable ") + message.senderId
                                              : QStringLiteral("message ") + message.senderId + u' ' + message.body);
        say(QStringLiteral("read ") + QString::number(messages.size()));
    }

    void settle()
    {
        const bool composing = screen_ && screen_->busy();
        const qsizetype left =
            rooms().unconfirmedSends().size() + qsizetype(waiting_.size()) + (sending_ ? 1 : 0) + (composing ? 1 : 0);
        if (left == 0 || QDateTime::currentMSecsSinceEpoch() >= settleBy_) {
            say(QStringLiteral("unconfirmed ") + QString::number(left));
            // Not every stream: stdin's lock is held by its reader.
            std::fflush(stdout);
            std::_Exit(left == 0 ? 0 : 1);
        }
        QTimer::singleShot(200, this, [this] { settle(); });
    }

    QString roomId_;
    std::deque<QString> waiting_;
    bool sending_ = false;
    qint64 settleBy_ = 0;
    std::unique_ptr<testing::RoomScreenComposer> screen_;
};

// Hands stdin's lines to the chat on the event loop; never returns.
QCoro::Task<int> chat(QString roomId)
{
    // The room is open, as on the screen, with the sends an earlier run left.
    rooms().retainRoomTimeline(roomId);
    rooms().getOrCreateTimeline(roomId);
    co_await rooms().unconfirmedSendsWritten();
    auto* texts = new Chat(roomId);
    std::thread([texts] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line);
            QMetaObject::invokeMethod(texts, [texts, command] { texts->command(command); }, Qt::QueuedConnection);
        }
    }).detach();
    co_await testing::holdsBy(&session().client(), &platform::matrix::MatrixClient::synced, [] { return false; },
                              std::chrono::hours(24));
    co_return 1;
}

QString nameOf(core::EncryptionGateRequirement requirement)
{
    switch (requirement) {
    case core::EncryptionGateRequirement::alreadyUnlocked:
        return QStringLiteral("alreadyUnlocked");
    case core::EncryptionGateRequirement::needsRestore:
        return QStringLiteral("needsRestore");
    case core::EncryptionGateRequirement::needsSetup:
        return QStringLiteral("needsSetup");
    case core::EncryptionGateRequirement::needsKeySaved:
        return QStringLiteral("needsKeySaved");
    }
    return QStringLiteral("unknown");
}

QCoro::Task<int> setUpKeys()
{
    say(QStringLiteral("setting up"));
    const QString key =
        co_await core::MatrixCryptoService::instance().bootstrapSecretStorage(qEnvironmentVariable("TESSALY_APP_PASSWORD"));
    say(QStringLiteral("recovery ") + key);
    co_return 0;
}

// What the post-login gate does at start: it finishes an interrupted set-up, then shows its key.
QCoro::Task<int> gate()
{
    core::MatrixCryptoService& crypto = core::MatrixCryptoService::instance();
    const core::EncryptionGateRequirement requirement = co_await crypto.checkEncryptionGateRequirement();
    say(QStringLiteral("gate ") + nameOf(requirement));
    if (requirement == core::EncryptionGateRequirement::needsKeySaved)
        say(QStringLiteral("shown ") + (co_await crypto.finishUnfinishedKeySetup()).value_or(QString()));
    co_return 0;
}

QCoro::Task<int> run(QStringList args)
{
    const QString& command = args.at(5);
    const QString& roomId = args.at(6);
    const bool started = co_await startSession(args.at(3), args.at(4), roomId);
    if (!started) {
        say(QStringLiteral("no session"));
        co_return 1;
    }
    if (command == QLatin1String("login"))
        co_return 0;
    if (command == QLatin1String("logout")) {
        co_await session().logout();
        co_return 0;
    }
    if (command == QLatin1String("chat"))
        co_return co_await chat(roomId);
    if (command == QLatin1String("setup"))
        co_return co_await setUpKeys();
    if (command == QLatin1String("gate"))
        co_return co_await gate();
    core::MediaUploadQueue* queue = rooms().mediaUploadQueue();
    if (command == QLatin1String("enqueue") && args.size() == 10) {
        const int outcome = co_await enqueue(queue, roomId, args.at(7), args.at(8), args.at(9));
        co_return outcome;
    }
    if (command != QLatin1String("resume") || args.size() != 8)
        co_return 2;
    const bool sent = co_await followJob(queue, args.at(7));
    co_return sent ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7)
        return 2;
    const QString folder = args.at(1);
    qputenv("XDG_DATA_HOME", folder.toUtf8());
    qputenv("TMPDIR", folder.toUtf8());
    platform::PreferencesStore::setInstanceForTesting(
        std::make_unique<platform::PreferencesStore>(folder + QStringLiteral("/preferences.ini")));
    const std::unique_ptr<plugins::SecureStoragePlugin> keychain = plugins::createKeychainSecureStorage(args.at(2));
    core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(*keychain));
    core::setCredentialStoreForTesting(keychain.get());
    core::MatrixCryptoService::install(session());
    core::RoomSessions::install(session());
    const int result = QCoro::waitFor(run(args));
    platform::PreferencesStore::instance().sync();
    // The session singletons keep requests in Qt's network threads; leave
    // without tearing them down, as the test main does.
    std::fflush(nullptr);
    std::_Exit(result);
}

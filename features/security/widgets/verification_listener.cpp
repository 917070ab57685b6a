/*
 * Follows the session's client and turns its verification requests into dialogs, one at a time. A
 * request passes the checks in onBoundRequest() and onIncomingRequest(), waits in queue_, and
 * reaches presentActive() through showTimer_ and showNext(). The dialog's result leads to
 * finishActive(), which frees the active slot and schedules the next request. An accepted request
 * keeps that slot until its verification ends. Queue entries carry the client, user and session
 * generation they came with, and are not shown once one of these has changed.
 */
#include "features/security/widgets/verification_listener.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/verification/verification_transcript.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "platform/matrix/verification_manager.h"

#include <QDateTime>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;
using platform::matrix::KeyVerification;
using platform::matrix::verification::VerificationState;

namespace {

// A request idle for this long counts as finished in isFinished(), the same limit the dialog
// applies.
constexpr long long kListenerRequestLifetimeMs = 600'000;
// Numbers, emoji, QR code shown, QR code scanned, reciprocation.
constexpr int kVerificationMethodCount = 5;

void logVerify(const QString& message)
{
    core::AppLogService::info(message, u"VERIFY"_s);
}

void warnListener(const QString& message)
{
    core::AppLogService::warn(message, u"VERIFY"_s);
}

} // namespace

VerificationListener::VerificationListener(QObject* parent)
    : VerificationListener(core::MatrixService::instance(), core::MatrixCryptoService::instance(), parent)
{
}

VerificationListener::VerificationListener(core::MatrixService& session, core::MatrixCryptoService& crypto,
                                           QObject* parent)
    : QObject(parent), session_(session), crypto_(crypto), clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(100);
    connect(&showTimer_, &QTimer::timeout, this, [this] {
        // Cleared first, so that scheduleShowNext() can start the timer again for whatever
        // showNext() leads to.
        showScheduled_ = false;
        showNext();
    });
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(400);
    connect(&retryTimer_, &QTimer::timeout, this, &VerificationListener::scheduleShowNext);
    // Repeats, and has no handler yet: watchUntilFinished() connects one for the request it
    // follows.
    watchTimer_.setInterval(400);
}

VerificationListener::~VerificationListener()
{
    // Connections go first, so no new request comes in during the releases. The entries of
    // handled_ are QPointers: a request destroyed earlier reads as null and is skipped.
    unbindClient();
    for (const auto& request : std::as_const(handled_)) {
        if (request)
            crypto_.releaseVerification(request);
    }
    if (queue_.active() && queue_.active()->request)
        crypto_.releaseVerification(queue_.active()->request);
}

void VerificationListener::componentComplete()
{
    // The state's value is ignored; rebindIfNeeded() reads client, user and generation from the
    // session itself.
    session_.subscribeState(this, [this](core::MatrixServiceState) { rebindIfNeeded(); });
}

void VerificationListener::setNavigatorReady(bool ready)
{
    if (navigatorReady_ == ready)
        return;
    navigatorReady_ = ready;
    Q_EMIT navigatorReadyChanged();
}

void VerificationListener::unbindClient()
{
    for (const auto& connection : std::as_const(clientConnections_))
        disconnect(connection);
    clientConnections_.clear();
    requestsBound_ = false;
}

void VerificationListener::rebindIfNeeded()
{
    auto* client = session_.clientOrNull();
    // Without a client the waiting requests are dropped. unbindClient() has reset requestsBound_,
    // so the next client is bound even if user and generation are the same as before.
    if (!client) {
        unbindClient();
        boundClient_ = nullptr;
        const int removed = queue_.clearPending();
        warnListener(u"Chưa gắn được listener xác minh: client chưa sẵn sàng (đã bỏ "_s + QString::number(removed) +
                     u" request đang chờ)"_s);
        return;
    }
    const int generation = session_.sessionGeneration();
    const QString userId = session_.userId().value_or(QString());
    // requestsBound_ belongs to the test because a client can be known before its verification
    // manager exists. In that case the first call connects only the sync signal; the next call
    // gets past this line, drops that connection and makes both.
    if (client == boundClient_ && generation == boundGeneration_ && userId == boundUserId_ && requestsBound_)
        return;
    unbindClient();
    if (const int removed = queue_.clearPending(); removed > 0)
        warnListener(u"Đổi client Matrix: đã bỏ "_s + QString::number(removed) + u" request xác minh đang chờ"_s);
    boundClient_ = client;
    boundGeneration_ = generation;
    boundUserId_ = userId;

    // Connected before the manager is tested, so to-device messages are recorded even while there
    // is no manager.
    clientConnections_ << connect(client, &platform::matrix::MatrixClient::synced, this,
                                  &VerificationListener::recordToDevice);
    auto* manager = client->verification();
    if (!manager)
        return; // encryption has not started yet: the next state change binds
    clientConnections_ << connect(manager, &platform::matrix::VerificationManager::requestReceived, this,
                                  &VerificationListener::onBoundRequest);
    requestsBound_ = true;
    // A request that came before the binding is handled now.
    KeyVerification* latest = nullptr;
    // Keeps the last match in the manager's list: with three requests waiting for an answer, only
    // the third is handled here.
    for (KeyVerification* request : manager->verifications()) {
        if (!request->weStarted() && request->state() == VerificationState::askAccept)
            latest = request;
    }
    if (latest)
        onBoundRequest(latest);
    logVerify(u"Đã gắn listener xác minh (methods="_s + QString::number(kVerificationMethodCount) + u")"_s);
}

void VerificationListener::recordToDevice(const platform::matrix::SyncChanges& changes)
{
    for (const auto& message : changes.toDevice) {
        const QString type = QString::fromStdString(message.type);
        // Encrypted messages are recorded as well, since the outer type does not tell whether a
        // verification step is inside.
        if (type.startsWith(u"m.key.verification."_s) || type == u"m.room.encrypted"_s)
            core::VerificationTranscript::recordToDevice(message.content, QString::fromStdString(message.sender), type);
    }
}

void VerificationListener::onBoundRequest(KeyVerification* request)
{
    // The session can move on before rebindIfNeeded() has run, so a signal from the earlier
    // binding is ignored here.
    if (boundClient_ != session_.clientOrNull() || session_.sessionGeneration() != boundGeneration_ ||
        session_.userId().value_or(QString()) != boundUserId_)
        return;
    onIncomingRequest(request);
}

void VerificationListener::onIncomingRequest(KeyVerification* request)
{
    logVerify(u"Nhận yêu cầu xác minh từ thiết bị khác: KeyVerification (dialogOpen="_s +
              (queue_.active() ? u"true"_s : u"false"_s) + u", pending="_s + QString::number(queue_.pendingCount()) +
              u")"_s);
    auto* client = session_.clientOrNull();
    if (!request || isFinished(request) || !client || client != boundClient_)
        return;
    // Only another device of this account is verified here; a request from
    // anyone else is not this dialog's to show.
    if (QString::fromStdString(request->otherUserId()) != boundUserId_) {
        logVerify(u"Bỏ qua yêu cầu xác minh không thuộc tài khoản này"_s);
        return;
    }
    const QString transaction = QString::fromStdString(request->id());
    if (!transaction.isEmpty()) {
        // Kept per client and by transaction id, so the same transaction is taken once even if it
        // comes back as another object. Requests without an id are told apart by their address in
        // handled_.
        QSet<QString>& seen = seenTransactions_[client];
        if (seen.contains(transaction))
            return;
        // The id counts as seen whatever enqueue() answers below; a request turned away by a full
        // queue is not taken again under this id.
        seen.insert(transaction);
    } else if (handled_.contains(request)) {
        return;
    }
    // Also the destructor's list of requests to release.
    handled_.insert(request, request);
    crypto_.trackVerification(*request, *client);
    crypto_.hasActiveVerification(*client);

    switch (queue_.enqueue({request, client, boundUserId_, boundGeneration_})) {
    case EnqueueResult::overflow:
        warnListener(u"Hàng đợi xác minh đầy; đã hủy request mới bằng m.timeout"_s);
        break;
    case EnqueueResult::queued:
        scheduleShowNext();
        break;
    case EnqueueResult::duplicate:
        break;
    }
}

void VerificationListener::scheduleShowNext()
{
    // Calls made while the timer runs do not restart it, so requests arriving within 100 ms share
    // one run. With a dialog or verification active nothing is scheduled; finishActive() calls
    // again once the slot is free.
    if (showScheduled_ || queue_.active() || queue_.pendingCount() == 0)
        return;
    showScheduled_ = true;
    showTimer_.start();
}

void VerificationListener::showNext()
{
    // Goes on until an entry is presented or the queue gives none. With an expired entry, one of
    // an earlier client and a good one, the first two are cleared and the third is shown. Each
    // rejected entry must leave the active slot before the next is activated.
    while (const QueuedVerification* entry = queue_.activateNext()) {
        if (!isFinished(entry->request)) {
            if (ownedByCurrentClient(*entry)) {
                presentActive(*entry);
                return;
            }
            warnListener(u"Bỏ request xác minh thuộc client Matrix cũ"_s);
        }
        queue_.clearActive();
    }
}

void VerificationListener::presentActive(const QueuedVerification& entry)
{
    auto coordinator = std::make_shared<core::VerificationCoordinator>(entry.request, clock_);
    const QString device = QString::fromStdString(entry.request->otherDeviceId());
    const QString label = device.isEmpty() ? u"Thiết bị khác"_s : device;
    if (!navigatorReady_) {
        warnListener(u"Đã nhận request xác minh nhưng chưa có navigator; sẽ thử lại"_s);
        // The entry goes back to the front to keep its turn. The retry comes after about 500 ms:
        // 400 ms here, then the 100 ms of showTimer_.
        queue_.requeueFront();
        retryTimer_.start();
        return;
    }
    logVerify(u"Hiển thị hộp thoại xác minh"_s);
    // A copy, because the ownership check lives in the dialog and is called long after this method
    // returns.
    const QueuedVerification owner = entry;
    auto* dialog = new IncomingVerificationDialogController(
        coordinator, label, [this, owner] { return ownedByCurrentClient(owner); },
        [this] { return navigatorReady_; }, clock_, this);
    dialog_ = dialog;
    // Guarded, as the request may be destroyed while the dialog is open; isFinished() treats null
    // as finished.
    const QPointer<KeyVerification> request = entry.request;
    connect(dialog, &IncomingVerificationDialogController::finished, this,
            [this, request](IncomingDialogResult result) { onDialogFinished(request, result); });
    Q_EMIT dialogRequested(dialog);
}

void VerificationListener::onDialogFinished(QPointer<KeyVerification> request, IncomingDialogResult result)
{
    // An accepted request goes on in the emoji verification, so it is watched and holds back the
    // next dialog. Any other result, or a request already over, frees the slot at once.
    if (result == IncomingDialogResult::accepted && !isFinished(request))
        watchUntilFinished(request);
    else
        finishActive(request);
}

void VerificationListener::watchUntilFinished(QPointer<KeyVerification> request)
{
    // Removes the handler of an earlier request; otherwise both would run on each timeout.
    watchTimer_.disconnect(this);
    connect(&watchTimer_, &QTimer::timeout, this, [this, request] {
        const auto& active = queue_.active();
        // Keeps watching only while all three hold, so a changed account ends the watch as surely
        // as a finished verification.
        if (active && !isFinished(request) && ownedByCurrentClient(*active))
            return;
        watchTimer_.stop();
        watchTimer_.disconnect(this);
        finishActive(request);
    });
    watchTimer_.start();
}

void VerificationListener::finishActive(const KeyVerification* request)
{
    const auto& active = queue_.active();
    // A late call for a request that is no longer active must not clear its successor. A null
    // request matches an active entry whose request is null too; the slot is then freed with
    // nothing to release.
    if (!active || active->request != request)
        return;
    if (active->request)
        crypto_.releaseVerification(active->request);
    // Must come before scheduling, which does nothing while an entry is active.
    queue_.clearActive();
    scheduleShowNext();
}

bool VerificationListener::ownedByCurrentClient(const QueuedVerification& entry) const
{
    auto* client = session_.clientOrNull();
    // The generation is compared too, so a new session of the same user on the same client object
    // still counts as another owner.
    return entry.client && entry.client == client && session_.userId().value_or(QString()) == entry.userId &&
           session_.sessionGeneration() == entry.sessionGeneration;
}

bool VerificationListener::isFinished(const KeyVerification* request) const
{
    if (!request)
        return true;
    const VerificationState state = request->state();
    return state == VerificationState::done || state == VerificationState::error ||
           clock_() - request->lastActivity() >= kListenerRequestLifetimeMs;
}

} // namespace tessaly::features::security

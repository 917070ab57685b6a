/*
 * Moves one user's consent and templates between the local vault entry and the directory room and
 * account data on the server. Operations that need the server ask the factory for a backend of
 * their own, where null means there is no usable connection. Granting sends to the room first and
 * stores locally afterwards; withdrawing tries the server, then drops the local data whatever
 * happened and leaves a mark if something is still owed. Maintenance finishes such withdrawals,
 * purges lapsed consents and otherwise syncs.
 */
#include "core/face/face_tag_service.h"

#include "core/face/face_directory_exception.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {
namespace {

using Mutation = std::function<void(FaceTagEntry&)>;

QString consentMetaStatus(const std::optional<nlohmann::ordered_json>& meta)
{
    // Missing or malformed account data gives an empty status, which matches neither "revoked" nor
    // "granted", so reconcile changes nothing.
    if (!meta || !meta->is_object())
        return {};
    const auto status = meta->find("status");
    return status != meta->end() && status->is_string() ? QString::fromStdString(status->get<std::string>())
                                                        : QString();
}

bool isLive(FaceConsentStatus status)
{
    // A consent due for renewal still counts, so syncing goes on until it really lapses.
    return status == FaceConsentStatus::active || status == FaceConsentStatus::renewalDue;
}

} // namespace

FaceTagService::FaceTagService(QString userId, std::shared_ptr<EncryptedJsonVault> vault, FaceEngine* engine,
                               BackendFactory backendFactory, Clock clock)
    : userId_(std::move(userId))
    , vault_(std::move(vault))
    , engine_(engine)
    , backendFactory_(std::move(backendFactory))
    , clock_(std::move(clock))
{
}

std::shared_ptr<EncryptedJsonVault> FaceTagService::sharedVault()
{
    // Created on the first call and shared from then on, so services of successive users work on
    // one vault object, each under its own user id.
    static const auto vault = std::make_shared<EncryptedJsonVault>(QStringLiteral("face_tag"));
    return vault;
}

QCoro::Task<FaceTagEntry> FaceTagService::read()
{
    const std::optional<StoreJson> stored = co_await vault_->read(userId_);
    co_return FaceTagEntry::from(stored);
}

QCoro::Task<FaceTagEntry> FaceTagService::update(std::function<void(FaceTagEntry&)> mutation)
{
    // The mutation is applied to the entry the vault hands over at write time, not to one read
    // earlier. A sync that read the entry before its network calls thus changes only the directory
    // keys and keeps a consent stored in between.
    const EncryptedJsonVault::Updater updater = [mutation](const std::optional<StoreJson>& current) {
        FaceTagEntry entry = FaceTagEntry::from(current);
        mutation(entry);
        return entry.json;
    };
    const StoreJson stored = co_await vault_->update(userId_, updater);
    co_return FaceTagEntry::from(stored);
}

FaceTagState FaceTagService::stateOf(const FaceTagEntry& entry) const
{
    // One clock reading serves the whole state, so the consent and the colleagues are judged at
    // the same instant.
    const QDateTime now = clock_();
    FaceTagState state;
    state.consent = entry.consent();
    state.status = state.consent ? state.consent->statusAt(now) : FaceConsentStatus::off;
    state.templateCount = static_cast<int>(entry.mine().size());
    for (const auto& [userId, colleague] : entry.directory()) {
        // Expired colleagues stay in the stored directory until a sync replaces it, so they are
        // left out of the count here. One that expires exactly now is no longer counted.
        if (colleague.expires > now)
            ++state.directorySize;
    }
    state.lastSync = entry.synced();
    return state;
}

QCoro::Task<FaceTagState> FaceTagService::loadState()
{
    FaceTagEntry entry = co_await read();
    // Loading is not read-only: this step may purge the vault entry or store an adopted consent.
    entry = co_await reconcile(std::move(entry));
    co_return stateOf(entry);
}

QCoro::Task<FaceTagEntry> FaceTagService::reconcile(FaceTagEntry entry)
{
    const std::unique_ptr<FaceDirectoryBackend> backend = backendFactory_ ? backendFactory_() : nullptr;
    if (!backend)
        co_return entry;
    std::exception_ptr failure;
    try {
        const std::optional<nlohmann::ordered_json> meta = backend->getAccountConsentMeta();
        const QString status = consentMetaStatus(meta);
        // A revocation elsewhere removes the whole local entry, the cached directory included.
        // Templates are checked too, so they go even if no consent is readable. An entry that
        // holds only a withdrawal mark is left alone, because that withdrawal still has to be
        // finished.
        if (status == QLatin1String("revoked") && (entry.consent() || entry.hasMine())) {
            co_await vault_->remove(userId_);
            // The local copy is reset with the vault, so the state built from it reads as off.
            entry = FaceTagEntry();
        } else if (status == QLatin1String("granted") && !entry.consent() && !entry.pendingWithdrawal()) {
            // Only the consent travels between devices; templates are made on
            // each. A grant this device withdrew is still there until its
            // withdrawal reached the server.
            if (const std::optional<FaceConsentRecord> adopted = adoptableFaceConsent(*meta, clock_())) {
                const FaceConsentRecord record = *adopted;
                const Mutation adopt = [record](FaceTagEntry& stored) { stored.setConsent(record); };
                entry = co_await update(adopt);
            }
        }
    } catch (...) {
        // A failure here does not fail the load; the state is built from the entry as it stands.
        failure = std::current_exception();
    }
    if (failure)
        debugConsole(QStringLiteral("ℹ️ loadState sync account consent note: ") + describeError(failure));
    co_return entry;
}

QCoro::Task<FaceTagState> FaceTagService::maintain()
{
    const FaceTagEntry entry = co_await read();
    const std::optional<FaceConsentRecord> consent = entry.consent();
    // An owed withdrawal comes first and excludes a sync in the same run, so templates are not
    // published while they are being withdrawn.
    if (const std::optional<QDateTime> withdrawn = entry.pendingWithdrawal()) {
        co_await completePendingWithdrawal(*withdrawn);
    } else if (consent && consent->mustPurgeAt(clock_())) {
        try {
            co_await withdraw();
        } catch (...) {
            // Tried again by the next maintenance; the local entry is gone already.
        }
    } else {
        // Loaded before syncing because reconciling can change the consent. If another device
        // revoked it, the status is now off and no sync follows.
        const FaceTagState state = co_await loadState();
        std::exception_ptr failure;
        if (isLive(state.status)) {
            try {
                co_await sync();
            } catch (...) {
                // A failed sync is only logged, so maintenance still returns a state, with the
                // directory of the last good sync.
                failure = std::current_exception();
            }
        }
        if (failure)
            debugConsole(QStringLiteral("⚠️ FaceTagService.sync: ") + describeError(failure));
    }
    // Loaded again because the branches above may have changed the entry, for instance its last
    // sync time.
    const FaceTagState fresh = co_await loadState();
    co_return fresh;
}

QCoro::Task<void> FaceTagService::sync()
{
    const std::unique_ptr<FaceDirectoryBackend> backend = backendFactory_ ? backendFactory_() : nullptr;
    if (!backend)
        co_return;
    // Syncing does not create or join a room; only enable does. Without a joined room the cached
    // directory and its sync time stay as they are.
    const std::optional<QString> roomId = backend->joinedRoomId();
    if (!roomId)
        co_return;
    const std::vector<FaceDirectoryEvent> events = co_await backend->loadEvents(*roomId);
    const std::set<QString> members = co_await backend->joinedMembers(*roomId);
    const QDateTime now = clock_();
    FaceDirectory directory = buildFaceDirectory(events, members, now);
    // The user is not their own colleague. suggest adds them back from the local templates, and
    // the directory size counts others only.
    directory.erase(userId_);

    const FaceTagEntry entry = co_await read();
    const std::optional<FaceConsentRecord> consent = entry.consent();
    const std::vector<FaceVector> mine = entry.mine();
    // Republishing needs an unexpired consent and local templates. A device that merely adopted
    // the consent has none and sends nothing. The content carries the consent's existing expiry,
    // so publishing again does not prolong it.
    if (consent && !mine.empty() && consent->expiresAt > now && shouldRepublishFaceTemplate(events, userId_)) {
        co_await backend->send(*roomId, QString::fromLatin1(kFaceTemplateEventType),
                               buildFaceTemplateContent(consent->version, now, consent->expiresAt, mine));
    }
    // Reached only when loading and any sending succeeded; an error before this leaves the old
    // directory and sync time in place.
    const Mutation store = [directory, now](FaceTagEntry& stored) { stored.setDirectory(directory, now); };
    co_await update(store);
}

QCoro::Task<void> FaceTagService::redactOwnTemplates(FaceDirectoryBackend& backend, QString roomId,
                                                     std::optional<QString> keep)
{
    const std::vector<FaceDirectoryEvent> events = co_await backend.loadEvents(roomId);
    // With `keep` empty the id comparison is false for every event, so all of the user's templates
    // are redacted. Events already redacted are skipped, so a run cut short by an error can be
    // repeated and carries on with the rest.
    for (const FaceDirectoryEvent& event : events) {
        if (event.sender != userId_ || event.type != QLatin1String(kFaceTemplateEventType) || event.redacted
            || event.eventId == keep)
            continue;
        co_await backend.redact(roomId, event.eventId);
    }
}

QCoro::Task<void> FaceTagService::enable(std::vector<FaceVector> templates)
{
    const std::unique_ptr<FaceDirectoryBackend> backend = backendFactory_ ? backendFactory_() : nullptr;
    if (!backend)
        throw FaceDirectoryException(QStringLiteral("Chưa kết nối máy chủ."));
    // The consent, the published template and the account data share this one time.
    const QDateTime now = clock_();
    const FaceConsentRecord record = FaceConsentRecord::granted(now);
    // Nothing is stored before the room took the new template.
    const QString roomId = co_await backend->joinOrCreate();
    const std::optional<QString> sent =
        co_await backend->send(roomId, QString::fromLatin1(kFaceTemplateEventType),
                               buildFaceTemplateContent(record.version, now, record.expiresAt, templates));

    // The new template is already in the room, so failing to redact older ones is logged and does
    // not stop the grant.
    std::exception_ptr failure;
    try {
        // Without the new event's id the older ones cannot be told from it.
        if (sent)
            co_await redactOwnTemplates(*backend, roomId, sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        debugConsole(QStringLiteral("⚠️ FaceTagService: không thu hồi được mẫu cũ: ") + describeError(failure));

    // Clearing the mark and setting the consent and templates form one update, so the stored entry
    // does not show a half-made grant.
    const Mutation grant = [record, templates](FaceTagEntry& stored) {
        // The new grant supersedes a withdrawal still owed to the server.
        stored.clearPendingWithdrawal();
        stored.setConsent(record);
        stored.setMine(templates);
    };
    co_await update(grant);

    // Reset because it may still hold the redaction error, which would otherwise be logged a
    // second time below.
    failure = nullptr;
    try {
        co_await backend->setAccountConsentMeta(grantedFaceConsentMeta(record, now));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        debugConsole(QStringLiteral("ℹ️ enable setAccountConsentMeta note: ") + describeError(failure));

    // An error raised here reaches the caller although the consent and templates are already
    // stored and published, so a throw from enable does not mean it was undone.
    co_await sync();
}

QCoro::Task<void> FaceTagService::renew()
{
    // Renewal is a fresh grant with the stored templates: enable sends them with a new expiry and
    // redacts the previous events. A device without templates has nothing to send and must enrol.
    std::vector<FaceVector> mine = co_await getMyTemplates();
    if (mine.empty())
        throw FaceDirectoryException(QStringLiteral("Chưa có mẫu — hãy đăng ký lại."));
    co_await enable(std::move(mine));
}

QCoro::Task<std::optional<QString>> FaceTagService::withdrawOnServer(FaceDirectoryBackend& backend, QDateTime at)
{
    std::exception_ptr failure;
    try {
        // Without a joined room, as when an earlier attempt left it but could not write the
        // account data, only the account data remains to be done.
        if (const std::optional<QString> roomId = backend.joinedRoomId()) {
            // Leaving comes last, because redacting and sending need membership of the room.
            co_await redactOwnTemplates(backend, *roomId, std::nullopt);
            co_await backend.send(*roomId, QString::fromLatin1(kFaceWithdrawnEventType),
                                  buildFaceWithdrawnContent(at));
            co_await backend.leave(*roomId);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // After a room failure the account data is not marked as revoked, so it may still say
    // "granted". The withdrawal mark keeps reconcile from adopting that grant again.
    if (failure)
        co_return describeError(failure);
    // The backend logged why it was not written.
    const bool revoked = co_await backend.setAccountConsentMeta(revokedFaceConsentMeta(at));
    co_return revoked ? std::nullopt : std::optional<QString>(QString());
}

QCoro::Task<void> FaceTagService::withdraw()
{
    const std::unique_ptr<FaceDirectoryBackend> backend = backendFactory_ ? backendFactory_() : nullptr;
    const QDateTime now = clock_();
    // Nothing reaches the server without a backend, so the withdrawal is not complete.
    std::optional<QString> serverFailure = QStringLiteral("Chưa kết nối máy chủ.");
    if (backend)
        serverFailure = co_await withdrawOnServer(*backend, now);
    if (serverFailure) {
        // Everything local goes; the mark keeps the grant still on the server
        // from being adopted back until maintenance finished the withdrawal.
        const EncryptedJsonVault::Updater mark = [now](const std::optional<StoreJson>& current) {
            // The first withdrawal time is kept. If one attempt failed at 10:00 and another fails
            // at 11:00, the mark still says 10:00.
            const std::optional<QDateTime> earlier = FaceTagEntry::from(current).pendingWithdrawal();
            return FaceTagEntry::withdrawalPending(earlier.value_or(now)).json;
        };
        co_await vault_->update(userId_, mark);
    } else {
        co_await vault_->remove(userId_);
    }
    // Only a failure in the room fails the withdrawal; the account data is written again later.
    if (!serverFailure || serverFailure->isEmpty())
        co_return;
    // By now the local data is gone, so this error reports only what is left to do in the room.
    debugConsole(QStringLiteral("⚠️ FaceTagService.withdraw: ") + *serverFailure);
    throw FaceDirectoryException(QStringLiteral("Đã xoá dữ liệu trên máy, nhưng chưa thu hồi xong trên máy chủ (")
                                 + *serverFailure
                                 + QStringLiteral("). Mẫu đã hết hiệu lực với bạn; hãy thử \"Rút lại\" lần nữa khi "
                                                  "có mạng."));
}

QCoro::Task<void> FaceTagService::completePendingWithdrawal(QDateTime at)
{
    const std::unique_ptr<FaceDirectoryBackend> backend = backendFactory_ ? backendFactory_() : nullptr;
    if (!backend)
        co_return;
    // The time from the mark is passed on, so the server records when the user withdrew, not when
    // the retry got through.
    const std::optional<QString> failure = co_await withdrawOnServer(*backend, at);
    // Any failure, including the empty text for unwritten account data, keeps the mark, and the
    // next maintenance tries again.
    if (failure) {
        if (!failure->isEmpty())
            debugConsole(QStringLiteral("⚠️ FaceTagService.withdraw: ") + *failure);
        co_return;
    }
    // Only the mark is removed: a consent given meanwhile stays.
    const Mutation done = [](FaceTagEntry& stored) { stored.clearPendingWithdrawal(); };
    const FaceTagEntry left = co_await update(done);
    // An entry that held nothing but the mark is now empty and is removed; one with a newer
    // consent is kept.
    if (left.json.empty())
        co_await vault_->remove(userId_);
}

QCoro::Task<std::vector<FaceVector>> FaceTagService::getMyTemplates()
{
    const FaceTagEntry entry = co_await read();
    co_return entry.mine();
}

} // namespace tessaly::core

/*
 * Keeps all drafts of one owner in a single sealed JSON blob, so changing one draft rewrites them
 * all. save, load and clearMatching take the owner's turn in chains_ and then run their InTurn
 * coroutine, whose failures surface as DraftUnavailable. Beside the blob, session_ holds drafts in
 * memory without that lock, and loadSession prefers them to the disk. Writers pass the epoch they
 * started under; purge raises it, which turns late saves and clears into no-ops.
 */
#include "core/stores/encrypted_draft_store.h"

#include "core/services/app_log_service.h"
#include "core/utils/await_all.h"
#include "core/utils/base64_text.h"
#include "core/stores/data_key.h"
#include "core/stores/durable_failure.h"
#include "core/utils/error_type_name.h"
#include "core/utils/server_reply_id.h"
#include "core/stores/stored_blob.h"

#include <vector>

namespace tessaly::core {

using platform::crypto::MediaUploadCipher;
using platform::crypto::MediaUploadSealed;

namespace {

SealedDataNames namesOf(const DraftOwner& owner)
{
    return sealedDataNames(QLatin1StringView("drafts"), owner.storageNamespace());
}

// Limits count UTF-8 bytes, not QString's UTF-16 units: "ệ" is one unit but three bytes.
qsizetype utf8Length(const QString& text)
{
    return text.toUtf8().size();
}

std::string scopeMember(const DraftScope& scope)
{
    return scope.id().toStdString();
}

std::optional<QString> optionalText(const StoreJson& value)
{
    if (value.is_null())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

// Lenient, unlike the checks on text and reply id: a missing or non-string id reads as a draft
// that is not being sent.
std::optional<QString> sendTransactionIdOf(const StoreJson& entry)
{
    const auto id = entry.find("sendTransactionId");
    if (id == entry.end() || !id->is_string())
        return std::nullopt;
    return QString::fromStdString(id->get<std::string>());
}

// The by-value parameter lives in the coroutine frame, so the flusher's captures survive its
// suspensions even if it is unregistered meanwhile.
QCoro::Task<void> runFlusher(EncryptedDraftStore::Flusher flusher)
{
    co_await flusher();
}

} // namespace

EncryptedDraftStore::EncryptedDraftStore(std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys)
    : data_(std::move(data)), keys_(keys)
{
}

EncryptedDraftStore& EncryptedDraftStore::instance()
{
    static EncryptedDraftStore store(receiptDataStorage(), receiptKeyStorage());
    return store;
}

QCoro::Task<void> EncryptedDraftStore::save(DraftScope scope, TextDraft draft, quint64 epoch)
{
    // Held until the coroutine ends. Without it two saves for one owner could read the same map,
    // and the second write would lose the first one's draft.
    const KeyedAsyncMutex::Lock turn = co_await chains_.lock(scope.owner().storageNamespace());
    co_await orDraftUnavailable(saveInTurn(scope, draft, epoch));
}

QCoro::Task<void> EncryptedDraftStore::saveInTurn(DraftScope scope, TextDraft draft, quint64 epoch)
{
    // Checked once the turn is held, because purge may have run while this save was queued. A
    // purge that starts later waits for the turn and then deletes what was written here.
    if (this->epoch(scope.owner()) != epoch)
        co_return;
    const bool replyTooLong = draft.replyEventId && draft.replyEventId->size() > kMaxReplyIdLength;
    if (utf8Length(draft.text) > kMaxTextBytes || replyTooLong)
        throw DraftUnavailable();
    StoreJson drafts = co_await readDrafts(scope.owner());
    const std::string member = scopeMember(scope);
    if (draft.isEmpty()) {
        drafts.erase(member);
    } else {
        // The cap stops new scopes only: with kMaxDrafts entries stored, an existing draft can
        // still be changed or erased.
        if (!drafts.contains(member) && qsizetype(drafts.size()) >= kMaxDrafts)
            throw DraftUnavailable();
        StoreJson entry = StoreJson::object();
        entry["text"] = draft.text.toStdString();
        // A reply id that isServerReplyId rejects is stored as null and the text is kept;
        // loadInTurn applies the same test on the way out.
        entry["replyEventId"] =
            isServerReplyId(draft.replyEventId) ? StoreJson(draft.replyEventId->toStdString()) : StoreJson(nullptr);
        if (draft.sendTransactionId)
            entry["sendTransactionId"] = draft.sendTransactionId->toStdString();
        drafts[member] = std::move(entry);
    }
    co_await writeDrafts(scope.owner(), std::move(drafts));
}

QCoro::Task<std::optional<TextDraft>> EncryptedDraftStore::load(DraftScope scope)
{
    const KeyedAsyncMutex::Lock turn = co_await chains_.lock(scope.owner().storageNamespace());
    co_return co_await orDraftUnavailable(loadInTurn(scope));
}

QCoro::Task<std::optional<TextDraft>> EncryptedDraftStore::loadInTurn(DraftScope scope)
{
    const StoreJson drafts = co_await readDrafts(scope.owner());
    const auto entry = drafts.find(scopeMember(scope));
    if (entry == drafts.end())
        co_return std::nullopt;
    // A damaged entry raises instead of passing for "no draft", so callers can tell the two apart.
    if (!entry->is_object() || !entry->contains("text") || !entry->at("text").is_string()
        || !entry->contains("replyEventId")
        || !(entry->at("replyEventId").is_string() || entry->at("replyEventId").is_null()))
        throw DraftUnavailable();
    TextDraft draft{QString::fromStdString(entry->at("text").get<std::string>()),
                    optionalText(entry->at("replyEventId")), sendTransactionIdOf(*entry)};
    if (utf8Length(draft.text) > kMaxTextBytes)
        throw DraftUnavailable();
    if (!isServerReplyId(draft.replyEventId))
        draft.replyEventId.reset();
    co_return draft;
}

QCoro::Task<std::optional<TextDraft>> EncryptedDraftStore::loadSession(DraftScope scope)
{
    const auto owner = session_.constFind(scope.owner().storageNamespace());
    if (owner != session_.cend()) {
        const auto kept = owner->constFind(scope.id());
        // A kept empty draft means "cleared in this session": it answers nothing without asking
        // the disk, where an older copy may still lie.
        if (kept != owner->cend())
            co_return kept->isEmpty() ? std::nullopt : std::optional<TextDraft>(*kept);
    }
    std::optional<TextDraft> draft;
    std::exception_ptr failure;
    try {
        draft = co_await load(scope);
    } catch (...) {
        failure = std::current_exception();
    }
    // The caller sees a failed load as no draft; the log is the only trace of the difference.
    if (failure)
        reportUnavailable(scope.owner(), failure);
    co_return draft;
}

void EncryptedDraftStore::retainSession(const DraftScope& scope, const TextDraft& draft, quint64 epoch)
{
    // A stale epoch is ignored, so a late caller cannot refill the memory that purge emptied.
    // Empty drafts are stored too, as loadSession's marker for a cleared scope.
    if (this->epoch(scope.owner()) == epoch)
        session_[scope.owner().storageNamespace()].insert(scope.id(), draft);
}

void EncryptedDraftStore::clearSessionMatching(const DraftScope& scope, const TextDraft& draft, quint64 epoch)
{
    if (this->epoch(scope.owner()) != epoch)
        return;
    const auto owner = session_.constFind(scope.owner().storageNamespace());
    if (owner == session_.cend())
        return;
    const auto kept = owner->constFind(scope.id());
    // Overwrites with an empty draft, since removing the entry would let loadSession fall back to
    // the disk copy. If "a" was sent and "ab" is now held, nothing matches and the newer text
    // stays.
    if (kept != owner->cend() && kept->matches(draft))
        retainSession(scope, TextDraft(), epoch);
}

QCoro::Task<bool> EncryptedDraftStore::clearMatching(DraftScope scope, TextDraft draft, quint64 epoch)
{
    const KeyedAsyncMutex::Lock turn = co_await chains_.lock(scope.owner().storageNamespace());
    co_return co_await orDraftUnavailable(clearMatchingInTurn(scope, draft, epoch));
}

// True means the stored draft equalled the given one in text, reply and transaction id and was
// erased. False means nothing was written: a stale epoch, no usable entry, or a different draft.
QCoro::Task<bool> EncryptedDraftStore::clearMatchingInTurn(DraftScope scope, TextDraft draft, quint64 epoch)
{
    if (this->epoch(scope.owner()) != epoch)
        co_return false;
    StoreJson drafts = co_await readDrafts(scope.owner());
    const std::string member = scopeMember(scope);
    const auto entry = drafts.find(member);
    if (entry == drafts.end() || !entry->is_object())
        co_return false;
    // Missing members take defaults here, where loadInTurn would raise; a mistyped text or reply
    // id still throws.
    const TextDraft stored{QString::fromStdString(entry->value("text", std::string())),
                           optionalText(entry->value("replyEventId", StoreJson(nullptr))), sendTransactionIdOf(*entry)};
    if (!stored.matches(draft))
        co_return false;
    drafts.erase(member);
    co_await writeDrafts(scope.owner(), std::move(drafts));
    co_return true;
}

DraftClaim EncryptedDraftStore::claim(const DraftScope& scope)
{
    // The newest claim replaces the older one: if one caller holds 7 and the next gets 8, owns
    // turns false for 7.
    claims_.insert(claimKey(scope), ++lastClaim_);
    return DraftClaim(lastClaim_);
}

bool EncryptedDraftStore::owns(const DraftScope& scope, const DraftClaim& token) const
{
    return claims_.value(claimKey(scope)) == token.id_;
}

QString EncryptedDraftStore::claimKey(const DraftScope& scope)
{
    // Both halves are hex digests, so the colon cannot occur inside either.
    return scope.owner().storageNamespace() + u':' + scope.id();
}

quint64 EncryptedDraftStore::epoch(const DraftOwner& owner) const
{
    // An owner that was not purged yet has epoch 0.
    return epochs_.value(owner.storageNamespace());
}

QCoro::Task<void> EncryptedDraftStore::purge(DraftOwner owner)
{
    const QString ns = owner.storageNamespace();
    // Raised before waiting for the turn, so queued saves stop at their epoch check and a late
    // retainSession cannot undo the clearing below.
    ++epochs_[ns];
    session_.remove(ns);
    warned_.remove(ns);
    // Lets a write in progress finish first; its blob would otherwise land after the deletion.
    const KeyedAsyncMutex::Lock turn = co_await chains_.lock(ns);
    co_await orDraftUnavailable(destroySealedData(data_, keys_, namesOf(owner)));
}

int EncryptedDraftStore::registerFlusher(Flusher flusher)
{
    const int id = nextFlusherId_++;
    flushers_.emplace(id, std::move(flusher));
    return id;
}

void EncryptedDraftStore::unregisterFlusher(int id)
{
    flushers_.erase(id);
}

QCoro::Task<void> EncryptedDraftStore::flushAll()
{
    // A flusher may unregister itself (or another) while they start.
    const std::map<int, Flusher> flushers = flushers_;
    std::vector<QCoro::Task<void>> running;
    running.reserve(flushers.size());
    // A QCoro task starts when it is created, so the flushers run side by side. An exception stays
    // in its own task and does not keep the rest from starting.
    for (const auto& [id, flusher] : flushers)
        running.push_back(runFlusher(flusher));
    co_await awaitAll(std::move(running));
}

void EncryptedDraftStore::reportUnavailable(const DraftOwner& owner, const std::exception_ptr& error)
{
    // One warning per owner until purge lifts the mark. Only the error's type name is logged, not
    // its message.
    if (warned_.contains(owner.storageNamespace()))
        return;
    warned_.insert(owner.storageNamespace());
    AppLogService::warn(QStringLiteral("DRAFT_DURABLE_UNAVAILABLE: session memory retained; ") + errorTypeName(error),
                        QStringLiteral("DRAFT"));
}

QCoro::Task<StoreJson> EncryptedDraftStore::readDrafts(DraftOwner owner)
{
    const std::optional<QString> blob = data_->read(namesOf(owner).blob);
    if (!blob)
        co_return StoreJson::object();
    // Checked before parsing and decoding, so an oversized record costs no further work.
    if (blob->size() > kMaxBlobLength)
        throw DraftUnavailable();
    const std::optional<StoredBlobTexts> texts = parseStoredBlob(*blob);
    if (!texts)
        throw DraftUnavailable();
    // No key is created here: a new one could not open an existing blob, so a missing key is a
    // failure and not an empty store.
    const std::optional<MediaUploadCipher> cipher =
        co_await dataKeyCipher(keys_, namesOf(owner).key, KeyCreation::none);
    if (!cipher)
        throw DraftUnavailable();
    const MediaUploadSealed sealed{decodeBase64(texts->iv), decodeBase64(texts->cipher)};
    const std::optional<QByteArray> plaintext = cipher->open(sealed);
    if (!plaintext)
        throw DraftUnavailable();
    StoreJson json = parsePlaintext(*plaintext);
    const std::string ns = owner.storageNamespace().toStdString();
    // The namespace sealed inside must match, so a blob moved under another owner's name is
    // refused even if its key moved along.
    if (!json.is_object() || !json.contains("owner") || json["owner"] != ns || !json.contains("drafts")
        || !json["drafts"].is_object())
        throw DraftUnavailable();
    co_return std::move(json["drafts"]);
}

QCoro::Task<void> EncryptedDraftStore::writeDrafts(DraftOwner owner, StoreJson drafts)
{
    // Erasing the last draft deletes the blob, while the data key stays for the next save.
    if (drafts.empty()) {
        data_->remove(namesOf(owner).blob);
        co_return;
    }
    StoreJson plaintext = StoreJson::object();
    plaintext["owner"] = owner.storageNamespace().toStdString();
    plaintext["drafts"] = std::move(drafts);
    const QByteArray bytes = encodePlaintext(plaintext);
    if (bytes.size() > kMaxPlaintextBytes)
        throw DraftUnavailable();
    // Size and key are settled before the write, so a failure in either leaves the previous blob
    // in place.
    const std::optional<MediaUploadCipher> cipher =
        co_await dataKeyCipher(keys_, namesOf(owner).key, KeyCreation::createVerified);
    data_->write(namesOf(owner).blob, encodeStoredBlob(cipher->seal(bytes)));
}

} // namespace tessaly::core

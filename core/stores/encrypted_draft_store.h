#pragma once

#include "core/utils/compact_json.h"
#include "core/stores/draft_owner.h"
#include "core/stores/draft_storage.h"
#include "core/utils/keyed_async_mutex.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <exception>
#include <functional>
#include <map>
#include <optional>

namespace tessaly::core {

// A composer session's hold on a draft scope; the latest claim owns it.
class DraftClaim {
public:
    bool operator==(const DraftClaim&) const = default;

private:
    friend class EncryptedDraftStore;
    explicit DraftClaim(quint64 id) : id_(id) {}
    quint64 id_;
};

// Every account's composer drafts, sealed on the device, with an in-memory
// copy per open composer so typing survives a failing durable store.
// Operations that touch the durable store run one at a time per owner, in
// call order, and fail only with DraftUnavailable. Each owner has a write
// epoch that a purge moves on; work carrying an older epoch writes nothing.
class EncryptedDraftStore {
public:
    using Flusher = std::function<QCoro::Task<void>()>;

    static constexpr qsizetype kMaxTextBytes = 65536;
    static constexpr qsizetype kMaxReplyIdLength = 4096;
    static constexpr qsizetype kMaxDrafts = 200;
    static constexpr qsizetype kMaxPlaintextBytes = 2 * 1024 * 1024;
    static constexpr qsizetype kMaxBlobLength = 18'000'000;

    EncryptedDraftStore(std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys);
    static EncryptedDraftStore& instance();

    // Stores the draft, or removes the scope's entry for the empty draft.
    QCoro::Task<void> save(DraftScope scope, TextDraft draft, quint64 epoch);
    QCoro::Task<std::optional<TextDraft>> load(DraftScope scope);
    // Session memory first (an empty draft there hides the durable one);
    // never fails, a durable failure is reported and gives nothing.
    QCoro::Task<std::optional<TextDraft>> loadSession(DraftScope scope);
    void retainSession(const DraftScope& scope, const TextDraft& draft, quint64 epoch);
    void clearSessionMatching(const DraftScope& scope, const TextDraft& draft, quint64 epoch);
    // Removes the durable draft only if it still is the sent one.
    QCoro::Task<bool> clearMatching(DraftScope scope, TextDraft draft, quint64 epoch);

    DraftClaim claim(const DraftScope& scope);
    bool owns(const DraftScope& scope, const DraftClaim& token) const;

    quint64 epoch(const DraftOwner& owner) const;
    quint64 writeEpoch(const DraftOwner& owner) const { return epoch(owner); }
    // Moves the epoch on at once, then destroys the durable drafts and key.
    QCoro::Task<void> purge(DraftOwner owner);

    // The id unregisters the flusher.
    int registerFlusher(Flusher flusher);
    void unregisterFlusher(int id);
    // Runs every flusher at once; fails with the first failure after all ended.
    QCoro::Task<void> flushAll();

    // Logs once per owner (until its purge) that only session memory is left.
    void reportUnavailable(const DraftOwner& owner, const std::exception_ptr& error);

private:
    QCoro::Task<void> saveInTurn(DraftScope scope, TextDraft draft, quint64 epoch);
    QCoro::Task<std::optional<TextDraft>> loadInTurn(DraftScope scope);
    QCoro::Task<bool> clearMatchingInTurn(DraftScope scope, TextDraft draft, quint64 epoch);
    QCoro::Task<StoreJson> readDrafts(DraftOwner owner);
    QCoro::Task<void> writeDrafts(DraftOwner owner, StoreJson drafts);
    static QString claimKey(const DraftScope& scope);

    std::shared_ptr<const SealedBlobStorage> data_;
    SecureDraftKeys keys_;
    KeyedAsyncMutex chains_;
    QHash<QString, quint64> epochs_;
    QHash<QString, quint64> claims_;
    quint64 lastClaim_ = 0;
    std::map<int, Flusher> flushers_;
    int nextFlusherId_ = 0;
    QHash<QString, QHash<QString, TextDraft>> session_;
    QSet<QString> warned_;
};

} // namespace tessaly::core

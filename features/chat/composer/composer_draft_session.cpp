/*
 * Carries composer changes into a draft and that draft into the store. A change or new reply
 * updates draft_, hands it to session memory and restarts the timer; the timer, a lifecycle
 * change, edit mode, a send or disposal calls flush(), which starts the durable save and swaps in
 * a new pendingSave_ gate. A send runs captureSendSnapshot() first and finishSend() with the same
 * draft afterwards. Writes depend on the lease and epoch taken at construction, while revision_
 * tells late loads and send results whether the composer moved on.
 */
#include "features/chat/composer/composer_draft_session.h"

#include "core/services/guarded_zone.h"
#include "core/utils/server_reply_id.h"

#include <QCoroTimer>

namespace tessaly::features::chat {
namespace {

using core::TextDraft;

std::optional<QString> serverReplyOrNone(const std::optional<QString>& id)
{
    return core::isServerReplyId(id) ? id : std::nullopt;
}

// Durable failures are only reported: session memory keeps the draft.
QCoro::Task<void> reportingFailure(core::EncryptedDraftStore& store, core::DraftOwner owner, QCoro::Task<void> work)
{
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        store.reportUnavailable(owner, failure);
}

QCoro::Task<void> saveReported(core::EncryptedDraftStore& store, core::DraftScope scope, TextDraft draft,
                               quint64 epoch, std::shared_ptr<CompletionGate> done)
{
    QCoro::Task<void> saving = store.save(scope, draft, epoch);
    co_await reportingFailure(store, scope.owner(), std::move(saving));
    // Reached after a failed save too, as the error was caught above; waiters on pendingSave()
    // would otherwise hang.
    done->open();
}

} // namespace

// scope_ is declared before epoch_ and lease_, whose initialisers read it, so the member order
// matters.
ComposerDraftSession::ComposerDraftSession(TextEditingController& controller, IsCurrent isCurrent,
                                           OnRestored onRestored, core::DraftScope scope,
                                           core::EncryptedDraftStore& store, IsKnownSend isKnownSend)
    : store_(store),
      scope_(std::move(scope)),
      controller_(&controller),
      isCurrent_(std::move(isCurrent)),
      onRestored_(std::move(onRestored)),
      isKnownSend_(std::move(isKnownSend)),
      epoch_(store.epoch(scope_.owner())),
      lease_(store.claim(scope_)),
      lastValue_(controller.value()),
      draft_{controller.text(), std::nullopt}
{
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { core::spawn(flush()); });
    controllerConnection_ = connect(&controller, &TextEditingController::changed, this, [this] { changed(); });
    lifecycleConnection_ = connect(&platform::AppLifecycle::instance(), &platform::AppLifecycle::stateChanged, this,
                                   &ComposerDraftSession::onLifecycleStateChanged);
    flusherId_ = store_.registerFlusher([self = QPointer(this)] { return flushIfAlive(self); });
    core::spawn(load(QPointer(this), revision_));
}

ComposerDraftSession::~ComposerDraftSession()
{
    dispose();
}

// Static with a guarded pointer because the session may die during an await; self is tested again
// after the read, and the store, scope and gate are held as locals.
QCoro::Task<void> ComposerDraftSession::load(QPointer<ComposerDraftSession> self, int revision)
{
    // Never inside the constructor: whoever made the session holds it before any restore.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    core::EncryptedDraftStore& store = self->store_;
    const core::DraftScope scope = self->scope_;
    const std::shared_ptr<CompletionGate> done = self->loadDone_;
    std::exception_ptr failure;
    try {
        const std::optional<TextDraft> draft = co_await store.loadSession(scope);
        if (self && self->mayRestore(draft, revision))
            co_await self->restore(*draft);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->restoring_ = false;
        self->loaded_ = true;
    }
    if (failure)
        store.reportUnavailable(scope.owner(), failure);
    done->open();
}

// Refuses a late result: loading starts at revision 0, so one typed character makes revision_ 1
// and the stored draft stays out of the composer.
bool ComposerDraftSession::mayRestore(const std::optional<TextDraft>& draft, int revision) const
{
    if (draft && draft->sendTransactionId && isKnownSend_ && isKnownSend_(*draft->sendTransactionId))
        return false;
    return draft && !disposed_ && isCurrent_() && store_.owns(scope_, lease_) && revision_ == revision && !editing_
        && controller_ && controller_->text().isEmpty() && store_.epoch(scope_.owner()) == epoch_;
}

QCoro::Task<void> ComposerDraftSession::restore(TextDraft draft)
{
    // While set, changed() notes the new text in lastValue_ but does not count or store it as
    // typing. It drops before the await so that input during onRestored_ counts.
    restoring_ = true;
    replyEventId_ = serverReplyOrNone(draft.replyEventId);
    draft_ = draft;
    controller_->setText(draft.text);
    restoring_ = false;
    co_await onRestored_(draft);
}

QCoro::Task<void> ComposerDraftSession::ready() const
{
    return CompletionGate::wait(loadDone_);
}

QCoro::Task<void> ComposerDraftSession::pendingSave() const
{
    return CompletionGate::wait(pendingSave_);
}

QCoro::Task<void> ComposerDraftSession::flushIfAlive(QPointer<ComposerDraftSession> self)
{
    if (self)
        co_await self->flush();
}

// A plain function, not a coroutine: the snapshot, the session copy and the new gate are in place
// when it returns, even if nobody awaits the result. Callers rely on this to save the state before
// they change it.
QCoro::Task<void> ComposerDraftSession::flush()
{
    saveTimer_.stop();
    if (!store_.owns(scope_, lease_))
        return pendingSave();
    // An empty composer never overwrites a stored draft it has not read yet.
    if (!loaded_ && revision_ == 0 && snapshot().isEmpty())
        return pendingSave();
    const TextDraft draft = snapshot();
    store_.retainSession(scope_, draft, epoch_);
    pendingSave_ = std::make_shared<CompletionGate>();
    core::spawn(saveReported(store_, scope_, draft, epoch_, pendingSave_));
    return pendingSave();
}

void ComposerDraftSession::changed()
{
    if (!controller_)
        return;
    const TextEditingValue value = controller_->value();
    // lastValue_ moves on even for ignored changes, so the next comparison starts from what the
    // composer really held.
    const TextEditingValue previous = std::exchange(lastValue_, value);
    if (restoring_ || disposed_)
        return;
    // A moved caret or selection is no change.
    if (value.text == previous.text && value.composing == previous.composing)
        return;
    // Counts even while editing or without the lease, which is enough to stop a pending restore.
    ++revision_;
    if (editing_ || !isCurrent_() || !store_.owns(scope_, lease_))
        return;
    if (!value.text.isEmpty())
        contentRevision_ = revision_;
    // Stored with the first notification after the word is committed.
    if (value.isComposing())
        return;
    // An accepted edit drops the transaction id, so changed text is not taken for the earlier
    // send.
    draft_ = {value.text, replyEventId_};
    if (!value.text.isEmpty() || replyEventId_)
        failedSendDraft_.reset();
    retain();
    schedule();
}

void ComposerDraftSession::schedule()
{
    saveTimer_.start();
}

void ComposerDraftSession::retain()
{
    store_.retainSession(scope_, snapshot(), epoch_);
}

void ComposerDraftSession::setReply(const std::optional<QString>& replyEventId)
{
    const std::optional<QString> reply = serverReplyOrNone(replyEventId);
    if (disposed_ || editing_ || !isCurrent_() || !store_.owns(scope_, lease_) || reply == replyEventId_)
        return;
    ++revision_;
    if (reply)
        contentRevision_ = revision_;
    replyEventId_ = reply;
    draft_ = {controller_ ? controller_->text() : QString(), reply};
    retain();
    schedule();
}

void ComposerDraftSession::setEditing(bool editing)
{
    if (editing == editing_)
        return;
    if (editing)
        core::spawn(flush());
    editing_ = editing;
    ++revision_;
}

void ComposerDraftSession::onLifecycleStateChanged(platform::AppLifecycleState state)
{
    if (state != platform::AppLifecycleState::resumed)
        core::spawn(flush());
}

bool ComposerDraftSession::mayWrite() const
{
    return store_.epoch(scope_.owner()) == epoch_ && store_.owns(scope_, lease_);
}

// Throws before touching the draft state. flush() has replaced pendingSave_ by the time this
// returns, so the caller can await pendingSave() to know that this capture's save has ended.
TextDraft ComposerDraftSession::captureSendSnapshot(const QString& text, const std::optional<QString>& replyEventId,
                                                    const std::optional<QString>& transactionId)
{
    if (disposed_ || !isCurrent_() || !mayWrite())
        throw core::DraftUnavailable();
    const TextDraft sent{text, serverReplyOrNone(replyEventId), transactionId};
    draft_ = sent;
    sendSnapshot_ = sent;
    // Pasting "hi" sets contentRevision_ to 1 and the capture records 1; clearing the composer
    // only raises revision_ to 2. Pasting "hi" again makes contentRevision_ 3, above 1, so
    // finishSend() keeps that draft although it equals the sent one.
    sendRevision_ = revision_;
    core::spawn(flush());
    return sent;
}

QCoro::Task<void> ComposerDraftSession::finishSend(TextDraft draft, bool succeeded)
{
    if (sendSnapshot_ == draft)
        sendSnapshot_.reset();
    if (!mayWrite())
        co_return;
    const QPointer<ComposerDraftSession> self(this);
    core::EncryptedDraftStore& store = store_;
    const core::DraftScope scope = scope_;
    const quint64 epoch = epoch_;
    // A disposed session keeps its stored draft after a failure; after a success it removes the
    // session copy and goes on to the durable clear below.
    if (disposed_) {
        if (!succeeded)
            co_return;
        store.clearSessionMatching(scope, draft, epoch);
    } else if (!succeeded) {
        if (draft_.isEmpty())
            failedSendDraft_ = draft;
        co_await flush();
        co_return;
    } else {
        // Text typed since the capture stays the draft.
        if (draft_.matches(draft) && sendRevision_ >= contentRevision_) {
            draft_ = TextDraft();
            replyEventId_.reset();
        }
        failedSendDraft_.reset();
    }
    QCoro::Task<void> clearing = store.clearMatching(scope, draft, epoch).then([](bool) {});
    co_await reportingFailure(store, scope.owner(), std::move(clearing));
    if (self && !self->disposed_)
        co_await self->flush();
}

std::optional<QString> ComposerDraftSession::earlierTransactionId(const QString& text) const
{
    // Both must hold the text: draft_ lags behind the composer while a word is being composed or a
    // message is being edited.
    if (draft_.text != text || !controller_ || controller_->text() != text)
        return std::nullopt;
    return draft_.sendTransactionId;
}

void ComposerDraftSession::sendConfirmed(const QString& transactionId)
{
    if (draft_.sendTransactionId != transactionId || disposed_ || editing_ || !isCurrent_() || !mayWrite())
        return;
    if (!controller_ || controller_->text() != draft_.text)
        return;
    // Suppresses changed(), so the revision and draft are set by hand below; the chosen reply is
    // kept.
    restoring_ = true;
    controller_->setText(QString());
    restoring_ = false;
    ++revision_;
    draft_ = TextDraft{QString(), replyEventId_};
    failedSendDraft_.reset();
    core::spawn(flush());
}

// With "hi" in flight and the composer emptied, draft_ is empty and "hi" is returned, so a flush
// keeps it stored until the send ends.
TextDraft ComposerDraftSession::snapshot() const
{
    if (!draft_.isEmpty())
        return draft_;
    if (failedSendDraft_)
        return *failedSendDraft_;
    if (sendSnapshot_)
        return *sendSnapshot_;
    return draft_;
}

bool ComposerDraftSession::isActive() const
{
    return !disposed_ && isCurrent_() && mayWrite();
}

void ComposerDraftSession::dispose()
{
    // The destructor calls this again after an explicit call; the flag makes the second one do
    // nothing.
    if (disposed_)
        return;
    core::spawn(flush());
    disposed_ = true;
    saveTimer_.stop();
    store_.unregisterFlusher(flusherId_);
    disconnect(controllerConnection_);
    disconnect(lifecycleConnection_);
}

} // namespace tessaly::features::chat

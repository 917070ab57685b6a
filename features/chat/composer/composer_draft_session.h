#pragma once

#include "core/stores/encrypted_draft_store.h"
#include "features/chat/composer/completion_gate.h"
#include "features/chat/composer/text_editing_controller.h"
#include "platform/ui/app_lifecycle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::chat {

// The unsent text and reply target of one composer (a room's, or one
// thread's), kept in session memory at once and sealed on the device 1.5 s
// after the last change or as soon as the app leaves the foreground. The
// newest session of a scope wins; a session that lost its view, its
// account's epoch or its scope writes nothing more.
class ComposerDraftSession : public QObject {
    Q_OBJECT
public:
    using IsCurrent = std::function<bool()>;
    using OnRestored = std::function<QCoro::Task<void>(core::TextDraft)>;
    // Whether the send of a transaction id is known already: in the room, or kept to be sent.
    using IsKnownSend = std::function<bool(const QString& transactionId)>;

    static constexpr int kSaveDelayMs = 1500;

    // A stored draft that is a known send is not put back into the composer.
    ComposerDraftSession(TextEditingController& controller, IsCurrent isCurrent, OnRestored onRestored,
                         core::DraftScope scope, core::EncryptedDraftStore& store, IsKnownSend isKnownSend = {});
    ~ComposerDraftSession() override;

    // Completes once the stored draft was read (and restored when it may be), whatever the outcome.
    QCoro::Task<void> ready() const;
    // The last durable save; its errors were reported already.
    QCoro::Task<void> pendingSave() const;
    // Starts a save when one is due, then waits for the last save.
    QCoro::Task<void> flush();

    void setReply(const std::optional<QString>& replyEventId);
    // Entering edit mode saves the draft as it was; nothing typed while editing is drafted.
    void setEditing(bool editing);
    // The draft being sent under the transaction id, durable before the send
    // starts. Throws DraftUnavailable when the session may no longer write.
    core::TextDraft captureSendSnapshot(const QString& text, const std::optional<QString>& replyEventId,
                                        const std::optional<QString>& transactionId = std::nullopt);
    // The transaction id the text went under before, while the composer holds
    // that sent text unchanged (restored after its send was cut off).
    std::optional<QString> earlierTransactionId(const QString& text) const;
    // The server took that send: a restored copy of it left unchanged goes.
    void sendConfirmed(const QString& transactionId);
    // Clears the stored draft after a success unless new text came since;
    // keeps the sent text stored after a failure that found the composer empty.
    QCoro::Task<void> finishSend(core::TextDraft draft, bool succeeded);

    // The composer's draft; while it is empty, the failed or in-flight sent one.
    core::TextDraft snapshot() const;
    bool isActive() const;
    const core::DraftScope& scope() const { return scope_; }
    void dispose();

    // Anything but resumed saves at once.
    void onLifecycleStateChanged(platform::AppLifecycleState state);

private:
    static QCoro::Task<void> load(QPointer<ComposerDraftSession> self, int revision);
    static QCoro::Task<void> flushIfAlive(QPointer<ComposerDraftSession> self);
    bool mayRestore(const std::optional<core::TextDraft>& draft, int revision) const;
    QCoro::Task<void> restore(core::TextDraft draft);
    void changed();
    void schedule();
    void retain();
    bool mayWrite() const;

    core::EncryptedDraftStore& store_;
    core::DraftScope scope_;
    QPointer<TextEditingController> controller_;
    IsCurrent isCurrent_;
    OnRestored onRestored_;
    IsKnownSend isKnownSend_;
    quint64 epoch_;
    core::DraftClaim lease_;
    TextEditingValue lastValue_;
    core::TextDraft draft_;
    std::optional<core::TextDraft> sendSnapshot_;
    std::optional<core::TextDraft> failedSendDraft_;
    std::optional<QString> replyEventId_;
    int revision_ = 0;
    int sendRevision_ = 0;
    int contentRevision_ = 0;
    bool loaded_ = false;
    bool restoring_ = false;
    bool disposed_ = false;
    bool editing_ = false;
    QTimer saveTimer_;
    std::shared_ptr<CompletionGate> loadDone_ = std::make_shared<CompletionGate>();
    std::shared_ptr<CompletionGate> pendingSave_ = CompletionGate::opened();
    int flusherId_ = -1;
    QMetaObject::Connection controllerConnection_;
    QMetaObject::Connection lifecycleConnection_;
};

} // namespace tessaly::features::chat

#pragma once

#include "core/media/pending_media_message.h"
#include "core/rooms/timeline/timeline_message.h"
#include "core/rooms/timeline_notifier.h"
#include "features/chat/models/composer_draft_session.h"
#include "features/chat/models/text_editing_controller.h"
#include "features/chat/models/thread_reply_notice.h"
#include "features/chat/room_shell/chat_room_opening.h"
#include "features/chat/room_shell/stranger_banner_texts.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {
class L10n;
class MatrixRoomService;
class MediaUploadQueue;
class MatrixService;
} // namespace tessaly::core

namespace tessaly::features::chat {

// The state of one room screen: the room's facts, its timeline rows, paging,
// jumps and highlights, the reply and edit targets, the draft-bound composer
// text and the invitation's answers. Ids read "" for none.
class ChatDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(tessaly::features::chat::TimelineListModel* timeline READ timeline CONSTANT)
    // "list", "loading", "empty" or "error".
    Q_PROPERTY(QString listState READ listState NOTIFY timelineChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY timelineChanged)
    Q_PROPERTY(QString chatName READ chatName NOTIFY roomChanged)
    Q_PROPERTY(bool isSelfChat READ isSelfChat NOTIFY roomChanged)
    Q_PROPERTY(bool isInvite READ isInvite NOTIFY roomChanged)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY roomChanged)
    Q_PROPERTY(bool isEncrypted READ isEncrypted NOTIFY roomChanged)
    Q_PROPERTY(QVariantMap bannerTexts READ bannerTexts NOTIFY roomChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY loadingOlderChanged)
    Q_PROPERTY(bool isLocatingMessage READ isLocatingMessage NOTIFY locatingChanged)
    Q_PROPERTY(bool isAwayFromLatest READ isAwayFromLatest NOTIFY awayChanged)
    Q_PROPERTY(int unseenNewCount READ unseenNewCount NOTIFY awayChanged)
    Q_PROPERTY(QString jumpChipText READ jumpChipText NOTIFY awayChanged)
    Q_PROPERTY(QString flashEventId READ flashEventId NOTIFY flashChanged)
    Q_PROPERTY(QString flashSearchQuery READ flashSearchQuery NOTIFY flashChanged)
    Q_PROPERTY(QString threadNoticeLabel READ threadNoticeLabel NOTIFY threadNoticeChanged)
    Q_PROPERTY(QVariantMap replyingTo READ replyingTo NOTIFY replyEditChanged)
    Q_PROPERTY(QVariantMap editingMessage READ editingMessage NOTIFY replyEditChanged)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(QObject* composerTextSource READ composerTextSource CONSTANT)
    Q_PROPERTY(QObject* draftSession READ draftSession NOTIFY draftSessionChanged)
    Q_PROPERTY(QVariantMap appearance READ appearance NOTIFY appearanceChanged)
    // The personal cloud room's chip; 0 shows everything.
    Q_PROPERTY(int vaultFilter READ vaultFilter WRITE setVaultFilter NOTIFY vaultFilterChanged)
    // The offset from the newest end the room was left at; -1 for none.
    Q_PROPERTY(double restoreOffset READ restoreOffset NOTIFY restoreOffsetChanged)

public:
    static constexpr double kAwayDistance = 160;
    static constexpr double kOlderPageDistance = 150;
    // Newer rows that older pages pushed out come back this far from the
    // list's newest end, before its last row is in view, so that what is
    // shown stays in place.
    static constexpr double kNewerPageDistance = 1800;
    static constexpr int kFlashMs = 1500;
    static constexpr int kThreadNoticeMs = 8000;
    // Offsets at or below this are kept as -1: the list sat at the newest end.
    static constexpr double kSavedOffsetMin = 80;

    explicit ChatDetailController(QObject* parent = nullptr);
    ChatDetailController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~ChatDetailController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    bool embedded() const { return embedded_; }
    void setEmbedded(bool embedded);
    QString languageCode() const;
    void setLanguageCode(const QString& code);
    TimelineListModel* timeline() { return &model_; }
    QString listState() const;
    QString errorText() const;
    QString chatName() const;
    bool isSelfChat() const;
    bool isInvite() const;
    bool isGroup() const;
    bool isEncrypted() const;
    QVariantMap bannerTexts() const;
    bool isLoadingOlder() const { return loadingOlder_; }
    bool isLocatingMessage() const { return locating_; }
    bool isAwayFromLatest() const { return away_; }
    int unseenNewCount() const { return unseenNewCount_; }
    QString jumpChipText() const;
    QString flashEventId() const { return flashEventId_.value_or(QString()); }
    QString flashSearchQuery() const { return flashSearchQuery_.value_or(QString()); }
    QString threadNoticeLabel() const;
    QVariantMap replyingTo() const;
    QVariantMap editingMessage() const;
    QString composerText() const { return composer_.text(); }
    void setComposerText(const QString& text);
    // The composer's text, which the draft session keeps.
    QObject* composerTextSource() { return &composer_; }
    QObject* draftSession() const { return draft_.get(); }
    QVariantMap appearance() const;
    int vaultFilter() const { return vaultFilter_; }
    void setVaultFilter(int filter);
    double restoreOffset() const { return restoreOffset_; }
    // Room id → the offset its screen was left at, for every screen of the process.
    static QHash<QString, double>& savedScrollOffsets();

    // Pages older history once; a second call meanwhile does nothing.
    Q_INVOKABLE void loadOlderMessages();
    // Asks the room's timeline holder to load again.
    Q_INVOKABLE void retry();
    // The list's offset from its newest end and its largest offset.
    Q_INVOKABLE void viewScrolled(double offset, double maxOffset);
    // The view moved the list back to restoreOffset (or gave up).
    Q_INVOKABLE void scrollRestored();
    // The view came within 1 px of the newest end.
    Q_INVOKABLE void jumpToNewest();
    // Brings the message into view (paging history when needed) and flashes it.
    Q_INVOKABLE void jumpToEvent(const QString& eventId, const QString& searchQuery = {});
    Q_INVOKABLE void flashMessage(const QString& eventId, const QString& searchQuery = {});
    // The view positioned the jump's row; false when it could not.
    Q_INVOKABLE void jumpPositioned(const QString& eventId, bool shown);
    // False after telling the user, for a pending upload's id.
    Q_INVOKABLE bool messageActionAllowed(const QString& eventId);
    // Deleted for oneself: the timeline stops showing it at once.
    Q_INVOKABLE void hideForMe(const QString& eventId);
    Q_INVOKABLE void setReplyingTo(const QString& eventId);
    Q_INVOKABLE void setEditing(const QString& eventId);
    // Each ends only its own target: a sent reply must not end an edit begun meanwhile.
    Q_INVOKABLE void clearReplyingTo();
    Q_INVOKABLE void clearEditing();
    Q_INVOKABLE void clearReplyEdit();
    // With an empty composer and no edit running: edits the user's newest text message.
    Q_INVOKABLE void editMyLastMessage();
    Q_INVOKABLE void openThread(const QString& rootEventId);
    Q_INVOKABLE void openThreadNotice();
    Q_INVOKABLE void dismissThreadNotice();
    Q_INVOKABLE void acceptInvite();
    // Call when the confirmation opens; declineInvite compares the session.
    Q_INVOKABLE int sessionGeneration() const;
    Q_INVOKABLE void declineInvite(int sessionGenerationAtConfirm);
    Q_INVOKABLE void retryPendingUpload(const QString& rowKey);
    Q_INVOKABLE void cancelPendingUpload(const QString& rowKey);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void roomIdChanged();
    void embeddedChanged();
    void languageCodeChanged();
    void timelineChanged();
    void roomChanged();
    void loadingOlderChanged();
    void locatingChanged();
    void awayChanged();
    void flashChanged();
    void threadNoticeChanged();
    void replyEditChanged();
    void composerTextChanged();
    void draftSessionChanged();
    void appearanceChanged();
    void vaultFilterChanged();
    void restoreOffsetChanged();
    // A short message at the bottom of the screen; error marks a failure.
    void feedback(const QString& text, int durationMs, bool error);
    // Animated for the jump button, at once when new messages arrive at the end.
    void scrollToNewestRequested(bool animated);
    // The view brings the row into view and answers with jumpPositioned.
    void positionRequested(int row, const QString& eventId);
    // The thread of that root: loaded in the room, or only known by its id
    // (then focusEventId names the reply to show).
    void threadRequested(const QString& rootEventId, bool rootLoaded, const QString& focusEventId);
    // After a declined invitation: the frame closes the room, or the room list shows.
    void roomClosed();
    // The composer takes the focus (a reply or edit started).
    void composerFocusRequested();
    // Around a change of the rows while the list is away from its newest end:
    // the view notes where its rows stand, then puts them back there.
    void anchorCaptureRequested();
    void anchorRestoreRequested();

private:
    void start();
    void subscribe();
    void onTimelineState();
    void onSessionChanged();
    void onUserChanged();
    void onPendingJobs();
    void bindUploadQueue();
    void onJumpRequest();
    void rebuildRows();
    void bindDraft();
    void resetForRoomChange();
    void saveScrollOffset(const QString& roomId);
    void takeSavedOffset();
    void cancelJump();
    void setLoadingOlder(bool loading);
    void setLocating(bool locating);
    void setAway(bool away, int unseen);
    // The room's timeline holds older messages only; the newest are in the store.
    bool newestOutOfList() const;
    // Reads the newer page or the newest messages back; what it adds is no news.
    void bringBackNewer(bool newest);
    void clearFlash();
    void markRead(const std::vector<core::TimelineMessage>& fresh);
    void openAfterFirstFrame();
    std::optional<core::TimelineMessage> messageById(const QString& eventId) const;
    bool visibleContains(const QString& eventId) const;
    QCoro::Task<void> runJump(QString eventId, QString searchQuery);
    core::MatrixRoomService* rooms() const;
    core::MatrixService* session() const;
    const core::L10n& l10n() const { return *l10n_; }
    const core::TimelineState* state() const;

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    // Of the upload queue bound.
    std::vector<QMetaObject::Connection> connections_;
    QPointer<core::MediaUploadQueue> boundQueue_;
    bool completed_ = false;
    QString roomId_;
    bool embedded_ = false;
    std::unique_ptr<core::L10n> l10n_;
    TimelineListModel model_;
    TextEditingController composer_;
    std::unique_ptr<ComposerDraftSession> draft_;
    std::shared_ptr<core::TimelineNotifier> notifier_;
    std::vector<core::TimelineMessage> previousMessages_;
    std::vector<core::TimelineMessage> visible_;
    std::vector<core::PendingMediaMessage> pending_;
    QSet<QString> hiddenEventIds_;
    std::optional<core::TimelineMessage> replyingTo_;
    std::optional<core::TimelineMessage> editing_;
    std::optional<ThreadReplyNotice> threadNotice_;
    QTimer threadNoticeTimer_;
    std::optional<QString> flashEventId_;
    std::optional<QString> flashSearchQuery_;
    QTimer flashTimer_;
    // After paging, once the rows scrolled past are gone.
    QTimer memoryRelease_;
    bool loadingOlder_ = false;
    bool locating_ = false;
    bool away_ = false;
    int unseenNewCount_ = 0;
    double lastOffset_ = 0;
    // Rows read back from the store are arriving, not new messages.
    bool readingBack_ = false;
    // The view reported an offset for the room shown.
    bool offsetReported_ = false;
    double restoreOffset_ = -1;
    int vaultFilter_ = 0;
    int jumpGeneration_ = 0;
    // The row the view is asked to show and its answer, while a jump waits for it.
    std::optional<QString> positioning_;
    QString positioningQuery_;
    std::optional<QString> userId_;
    // The account the screen started with; its open threads are forgotten at the end.
    QString screenUserId_;
    ChatRoomOpening opening_{providers_};
};

} // namespace tessaly::features::chat

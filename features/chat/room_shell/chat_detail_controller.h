#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "core/rooms/timeline_notifier.h"
#include "features/chat/room_shell/chat_room_opening.h"
#include "features/chat/room_shell/pending_upload_rows.h"
#include "features/chat/room_shell/room_composer_state.h"
#include "features/chat/room_shell/room_invitation.h"
#include "features/chat/room_shell/room_routes.h"
#include "features/chat/room_shell/room_thread_notice.h"
#include "features/chat/room_shell/timeline_jumps.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "features/chat/room_shell/timeline_scroll.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {
class L10n;
class MatrixRoomService;
class MatrixService;
} // namespace tessaly::core

namespace tessaly::features::chat {

// The state of one room screen: the room's facts and its timeline rows, with
// one constant part per concern: the composer, the list's scroll and paging,
// the jumps to a message, the threads it opens, the invitation, the uploads
// still pending and where its buttons lead. Ids read "" for none.
class ChatDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(tessaly::features::chat::TimelineListModel* timeline READ timeline CONSTANT)
    Q_PROPERTY(tessaly::features::chat::RoomComposerState* composer READ composer CONSTANT)
    Q_PROPERTY(tessaly::features::chat::TimelineScroll* scroll READ scroll CONSTANT)
    Q_PROPERTY(tessaly::features::chat::TimelineJumps* jumps READ jumps CONSTANT)
    Q_PROPERTY(tessaly::features::chat::RoomThreadNotice* threads READ threads CONSTANT)
    Q_PROPERTY(tessaly::features::chat::RoomInvitation* invitation READ invitation CONSTANT)
    Q_PROPERTY(tessaly::features::chat::PendingUploadRows* uploads READ uploads CONSTANT)
    Q_PROPERTY(tessaly::features::chat::RoomRoutes* routes READ routes CONSTANT)
    // "list", "loading", "empty" or "error".
    Q_PROPERTY(QString listState READ listState NOTIFY timelineChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY timelineChanged)
    Q_PROPERTY(QString chatName READ chatName NOTIFY roomChanged)
    Q_PROPERTY(bool isSelfChat READ isSelfChat NOTIFY roomChanged)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY roomChanged)
    // The partner of a direct chat with someone else; empty otherwise.
    Q_PROPERTY(QString directPeerUserId READ directPeerUserId NOTIFY roomChanged)
    Q_PROPERTY(bool isEncrypted READ isEncrypted NOTIFY roomChanged)
    Q_PROPERTY(QVariantMap appearance READ appearance NOTIFY appearanceChanged)
    // The personal cloud room's chip; 0 shows everything.
    Q_PROPERTY(int vaultFilter READ vaultFilter WRITE setVaultFilter NOTIFY vaultFilterChanged)

public:
    explicit ChatDetailController(QObject* parent = nullptr);
    ChatDetailController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~ChatDetailController() override;

    const QString& roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    bool embedded() const { return embedded_; }
    void setEmbedded(bool embedded);
    QString languageCode() const;
    void setLanguageCode(const QString& code);
    TimelineListModel* timeline() { return &model_; }
    RoomComposerState* composer() { return &composer_; }
    TimelineScroll* scroll() { return &scroll_; }
    TimelineJumps* jumps() { return &jumps_; }
    RoomThreadNotice* threads() { return &threads_; }
    RoomInvitation* invitation() { return &invitation_; }
    PendingUploadRows* uploads() { return &uploads_; }
    RoomRoutes* routes() { return &routes_; }
    QString listState() const;
    QString errorText() const;
    QString chatName() const;
    bool isSelfChat() const;
    bool isGroup() const;
    QString directPeerUserId() const;
    bool isEncrypted() const;
    QVariantMap appearance() const;
    int vaultFilter() const { return vaultFilter_; }
    void setVaultFilter(int filter);

    // Asks the room's timeline holder to load again.
    Q_INVOKABLE void retry();
    // False after telling the user, for a pending upload's id.
    Q_INVOKABLE bool messageActionAllowed(const QString& eventId);
    // Deleted for oneself: the timeline stops showing it at once.
    Q_INVOKABLE void hideForMe(const QString& eventId);

    // For the parts: the room's messages newest first (none before its
    // timeline holds any) and those the list shows.
    const std::vector<core::TimelineMessage>& messages() const;
    const std::vector<core::TimelineMessage>& visibleMessages() const { return visible_; }
    std::optional<core::TimelineMessage> messageById(const QString& eventId) const;
    bool visibleContains(const QString& eventId) const;
    core::MatrixRoomService* rooms() const;
    core::MatrixService* session() const;
    int sessionGeneration() const;
    const core::L10n& l10n() const { return *l10n_; }
    // A short message at the bottom of the screen.
    void tell(const QString& text, bool error);
    // The room's facts are read again.
    void refreshRoom() { Q_EMIT roomChanged(); }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void roomIdChanged();
    void embeddedChanged();
    void languageCodeChanged();
    void timelineChanged();
    void roomChanged();
    void appearanceChanged();
    void vaultFilterChanged();
    // A short message at the bottom of the screen; error marks a failure.
    void feedback(const QString& text, int durationMs, bool error);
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
    void onJumpRequest();
    void rebuildRows();
    void resetForRoomChange();
    void markRead(const std::vector<core::TimelineMessage>& fresh);
    void openAfterFirstFrame();
    const core::TimelineState* state() const;

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    bool completed_ = false;
    QString roomId_;
    bool embedded_ = false;
    std::unique_ptr<core::L10n> l10n_;
    TimelineListModel model_;
    std::shared_ptr<core::TimelineNotifier> notifier_;
    std::vector<core::TimelineMessage> previousMessages_;
    std::vector<core::TimelineMessage> visible_;
    QSet<QString> hiddenEventIds_;
    int vaultFilter_ = 0;
    std::optional<QString> userId_;
    // The account the screen started with; its open threads are forgotten at the end.
    QString screenUserId_;
    ChatRoomOpening opening_{providers_};
    RoomComposerState composer_{*this};
    TimelineScroll scroll_{*this};
    TimelineJumps jumps_{*this};
    RoomThreadNotice threads_{*this};
    RoomInvitation invitation_{*this};
    PendingUploadRows uploads_{*this};
    RoomRoutes routes_;
};

} // namespace tessaly::features::chat

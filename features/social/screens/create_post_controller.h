#pragma once

#include "core/veska/post_parts.h"
#include "features/social/screens/post_composer_gateway.h"
#include "features/social/utils/post_attachment_intake.h"
#include "features/social/utils/social_mention_rules.h"
#include "platform/state/provider_container.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tessaly::core {
class FeedNotifier;
}

namespace tessaly::features::social {

// A new post being written: its text with @-mentions, tags, feeling,
// location, poll, event, visibility and target wall, the text draft kept per
// user and wall, and the submission. The view hands every text change here
// and applies the edits it gets back through `edited`; dialogs and pickers
// are the view's, their answers come back here.
class CreatePostController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    // Where the success message goes: the screen that opened the dialog; the view when unset.
    Q_PROPERTY(QQuickItem* openerView MEMBER openerView_ NOTIFY changed)
    // The background of the success message: the app's primary colour.
    Q_PROPERTY(QColor successColor MEMBER successColor_ NOTIFY changed)

    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool hasNonTextAttachments READ hasNonTextAttachments NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString submitStatusText READ submitStatusText NOTIFY changed)
    Q_PROPERTY(bool showDraftBanner READ showDraftBanner NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString authorName READ authorName NOTIFY changed)
    Q_PROPERTY(QString authorAvatarUrl READ authorAvatarUrl NOTIFY changed)

    // "PUBLIC", "FRIENDS" or "PRIVATE".
    Q_PROPERTY(QString visibility READ visibility NOTIFY changed)
    Q_PROPERTY(QString targetRoomId READ targetRoomId NOTIFY changed)
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY changed)
    Q_PROPERTY(bool targetIsPage READ targetIsPage NOTIFY changed)
    Q_PROPERTY(QString targetChipText READ targetChipText NOTIFY changed)

    Q_PROPERTY(QString feeling READ feeling NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(QStringList taggedUserIds READ taggedUserIds NOTIFY changed)
    // {name, previewUrl, isVideo}, one per photo or video in order.
    Q_PROPERTY(QVariantList media READ mediaRows NOTIFY changed)
    // {name, badgeLabel, badgeIcon, badgeColor, sizeText}, one per document in order.
    Q_PROPERTY(QVariantList files READ fileRows NOTIFY changed)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY changed)
    // The camera records the post's video.
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    // The homeserver's upload limit for the drop zone; below 0 while unknown.
    Q_PROPERTY(double uploadLimitBytes READ uploadLimitBytes NOTIFY changed)
    // {userId, name}, one per tag in order.
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY changed)

    // The attached SocialPollData or SocialEventData; undefined without.
    Q_PROPERTY(QVariant poll READ poll NOTIFY changed)
    Q_PROPERTY(QString pollQuestion READ pollQuestion NOTIFY changed)
    Q_PROPERTY(QStringList pollOptions READ pollOptions NOTIFY changed)
    Q_PROPERTY(QVariant event READ event NOTIFY changed)
    Q_PROPERTY(QString eventTitle READ eventTitle NOTIFY changed)
    // "🕒 " + time, with " • 📍 " + place when set.
    Q_PROPERTY(QString eventLine READ eventLine NOTIFY changed)

    Q_PROPERTY(bool mentionOpen READ mentionOpen NOTIFY changed)
    Q_PROPERTY(QString mentionTitle READ mentionTitle NOTIFY changed)
    // {userId, name, avatarUrl}, at most 6.
    Q_PROPERTY(QVariantList mentionSuggestions READ mentionSuggestions NOTIFY changed)

public:
    static constexpr int kMaxSuggestions = 6;
    static constexpr std::chrono::milliseconds kDraftSaveDelay{450};

    explicit CreatePostController(QObject* parent = nullptr);
    CreatePostController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~CreatePostController() override;

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);

    QString text() const { return text_; }
    bool canSubmit() const;
    bool hasNonTextAttachments() const;
    bool submitting() const { return submitting_; }
    QString submitStatusText() const { return statusText_; }
    bool showDraftBanner() const { return draftRestored_ && !text_.trimmed().isEmpty(); }
    QString title() const;
    QString hint() const;
    QString authorName() const;
    QString authorAvatarUrl() const;
    QString visibility() const { return visibility_; }
    QString targetRoomId() const { return targetRoomId_.value_or(QString()); }
    bool hasTarget() const { return targetRoomId_.has_value(); }
    bool targetIsPage() const;
    QString targetChipText() const;
    QString feeling() const { return feeling_.value_or(QString()); }
    QString location() const { return location_.value_or(QString()); }
    QStringList taggedUserIds() const { return taggedUserIds_; }
    QVariantList tagChips() const;
    QVariant poll() const;
    QString pollQuestion() const { return poll_ ? poll_->question() : QString(); }
    QStringList pollOptions() const { return poll_ ? poll_->options() : QStringList(); }
    // The property's reader leaves QObject's event handler in sight.
    using PageController::event;
    QVariant event() const;
    QString eventTitle() const { return event_ ? event_->title() : QString(); }
    QString eventLine() const;
    bool mentionOpen() const { return mentions_.isOpen() && !mentions_.entries().isEmpty(); }
    QString mentionTitle() const;
    QVariantList mentionSuggestions() const { return mentions_.entries(); }

    // Once, when the screen is made: the target wall, the tags, the default visibility, the draft and
    // the files handed over (a list of SocialIncomingFile).
    Q_INVOKABLE void start(const QString& targetRoomId, const QString& targetName, const QStringList& initialMentions,
                           const QVariantList& initialFiles);
    // The composer operation an initial action names; empty when it names none.
    Q_INVOKABLE static QString initialOperation(const QString& action);
    // Every change of the field's text or cursor.
    Q_INVOKABLE void textEdited(const QString& text, int cursor);
    // Puts the whole text in place, the cursor at its end.
    Q_INVOKABLE void replaceText(const QString& text);
    // Ctrl+Enter or Meta+Enter: submits when the post may go; whether the key was taken.
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    Q_INVOKABLE void applyMention(int index);
    // The banner's "Xóa nháp": the text and its stored draft go.
    Q_INVOKABLE void discardDraft();

    Q_INVOKABLE void setVisibility(const QString& visibility);
    // Both empty for the own wall.
    Q_INVOKABLE void setTarget(const QString& roomId, const QString& name);
    Q_INVOKABLE void setFeeling(const QString& feeling);
    // Trimmed; an empty one clears the location.
    Q_INVOKABLE void setLocation(const QString& location);
    // The tag page's answer, in its order.
    Q_INVOKABLE void setTaggedUsers(const QStringList& userIds);
    // The first occurrence of that id.
    Q_INVOKABLE void removeTag(const QString& userId);
    Q_INVOKABLE void attachPoll(const QVariant& poll);
    Q_INVOKABLE void removePoll();
    Q_INVOKABLE void attachEvent(const QVariant& event);
    Q_INVOKABLE void removeEvent();

    // A list of SocialIncomingFile: handed over, pasted or dropped; feedback says what was attached.
    Q_INVOKABLE void receiveFiles(const QVariantList& files, bool feedback);
    // The system's file dialogs: photos are attached without a word, documents with the toast, a
    // video only when it is not longer than the video limit.
    Q_INVOKABLE void pickPhotos();
    Q_INVOKABLE void pickVideo();
    Q_INVOKABLE void pickDocuments();
    // The camera's photo or video; says plainly when the device has no camera.
    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void recordVideo();
    // Ends the recording; it ends by itself at the video limit.
    Q_INVOKABLE void stopRecording();
    // A picture made in memory (the AI writer's), attached like a picked photo.
    Q_INVOKABLE void attachGeneratedImage(const QByteArray& bytes, const QString& mimeType);
    Q_INVOKABLE void removeMedia(int index);
    Q_INVOKABLE void removeFile(int index);

    // The close button, the back arrow or a refused outside pop.
    Q_INVOKABLE void requestClose();
    // "Bỏ đính kèm & Đóng".
    Q_INVOKABLE void confirmClose();
    // Whether an outside pop may go through at once.
    Q_INVOKABLE bool mayCloseAtOnce() const { return !submitting_ && !hasNonTextAttachments(); }
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void changed();
    // The field is to show this text with the cursor there.
    void edited(const QString& text, int cursor);
    // The composer's route goes: the dialog closes or the page returns.
    void closeRequested();
    // Attachments would be lost: the view asks before closing.
    void closeConfirmationRequested();
    // A short note over the composer; icon is a VeskaIcon name.
    void toastRequested(const QString& text, const QString& icon);

private:
    void attachInMemoryImage(const QByteArray& bytes, const QString& mimeType, const QString& name);
    core::FeedNotifier& feed() const;
    QString label(const char* role) const;
    QString currentUserId() const;
    QString draftKey() const;
    void restoreDraft();
    void scheduleDraftSave();
    void saveDraft();
    void clearSavedDraft();
    void closeMentions();
    void applyEdit(const QString& text, int cursor);
    QCoro::Task<void> loadAuthor();
    int attachmentCount() const { return int(media_.size() + files_.size()); }
    int fileCount() const { return int(files_.size()); }
    QVariantList mediaRows() const;
    QVariantList fileRows() const;
    double uploadLimitBytes() const { return intake_->limitBytesNumber(); }
    void take(const PostAttachmentIntakeResult& result, bool feedback);
    std::optional<QList<QUrl>> pick(PostComposerGateway::PickKind kind, const char* title, const char* failurePrefix);
    QCoro::Task<void> runPickedVideo(QUrl url);
    QCoro::Task<void> runTakePhoto();
    QCoro::Task<void> runStopRecording(std::unique_ptr<CameraVideoRecording> recording);
    bool recording() const { return recording_ != nullptr; }
    QCoro::Task<void> runSubmit(QString text);
    QCoro::Task<void> preloadWallMembers(QString roomId);

    QString languageCode_;
    QPointer<QQuickItem> openerView_;
    QColor successColor_;
    std::unique_ptr<DraftSaveTimer> draftTimer_;
    PostAttachmentIntake* intake_;
    std::unique_ptr<CameraVideoRecording> recording_;
    QTimer recordingLimit_;

    QString text_;
    int cursor_ = 0;
    QString visibility_ = QStringLiteral("PUBLIC");
    std::optional<QString> targetRoomId_;
    std::optional<QString> targetName_;
    std::optional<QString> feeling_;
    std::optional<QString> location_;
    QStringList taggedUserIds_;
    std::optional<core::SocialPollData> poll_;
    std::optional<core::SocialEventData> event_;
    QList<PostMediaEntry> media_;
    QList<SocialIncomingFile> files_;
    bool submitting_ = false;
    QString statusText_;
    bool draftRestored_ = false;
    std::optional<QString> authorName_;
    QString authorAvatarUrl_;

    mentions::MentionSuggestions mentions_;
};

} // namespace tessaly::features::social

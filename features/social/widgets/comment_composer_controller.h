#pragma once

#include "features/social/utils/social_mention_rules.h"
#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/provider_container.h"

#include <QByteArray>
#include <QCoroTask>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
class FeedNotifier;
class PostDto;
} // namespace tessaly::core

namespace tessaly::features::social {

class CommentPeople;

// The comment being written on one post: its text with @-mentions of
// colleagues, quick emoji, the reply target and at most one picture. A send
// uploads the picture first and goes out only when the upload succeeded;
// one send runs at a time. The view hands every text change and the keys
// here and applies the edits it gets back through `edited`. Texts and
// flags that differ between the surfaces that write comments are inputs.
class CommentComposerController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postChanged)
    // Where mentions look first when the post names no room.
    Q_PROPERTY(QString roomIdHint READ roomIdHint WRITE setRoomIdHint NOTIFY postChanged)
    // Put before the reason of a failed send.
    Q_PROPERTY(QString sendFailurePrefix MEMBER sendFailurePrefix_ NOTIFY inputsChanged)
    Q_PROPERTY(QString pickImageTitle MEMBER pickImageTitle_ NOTIFY inputsChanged)
    // The name shown for the post's author.
    Q_PROPERTY(QString postAuthorName READ postAuthorName NOTIFY postChanged)
    Q_PROPERTY(QString ownName READ ownName NOTIFY ownProfileChanged)
    Q_PROPERTY(QString ownAvatarUrl READ ownAvatarUrl NOTIFY ownProfileChanged)

    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    // From 0 to 1 while the picture uploads; -1 otherwise.
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY changed)
    Q_PROPERTY(QString replyToCommentId READ replyToCommentId NOTIFY changed)
    Q_PROPERTY(QString replyToName READ replyToName NOTIFY changed)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
    // The attached picture from its bytes; never a path or link of a peer.
    Q_PROPERTY(QUrl imagePreview READ imagePreview NOTIFY changed)
    Q_PROPERTY(bool showEmojiBar READ showEmojiBar NOTIFY changed)
    Q_PROPERTY(QStringList quickEmojis READ quickEmojis CONSTANT)
    Q_PROPERTY(bool mentionOpen READ mentionOpen NOTIFY changed)
    // {userId, name, avatarUrl}, at most 5.
    Q_PROPERTY(QVariantList mentionSuggestions READ mentionSuggestions NOTIFY changed)
    Q_PROPERTY(QStringList mentionedUserIds READ mentionedUserIds NOTIFY changed)

public:
    static constexpr int kMaxSuggestions = 5;
    // The JPEG quality of a photo picked for a comment.
    static constexpr int kPickQuality = 80;

    explicit CommentComposerController(QObject* parent = nullptr);
    CommentComposerController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QString roomIdHint() const { return roomIdHint_; }
    void setRoomIdHint(const QString& roomId);
    QString postAuthorName() const;
    QString ownName() const;
    QString ownAvatarUrl() const;

    QString text() const { return text_; }
    bool canSend() const;
    bool sending() const { return sending_; }
    double uploadProgress() const { return uploadProgress_; }
    QString replyToCommentId() const { return replyToCommentId_; }
    QString replyToName() const { return replyToName_; }
    bool hasImage() const { return !imageBytes_.isEmpty(); }
    QUrl imagePreview() const { return imagePreview_; }
    bool showEmojiBar() const { return showEmojiBar_; }
    QStringList quickEmojis() const;
    bool mentionOpen() const { return mentions_.isOpen(); }
    QVariantList mentionSuggestions() const { return mentions_.entries(); }
    QStringList mentionedUserIds() const { return mentionedUserIds_; }

    // When its surface is shown: after its next frame the post's comments are fetched again and the own
    // profile loaded.
    Q_INVOKABLE void activate();
    // Only the own profile, for a surface that loads the comments itself.
    Q_INVOKABLE void showOwnProfile();
    // Every change of the field's text or cursor.
    Q_INVOKABLE void textEdited(const QString& text, int cursor);
    // Whether the key was taken: Enter without Shift sends (or does nothing while a send runs).
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    Q_INVOKABLE void applyMention(int index);
    Q_INVOKABLE void insertEmoji(const QString& emoji, int selectionStart, int selectionEnd);
    Q_INVOKABLE void appendMentionSign();
    Q_INVOKABLE void toggleEmojiBar();
    Q_INVOKABLE void setReplyTarget(const QString& commentId, const QString& authorName);
    Q_INVOKABLE void clearReplyTarget();
    // The picker's picture, read at once; the file itself is not kept.
    Q_INVOKABLE void pickImage();
    // A picture that arrived by paste or drop; replaces the attached one.
    Q_INVOKABLE void attachImage(const QByteArray& bytes, const QString& fileName);
    // The first picture of a list of SocialIncomingFile; nothing without one.
    Q_INVOKABLE void receiveFiles(const QVariantList& files);
    Q_INVOKABLE void removeImage();
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void postChanged();
    void inputsChanged();
    void ownProfileChanged();
    void changed();
    // The field is to show this text with the cursor there.
    void edited(const QString& text, int cursor);
    void focusRequested();
    void sent();
    // A reply to that comment is on its way.
    void replyGoingOut(const QString& commentId);

private:
    core::FeedNotifier& feed() const;
    CommentPeople& people() const;
    std::optional<core::PostDto> post() const;
    QString mentionRoomId() const;
    void closeMentions();
    // Text, mentions, reply, picture and emoji bar back to empty.
    void clearDraft();
    void applyEdit(const QString& text, int cursor);
    QCoro::Task<void> loadOwnProfile();
    // What activate starts once the surface has drawn.
    void startLoading();
    QCoro::Task<void> runSend(QString text);

    platform::Subscription feedSubscription_;
    QString postId_;
    QString roomIdHint_;
    QString sendFailurePrefix_ = QStringLiteral("Không gửi được bình luận: ");
    QString pickImageTitle_;

    QString text_;
    int cursor_ = 0;
    bool sending_ = false;
    double uploadProgress_ = -1;
    QString replyToCommentId_;
    QString replyToName_;
    QByteArray imageBytes_;
    QString imageName_;
    QUrl imagePreview_;
    bool showEmojiBar_ = false;
    mentions::MentionSuggestions mentions_;
    QStringList mentionedUserIds_;
};

} // namespace tessaly::features::social

#pragma once

#include "core/veska/post_parts.h"
#include "features/social/utils/post_attachment_intake.h"
#include "features/social/widgets/post_region_source.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
class FeedNotifier;
}

namespace tessaly::features::social {

// The post editor: fills its lists once from the post the feed holds, lets
// the author change the text and drop or add media and files, uploads the
// new ones one after another and saves through the feed. The rest of the
// post stays as it is. Messages go to the snack bars around the context,
// and only while the editor is there.
class EditPostController : public PostRegionSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)
    // The post is in the feed: false shows the not-found view.
    Q_PROPERTY(bool found READ found NOTIFY postChanged)
    Q_PROPERTY(QString authorName READ authorName NOTIFY postChanged)
    Q_PROPERTY(QString authorAvatarUrl READ authorAvatarUrl NOTIFY postChanged)
    // "Đăng trong " and the group; empty outside a group.
    Q_PROPERTY(QString groupLine READ groupLine NOTIFY postChanged)
    // The post's text as it was loaded, for the field to start from.
    Q_PROPERTY(QString loadedText READ loadedText NOTIFY loadedTextChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Kept media first, then new ones: kept, video, pictureUrl, localSource.
    Q_PROPERTY(QVariantList mediaTiles READ mediaTiles NOTIFY attachmentsChanged)
    // Kept files first, then new ones: name, detail, badgeColor, badgeLabel, badgeIcon.
    Q_PROPERTY(QVariantList fileRows READ fileRows NOTIFY attachmentsChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY savingChanged)
    // The homeserver's upload limit, for the paste and drop zone; below 0 while none is known.
    Q_PROPERTY(double uploadLimitBytes READ uploadLimitBytes NOTIFY uploadLimitChanged)

public:
    explicit EditPostController(QObject* parent = nullptr);
    EditPostController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);
    bool found() const { return post_.has_value(); }
    QString authorName() const;
    QString authorAvatarUrl() const;
    QString groupLine() const;
    QString loadedText() const { return loadedText_; }
    QString text() const { return text_; }
    void setText(const QString& text);
    QVariantList mediaTiles() const;
    QVariantList fileRows() const;
    bool canSave() const { return !saving_ && hasSomethingToSave(); }
    bool saving() const { return saving_; }
    QString progressLabel() const { return progressLabel_; }

    const QStringList& keptMediaUrls() const { return keptMediaUrls_; }
    const QStringList& keptMediaTypes() const { return keptMediaTypes_; }
    const QList<core::SocialFileAttachment>& keptFiles() const { return keptFiles_; }
    const QList<PostMediaEntry>& newMedia() const { return newMedia_; }
    const QList<SocialIncomingFile>& newFiles() const { return newFiles_; }
    double uploadLimitBytes() const { return intake_.limitBytesNumber(); }

    // The system's file dialogs: several pictures, one video of at most five
    // minutes (both silent on failure), several documents of any type.
    Q_INVOKABLE void pickImages();
    Q_INVOKABLE void pickVideo();
    Q_INVOKABLE void pickDocuments();
    // Pasted or dropped files (SocialIncomingFile values): pictures and videos
    // join the media, the rest the files.
    Q_INVOKABLE void ingestIncomingFiles(const QVariantList& files);
    // Files the zone left out for their size.
    Q_INVOKABLE void sayRefused(const QString& text);

    // Indexes as the grid and the rows show them.
    Q_INVOKABLE void removeMedia(int index);
    Q_INVOKABLE void removeFile(int index);
    Q_INVOKABLE void save();

Q_SIGNALS:
    void languageCodeChanged();
    void contextChanged();
    void postChanged();
    void loadedTextChanged();
    void textChanged();
    void attachmentsChanged();
    void canSaveChanged();
    void savingChanged();
    void uploadLimitChanged();
    // Saved: the editor goes.
    void closeRequested();
    // A short note over the editor: its text and icon.
    void toastRequested(const QString& text, const QString& icon);

protected:
    void takePost(const std::optional<core::PostDto>& post) override;

private:
    // What one save sends, taken when it starts.
    struct SaveRequest {
        QString postId;
        QString text;
        QStringList mediaUrls;
        QStringList mediaTypes;
        QList<core::SocialFileAttachment> files;
        QList<PostMediaEntry> newMedia;
        QList<SocialIncomingFile> newFiles;
    };

    QString label(const char* role) const;
    // A poll or an event is content too: a post that keeps only one of them can still be saved.
    bool hasSomethingToSave() const;
    void load(const core::PostDto& post);
    void setProgress(const QString& label);
    // "Đang tải k/n...".
    QString uploadStep(int k, int n) const;
    void changed();
    QCoro::Task<void> run(SaveRequest request);
    QCoro::Task<void> askLimit();
    QCoro::Task<void> runPickVideo(QUrl url);
    // Adds what was taken; with a toast, says so and names what was left out.
    void take(const PostAttachmentIntakeResult& result, bool withToast);
    // Chosen paths as file URLs; empty when cancelled. Raises without a file dialog.
    static QList<QUrl> openFiles(const QString& title, const QStringList& extensions, bool multiple);

    core::FeedNotifier& feed() const;

    QString languageCode_;
    QPointer<QQuickItem> context_;
    std::optional<core::PostDto> post_;
    bool loaded_ = false;
    QString loadedText_;
    QString text_;
    QStringList keptMediaUrls_;
    QStringList keptMediaTypes_;
    QList<core::SocialFileAttachment> keptFiles_;
    QList<PostMediaEntry> newMedia_;
    QList<SocialIncomingFile> newFiles_;
    PostAttachmentIntake intake_;
    bool saving_ = false;
    bool couldSave_ = false;
    QString progressLabel_;
};

} // namespace tessaly::features::social

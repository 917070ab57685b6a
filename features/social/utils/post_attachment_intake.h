#pragma once

#include "features/social/utils/post_media_entry.h"
#include "features/social/utils/social_file_utils.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::social {

// What one pick, paste or drop brought to a post.
struct PostAttachmentIntakeResult {
    // Photos and videos, in the order received.
    QList<PostMediaEntry> media;
    // Everything else, read whole.
    QList<SocialIncomingFile> documents;
    // One "<name>: Tệp quá lớn so với giới hạn của máy chủ" per file left out.
    QStringList refusals;
    // The prefix and the reason when a file could not be read; nothing of
    // the selection is kept then.
    std::optional<QString> failure;

    int count() const { return int(media.size() + documents.size()); }
};

// Takes files into the post composer or the post editor: local files from
// the system's file dialogs, and SocialIncomingFile lists (pasted, dropped,
// made by the AI writer). A file over limitBytes (or the cap) is refused by
// its size before anything of it is read; photos and videos are kept by their path
// and read only when they are uploaded; documents are read whole once
// admitted. Pictures and videos picked as documents join the media.
class PostAttachmentIntake : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The homeserver's upload limit; below 0 while none is known, when the
    // social surfaces' own cap holds.
    Q_PROPERTY(double limitBytes READ limitBytesNumber WRITE setLimitBytesNumber NOTIFY limitBytesChanged)
    // The composer's or the editor's texts and video test.
    Q_PROPERTY(Surface surface READ surface WRITE setSurface NOTIFY surfaceChanged)

public:
    enum class Surface { Composer, Editor };
    Q_ENUM(Surface)

    // The video picker's longest video.
    static constexpr qint64 kMaxVideoMs = 300'000;

    using QObject::QObject;

    qint64 limitBytes() const { return limitBytes_; }
    void setLimitBytes(qint64 limitBytes);
    // QML numbers: it has no 64-bit integers.
    double limitBytesNumber() const { return double(limitBytes()); }
    void setLimitBytesNumber(double limitBytes) { setLimitBytes(qint64(limitBytes)); }
    Surface surface() const { return surface_; }
    void setSurface(Surface surface);

    // Local files only; any other address is left alone.
    PostAttachmentIntakeResult fromLocalFiles(const QList<QUrl>& urls) const;
    PostAttachmentIntakeResult fromIncoming(const QList<SocialIncomingFile>& files) const;
    // The video picker's pick: also refused, as failure "Không thể chọn
    // video: …", when it is longer than kMaxVideoMs. A length the media
    // layer cannot read does not hold it back.
    QCoro::Task<PostAttachmentIntakeResult> fromPickedVideo(QUrl url) const;

    // "Đã đính kèm 1 ảnh/video và 1 tệp tài liệu" in the composer, "Đã thêm
    // 2 tệp đính kèm" in the editor; empty when nothing was taken.
    QString toastText(const PostAttachmentIntakeResult& result) const;
    // The surface's video test.
    Q_INVOKABLE bool isVideo(const tessaly::features::social::PostMediaEntry& entry) const;
    // Mime type "video/…", or a name ending .mp4 .mov .webm .m4v .avi .mkv.
    static bool isComposerVideo(const PostMediaEntry& entry);
    // Mime type "video/…", a name ending .mp4 .mov .webm .m4v, or a path ending .mp4 .mov .webm.
    static bool isEditorVideo(const PostMediaEntry& entry);

    // For views: each emits taken, refused and failed as the result says.
    Q_INVOKABLE void takeUrls(const QList<QUrl>& urls);
    // A list of SocialIncomingFile, as SocialPasteDropZone hands them on.
    Q_INVOKABLE void takeFiles(const QVariantList& files);
    Q_INVOKABLE void takeVideo(const QUrl& url);
    // Sets limitBytes from the signed-in homeserver.
    Q_INVOKABLE void askLimit();

Q_SIGNALS:
    void limitBytesChanged();
    void surfaceChanged();
    // media: PostMediaEntry values; documents: SocialIncomingFile values.
    void taken(const QVariantList& media, const QVariantList& documents, const QString& toast);
    // One text for every file left out for its size.
    void refused(const QString& text);
    void failed(const QString& text);

private:
    QCoro::Task<void> runTakeVideo(QUrl url);
    QCoro::Task<void> runAskLimit();
    void publish(const PostAttachmentIntakeResult& result);
    bool overLimit(qint64 size) const;
    QString failureOf(const QString& reason) const;

    qint64 limitBytes_ = -1;
    Surface surface_ = Surface::Composer;
};

} // namespace tessaly::features::social

#pragma once

#include "core/media/media_upload_mode.h"
#include "core/rooms/media/media_send_intent.h"
#include "features/chat/attachments/media_preview_item.h"
#include "features/chat/attachments/media_preview_selection.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::plugins {
class AudioRecorderPlugin;
class FileSelectorPlugin;
class GeolocationPlugin;
}

namespace tessaly::core {
class MatrixRoomService;
}

namespace tessaly::features::chat {

// The room screen's road for everything that is not typed text: the
// pickers, drops and pastes, the pre-send preview, the batch into the
// account's upload queue (or straight to the room without one), and the
// inputs this machine may lack. Tells its outcomes through snackBarRequested.
class ChatAttachmentController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // The composer's text: the preview's first caption, cleared once sent.
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    // True while the composer sends a text; a batch waits for nothing and is dropped.
    Q_PROPERTY(bool textSending READ textSending WRITE setTextSending NOTIFY textSendingChanged)
    Q_PROPERTY(bool sendingMedia READ sendingMedia NOTIFY sendingMediaChanged)
    // Maps of name, mimeType, sizeBytes, formattedSize, isImage, isVideo and
    // source (a picture's, empty when it does not decode); empty without a preview.
    Q_PROPERTY(QVariantList previewItems READ previewItems NOTIFY previewChanged)
    Q_PROPERTY(bool previewOpen READ previewOpen NOTIFY previewChanged)
    Q_PROPERTY(QString previewRoomLabel READ previewRoomLabel NOTIFY previewChanged)
    // The item on display.
    Q_PROPERTY(int previewIndex READ previewIndex NOTIFY previewIndexChanged)
    // The preview's MediaUploadMode by index, starting from the user's stored
    // choice; it holds for this send only.
    Q_PROPERTY(int previewUploadMode READ previewUploadMode WRITE setPreviewUploadMode NOTIFY previewUploadModeChanged)

public:
    // What the host offers; each may be missing or unavailable.
    struct Inputs {
        plugins::FileSelectorPlugin* files = nullptr;
        plugins::AudioRecorderPlugin* recorder = nullptr;
        plugins::GeolocationPlugin* position = nullptr;
    };
    static void setInputs(Inputs inputs);
    // The host's file dialogs, for the other screens that pick a file.
    static plugins::FileSelectorPlugin* filePicker();

    static const QString kSessionChangedText;
    static const QString kBatchFailedText;
    static const QString kCameraUnavailableText;
    static const QString kVoiceUnavailableText;
    static const QString kScreenClipUnavailableText;
    static const QString kLocationUnavailableText;
    static const QString kFilePickerUnavailableText;

    explicit ChatAttachmentController(QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString composerText() const { return composerText_; }
    void setComposerText(const QString& text);
    bool textSending() const { return textSending_; }
    void setTextSending(bool sending);
    bool sendingMedia() const { return sendingMedia_; }
    QVariantList previewItems() const { return preview_ ? preview_->rows : QVariantList(); }
    bool previewOpen() const { return preview_.has_value(); }
    int previewIndex() const { return preview_ ? preview_->selection.current() : 0; }
    QString previewRoomLabel() const { return preview_ ? preview_->roomLabel : QString(); }
    int previewUploadMode() const;
    void setPreviewUploadMode(int mode);

    // System pickers; a cancelled dialog ends silently.
    Q_INVOKABLE void pickImages();
    Q_INVOKABLE void pickVideo();
    Q_INVOKABLE void pickFiles();
    Q_INVOKABLE void pickAudio();
    // Files dropped on the screen; false when none of the links is a local file.
    Q_INVOKABLE bool handleDroppedUrls(const QList<QUrl>& urls);
    // An image or files on the clipboard go to the preview; false when it holds
    // neither, so that the composer pastes text.
    Q_INVOKABLE bool handlePaste();

    // The caption field's text goes with each step; the text to show comes back.
    Q_INVOKABLE QString showPreviewItem(int index, const QString& captionText);
    // Removing the last item ends the preview with nothing sent.
    Q_INVOKABLE QString removeShownPreviewItem();
    // Sends the preview's result: its items, each with its caption.
    Q_INVOKABLE void confirmPreview(const QString& captionText);
    Q_INVOKABLE void cancelPreview();

    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void recordVoice();
    Q_INVOKABLE void openScreenClip();
    // Asks for the share-location screen when the device has a position.
    Q_INVOKABLE void shareLocation();
    // The share-location screen's result: "current_location" or "live_location".
    Q_INVOKABLE void sendLocationResult(const QString& result);

    // The files of the paths or links, read, through the preview.
    void previewLocalFiles(const QList<QUrl>& urls, const QString& errorPrefix);
    // The preview for already-read items.
    void previewAndSend(QList<MediaPreviewItem> items, core::MediaSendIntent intent, QString roomId);
    QList<MediaPreviewItem> pendingPreview() const
    {
        return preview_ ? preview_->selection.items() : QList<MediaPreviewItem>();
    }
    QCoro::Task<void> sendMediaItemsNow(QList<MediaPreviewItem> items, QString caption, core::MediaSendIntent intent,
                                        QString roomId, core::MediaUploadMode uploadMode);
    QCoro::Task<void> sendLocation(QString result, QString roomId);

Q_SIGNALS:
    void roomIdChanged();
    void composerTextChanged();
    void textSendingChanged();
    void sendingMediaChanged();
    void previewChanged();
    void previewIndexChanged();
    void previewUploadModeChanged();
    // Open the preview with this caption.
    void previewRequested(const QString& initialCaption);
    void snackBarRequested(const QString& text);
    // The composer's text is to become this.
    void composerTextRequested(const QString& text);
    void scrollToBottomRequested();
    void shareLocationRequested();
    void voiceRecorderRequested();

private:
    struct PendingPreview {
        MediaPreviewSelection selection;
        QVariantList rows;
        core::MediaSendIntent intent;
        QString roomId;
        QString roomLabel;
        core::MediaUploadMode uploadMode = core::MediaUploadMode::autoOptimize;
    };

    QCoro::Task<void> openPreview(QList<MediaPreviewItem> items, core::MediaSendIntent intent, QString roomId);

    core::MediaSendIntent captureIntent(const QString& roomId) const;
    bool checkIntent(const core::MediaSendIntent& intent);
    // Images picked from the gallery are photos an optimised send re-encodes.
    enum class PickedImages { asRead, photos };
    void pickWith(const QString& title, const QStringList& extensions, bool multiple, const QString& errorPrefix,
                  PickedImages images = PickedImages::asRead);
    void previewFiles(const QList<QUrl>& urls, const QString& errorPrefix, PickedImages images);
    void setSendingMedia(bool sending);
    QCoro::Task<void> sendDirectly(core::MatrixRoomService& rooms, MediaPreviewItem item,
                                   std::optional<QString> caption, QString roomId);

    QString roomId_;
    QString composerText_;
    bool textSending_ = false;
    bool sendingMedia_ = false;
    std::optional<PendingPreview> preview_;
};

} // namespace tessaly::features::chat

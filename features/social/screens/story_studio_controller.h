#pragma once

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::social {

// The story studio: a photo, a video, an AI picture or a coloured-text
// story with its caption, uploaded and handed to the feed. Messages go to
// the snack bars around the feed screen (the context) while it is there.
class StoryStudioController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY changed)
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY changed)
    // The fill of the success message: the app's primary colour.
    Q_PROPERTY(QColor successColor MEMBER successColor_ NOTIFY changed)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY changed)
    Q_PROPERTY(bool textStory READ textStory WRITE setTextStory NOTIFY changed)
    Q_PROPERTY(int gradientIndex READ gradientIndex WRITE setGradientIndex NOTIFY changed)
    Q_PROPERTY(bool hasMedia READ hasMedia NOTIFY changed)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY changed)
    // What the preview draws: the picked file, or the AI picture as a data URL.
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY changed)
    Q_PROPERTY(bool aiBusy READ aiBusy NOTIFY changed)
    Q_PROPERTY(bool publishing READ publishing NOTIFY changed)
    // Work still runs: the sheet stays made until it ends.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    static constexpr int kGradientCount = 6;
    static constexpr qint64 kMaxVideoMs = 120'000;
    static constexpr int kPickImageQuality = 85;

    explicit StoryStudioController(QObject* parent = nullptr);

    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool textStory() const { return textStory_; }
    // Turning it on drops the media.
    void setTextStory(bool on);
    int gradientIndex() const { return gradientIndex_; }
    void setGradientIndex(int index);
    bool hasMedia() const { return picked_.has_value() || !generated_.isEmpty(); }
    bool isVideo() const { return picked_ && picked_->video; }
    QUrl previewSource() const;
    bool aiBusy() const { return aiBusy_; }
    bool publishing() const { return publishing_; }
    bool busy() const { return aiBusy_ || publishing_ || picking_; }

    Q_INVOKABLE void pickPhoto();
    Q_INVOKABLE void pickVideo();
    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void removeMedia();
    Q_INVOKABLE void suggestCaption();
    Q_INVOKABLE void generateImage();
    Q_INVOKABLE void publish();
    Q_INVOKABLE void sheetClosed();

    // The media reference of an uploaded video: "#video.mp4" appended unless it is marked already.
    static QString videoReference(const QString& url);
    // A JPEG photo re-encoded at the picking quality; anything else as it came.
    static QByteArray atPickQuality(const QByteArray& bytes);

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    struct PickedFile {
        QString path;
        QString name;
        QByteArray bytes;
        bool video = false;
    };

    QCoro::Task<void> runPick(bool video);
    QCoro::Task<void> runCamera();
    QCoro::Task<void> runCaption();
    QCoro::Task<void> runImage();
    QCoro::Task<void> runPublish(QString caption);
    void showMessage(const QString& text, bool error, QColor background = {}) const;
    QString label(const char* role) const;
    void clearMedia();

    QString languageCode_;
    QPointer<QQuickItem> context_;
    QColor successColor_;
    QString caption_;
    bool textStory_ = false;
    int gradientIndex_ = 0;
    std::optional<PickedFile> picked_;
    QByteArray generated_;
    bool aiBusy_ = false;
    bool publishing_ = false;
    bool picking_ = false;
    bool sheetOpen_ = true;
};

} // namespace tessaly::features::social

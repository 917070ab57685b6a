#pragma once

#include "core/face/face_tag_providers.h"
#include "features/ai/tag_suggestions/face_user_label.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::plugins {
class FileSelectorPlugin;
}

namespace tessaly::features::ai {

// What the tag suggestions screen works with; absent pieces fall back to
// the installed file selector and the signed-in client's rooms.
struct TagSuggestionInputs {
    plugins::FileSelectorPlugin* files = nullptr;
    std::function<std::unique_ptr<FaceMemberRooms>()> memberRooms;
};

// The tag suggestions screen: the face tag state with its actions, run one
// at a time, and a picked photo with its faces, their names and whom to
// tag. Without consent a pick only finds faces, to show what the feature does.
class FaceTagSuggestionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY stateChanged)
    // "off", "active", "renewalDue" or "expired".
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool hasTemplates READ hasTemplates NOTIFY stateChanged)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY stateChanged)
    Q_PROPERTY(QString consentLine READ consentLine NOTIFY stateChanged)
    Q_PROPERTY(QString countsLine READ countsLine NOTIFY stateChanged)
    Q_PROPERTY(QString lastSyncLine READ lastSyncLine NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY busyChanged)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY photoChanged)
    Q_PROPERTY(QImage photo READ photo NOTIFY photoChanged)
    Q_PROPERTY(int photoWidth READ photoWidth NOTIFY photoChanged)
    Q_PROPERTY(int photoHeight READ photoHeight NOTIFY photoChanged)
    // {x, y, width, height, matched, label}, in pixels of the photo.
    Q_PROPERTY(QVariantList faces READ faces NOTIFY photoChanged)
    // One per matched face: {userId, label, similarity, checked}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY photoChanged)
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY photoChanged)
    Q_PROPERTY(bool allUnmatched READ allUnmatched NOTIFY photoChanged)
    Q_PROPERTY(QString createPostText READ createPostText NOTIFY photoChanged)

public:
    explicit FaceTagSuggestionsController(QObject* parent = nullptr);
    FaceTagSuggestionsController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    static void setInputs(TagSuggestionInputs inputs);
    // "image/png" for a name ending in ".png" in any case, else "image/jpeg".
    static QString photoMimeType(const QString& name);

    bool loading() const;
    QString loadError() const;
    QString status() const;
    bool hasTemplates() const;
    QString statusTitle() const;
    QString consentLine() const;
    QString countsLine() const;
    QString lastSyncLine() const;
    bool busy() const { return busy_; }
    QString busyText() const { return busyText_; }
    QString errorText() const { return errorText_; }
    bool hasPhoto() const { return !photo_.isNull(); }
    QImage photo() const { return photo_; }
    int photoWidth() const { return photo_.width(); }
    int photoHeight() const { return photo_.height(); }
    QVariantList faces() const;
    QVariantList rows() const;
    QString summaryLine() const;
    bool allUnmatched() const;
    QString createPostText() const;

    // The enrolment page's templates: lists of 128 numbers.
    Q_INVOKABLE void enableWithTemplates(const QVariant& templates);
    Q_INVOKABLE void reenrollWithTemplates(const QVariant& templates);
    Q_INVOKABLE void renew();
    Q_INVOKABLE void sync();
    Q_INVOKABLE void withdraw();
    Q_INVOKABLE void pickPhoto();
    Q_INVOKABLE void setSelected(const QString& userId, bool selected);
    // The composer's options for the photo and the selected people, empty
    // without a photo: {initialFiles: [{bytes, name, mimeType, size, kind}],
    // initialMentions: [...]}.
    Q_INVOKABLE QVariantMap composerOptions() const;

    // The analysis of a pick; tests hand the bytes in directly.
    QCoro::Task<void> analyzePhoto(QByteArray bytes, QString name);

Q_SIGNALS:
    void stateChanged();
    void busyChanged();
    void photoChanged();

private:
    using Action = core::FaceTagNotifier::Action;
    using NotifierCall = std::function<QCoro::Task<void>(core::FaceTagNotifier&)>;

    core::FaceTagNotifier& notifier() const;
    std::optional<core::FaceTagState> state() const;
    // Busy for the action's length; false when it failed or the screen went.
    QCoro::Task<bool> guarded(QString busyText, std::function<QCoro::Task<void>()> action);
    QCoro::Task<void> findFaces(std::shared_ptr<core::FaceTagService> service, QByteArray bytes, QString name,
                                bool demonstration);
    QCoro::Task<void> runOnService(QString busyText, NotifierCall call, bool clearsPhoto = false);
    void runAction(const QString& busyText, Action action, bool clearsPhoto = false);
    void enableWith(const QVariant& templates, const QString& busyText);
    void clearPhoto();
    QString labelOf(const QString& userId) const;

    platform::ProviderContainer& providers_;
    platform::Subscription subscription_;
    bool busy_ = false;
    QString busyText_;
    QString errorText_;
    widgets::ShownFailure loadFailure_;
    QByteArray photoBytes_;
    QString photoName_ = QStringLiteral("anh.jpg");
    QImage photo_;
    std::vector<core::FaceSuggestion> suggestions_;
    // Insertion order is the order of the mentions.
    QStringList selected_;
    // Each matched user's label, made once per pick.
    QHash<QString, QString> labels_;
};

} // namespace tessaly::features::ai

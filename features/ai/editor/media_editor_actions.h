#pragma once

#include "core/ai/ai_config.h"
#include "features/ai/editor/ai_image_caption.h"
#include "features/ai/editor/ai_image_edit_target.h"
#include "features/ai/editor/edited_photo_view.h"
#include "features/ai/editor/image_render.h"
#include "features/ai/editor/media_editor_controller.h"
#include "features/ai/editor/media_editor_state.h"
#include "features/ai/providers/ai_view_config.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::plugins {
class FileSelectorPlugin;
class SharePlugin;
} // namespace tessaly::plugins

namespace tessaly::features::ai {

// The view's AI configuration and client unless set.
using MediaEditorActionsDeps = AiViewConfig;

// What takes the edited photo off the device or the screen: the AI caption
// and edit after the user agreed to the providers they reach, the send into
// a room and the save or share, and the photo pickers.
class MediaEditorActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaEditorController* editor READ editor WRITE setEditor NOTIFY editorChanged)
    // The screen, over whose window the room picker opens.
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY viewChanged)
    // Shows the AI result the way the editor shows a photo.
    Q_PROPERTY(EditedPhotoView* resultView MEMBER resultView_ WRITE setResultView NOTIFY resultChanged)
    Q_PROPERTY(bool hasCaption READ hasCaption NOTIFY captionChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged)
    Q_PROPERTY(QString altText READ altText NOTIFY captionChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // "Vendor · label" of each edit target.
    Q_PROPERTY(QStringList targets READ targets NOTIFY targetsChanged)
    Q_PROPERTY(int targetIndex READ targetIndex WRITE chooseTarget NOTIFY targetsChanged)
    Q_PROPERTY(QString defaultModel READ defaultModel NOTIFY targetsChanged)
    Q_PROPERTY(QStringList suggestedModels READ suggestedModels NOTIFY targetsChanged)
    Q_PROPERTY(QString model MEMBER model_ NOTIFY modelChanged)
    Q_PROPERTY(QString prompt MEMBER prompt_ NOTIFY promptChanged)

public:
    struct Inputs {
        plugins::FileSelectorPlugin* files = nullptr;
        plugins::SharePlugin* share = nullptr;
    };
    // The host's pickers and share sheet, set once by the app.
    static void setInputs(Inputs inputs);

    explicit MediaEditorActions(QObject* parent = nullptr);
    ~MediaEditorActions() override;

    void setDeps(MediaEditorActionsDeps deps);

    MediaEditorController* editor() const { return editor_; }
    void setEditor(MediaEditorController* editor);
    void setResultView(EditedPhotoView* view);

    bool hasCaption() const { return caption_.has_value(); }
    QString caption() const { return caption_ ? caption_->caption : QString(); }
    QString altText() const { return caption_ ? caption_->altText : QString(); }
    bool hasResult() const { return !result_.isEmpty(); }
    QString error() const { return error_; }
    QStringList targets() const;
    int targetIndex() const;
    QString defaultModel() const;
    QStringList suggestedModels() const;
    // The target an edit goes to now, none without one.
    std::optional<AIImageEditTarget> currentTarget() const;
    void chooseTarget(int index);

    Q_INVOKABLE void pickGallery();
    Q_INVOKABLE void pickCamera();
    Q_INVOKABLE void generateCaption();
    Q_INVOKABLE void aiEdit();
    Q_INVOKABLE void useResult();
    Q_INVOKABLE void discardResult();
    Q_INVOKABLE void sendToRoom();
    Q_INVOKABLE void share();
    Q_INVOKABLE static void copyText(const QString& text);
    // The shown question's answer; closing it otherwise is a no.
    Q_INVOKABLE void answer(bool yes);

    QCoro::Task<void> captionFlow();
    QCoro::Task<void> editFlow();
    QCoro::Task<void> sendFlow();
    QCoro::Task<void> shareFlow();

Q_SIGNALS:
    void editorChanged();
    void viewChanged();
    void captionChanged();
    void resultChanged();
    void errorChanged();
    void targetsChanged();
    void modelChanged();
    void promptChanged();
    // A dialog to show; its buttons call answer().
    void questionAsked(const QString& name, const QString& title, const QString& text, const QString& yesLabel);
    void questionClosed();
    void answered(bool yes);
    void snackBarRequested(const QString& text, int durationMs);

private:
    const MediaEditorActionsDeps& deps();
    void refreshTargets();
    void photoLoaded();
    void setError(const QString& error);
    void setResult(QByteArray bytes);
    // Asks only when some of the providers were not agreed to in this screen.
    QCoro::Task<bool> consent(QStringList providers);
    QCoro::Task<bool> ask(QString name, QString title, QString text, QString yesLabel);
    QCoro::Task<std::optional<RenderedImage>> render();
    QCoro::Task<std::optional<QByteArray>> jpegForAI();
    // The JPEG for AI once the user agreed to the providers, with the busy
    // layer showing the label; none when refused or nothing rendered.
    QCoro::Task<std::optional<QByteArray>> agreedPhoto(QStringList providers, QString busyLabel);

    std::optional<MediaEditorActionsDeps> deps_;
    QMetaObject::Connection configConnection_;
    QPointer<MediaEditorController> editor_;
    QPointer<QQuickItem> view_;
    QPointer<EditedPhotoView> resultView_;
    QList<AIImageEditTarget> targets_;
    std::optional<AIImageEditTarget> selected_;
    PhotoConsent consent_;
    std::optional<AIImageCaption> caption_;
    QByteArray result_;
    QImage resultImage_;
    QString error_;
    QString model_;
    QString prompt_;
    bool asking_ = false;
    // Cleared first when the screen goes, so a flow resumed by the closing
    // question's answer touches nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessaly::features::ai

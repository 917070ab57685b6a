#pragma once

#include "features/chat/media_ai/media_ai_flow.h"
#include "features/chat/media_ai/media_ai_result_controller.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tessaly::core {
class SharedCompletion;
}

namespace tessaly::features::chat {

// Where a screen's media AI flow shows its dialogs and sheets: it asks the
// QML sheets around it through signals and awaits their answers.
class MediaAiSheetHost : public QQuickItem, public MediaAiFlowView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::features::chat::MediaAiResultController* result READ result NOTIFY resultChanged)
    Q_PROPERTY(QString defaultConsentMessage READ defaultConsentMessage CONSTANT)

public:
    static const QString kDefaultConsentMessage;

    explicit MediaAiSheetHost(QQuickItem* parent = nullptr);
    ~MediaAiSheetHost() override;

    MediaAiResultController* result() const { return result_; }
    QString defaultConsentMessage() const { return kDefaultConsentMessage; }

    // Asks the AI about a file message of the room.
    Q_INVOKABLE void startFlow(const QString& eventId, const QString& fileName, bool isEncrypted,
                               const QString& roomId, const QString& mimeType = QString());
    // -1 when closed without a choice; else a MediaAiConsentChoice.
    Q_INVOKABLE void answerConsent(int choice);
    // -1 when dismissed; else a MediaAiAction.
    Q_INVOKABLE void chooseAction(int action);
    // The field's text; empty or cancelled ends the flow.
    Q_INVOKABLE void answerQuestion(const QString& text, bool submitted);

    QObject* viewObject() override { return this; }
    bool isMounted() const override { return !disposing_; }
    QCoro::Task<std::optional<MediaAiConsentChoice>> showConsentModal(std::optional<QString> message) override;
    QCoro::Task<std::optional<MediaAiAction>> showActionSheet(QString fileName, QList<MediaAiAction> actions) override;
    QCoro::Task<std::optional<QString>> promptUserForQuestion() override;
    QCoro::Task<void> showResultSheet(MediaAiRequest request) override;
    void showSnackBar(const QString& text, std::chrono::milliseconds duration) override;

Q_SIGNALS:
    void consentRequested(const QString& message);
    // Each action as a map of action, name, title, subtitle and icon.
    void actionSheetRequested(const QString& fileName, const QVariantList& actions);
    void questionRequested();
    void resultChanged();

private:
    template <class T>
    struct Pending;

    template <class T>
    static void answer(const std::shared_ptr<Pending<T>>& pending, std::optional<T> value);

    std::shared_ptr<Pending<MediaAiConsentChoice>> consent_;
    std::shared_ptr<Pending<MediaAiAction>> action_;
    std::shared_ptr<Pending<QString>> question_;
    QPointer<MediaAiResultController> result_;
    bool disposing_ = false;
};

} // namespace tessaly::features::chat

#pragma once

#include "features/ai/screens/ai_message_list_model.h"
#include "features/ai/screens/ai_pending_attachments.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::plugins {
class FileSelectorPlugin;
}

namespace tessaly::features::ai {

// The assistant screen's state: the open conversation, the session list,
// the configured provider, what waits to be sent and the answer read
// aloud. The conversation lives on without the screen; leaving the screen
// stops the reading.
class AiAssistantController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::features::ai::AiMessageListModel* messages READ messages CONSTANT)
    Q_PROPERTY(tessaly::features::ai::AiPendingAttachments* pending READ pending CONSTANT)
    // Empty while the open conversation is not a stored one.
    Q_PROPERTY(QString sessionTitle READ sessionTitle NOTIFY sessionsChanged)
    Q_PROPERTY(QVariantList sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(QString providerName READ providerName NOTIFY configChanged)
    Q_PROPERTY(QString providerTag READ providerTag NOTIFY configChanged)
    Q_PROPERTY(QString model READ model NOTIFY configChanged)
    Q_PROPERTY(bool setupBannerShown READ setupBannerShown NOTIFY configChanged)
    // Some record is still on its way: an answer or a picture.
    Q_PROPERTY(bool streaming READ streaming NOTIFY streamingChanged)
    Q_PROPERTY(QString speakingStamp READ speakingStamp NOTIFY speakingChanged)

public:
    static const QString kNoCameraText;
    static const QString kNoFilePickerText;

    explicit AiAssistantController(QObject* parent = nullptr);
    explicit AiAssistantController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~AiAssistantController() override;

    // The host's file dialog; without one the pickers say so.
    static void setFilePicker(plugins::FileSelectorPlugin* picker);

    AiMessageListModel* messages() { return &messages_; }
    AiPendingAttachments* pending() { return &pending_; }
    QString sessionTitle() const;
    QVariantList sessions() const;
    QString providerName() const;
    QString providerTag() const;
    QString model() const;
    bool setupBannerShown() const;
    bool streaming() const;
    QString speakingStamp() const { return speaking_; }

    // The text with everything pending; false, with nothing changed, when
    // there is nothing to send or a streamed answer is still running.
    Q_INVOKABLE bool send(const QString& text);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void regenerate();
    Q_INVOKABLE void startNewSession();
    Q_INVOKABLE void switchSession(const QString& sessionId);
    Q_INVOKABLE void renameSession(const QString& sessionId, const QString& title);
    Q_INVOKABLE void deleteSession(const QString& sessionId);
    Q_INVOKABLE void clearAllSessions();
    Q_INVOKABLE void copyAnswer(const QString& content);
    // Reads the answer of that stamp aloud, or stops it when it is being read.
    Q_INVOKABLE void toggleSpeak(const QString& stamp, const QString& content);
    // False, with nothing sent, for a blank description.
    Q_INVOKABLE bool generateImage(const QString& description);
    Q_INVOKABLE void pickImage();
    Q_INVOKABLE void pickCameraImage();
    Q_INVOKABLE void pickFile();

Q_SIGNALS:
    void sessionsChanged();
    void configChanged();
    void streamingChanged();
    void speakingChanged();
    void snackBarRequested(const QString& text, int durationMs);

private:
    QCoro::Task<void> speak(QString stamp, QString content);
    QCoro::Task<void> clearThenStartNew();
    void followConversation();
    void showSaveError();
    void setSpeaking(const QString& stamp);
    QString currentSessionId() const;

    platform::ProviderContainer& providers_;
    AiMessageListModel messages_;
    AiPendingAttachments pending_;
    QString speaking_;
    bool streaming_ = false;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::ai

#pragma once

#include "features/chat/media_ai/direct_ai_client.h"
#include "features/chat/media_ai/media_ai_sheet_host.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::chat {

// The AI tools of the room screen: a summary, a rewrite and a translation
// of the composer's text, reply suggestions and a free question. Results go
// back into the composer, never into the room. One request at a time;
// cancelling drops its answer when it comes.
class ChatAiToolsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(bool roomEncrypted READ roomEncrypted WRITE setRoomEncrypted NOTIFY roomEncryptedChanged)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    // Asks for consent in encrypted rooms.
    Q_PROPERTY(tessaly::features::chat::MediaAiSheetHost* consentHost READ consentHost WRITE setConsentHost NOTIFY
                   consentHostChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY loadingChanged)
    Q_PROPERTY(QStringList languages READ languages CONSTANT)

public:
    explicit ChatAiToolsController(QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    bool roomEncrypted() const { return roomEncrypted_; }
    void setRoomEncrypted(bool encrypted);
    QString composerText() const { return composerText_; }
    void setComposerText(const QString& text);
    MediaAiSheetHost* consentHost() const { return consentHost_; }
    void setConsentHost(MediaAiSheetHost* host);
    bool loading() const { return loading_; }
    QString loadingText() const { return loadingText_; }
    QStringList languages() const;

    // Whether the user's AI provider may be used; asks for its set-up when not.
    Q_INVOKABLE bool checkConfig();
    Q_INVOKABLE void summarize();
    Q_INVOKABLE void rewrite();
    // An empty label asks for the language first.
    Q_INVOKABLE void translate(const QString& languageLabel = QString());
    Q_INVOKABLE void suggestReplies();
    Q_INVOKABLE void ask(const QString& question);
    // A message of the room, after the room's consent: explained in the
    // result dialog, or translated (an empty label asks for the language).
    Q_INVOKABLE void explainMessage(const QString& body);
    Q_INVOKABLE void translateMessage(const QString& body, const QString& languageLabel = QString());
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void copyToClipboard(const QString& text);
    Q_INVOKABLE void copyTranslation(const QString& text);

    QCoro::Task<void> runSummary();
    QCoro::Task<void> runRewrite();
    QCoro::Task<void> runTranslation(QString languageLabel);
    QCoro::Task<void> runSuggestions();
    QCoro::Task<void> runQuestion(QString question);
    QCoro::Task<void> runMessageExplanation(QString body);
    QCoro::Task<void> runMessageTranslation(QString body, QString languageLabel);

Q_SIGNALS:
    void roomIdChanged();
    void roomEncryptedChanged();
    void composerTextChanged();
    void consentHostChanged();
    void loadingChanged();
    void snackBarRequested(const QString& text);
    // The set-up dialog: no usable AI provider is configured.
    void configurationRequested();
    void composerTextRequested(const QString& text);
    void languageRequested();
    // The language a message is translated into.
    void messageLanguageRequested(const QString& body);
    void translationReady(const QString& languageLabel, const QString& original, const QString& translation);
    // The result dialog: its title, the answer, and what "insert" puts into the composer.
    void resultReady(const QString& title, const QString& text, const QString& insertText);
    void suggestionsReady(const QStringList& suggestions);
    // The summary, recorded for the user's summary history.
    void summaryProduced(const QString& answer, int messageCount);

private:
    QCoro::Task<std::optional<QString>> runTask(QString errorLabel, QString loadingText, QString prompt);
    QCoro::Task<bool> ensureConsent();
    // Over the room's newest messages, after the consent; counted gets how many.
    QCoro::Task<std::optional<QString>> runOverTranscript(int limit, QString noMessagesText, QString errorLabel,
                                                          QString loadingText, QString (*prompt)(const QString&),
                                                          int* counted);
    void setLoading(bool loading, const QString& text = QString());
    // Into the signed-in user's summary history.
    void keepSummary(const QString& answer, int messageCount) const;

    QString roomId_;
    bool roomEncrypted_ = false;
    QString composerText_;
    QPointer<MediaAiSheetHost> consentHost_;
    bool loading_ = false;
    QString loadingText_;
    int requestSeq_ = 0;
};

} // namespace tessaly::features::chat

#pragma once

#include "core/ai/ai_config.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::core {
class DirectAIClient;
}

namespace tessaly::features::social {

// Where the writer's configuration, client and clock come from.
struct AiPostWriterDeps {
    // The signed-in user's own configuration.
    std::function<QCoro::Task<core::AIConfig>()> loadConfig;
    core::DirectAIClient* client = nullptr;
    // The local time whose second seeds the poster.
    std::function<QDateTime()> clock;

    // The process-wide configuration service and client, the wall clock.
    static AiPostWriterDeps standard();
};

// The AI post writer of one composer: it lives as long as the composer, so
// that an action still reaches the composer after its dialog has closed.
// Each opening of the dialog is a session of its own; an action touches the
// dialog only while the session it started in is still open.
//
// The host is the composer's controller: a readable `text` property,
// `replaceText(QString)` and `attachGeneratedImage(QByteArray, QString)`.
class AiPostWriterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* host READ host WRITE setHost NOTIFY hostChanged)
    // The composer's view, near which its snack bars show.
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    // One map per template: "title" and "content".
    Q_PROPERTY(QVariantList templates READ templates CONSTANT)
    // An AI action of the open dialog runs.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit AiPostWriterController(QObject* parent = nullptr);
    AiPostWriterController(AiPostWriterDeps deps, QObject* parent);

    QObject* host() const { return host_; }
    void setHost(QObject* host);
    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    static QVariantList templates();
    bool busy() const { return open_ && busySession_ == session_; }

    // Where the open dialog shows the messages of its session.
    Q_INVOKABLE void dialogOpened(QQuickItem* messages);
    Q_INVOKABLE void dialogClosed();
    Q_INVOKABLE void applyTemplate(int index);
    Q_INVOKABLE void writeWithAi(const QString& topic);
    // The notice is asked over the dialog (its content item).
    Q_INVOKABLE void illustrate(const QString& topic, QQuickItem* dialog);
    Q_INVOKABLE void drawPoster(const QString& topic);

Q_SIGNALS:
    void hostChanged();
    void contextChanged();
    void languageCodeChanged();
    void busyChanged();
    // The open dialog goes.
    void closeRequested();

private:
    QCoro::Task<void> write(QPointer<AiPostWriterController> self, QString topic, quint64 session);
    QCoro::Task<void> illustrateTask(QPointer<AiPostWriterController> self, QString source,
                                     QPointer<QQuickItem> dialog, quint64 session);
    QCoro::Task<void> posterTask(QPointer<AiPostWriterController> self, QString text, quint64 session);

    bool openIn(quint64 session) const { return open_ && session_ == session; }
    void startBusy();
    void endBusy(quint64 session);
    void closeDialog(quint64 session);
    QString hostText() const;
    void replaceHostText(const QString& text);
    void attachToHost(const QByteArray& bytes);
    void say(const char* role, const QString& detail = {}, bool error = false) const;

    AiPostWriterDeps deps_;
    QPointer<QObject> host_;
    QPointer<QQuickItem> context_;
    QPointer<QQuickItem> dialogMessages_;
    QString languageCode_;
    quint64 session_ = 0;
    bool open_ = false;
    // The session whose action runs; 0 when none does.
    quint64 busySession_ = 0;
};

} // namespace tessaly::features::social

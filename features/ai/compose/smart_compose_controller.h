#pragma once

#include "core/ai/ai_config.h"
#include "features/ai/compose/compose_request.h"
#include "features/ai/providers/ai_view_config.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {
class AiChatStream;
class DirectAIClient;
} // namespace tessaly::core
namespace tessaly::platform {
class Observable;
}

namespace tessaly::features::ai {

using SmartComposeDeps = AiViewConfig;

// Smart compose: the chosen kind, tone and length, the key points, and the
// answer streamed into the result. At most one answer streams at a time;
// whatever an earlier one still delivers is dropped.
class SmartComposeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY viewChanged)
    // One map per kind: "name", "label" and "hint".
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)
    Q_PROPERTY(QString kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString kindHint READ kindHint NOTIFY stateChanged)
    Q_PROPERTY(QString tone READ tone NOTIFY stateChanged)
    Q_PROPERTY(QString length READ length NOTIFY stateChanged)
    // "idle", "generating", "done" or "failed".
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString fallbackNotice READ fallbackNotice NOTIFY stateChanged)
    Q_PROPERTY(bool stopped READ stopped NOTIFY stateChanged)
    Q_PROPERTY(bool configured READ configured NOTIFY configuredChanged)
    Q_PROPERTY(QString brief MEMBER brief_ NOTIFY briefChanged)
    Q_PROPERTY(QString recipient MEMBER recipient_ NOTIFY recipientChanged)
    Q_PROPERTY(QString result READ result WRITE setResult NOTIFY resultChanged)

public:
    explicit SmartComposeController(QObject* parent = nullptr);
    SmartComposeController(SmartComposeDeps deps, QObject* parent);
    ~SmartComposeController() override;

    static QVariantList kinds();
    QString kind() const { return composeKindName(kind_); }
    QString kindHint() const { return composeKindHint(kind_); }
    QString tone() const { return core::aiToneName(effectiveTone()); }
    QString length() const { return core::aiLengthName(effectiveLength()); }
    QString phase() const;
    QString error() const { return error_.value_or(QString()); }
    QString fallbackNotice() const { return fallbackNotice_.value_or(QString()); }
    bool stopped() const { return stopped_; }
    bool configured() const;
    QString result() const { return result_; }
    void setResult(const QString& text);

    core::AITone effectiveTone() const;
    core::AILength effectiveLength() const;
    // Some stream, running or cancelled, has not yet let go of its request.
    bool streamOpen() const { return openStreams_ > 0; }
    // The request the next generation sends.
    ComposeRequest request() const;

    Q_INVOKABLE void chooseKind(const QString& name);
    Q_INVOKABLE void chooseTone(const QString& name);
    Q_INVOKABLE void chooseLength(const QString& name);
    Q_INVOKABLE void generate();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void sendToRoom();

    QCoro::Task<void> generateTask();

Q_SIGNALS:
    void viewChanged();
    void stateChanged();
    void configuredChanged();
    void briefChanged();
    void recipientChanged();
    void resultChanged();
    // The view pushes this location.
    void openRequested(const QString& location);
    // A generation's stream ended, by its end, an error or a stop.
    void finished();
    // A stream let go of its request, after its end or its cancellation.
    void streamClosed();

private:
    enum class Phase { idle, generating, done, failed };
    struct Run;

    QCoro::Task<void> read(std::shared_ptr<Run> run);
    QCoro::Task<void> sendToRoomTask();
    void endRun(const QString& received, const std::optional<QString>& error, bool partial);
    void cancelRun();
    void notify(const QString& message);

    SmartComposeDeps deps_;
    QPointer<QQuickItem> view_;
    ComposeKind kind_ = ComposeKind::email;
    std::optional<core::AITone> toneOverride_;
    std::optional<core::AILength> lengthOverride_;
    Phase phase_ = Phase::idle;
    std::optional<QString> error_;
    std::optional<QString> fallbackNotice_;
    bool stopped_ = false;
    QString brief_;
    QString recipient_;
    QString result_;
    std::shared_ptr<Run> run_;
    int openStreams_ = 0;
};

} // namespace tessaly::features::ai

/*
 * Puts a hook into MatrixLog that sorts library events by level and title. Warnings are merged,
 * replaced by a fixed line or redacted before they reach the app log; key verification info lines
 * pass a filter and arrive as debug lines. Events of other kinds are not forwarded. The merge
 * window lives in the one Hook object that install() creates.
 */
#include "core/matrix/sdk_log_bridge.h"

#include "core/matrix/key_upload_cooldown.h"
#include "core/matrix/verification/verification_transcript.h"
#include "core/services/app_log_service.h"
#include "platform/matrix/matrix_log.h"

#include <memory>
#include <optional>

namespace tessaly::core {
namespace {

using platform::matrix::LogEvent;
using SdkLevel = platform::matrix::LogLevel;
using platform::matrix::MatrixLog;

const QString tag = QStringLiteral("MATRIX-SDK");
const QString missingSessionWarning =
    QStringLiteral("Tried to update inbound group session indexes of a session which was not found in the database!");
const QString keyUploadRejected = QStringLiteral("Key upload was rejected by the homeserver");
constexpr qint64 mergeWindowSeconds = 30;

// Joins the parts that are present: the title "Sync failed" with the exception text "timeout"
// gives "Sync failed - timeout", and a stack trace follows on a new line.
QString fullText(const LogEvent& event)
{
    QString text = QString::fromStdString(event.title);
    if (event.exceptionText)
        text += QStringLiteral(" - ") + QString::fromStdString(*event.exceptionText);
    if (event.stackTrace)
        text += QLatin1Char('\n') + QString::fromStdString(*event.stackTrace);
    return text;
}

// The type behind an exception_ptr shows only by rethrowing and catching it. The pointer must not
// be null, which is why warning() tests it first.
bool isLocalCooldown(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const KeyUploadCooldownException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The hook's own state: the merge window of the harmless session warning.
class Hook {
public:
    explicit Hook(SdkLogBridge::Clock clock) : clock_(std::move(clock)) { }

    void operator()(const LogEvent& event)
    {
        // Runs for every event, also for those the hook then ignores.
        MatrixLog::clearCollected();
        if (event.level == SdkLevel::warning)
            warning(event);
        else if (event.level == SdkLevel::info && event.title.starts_with("[Key Verification]"))
            verification(event);
    }

private:
    void warning(const LogEvent& event)
    {
        const QString title = QString::fromStdString(event.title);
        if (title == missingSessionWarning)
            mergedWarning(title);
        else if (title == keyUploadRejected) {
            // A rejection caused by the local cooldown is dropped. Any other gets a fixed line, so
            // no text from the event itself reaches the app log.
            if (!event.exception || !isLocalCooldown(event.exception))
                AppLogService::warn(QStringLiteral("Key upload rejected; server details redacted; root unresolved"),
                                    tag);
        } else
            AppLogService::warn(VerificationTranscript::redactSdkWarning(fullText(event)), tag);
    }

    // Forwards the first warning of a window and counts the rest for the next forwarded line. With
    // warnings at 0, 10, 20 and 31 seconds, the first is logged, two are counted, and the fourth
    // is logged with the count 2, which then returns to 0.
    void mergedWarning(const QString& title)
    {
        const QDateTime now = clock_();
        // Measured from the last forwarded line, not the last merged one, so a steady stream still
        // gets through. A gap of exactly 30000 ms is already outside the window.
        if (lastForwarded_ && lastForwarded_->msecsTo(now) < mergeWindowSeconds * 1000) {
            ++merged_;
            return;
        }
        QString line = title + QStringLiteral(" (vô hại; lặp lại trong ") + QString::number(mergeWindowSeconds)
            + QStringLiteral(" giây tới được gộp");
        if (merged_ > 0)
            line += QStringLiteral("; đợt trước đã gộp ") + QString::number(merged_) + QStringLiteral(" dòng");
        AppLogService::warn(line + QLatin1Char(')'), tag);
        lastForwarded_ = now;
        merged_ = 0;
    }

    static void verification(const LogEvent& event)
    {
        // The filter may return nothing, and the event is then dropped.
        if (const auto line = VerificationTranscript::filterSdkVerificationLog(fullText(event)))
            AppLogService::debug(*line, tag);
    }

    SdkLogBridge::Clock clock_;
    std::optional<QDateTime> lastForwarded_;
    int merged_ = 0;
};

} // namespace

void SdkLogBridge::install()
{
    install(&QDateTime::currentDateTime);
}

void SdkLogBridge::install(Clock clock)
{
    MatrixLog::setLevel(SdkLevel::error);
    // Shared, so the std::function copies of the hook keep one window.
    auto hook = std::make_shared<Hook>(std::move(clock));
    MatrixLog::setHook([hook](const LogEvent& event) { (*hook)(event); });
}

} // namespace tessaly::core

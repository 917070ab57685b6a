/*
 * Copies an engine's QML warnings to the app log, one error entry for each.
 */
#include "app/ui_error_handler.h"

#include "core/services/app_log_service.h"

#include <QQmlEngine>
#include <QQmlError>

namespace tessaly::app {

void installUiErrorHandler(QQmlEngine& engine)
{
    // The engine is sender and context, so the connection ends with it; a second call would log
    // everything twice.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors) {
            core::AppLogService::error(QStringLiteral("Lỗi giao diện từ QML: ") + error.description(),
                                       error.toString(), std::nullopt, QStringLiteral("UI"));
        }
    });
}

} // namespace tessaly::app

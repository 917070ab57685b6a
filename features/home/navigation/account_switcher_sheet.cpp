#include "features/home/navigation/account_switcher_sheet.h"

#include "core/services/app_log_service.h"
#include "features/home/navigation/account_switcher_controller.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace tessaly::features::home {

const QString AccountSwitcherSheet::kAddAccountResult = QStringLiteral("add_account");

QObject* AccountSwitcherSheet::show(QQuickItem* context)
{
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window())
        return nullptr;
    auto controller = std::make_unique<AccountSwitcherController>();
    // The opener's snack bars: the sheet is gone when the results show.
    controller->setMessenger(widgets::SnackBarMessenger::nearest(context));
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Home/navigation/AccountSwitcherPanel.qml")));
    QObject* sheet = component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(context->window()->contentItem())},
         {QStringLiteral("controller"), QVariant::fromValue(controller.get())}});
    if (!sheet) {
        core::AppLogService::warn(component.errorString(), QStringLiteral("UI"));
        return nullptr;
    }
    controller->setParent(sheet);
    QPointer<QQuickItem> opener(context);
    connect(controller.get(), &AccountSwitcherController::finished, sheet, [sheet, opener](const QString& result) {
        if (result == kAddAccountResult && opener)
            QMetaObject::invokeMethod(sheet, "openAddAccount");
        sheet->deleteLater();
    });
    controller.release()->load();
    return sheet;
}

} // namespace tessaly::features::home

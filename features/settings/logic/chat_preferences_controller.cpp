/*
 * Connects named switches to the boolean members of the chat preferences record. values() and
 * setValue() share one table, so a switch that can be read can also be set. Reads come from
 * currentChatPreferencesProvider, while writes go to ChatPreferencesService; the page hears of
 * changes through the constructor's subscription.
 */
#include "features/settings/logic/chat_preferences_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/chat_preferences_provider.h"
#include "core/services/chat_clock_format.h"
#include "core/services/chat_preferences_service.h"

#include <QDateTime>
#include <array>
#include <utility>

namespace tessaly::features::settings {
namespace {

using core::ChatPreferences;

// The names are both the keys of values() and the field names setValue() accepts. The count must
// match the rows: too small does not compile, too large leaves an entry with a null member pointer
// that both loops would use.
constexpr std::array<std::pair<const char*, bool ChatPreferences::*>, 11> kFields{{
    {"sendTypingNotifications", &ChatPreferences::sendTypingNotifications},
    {"twelveHourTime", &ChatPreferences::twelveHourTime},
    {"alwaysShowTimestamps", &ChatPreferences::alwaysShowTimestamps},
    {"ctrlEnterToSend", &ChatPreferences::ctrlEnterToSend},
    {"showTypingNotifications", &ChatPreferences::showTypingNotifications},
    {"showReadReceipts", &ChatPreferences::showReadReceipts},
    {"showJoinLeaves", &ChatPreferences::showJoinLeaves},
    {"showDisplaynameChanges", &ChatPreferences::showDisplaynameChanges},
    {"showAvatarChanges", &ChatPreferences::showAvatarChanges},
    {"showRedactions", &ChatPreferences::showRedactions},
    {"enableBigEmoji", &ChatPreferences::enableBigEmoji},
}};

} // namespace

ChatPreferencesController::ChatPreferencesController(QObject* parent) : PageController(parent), readReceipts_(this)
{
    subscriptions_.push_back(providers().listen(core::currentChatPreferencesProvider, [this](auto&) { Q_EMIT valuesChanged(); }));
}

QVariantMap ChatPreferencesController::values() const
{
    const ChatPreferences& current = providers().read(core::currentChatPreferencesProvider).value();
    QVariantMap values;
    for (const auto& [name, field] : kFields)
        values.insert(QString::fromLatin1(name), current.*field);
    return values;
}

QString ChatPreferencesController::twelveHourExample()
{
    // An afternoon hour is needed for the two forms to show different hours; the date has no part
    // in the example.
    const QDateTime afternoon(QDate(2026, 1, 1), QTime(14, 30));
    return QStringLiteral("Ví dụ: ") + core::ChatClockFormat::clock(afternoon, true) + QStringLiteral(" thay vì ")
           + core::ChatClockFormat::clock(afternoon, false);
}

void ChatPreferencesController::setValue(const QString& field, bool on)
{
    auto& service = core::ChatPreferencesService::instance();
    for (const auto& [name, member] : kFields) {
        if (field != QLatin1String(name))
            continue;
        // Starts from a copy of the service's whole record, so the other ten switches keep their
        // values. A name that is not in the table falls out of the loop and changes nothing.
        ChatPreferences next = service.current();
        next.*member = on;
        service.update(next, core::MatrixService::instance().userId());
        return;
    }
}

} // namespace tessaly::features::settings

/*
 * Goes through the listed versions first and turns to the unstable feature flag only when none of
 * them suffices. Members of an unexpected JSON type are treated as absent.
 */
#include "core/rooms/receipts/threaded_receipts.h"

#include <QString>
#include <QStringList>

namespace tessaly::core {
namespace {

// "v1.4" and "1.4" alike; a part that is no number counts as 0, so r0.6.1 is 0.0.
bool isAtLeast1_4(const QString& version)
{
    const QString bare = version.startsWith(QLatin1Char('v')) ? version.mid(1) : version;
    const QStringList parts = bare.split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    // Parts compare as numbers, not text: "v1.11" gives 1 and 11, and 11 >= 4 holds. "v2" has no
    // second part, gets minor 0 and passes by its major.
    const int minor = parts.size() > 1 ? parts[1].toInt() : 0;
    return major > 1 || (major == 1 && minor >= 4);
}

} // namespace

bool offersThreadedReceipts(const nlohmann::ordered_json& versions)
{
    if (!versions.is_object())
        return false;
    const auto names = versions.find("versions");
    if (names != versions.end() && names->is_array())
        for (const auto& name : *names)
            if (name.is_string() && isAtLeast1_4(QString::fromStdString(name.get<std::string>())))
                return true;
    const auto unstable = versions.find("unstable_features");
    if (unstable == versions.end() || !unstable->is_object())
        return false;
    const auto feature = unstable->find("org.matrix.msc3771");
    return feature != unstable->end() && *feature == true;
}

} // namespace tessaly::core

/*
 * Keeps, per user, a JSON array of accepted provider identities in the preferences store and
 * builds the text that asks for acceptance. The identity string is the unit of consent: the same
 * configuration must yield the same string when it is checked and when it is remembered. Nothing
 * is cached, so each check reads and parses the stored value again.
 */
#include "features/profile/wall/ai/profile_analysis_consent.h"

#include "platform/storage/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace tessaly::features::profile {

using namespace Qt::StringLiterals;

namespace {

// A missing or malformed value parses to an empty array, so the user counts as having accepted
// nothing and is asked again.
QStringList acceptedProviders(const QString& userId)
{
    const QString stored =
        platform::PreferencesStore::instance().getString(ProfileAnalysisConsent::storageKey(userId)).value_or(QString());
    QStringList providers;
    for (const QJsonValue& entry : QJsonDocument::fromJson(stored.toUtf8()).array()) {
        if (entry.isString())
            providers.append(entry.toString());
    }
    return providers;
}

// Lower case keeps a differently typed host from counting as a new one; the path takes no part.
QString hostOf(const core::AIConfig& config)
{
    return QUrl(config.effectiveBaseUrl()).host().toLower();
}

} // namespace

QString ProfileAnalysisConsent::storageKey(const QString& userId)
{
    return u"veska_profile_analysis_consent_v1_"_s + userId;
}

QString ProfileAnalysisConsent::providerIdentity(const core::AIConfig& config)
{
    return core::providerName(config.provider) + u'|' + hostOf(config);
}

QString ProfileAnalysisConsent::providerLabel(const core::AIConfig& config)
{
    const QString host = hostOf(config);
    const QString name = core::displayName(config.provider);
    return host.isEmpty() ? name : name + u" ("_s + host + u')';
}

QString ProfileAnalysisConsent::noticeText(const QString& providerLabel)
{
    // The items listed here mirror what profileAnalysisUserMessage puts into the request, so a
    // field added there has to be named here too.
    return u"AI Phân tích sâu sẽ gửi hồ sơ của đồng nghiệp (tên, mã nhân viên, phòng ban, tiểu sử, trạng thái làm "
           u"việc, số nhóm chung) cùng nội dung các bài viết công khai gần đây của họ tới nhà cung cấp AI "_s
           + providerLabel
           + u". Yêu cầu chỉ gửi tới nhà cung cấp này, không chuyển sang nhà cung cấp dự phòng. Bạn đồng ý gửi?"_s;
}

bool ProfileAnalysisConsent::isAccepted(const QString& userId, const QString& providerIdentity)
{
    return acceptedProviders(userId).contains(providerIdentity);
}

void ProfileAnalysisConsent::remember(const QString& userId, const QString& providerIdentity)
{
    QStringList providers = acceptedProviders(userId);
    // Keeps the array free of duplicates and spares a write.
    if (providers.contains(providerIdentity))
        return;
    providers.append(providerIdentity);
    platform::PreferencesStore& preferences = platform::PreferencesStore::instance();
    preferences.setString(storageKey(userId),
                          QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(providers)).toJson(
                              QJsonDocument::Compact)));
    preferences.sync();
}

} // namespace tessaly::features::profile

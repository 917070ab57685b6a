/*
 * Implements the own profile's source on top of the shared Matrix and administration services. It
 * stores nothing and asks for the client on each call, so one instance keeps working when the
 * client changes. A failed profile lookup becomes an empty result, whereas a failed extended
 * profile reaches the caller as an exception.
 */
#include "features/profile/screens/own_profile_source.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::features::profile {
namespace {

using core::MatrixService;

// Missing and empty both end as an empty string, which the controller tests with isEmpty.
QString optionalText(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value) : QString();
}

class MatrixOwnProfileSource : public OwnProfileSource {
public:
    std::optional<QString> userId() override { return MatrixService::instance().userId(); }

    bool isReady() override { return MatrixService::instance().isReady(); }

    // The id is taken by value because a coroutine's reference parameter could dangle after a
    // suspension.
    QCoro::Task<std::optional<OwnProfileRecord>> lookUpProfile(QString userId) override
    {
        try {
            const platform::matrix::UserProfile profile =
                co_await MatrixService::instance().client().getProfile(userId.toStdString());
            co_return OwnProfileRecord{optionalText(profile.displayName), optionalText(profile.avatarUrl)};
        } catch (const std::exception&) {
            co_return std::nullopt;
        }
    }

    QString memberAvatarUrl(const QString& userId) override
    {
        auto* client = MatrixService::instance().clientOrNull();
        if (!client)
            return {};
        for (const platform::matrix::Room& room : client->rooms()) {
            const auto event = room.state("m.room.member", userId.toStdString());
            // Rooms without a usable member event are passed over, not treated as the end of the
            // search.
            if (!event || !event->content.is_object())
                continue;
            const auto avatar = event->content.find("avatar_url");
            // The type is checked first, since get would throw on a value that is not a string.
            if (avatar != event->content.end() && avatar->is_string() && !avatar->get<std::string>().empty())
                return QString::fromStdString(avatar->get<std::string>());
        }
        return {};
    }

    // The empty map stands for no loaded fields; only the service part of the result is kept.
    ContactMap contactInfo(const QString& userId) override { return readContactSources({}, userId).service; }

    QCoro::Task<ContactMap> extendedProfile(QString userId, QString fallbackDisplayName) override
    {
        const core::ExtendedProfile profile =
            co_await core::MatrixAdminService::instance().fetchUserExtendedProfile(userId, fallbackDisplayName);
        ContactMap map;
        for (auto it = profile.begin(); it != profile.end(); ++it)
            map.insert(it.key(), it.value());
        co_return map;
    }
};

} // namespace

std::unique_ptr<OwnProfileSource> matrixOwnProfileSource()
{
    return std::make_unique<MatrixOwnProfileSource>();
}

} // namespace tessaly::features::profile

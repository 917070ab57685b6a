/*
 * Forwards the editors' profile reads and writes to the service singletons, behind a factory that
 * can be replaced at run time. makeProfileWriter() calls the installed factory if there is one and
 * otherwise creates a session writer. That writer holds no state: each method looks up its service
 * when called and lets exceptions pass to the awaiting caller. raiseOwnProfileRevision() stands
 * apart from the writers and has to be called separately after a change.
 */
#include "features/profile/editors/profile_writer.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/admin_providers.h"
#include "platform/state/provider_container.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::profile {
namespace {

// The coroutine methods take their arguments by value, so these live in the coroutine's frame
// until the call they are moved into has finished. A reference to a caller's temporary could
// dangle after a suspension.
class SessionProfileWriter : public ProfileWriter {
public:
    // A missing user id becomes an empty string, so callers test for emptiness and not for an
    // optional.
    QString signedInUserId() const override { return core::MatrixService::instance().userId().value_or(QString()); }

    QCoro::Task<core::ExtendedProfile> fetchExtendedProfile(QString userId, QString fallbackDisplayName) override
    {
        co_return co_await core::MatrixAdminService::instance().fetchUserExtendedProfile(std::move(userId),
                                                                                        std::move(fallbackDisplayName));
    }
    QCoro::Task<void> updateDisplayName(QString name) override
    {
        co_await core::MatrixService::instance().updateDisplayName(std::move(name));
    }
    QCoro::Task<void> saveExtendedContactProfile(core::ContactProfileFields fields, std::optional<QString> bio) override
    {
        co_await core::MatrixSocialService::instance().saveMyExtendedContactProfile(std::move(fields), std::move(bio));
    }
    QCoro::Task<void> saveUserBio(QString bio) override
    {
        co_await core::MatrixSocialService::instance().saveUserBio(std::move(bio));
    }
    QCoro::Task<void> saveMetadataRecord(QString userId, QJsonObject record) override
    {
        co_await core::MatrixAdminService::instance().saveUserMetadataRecord(std::move(userId), std::move(record));
    }
    QCoro::Task<void> updateAvatar(QByteArray bytes, QString fileName) override
    {
        co_await core::MatrixService::instance().updateAvatar(std::move(bytes), std::move(fileName));
    }
};

// The factory is a function-local static, created on first use and therefore independent of the
// order in which other globals are initialised. The reference lets the setter replace it in place.
ProfileWriterFactory& writerFactory()
{
    static ProfileWriterFactory factory;
    return factory;
}

} // namespace

std::shared_ptr<ProfileWriter> makeProfileWriter()
{
    // An empty std::function tests false, which selects the session writer. Each call without a
    // factory creates a new one, and a writer handed out earlier stays with its holder when the
    // factory changes.
    return writerFactory() ? writerFactory()() : std::make_shared<SessionProfileWriter>();
}

void setProfileWriterFactoryForTesting(ProfileWriterFactory factory)
{
    writerFactory() = std::move(factory);
}

void raiseOwnProfileRevision()
{
    // Without view providers there is nobody to tell, and the call does nothing.
    if (auto* providers = platform::viewProviders()) {
        auto& revision = providers->read(core::ownProfileRevisionProvider);
        // The new number always differs from the current one, 4 becoming 5, so that set() carries
        // a real change.
        revision.set(revision.value() + 1);
    }
}

} // namespace tessaly::features::profile

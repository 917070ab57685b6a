#include "features/profile/screens/activity_status_source.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/people/users/matrix_activity_status_repository.h"

namespace tessaly::features::profile {
namespace {

// Builds the repository on every call, so that each one uses the client of
// the moment.
class MatrixActivityStatusSource : public ActivityStatusSource {
public:
    QCoro::Task<core::ActivityStatusSelection> readCurrent() override
    {
        core::MatrixActivityStatusRepository repository(core::MatrixService::instance().client());
        co_return co_await repository.readCurrent();
    }

    QCoro::Task<void> save(core::ActivityStatusSelection selection) override
    {
        core::MatrixActivityStatusRepository repository(core::MatrixService::instance().client());
        co_await repository.save(selection);
    }
};

} // namespace

std::unique_ptr<ActivityStatusSource> matrixActivityStatusSource()
{
    return std::make_unique<MatrixActivityStatusSource>();
}

} // namespace tessaly::features::profile

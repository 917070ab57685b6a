#pragma once

#include "core/face/face_tag_service.h"
#include "platform/state/async_value.h"
#include "platform/state/computed.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

namespace tessaly::core {

// The signed-in user's face tagging state for the screens. A new notifier
// loads with a maintenance run; later refreshes keep the shown state until
// the new one arrives.
class FaceTagNotifier : public platform::AsyncHolder<FaceTagState> {
public:
    using Action = std::function<QCoro::Task<void>(FaceTagService&)>;

    void build(platform::Ref& ref) override;

    const std::shared_ptr<FaceTagService>& service() const { return service_; }
    QCoro::Task<void> refresh(bool maintain = false);
    // The action on the service, then a refresh whatever its outcome; the
    // action's error is raised afterwards. Nothing without a service.
    QCoro::Task<void> run(Action action);
    // Enables face tagging with what the enrolment page handed back (see
    // faceTemplatesOfList); anything else is refused before the service runs.
    QCoro::Task<void> enableWithTemplates(QVariant templates);

private:
    std::shared_ptr<FaceTagService> service_;
    QPointer<QObject> scope_;
};

// The signed-in user's service, a new one whenever the user changes; none
// without a user.
extern const platform::Provider<platform::Computed<std::shared_ptr<FaceTagService>>> faceTagServiceProvider;
extern const platform::Provider<FaceTagNotifier> faceTagProvider;

} // namespace tessaly::core

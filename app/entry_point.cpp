// The app library's entry point, called by the host once its window, engine
// and plug-ins exist. It returns at once; start-up goes on in the event loop.
#include "app/app_context.h"
#include "core/services/guarded_zone.h"
#include "core/services/startup_trace.h"
#include "platform/plugins/app_embedding.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void tessaly_app_main(tessaly::plugins::AppEmbedding* embedding)
{
    tessaly::core::StartupTrace::mark(QStringLiteral("appEntryPoint"));
    // The arguments are not used. The context lives as long as the process
    // and is never destroyed: among the static objects at exit, its state
    // holders would reach services and plug-ins that are already gone. What
    // must outlive the process is saved when the app quits.
    static auto* const context = new tessaly::app::AppContext(*embedding);
    tessaly::core::spawn(tessaly::app::runStartup(context->startupSteps()));
}

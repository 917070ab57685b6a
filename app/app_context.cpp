/*
 * Wires the app's long-lived objects to one another and to the host's plug-ins. The constructor
 * installs process-wide pointers that views and services look up, startupSteps turns the real
 * services into the table of callbacks that the start-up sequence runs, and the destructor resets
 * the session, client and root pointers before the members behind them are destroyed. Several
 * callbacks keep this, the window or the router without owning them, so the context and the host's
 * window have to outlive the services that hold those callbacks.
 */
#include "app/app_context.h"

#include "app/quit_flush.h"
#include "app/router_provider.h"
#include "app/routes/room_open_mode.h"
#include "app/startup_probe.h"
#include "app/ui_error_handler.h"
#include "core/l10n/relative_time_vi.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_session_lease.h"
#include "core/matrix/sdk_log_bridge.h"
#include "core/matrix/thread_read_markers.h"
#include "core/notifications/app_badge_service.h"
#include "core/notifications/notification_context_writer.h"
#include "core/notifications/notification_settings_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/notifications/store_ownership_keeper.h"
#include "core/providers/app_update_provider.h"
#include "core/rooms/alerts/room_notification_session.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/voice/voice_message_service.h"
#include "core/rooms/room_sessions.h"
#include "core/security/matrix_crypto_service.h"
#include "core/ai/illustration_consent.h"
#include "core/ai/message_speech_service.h"
#include "core/services/app_update_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/onboarding_service.h"
#include "core/services/system_launcher.h"
#include "core/services/web_memory_cleaner_service.h"
#include "core/theme/app_fonts.h"
#include "core/voip/call_kit_service.h"
#include "core/voip/turn_credentials_service.h"
#include "core/voip/webrtc_service.h"
#include "features/ai/editor/media_editor_actions.h"
#include "features/ai/liveness/face_liveness_controller.h"
#include "features/ai/screens/ai_assistant_controller.h"
#include "features/ai/widgets/ai_third_party_notice.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "features/chat/media_ai/core_direct_ai_client.h"
#include "features/chat/media_viewer/chat_media_files.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "features/chat/thread_state/thread_read_marker_store.h"
#include "features/chat/thread_state/thread_read_marking.h"
#include "features/security/screens/recovery_key_display_controller.h"
#include "platform/plugins/app_embedding.h"
#include "platform/plugins/audio_recorder_plugin.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/firebase_core_plugin.h"
#include "platform/plugins/geolocation_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/share_plugin.h"
#include "platform/plugins/text_to_speech_plugin.h"
#include "platform/plugins/url_launcher_plugin.h"
#include "platform/plugins/webrtc_plugin.h"
#include "platform/ui/app_lifecycle.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace tessaly::app {

// The embedding is kept by reference, so the host's struct has to live as long as this object.
// Members are initialised in the order of their declaration, which is why providers_ must stay
// above root_: the root stores a reference to it.
AppContext::AppContext(const plugins::AppEmbedding& embedding)
    : embedding_(embedding), root_(providers_), rootView_(embedding.engine, embedding.view)
{
    // From here AppRoot::instance() and the feature views' provider lookup lead to this context's
    // container. It has to happen before any QML is loaded, because AppRoot::create asserts that a
    // root is installed.
    AppRoot::setInstance(&root_);
    // An embedding may come without an engine; no feature modules are then made or installed.
    if (embedding.engine) {
        featureModules_ = std::make_unique<FeatureModules>(*embedding.engine);
        FeatureModules::install(featureModules_.get());
    }
    // The unique_ptr member owns the client, while the chat feature is given a bare pointer that
    // the destructor takes back.
    aiClient_ = std::make_unique<features::chat::CoreDirectAIClient>();
    features::chat::DirectAIClient::setInstance(aiClient_.get());
    root_.setEncryptionGateEnabled(true);
    // A callback is handed over, not a client: Matrix is initialised only in a later start-up
    // step, and the lambda looks at the login state at the moment it is called. Signed out, it
    // answers nullptr.
    core::TurnCredentialsService::instance().setClientSource([] {
        auto& matrix = core::MatrixService::instance();
        return matrix.isLoggedIn() ? matrix.clientOrNull() : nullptr;
    });
    installQuitFlush();
    if (embedding.view)
        StartupProbe::traceFirstFrame(*embedding.view);
}

// The body runs while the members are still alive, so the pointers cleared here never refer to a
// destroyed session, client or root. Members then go in reverse order of declaration:
// notificationSession_ first, providers_ after the root that refers to it.
AppContext::~AppContext()
{
    core::PushNotificationService::instance().setSession(nullptr);
    core::TurnCredentialsService::instance().setClientSource(nullptr);
    features::chat::DirectAIClient::setInstance(nullptr);
    core::setIllustrationConsent(nullptr);
    plugins::PluginRegistry::install(nullptr);
    // Clearing the root also withdraws the container from the feature views, since setInstance
    // resets the view providers along with it.
    AppRoot::setInstance(nullptr);
}

// Only builds the table; no step runs until runStartup calls it. Designated initialisers must
// follow the field order of StartupSteps, so a new step takes the same position in both places.
// notificationSettingsLimit is not named here and keeps its default of 3000 ms.
StartupSteps AppContext::startupSteps()
{
    using namespace tessaly::core;
    // Local copies let the lambdas capture plain pointers instead of this. The steps dereference
    // engine and window unchecked, so running them needs an embedding that has both. The plug-in
    // registry may be null.
    QQmlEngine* engine = embedding_.engine;
    QQuickWindow* window = embedding_.view;
    plugins::PluginRegistry* plugins = embedding_.plugins;
    return {
        .initializeUiBinding =
            [engine, window, plugins] {
                // Lets the engine find the QML modules in the app's resources, so it has to
                // precede the first view. AppRouter::builtScreenUrl builds its addresses under the
                // same prefix.
                engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
                // Start following the window's foreground state before any view asks for it.
                platform::AppLifecycle::instance();
                // The views hand links and contact actions to the host's launcher.
                widgets::ContactInteractionUtils::setPluginRegistry(plugins);
                // The services below each get their plug-in, or nullptr when there is no registry.
                // As this is the first step to run, the plug-ins are in place before the later
                // steps and before either root view is shown.
                SystemLauncher::setPlugin(plugins ? plugins->get<plugins::UrlLauncherPlugin>() : nullptr);
                VoiceMessageService::setRecorderPlugin(plugins ? plugins->get<plugins::AudioRecorderPlugin>()
                                                               : nullptr);
                MatrixRoomService::setGeolocationPlugin(plugins ? plugins->get<plugins::GeolocationPlugin>() : nullptr);
                features::chat::MessageActionsController::setInputs(
                    {.share = plugins ? plugins->get<plugins::SharePlugin>() : nullptr});
                core::MessageSpeechService::instance().setEngine(plugins ? plugins->get<plugins::TextToSpeechPlugin>()
                                                                   : nullptr);
                WebRTCService::instance().setEngine(plugins ? plugins->get<plugins::WebRtcPlugin>() : nullptr);
                features::chat::ChatMediaFiles::setSharePlugin(plugins ? plugins->get<plugins::SharePlugin>()
                                                                       : nullptr);
                features::security::RecoveryKeyDisplayController::setFileSelector(
                    plugins ? plugins->get<plugins::FileSelectorPlugin>() : nullptr);
                features::ai::AiAssistantController::setFilePicker(
                    plugins ? plugins->get<plugins::FileSelectorPlugin>() : nullptr);
                features::ai::FaceLivenessController::setInputs(
                    {.media = plugins ? plugins->get<plugins::WebRtcPlugin>() : nullptr,
                     .files = plugins ? plugins->get<plugins::FileSelectorPlugin>() : nullptr});
                features::ai::MediaEditorActions::setInputs(
                    {.files = plugins ? plugins->get<plugins::FileSelectorPlugin>() : nullptr,
                     .share = plugins ? plugins->get<plugins::SharePlugin>() : nullptr});
                features::chat::ChatAttachmentController::setInputs(
                    {.files = plugins ? plugins->get<plugins::FileSelectorPlugin>() : nullptr,
                     .recorder = plugins ? plugins->get<plugins::AudioRecorderPlugin>() : nullptr,
                     .position = plugins ? plugins->get<plugins::GeolocationPlugin>() : nullptr});
                // The features loaded on first use find the plug-ins and the AI notice here.
                plugins::PluginRegistry::install(plugins);
                // Core code asks for consent through this hook and so ends up in the AI feature's
                // notice; the destructor removes it.
                core::setIllustrationConsent(features::ai::AiThirdPartyNotice::confirmIllustration);
                // The label replaces the whole window title, and the colour that comes with it is
                // ignored. This is where the counts sent by AppBadgeSynchronizer become visible.
                // The sink keeps the bare window pointer, so it must not be called once the window
                // is gone.
                AppBadgeService::instance().setLabelSink([window](const QString& label, const QColor&) {
                    window->setTitle(label);
                    return true;
                });
            },
        .registerFontLicenses = [] { AppFonts::registerLicenses(); },
        .installUiErrorHandler = [engine] { installUiErrorHandler(*engine); },
        .installSdkLogBridge = [] { SdkLogBridge::install(); },
        .limitImageCache = [] { WebMemoryCleanerService::instance().initialize(); },
        .initializeConnectivity = [] { ConnectivityService::instance().initialize(); },
        .registerRelativeTimeTexts = [] { registerVietnameseRelativeTimeMessages(); },
        .initializeNotificationSettings =
            []() -> QCoro::Task<void> { co_await NotificationSettingsService::instance().initialize(); },
        .initializePush =
            [this, plugins, window] {
                // The messaging plug-in, the session and the window size source are all set before
                // initialize is called, so it can rely on them from its first line.
                auto& push = PushNotificationService::instance();
                push.setMessagingPlugin(plugins ? plugins->get<plugins::FirebaseCorePlugin>() : nullptr);
                // The same router that AppRouter reads for the views, so a notification and a
                // click in the app act on one page stack. The open callback below keeps this
                // reference, which is good for as long as providers_ lives.
                auto& router = providers_.read(routerProvider);
                // Owned by the context because the push service receives only a bare pointer to
                // it.
                notificationSession_ = std::make_unique<RoomNotificationSession>(
                    MatrixService::instance(),
                    RoomNotificationSession::Navigation{
                        .ready = [window] { return window->isVisible(); },
                        .open =
                            [&router](const QString& route, bool push) {
                                // A chat opens its pending shell until the room is there.
                                const QVariant extra = route.startsWith(QLatin1String("/chats/"))
                                                           ? QVariant::fromValue(RoomOpenMode::pending)
                                                           : QVariant();
                                // Here push is the callback's flag, not the service of the same
                                // name outside the lambda. With true, "/chats/abc" goes on top of
                                // the current page and carries the pending mode; with false it
                                // takes the place of the pages. "/chats" without the trailing
                                // slash, like other routes, carries an empty QVariant.
                                if (push)
                                    router.push(route, extra);
                                else
                                    router.go(route, extra);
                            }});
                push.setSession(notificationSession_.get());
                // The size is read when the source is called, so a window resized after start-up
                // reports its current size.
                push.setWindowSizeSource([window] { return window->size(); });
                // This lambda is not a coroutine: it hands the service's task to the caller, so
                // its captures are not needed once it has returned.
                return push.initialize();
            },
        .requestPushPermission = [] { return PushNotificationService::instance().requestPermission(); },
        .cancelBackgroundSummaryOnResume =
            [] { return PushNotificationService::instance().cancelBackgroundSummaryOnResume(); },
        .initializeCallKit = [] { return CallKitService::instance().initialize(); },
        .startStoreOwnership = [] { return StoreOwnershipKeeper::instance().start(); },
        .purgeNotificationContexts = [] { return NotificationContextWriter::instance().purgeIfDue(); },
        .startUpdateChecks = [this] { providers_.read(appUpdateProvider).service().startLifecycleMonitoring(); },
        .acquireSessionLease = []() -> MatrixSessionLeaseAttempt& { return acquireMatrixSessionLease(); },
        .initializeMatrix =
            [plugins] {
                // The session's secrets live in the host's credential store.
                MatrixSecureStore::setPluginRegistry(plugins);
                // Crypto and the room sessions attach to the service before initialize is called
                // below, as do the thread clean-up hooks. A session that initialize brings up then
                // finds them in place; attached afterwards, they could miss its start.
                MatrixCryptoService::install(MatrixService::instance());
                RoomSessions::install(MatrixService::instance());
                // The marker store belongs to the chat feature, so core gets callbacks into it:
                // the first clears the store for one user id, the second resets the read state
                // when the account switches.
                installThreadReadStateCleanup(
                    {[](const QString& userId) { features::chat::ThreadReadMarkerStore::instance().clearForUser(userId); },
                     &features::chat::resetThreadReadStateForAccountSwitch});
                return MatrixService::instance().initialize();
            },
        .startRoomService = [] { MatrixRoomService::instance(MatrixService::instance()); },
        .loadOnboardingFlag = [] { return OnboardingService::instance().hasSeenOnboarding(); },
        .showWaitingApp = [this] { rootView_.show(QStringLiteral("MatrixSessionWaitingApp")); },
        .showRootView = [this] { rootView_.show(QStringLiteral("VeskaApp")); },
    };
}

} // namespace tessaly::app

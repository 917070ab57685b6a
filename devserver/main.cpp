#include "devserver/bench_seed.h"
#include "devserver/birthday_seed.h"
#include "devserver/demo_seed.h"
#include "devserver/homeserver.h"
#include "devserver/http_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using tessaly::devserver::Options;

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

// Ends the event loop on SIGTERM/SIGINT, outside the signal handler.
void quitOnSignals(QCoreApplication& app)
{
    if (pipe(signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

bool parseOptions(const QCoreApplication& app, Options* options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Development Matrix homeserver on 127.0.0.1, for tests and demos.");
    parser.addHelpOption();
    const QCommandLineOption port("port", "Port to listen on; 0 picks a free one.", "N", "0");
    const QCommandLineOption serverName("server-name", "Server name in ids.", "NAME", "localhost");
    const QCommandLineOption db("db", "SQLite file to keep state in across restarts.", "PATH");
    const QCommandLineOption deterministic("deterministic", "Counter ids and a fixed clock.");
    const QCommandLineOption demo("demo", "Seed demo accounts and rooms.");
    const QCommandLineOption demoPassword("demo-password", "Password of the demo accounts.", "PASSWORD",
                                          "demo-password");
    const QCommandLineOption benchRooms("bench-rooms",
                                        "Seed the account bench (demo password) in N rooms of ten messages each.",
                                        "N", "0");
    const QCommandLineOption benchHistory("bench-history",
                                          "Seed the account bench (demo password) in one room of N messages.", "N",
                                          "0");
    const QCommandLineOption benchCompany(
        "bench-company", "Seed the account bench (demo password) in a room of N colleagues and an encrypted room.", "N",
        "0");
    const QCommandLineOption benchCompanyDevices(
        "bench-company-devices", "Members of one device each in the company benchmark's encrypted room.", "N", "300");
    const QCommandLineOption benchContacts("bench-contacts",
                                           "Seed the account bench (demo password) in rooms shared with N colleagues.",
                                           "N", "0");
    const QCommandLineOption benchSocialWalls("bench-social-walls",
                                              "Seed the account bench (demo password) in N social walls of 50 posts.",
                                              "N", "0");
    const QCommandLineOption benchPostComments(
        "bench-post-comments", "Seed the account bench (demo password) with one post of N comments in 3N/10 threads.",
        "N", "0");
    const QCommandLineOption benchProfileWall(
        "bench-profile-wall", "Seed the account bench (demo password) on a wall of N posts with two pictures each.", "N",
        "0");
    const QCommandLineOption birthdays("birthdays",
                                       "Seed the account thu (demo password) and colleagues with birthdays counted "
                                       "from DATE.",
                                       "DATE");
    const QCommandLineOption registrationToken("registration-token", "Require this token to register.", "TOKEN");
    const QCommandLineOption registrationStage("registration-stage",
                                               "Stage registration asks for: m.login.dummy or m.login.password.",
                                               "STAGE", "m.login.dummy");
    const QCommandLineOption registrationDisabled("registration-disabled", "Refuse every registration.");
    const QCommandLineOption registrationEmailFlow(
        "registration-email-flow", "Registration also offers an m.login.email.identity flow, never completed.");
    const QCommandLineOption crossSigningDummyAuth(
        "cross-signing-dummy-auth", "Replacing cross-signing keys asks for m.login.dummy instead of the password.");
    const QCommandLineOption crossSigningPasswordAlways(
        "cross-signing-password-always",
        "Every cross-signing upload, the first too, asks for the password, never m.login.dummy.");
    const QCommandLineOption sendDropConnection(
        "send-drop-connection", "A new room event is stored, then its connection is dropped without an answer.");
    const QCommandLineOption sendDelayMs("send-delay-ms", "A new room event is answered this much later.", "MS", "0");
    const QCommandLineOption mediaUploadDelayMs("media-upload-delay-ms",
                                                "A media upload is stored and answered this much later.", "MS", "0");
    const QCommandLineOption mediaUploadAcceptBytes(
        "media-upload-accept-bytes", "A media upload over N bytes is refused (413), whatever the announced limit.", "N",
        "0");
    const QCommandLineOption mediaConfig("media-config",
                                         "What /media/config answers: limit, none (no m.upload.size) or error (500).",
                                         "KIND", "limit");
    const QCommandLineOption eventClockAheadMs("event-clock-ahead-ms",
                                               "Room events are stamped this much ahead of the clock.", "MS", "0");
    const QCommandLineOption versionsBeforeThreads("versions-before-threads",
                                                   "/versions names only r0.6.1 to v1.3 (no threaded receipts).");
    const QCommandLineOption noSlidingSync("no-sliding-sync", "No simplified sliding-sync endpoint (404).");
    const QCommandLineOption rateLimit("rate-limit", "Requests per second per access token (0: off).", "N", "0");
    const QCommandLineOption turnUri("turn-uri", "TURN uri to hand out (repeatable).", "URI");
    const QCommandLineOption turnUsername("turn-username", "TURN user name to hand out.", "NAME", "devserver");
    const QCommandLineOption turnPassword("turn-password", "TURN password to hand out.", "TEXT", "devserver-turn");
    const QCommandLineOption turnTtl("turn-ttl", "Lifetime of the TURN answer in seconds.", "SECONDS", "86400");
    const QCommandLineOption holdPath("hold-path",
                                      "Answers to requests whose path holds this wait for a release (repeatable).",
                                      "FRAGMENT");
    const QCommandLineOption holdFirst("hold-first", "Only the first N matching requests are held (0: every one).",
                                       "N", "0");
    const QCommandLineOption holdMethod("hold-method", "Only requests of this method are held (any when absent).",
                                        "METHOD");
    const QCommandLineOption admin("admin", "Localpart allowed to use the admin endpoints (repeatable).", "NAME");
    parser.addOptions({port, serverName, db, deterministic, demo, demoPassword, registrationToken, rateLimit, turnUri,
                       turnUsername, turnPassword, turnTtl, admin, registrationStage, registrationDisabled,
                       registrationEmailFlow, crossSigningDummyAuth, crossSigningPasswordAlways, sendDropConnection,
                       sendDelayMs, versionsBeforeThreads, noSlidingSync, mediaUploadDelayMs, mediaUploadAcceptBytes, mediaConfig, eventClockAheadMs,
                       benchRooms, benchHistory, benchCompany, benchCompanyDevices, benchContacts, benchSocialWalls, benchPostComments, benchProfileWall, birthdays, holdPath, holdFirst, holdMethod});
    parser.process(app);

    bool portOk = false;
    bool rateOk = false;
    bool delayOk = false;
    bool uploadDelayOk = false;
    bool uploadAcceptOk = false;
    bool holdFirstOk = false;
    bool clockAheadOk = false;
    bool benchRoomsOk = false;
    bool benchHistoryOk = false;
    bool benchCompanyOk = false;
    bool benchCompanyDevicesOk = false;
    bool benchContactsOk = false;
    bool benchSocialWallsOk = false;
    bool benchPostCommentsOk = false;
    bool benchProfileWallOk = false;
    bool turnTtlOk = false;
    options->port = parser.value(port).toInt(&portOk);
    options->rateLimit = parser.value(rateLimit).toInt(&rateOk);
    options->sendDelayMs = parser.value(sendDelayMs).toInt(&delayOk);
    options->mediaUploadDelayMs = parser.value(mediaUploadDelayMs).toInt(&uploadDelayOk);
    options->mediaUploadAcceptBytes = parser.value(mediaUploadAcceptBytes).toLongLong(&uploadAcceptOk);
    options->holdFirst = parser.value(holdFirst).toInt(&holdFirstOk);
    options->eventClockAheadMs = parser.value(eventClockAheadMs).toInt(&clockAheadOk);
    options->benchRooms = parser.value(benchRooms).toInt(&benchRoomsOk);
    options->benchHistory = parser.value(benchHistory).toInt(&benchHistoryOk);
    options->benchCompany = parser.value(benchCompany).toInt(&benchCompanyOk);
    options->benchCompanyDevices = parser.value(benchCompanyDevices).toInt(&benchCompanyDevicesOk);
    options->benchContacts = parser.value(benchContacts).toInt(&benchContactsOk);
    options->benchSocialWalls = parser.value(benchSocialWalls).toInt(&benchSocialWallsOk);
    options->benchPostComments = parser.value(benchPostComments).toInt(&benchPostCommentsOk);
    options->benchProfileWall = parser.value(benchProfileWall).toInt(&benchProfileWallOk);
    options->turnTtl = parser.value(turnTtl).toInt(&turnTtlOk);
    if (!portOk || options->port < 0 || options->port > 65535 || !rateOk || options->rateLimit < 0 || !delayOk
        || options->sendDelayMs < 0 || !uploadDelayOk || options->mediaUploadDelayMs < 0 || !uploadAcceptOk
        || options->mediaUploadAcceptBytes < 0 || !holdFirstOk
        || options->holdFirst < 0 || !clockAheadOk || options->eventClockAheadMs < 0 || !benchRoomsOk
        || options->benchRooms < 0 || !benchCompanyOk || options->benchCompany < 0 || !benchCompanyDevicesOk
        || options->benchCompanyDevices < 0 || !benchHistoryOk || options->benchHistory < 0 || !benchContactsOk
        || options->benchContacts < 0 || !benchSocialWallsOk || options->benchSocialWalls < 0 || !benchPostCommentsOk
        || options->benchPostComments < 0 || !benchProfileWallOk || options->benchProfileWall < 0 || !turnTtlOk
        || options->turnTtl < 0) {
        std::fprintf(stderr, "devserver: --port, --rate-limit, --send-delay-ms, --media-upload-delay-ms, --media-upload-accept-bytes, "
                             "--hold-first, --event-clock-ahead-ms, --bench-rooms, --bench-company, --bench-company-devices, "
                             "--bench-history, --bench-contacts, "
                             "--bench-social-walls, --bench-post-comments, --bench-profile-wall and "
                             "--turn-ttl "
                             "take non-negative numbers\n");
        return false;
    }
    options->serverName = parser.value(serverName).toStdString();
    options->dbPath = parser.value(db).toStdString();
    options->deterministic = parser.isSet(deterministic);
    options->demo = parser.isSet(demo);
    options->demoPassword = parser.value(demoPassword).toStdString();
    options->birthdays = parser.value(birthdays).toStdString();
    options->registrationToken = parser.value(registrationToken).toStdString();
    options->registrationStage = parser.value(registrationStage).toStdString();
    options->registrationDisabled = parser.isSet(registrationDisabled);
    options->registrationEmailFlow = parser.isSet(registrationEmailFlow);
    options->crossSigningDummyAuth = parser.isSet(crossSigningDummyAuth);
    options->crossSigningPasswordAlways = parser.isSet(crossSigningPasswordAlways);
    options->sendDropConnection = parser.isSet(sendDropConnection);
    options->versionsBeforeThreads = parser.isSet(versionsBeforeThreads);
    options->slidingSyncDisabled = parser.isSet(noSlidingSync);
    options->mediaConfig = parser.value(mediaConfig).toStdString();
    if (options->mediaConfig != "limit" && options->mediaConfig != "none" && options->mediaConfig != "error") {
        std::fprintf(stderr, "devserver: --media-config takes limit, none or error\n");
        return false;
    }
    if (options->registrationStage != "m.login.dummy" && options->registrationStage != "m.login.password") {
        std::fprintf(stderr, "devserver: --registration-stage takes m.login.dummy or m.login.password\n");
        return false;
    }
    if (parser.isSet(turnUri)) {
        options->turnUris.clear();
        for (const QString& uri : parser.values(turnUri))
            options->turnUris.push_back(uri.toStdString());
    }
    options->turnUsername = parser.value(turnUsername).toStdString();
    options->turnPassword = parser.value(turnPassword).toStdString();
    for (const QString& fragment : parser.values(holdPath))
        options->holdPaths.push_back(fragment.toStdString());
    options->holdMethod = parser.value(holdMethod).toStdString();
    for (const QString& name : parser.values(admin))
        options->admins.push_back(name.toStdString());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("devserver");
    Options options;
    if (!parseOptions(app, &options))
        return 2;
    tessaly::devserver::Homeserver homeserver(options);
    if (!homeserver.openDatabase()) {
        std::fprintf(stderr, "devserver: cannot use database %s\n", options.dbPath.c_str());
        return 1;
    }
    tessaly::devserver::HttpServer server(homeserver);
    if (!server.listen(static_cast<quint16>(options.port))) {
        std::fprintf(stderr, "devserver: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    const std::string baseUrl = "http://127.0.0.1:" + std::to_string(server.port());
    homeserver.state().options.baseUrl = baseUrl;
    std::vector<std::string> demoLines;
    // Demo and benchmark data are seeded once; a reused database already has them.
    const bool empty = homeserver.state().accounts.all().empty();
    if (options.demo && empty)
        demoLines = tessaly::devserver::seedDemo(homeserver.state());
    if (options.benchRooms > 0 && empty)
        demoLines.push_back(tessaly::devserver::seedBenchRooms(homeserver.state(), options.benchRooms));
    if (options.benchCompany > 0 && empty)
        demoLines.push_back(tessaly::devserver::seedBenchCompany(homeserver.state(), options.benchCompany,
                                                                 options.benchCompanyDevices));
    if (!options.birthdays.empty() && empty) {
        for (std::string& line : tessaly::devserver::seedBirthdays(homeserver.state(), options.birthdays))
            demoLines.push_back(std::move(line));
    }
    if (options.benchHistory > 0 && empty)
        demoLines.push_back(tessaly::devserver::seedBenchHistory(homeserver.state(), options.benchHistory));
    if (options.benchContacts > 0 && empty)
        demoLines.push_back(tessaly::devserver::seedBenchContacts(homeserver.state(), options.benchContacts));
    if (options.benchSocialWalls > 0 && empty)
        demoLines.push_back(tessaly::devserver::seedBenchSocialWalls(homeserver.state(), options.benchSocialWalls, 50));
    if (options.benchPostComments > 0 && empty)
        demoLines.push_back(tessaly::devserver::seedBenchPostComments(homeserver.state(), options.benchPostComments));
    if (options.benchProfileWall > 0 && empty)
        demoLines.push_back(tessaly::devserver::seedBenchProfileWall(homeserver.state(), options.benchProfileWall));
    std::printf("devserver listening on %s\n", baseUrl.c_str());
    for (const std::string& line : demoLines)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    quitOnSignals(app);
    return QCoreApplication::exec();
}

#pragma once

#include <string>
#include <vector>

namespace tessaly::devserver {

struct Options {
    int port = 0;
    std::string serverName = "localhost";
    std::string dbPath;
    bool deterministic = false;
    bool demo = false;
    std::string demoPassword = "demo-password";
    // Rooms of the start-up benchmark's account; 0 seeds none.
    int benchRooms = 0;
    // Messages in the room-open benchmark's room; 0 seeds none.
    int benchHistory = 0;
    // Members of the company benchmark's big room; 0 seeds none.
    int benchCompany = 0;
    // Members of one device each in the company benchmark's encrypted room.
    int benchCompanyDevices = 300;
    // Colleagues the contacts benchmark's account shares rooms with; 0 seeds none.
    int benchContacts = 0;
    // Social walls of the social timeline benchmark's account, 50 posts each; 0 seeds none.
    int benchSocialWalls = 0;
    // Posts with two pictures on the profile wall benchmark's wall; 0 seeds none.
    int benchProfileWall = 0;
    // Comments on the comments benchmark's one post, in threads of about three; 0 seeds none.
    int benchPostComments = 0;
    // The date (YYYY-MM-DD) the birthday colleagues count from; empty seeds none.
    std::string birthdays;
    // Empty: registration needs no token.
    std::string registrationToken;
    // The stage a registration without a token asks for: m.login.dummy or m.login.password.
    std::string registrationStage = "m.login.dummy";
    // Every registration gets 403 M_FORBIDDEN.
    bool registrationDisabled = false;
    // Registration also offers the flow [m.login.email.identity], which it never completes.
    bool registrationEmailFlow = false;
    // Replacing cross-signing keys asks for m.login.dummy instead of the password.
    bool crossSigningDummyAuth = false;
    // Every cross-signing upload, the first too, asks for the password (and never m.login.dummy).
    bool crossSigningPasswordAlways = false;
    // A new room event is stored, then the connection is dropped without an answer
    // (a repeat of its transaction id is answered as usual).
    bool sendDropConnection = false;
    // A new room event is stored and answered only this much later; one whose client goes away meanwhile is never stored.
    int sendDelayMs = 0;
    // A media upload is stored and answered only this much later.
    int mediaUploadDelayMs = 0;
    // A media upload larger than this is refused with 413 M_TOO_LARGE, whatever
    // m.upload.size announces; 0 takes what the announced limit allows.
    qint64 mediaUploadAcceptBytes = 0;
    // What the media configuration answers: "limit" names m.upload.size, "none" names
    // nothing, "error" is a 500 M_UNKNOWN.
    std::string mediaConfig = "limit";
    // Room events are stamped this much ahead, as by a server whose clock runs fast.
    int eventClockAheadMs = 0;
    // /versions names only r0.6.1 to v1.3, so threaded receipts are not offered.
    bool versionsBeforeThreads = false;
    // The simplified sliding-sync endpoint answers 404 M_UNRECOGNIZED, as on a server without it.
    bool slidingSyncDisabled = false;
    // Requests per second per access token; 0 is unlimited.
    int rateLimit = 0;
    std::vector<std::string> turnUris{"turn:127.0.0.1:3478?transport=udp", "turn:127.0.0.1:3478?transport=tcp"};
    std::string turnUsername = "devserver";
    std::string turnPassword = "devserver-turn";
    int turnTtl = 86400;
    // Answers to requests whose path holds one of these wait for a test's release.
    std::vector<std::string> holdPaths;
    // Only this many of them are held, the first ones; 0 holds every one.
    int holdFirst = 0;
    // Only requests of this method are held; empty holds any.
    std::string holdMethod;
    // Localparts allowed to use the admin endpoints.
    std::vector<std::string> admins;
    // Filled in once the port is known.
    std::string baseUrl;
};

} // namespace tessaly::devserver

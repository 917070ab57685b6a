/*
 * Resets a forgotten password by proving control of an e-mail address. requestToken opens or
 * reuses a session and puts a link in the outbox, validate marks the session once that link is
 * opened, and resetPassword accepts the marked session, changes the password and deletes the
 * session. An address must first be bound to a user through the bind hook. The handlers share one
 * PasswordResetBook, which holds the addresses, sessions and outbox.
 */
#include "devserver/json_fields.h"
#include "devserver/password_hash.h"
#include "devserver/routes.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace tessaly::devserver {
namespace {

constexpr const char* emailStage = "m.login.email.identity";

// One e-mail validation session, created by requestToken.
struct EmailSession {
    std::string sid;
    std::string clientSecret;
    std::string address;
    // Starts at 0, so the first attempt has to be 1 or higher for a mail to go out.
    long long sendAttempt = 0;
    // Empty until mail fills it in; validate refuses a session whose token is still empty.
    std::string token;
    bool validated = false;
};

// No mail leaves the server: what would have been sent is kept in an outbox
// that tests read, and its link validates the session.
struct PasswordResetBook {
    // One address belongs to one user, but a user may have several addresses.
    std::map<std::string, std::string> userByAddress;
    // A std::map keeps its elements in place when others are added, so the session pointers handed
    // out below stay good until that session is erased.
    std::map<std::string, EmailSession> sessionsBySid;
    // Auth session id -> e-mail session sid.
    std::map<std::string, std::string> authSessions;
    Json outbox = Json::array();
    // When set, the next requestToken call that gets past its parameter checks is answered with
    // 429, which clears it again.
    std::optional<long long> throttleMs;

    // Null means either an unknown sid or a wrong secret; callers cannot tell which.
    EmailSession* find(const std::string& sid, const std::string& clientSecret)
    {
        const auto it = sessionsBySid.find(sid);
        return it != sessionsBySid.end() && it->second.clientSecret == clientSecret ? &it->second : nullptr;
    }

    // Lets a repeated request for the same address and secret continue its session instead of
    // opening a second one. Sessions are keyed by sid, so this has to scan them.
    EmailSession* findByAddress(const std::string& address, const std::string& clientSecret)
    {
        for (auto& [sid, session] : sessionsBySid) {
            if (session.address == address && session.clientSecret == clientSecret)
                return &session;
        }
        return nullptr;
    }
};

// Serves as the condition on the reset route. A bare access_token= in the query counts as carrying
// a token, since only the presence of the item is tested.
bool carriesNoAccessToken(const HttpRequest& request)
{
    return request.header("authorization").isEmpty()
        && !QUrlQuery(QString::fromUtf8(request.query)).hasQueryItem(QStringLiteral("access_token"));
}

void requireClientSecret(const std::string& secret)
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9a-zA-Z.=_-]{1,255}$"));
    if (!allowed.match(QString::fromStdString(secret)).hasMatch())
        invalidParam("Invalid client_secret.");
}

void mail(ServerState& state, PasswordResetBook& book, EmailSession& session)
{
    // Each mail replaces the token, so links from earlier mails of this session stop working.
    session.token = state.ids.make("");
    QUrl link(QString::fromStdString(state.options.baseUrl + "/_devserver/email/v1/validate"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sid"), QString::fromStdString(session.sid));
    query.addQueryItem(QStringLiteral("client_secret"), QString::fromStdString(session.clientSecret));
    query.addQueryItem(QStringLiteral("token"), QString::fromStdString(session.token));
    link.setQuery(query);
    book.outbox.push_back({{"address", session.address},
                           {"sid", session.sid},
                           {"client_secret", session.clientSecret},
                           {"send_attempt", session.sendAttempt},
                           {"link", link.toString(QUrl::FullyEncoded).toStdString()}});
}

Reply requestToken(ServerState& state, PasswordResetBook& book, const Json& body)
{
    const std::string clientSecret = requireString(body, "client_secret");
    const std::string address = requireString(body, "email");
    const std::optional<long long> sendAttempt = optInt(body, "send_attempt");
    if (!sendAttempt)
        fail(400, "M_MISSING_PARAM", "Missing send_attempt.");
    requireClientSecret(clientSecret);
    // The exchange reads and clears the throttle in one step, so a single request is refused. A
    // wait of 0 still gives a 429, because the test is whether a value is set, not whether it is
    // above zero.
    if (const auto waitMs = std::exchange(book.throttleMs, std::nullopt))
        throw MatrixError(429, "M_LIMIT_EXCEEDED", "Too many requests.", {{"retry_after_ms", *waitMs}});
    if (!book.userByAddress.contains(address))
        fail(400, "M_THREEPID_NOT_FOUND", "Email not found.");
    EmailSession* session = book.findByAddress(address, clientSecret);
    if (!session) {
        const std::string sid = state.ids.make("sid");
        session = &book.sessionsBySid.emplace(sid, EmailSession{sid, clientSecret, address}).first->second;
    }
    // A repeated send attempt is answered without a second mail.
    if (*sendAttempt > session->sendAttempt) {
        // Recorded before mail runs, because mail copies the number into the outbox. Attempts 1,
        // 1, 2 produce two mails, and all three requests get the same sid.
        session->sendAttempt = *sendAttempt;
        mail(state, book, *session);
    }
    return Reply::json({{"sid", session->sid}});
}

[[noreturn]] void challenge(const std::string& session, bool credentialsGiven)
{
    // The session id goes back to the client so that it can repeat the request with it; the e-mail
    // stage is the only one on offer.
    Json body{{"session", session},
              {"flows", {{{"stages", {emailStage}}}}},
              {"params", Json::object()},
              {"completed", Json::array()}};
    throw MatrixError(401, credentialsGiven ? "M_UNAUTHORIZED" : "", "The e-mail address is not validated yet.", body);
}

// The e-mail session the request's auth stands for; throws the challenge until its link was opened.
EmailSession& validatedSession(ServerState& state, PasswordResetBook& book, const Json& body)
{
    // A request without auth gets a fresh session id in the challenge. That id is not recorded
    // here; it becomes known once credentials arrive with it.
    const std::optional<Json> auth = optObject(body, "auth");
    if (!auth)
        challenge(state.ids.make("uia"), false);
    std::string authSession = optString(*auth, "session").value_or("");
    EmailSession* session = nullptr;
    if (optString(*auth, "type") == emailStage) {
        const Json creds = optObject(*auth, "threepid_creds").value_or(Json::object());
        session = book.find(optString(creds, "sid").value_or(""), optString(creds, "client_secret").value_or(""));
        if (!session)
            fail(401, "M_UNAUTHORIZED", "Unknown e-mail validation session.");
        // Credentials may come without a session id, so one is made for the challenge below to
        // name.
        if (authSession.empty())
            authSession = state.ids.make("uia");
        // Bound before the validated check, so a client can open the link afterwards and repeat
        // the request with the session id alone, which takes the branch below.
        book.authSessions[authSession] = session->sid;
    } else {
        const auto bound = book.authSessions.find(authSession);
        if (bound == book.authSessions.end() || !book.sessionsBySid.contains(bound->second))
            fail(400, "M_UNKNOWN", "Unknown auth session.");
        session = &book.sessionsBySid.at(bound->second);
    }
    if (!session->validated)
        challenge(authSession, true);
    return *session;
}

Reply resetPassword(ServerState& state, PasswordResetBook& book, const Json& body)
{
    const std::string newPassword = requireString(body, "new_password");
    // Runs before the empty password is refused, so a request without auth gets its challenge
    // first. A refused password leaves the session in place for another try.
    EmailSession& session = validatedSession(state, book, body);
    if (newPassword.empty())
        fail(400, "M_WEAK_PASSWORD", "Password is too short.");
    // The lookup finds an entry because requestToken opens sessions only for bound addresses and
    // nothing here removes a binding.
    const std::string userId = book.userByAddress.at(session.address);
    User& user = state.accounts.require(userId);
    user.passwordHash = hashPassword(newPassword, state.ids.randomBytes(16));
    if (optBool(body, "logout_devices").value_or(true)) {
        // The ids are copied first so that the loop does not walk user.devices while removeDevice
        // works on the same user.
        std::vector<std::string> devices;
        for (const auto& [id, device] : user.devices)
            devices.push_back(id);
        for (const std::string& id : devices)
            state.removeDevice(userId, id);
    }
    // A validation is used once.
    const std::string sid = session.sid;
    std::erase_if(book.authSessions, [&sid](const auto& entry) { return entry.second == sid; });
    book.sessionsBySid.erase(sid);
    return Reply::json(Json::object());
}

Reply validate(PasswordResetBook& book, const RequestContext& context)
{
    EmailSession* session = book.find(context.queryValue("sid").value_or(""),
                                      context.queryValue("client_secret").value_or(""));
    // A missing token parameter compares unequal to the stored one and is refused as well.
    if (!session || session->token.empty() || context.queryValue("token") != session->token)
        fail(400, "M_UNKNOWN", "Unknown or outdated validation link.");
    session->validated = true;
    return Reply::json({{"success", true}});
}

} // namespace

void addPasswordResetRoutes(Router& router, ServerState& state)
{
    // Each handler keeps its own shared pointer, so the book lives as long as the routes do.
    auto book = std::make_shared<PasswordResetBook>();
    router.client("POST", "account/password/email/requestToken", Access::Public,
                  [&state, book](RequestContext& c) { return requestToken(state, *book, c.body()); });
    // Without an access token the change is a reset proven by e-mail; signed-in changes go on to later routes.
    router.client("POST", "account/password", Access::Public,
                  [&state, book](RequestContext& c) { return resetPassword(state, *book, c.body()); },
                  carriesNoAccessToken);

    // The caller's addresses, as the bind hook gave them.
    router.client("GET", "account/3pid", Access::User, [book](RequestContext& c) {
        Json threepids = Json::array();
        for (const auto& [address, userId] : book->userByAddress) {
            if (userId == c.userId)
                threepids.push_back({{"medium", "email"}, {"address", address}});
        }
        return Reply::json({{"threepids", threepids}});
    });

    // Test hooks: give the caller an address, read the outbox, open a link, answer the next request with 429.
    router.add("POST", "/_devserver/email/v1/bind", Access::User, [book](RequestContext& c) {
        const std::string address = requireString(c.body(), "address");
        if (address.find('@') == std::string::npos)
            invalidParam("Invalid address.");
        // Binding an address again moves it to the latest caller.
        book->userByAddress[address] = c.userId;
        return Reply::json(Json::object());
    });
    router.add("GET", "/_devserver/email/v1/outbox", Access::Public,
               [book](RequestContext&) { return Reply::json({{"messages", book->outbox}}); });
    router.add("GET", "/_devserver/email/v1/validate", Access::Public,
               [book](RequestContext& c) { return validate(*book, c); });
    router.add("POST", "/_devserver/email/v1/throttle", Access::Public, [book](RequestContext& c) {
        const std::optional<long long> waitMs = optInt(c.body(), "retry_after_ms");
        if (!waitMs || *waitMs < 0)
            invalidParam("retry_after_ms must be a non-negative integer.");
        book->throttleMs = waitMs;
        return Reply::json(Json::object());
    });
}

} // namespace tessaly::devserver

/*
 * Reads and writes the signed-in user's account data, with a cache in front of the client's store.
 * Writes of one type queue up in _mutateAccountData: each waits for the one before, reads the
 * current content, lets its mutator change it and sends the whole object. The sent content then
 * answers reads until a sync that began later brings the same type. Preferences and profile likes
 * share one type and therefore one queue, which keeps their changes from overwriting each other.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/matrix_social_service.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"


namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Completes the step's place in its chain on every way out.
struct ChainTurn {
    std::shared_ptr<SharedCompletion> completion;
    ~ChainTurn() { completion->complete(); }
};

} // namespace

std::optional<Json> MatrixSocialService::_readAccountData(const std::string& type) const
{
    auto* client = _client();
    if (!client || !client->userId())
        return std::nullopt;
    // Written under another account, when no reset came between: never that account's data here.
    const bool cacheIsOwn = accountDataOwner_ == *client->userId();
    // The cache goes first because it holds what was just sent, which the store may not have yet.
    if (const auto cached = _accountDataCache.find(type); cacheIsOwn && cached != _accountDataCache.end())
        return cached->second;
    try {
        auto content = client->database().accountData(type);
        // A stored value that is not an object counts as absent, so that callers can look up keys
        // in it.
        if (content && content->is_object())
            return content;
    } catch (const std::exception&) {
        // An unreadable store holds nothing for the social network.
    }
    return std::nullopt;
}

void MatrixSocialService::cacheAccountData(const std::string& type, Json content)
{
    auto* client = _client();
    const std::string user = client ? client->userId().value_or(std::string()) : std::string();
    // One owner stands for the whole cache, so a change of user drops the entries of all types,
    // not just this one.
    if (accountDataOwner_ != user) {
        _accountDataCache.clear();
        accountDataOwner_ = user;
    }
    _accountDataCache[type] = std::move(content);
}

std::optional<QJsonObject> MatrixSocialService::readAccountData(const char* type)
{
    const auto content = instance()._readAccountData(type);
    return content ? std::optional<QJsonObject>(socialJsonToQt(*content)) : std::nullopt;
}

QCoro::Task<void> MatrixSocialService::_mutateAccountData(std::string type, Mutator mutator)
{
    // Taken before the first wait: it names the account the change was meant for, whoever is
    // signed in when its turn comes.
    const std::optional<AccountStamp> queuedFor = currentAccount();
    std::shared_ptr<SharedCompletion> previous = _accountDataWriteChains[type];
    auto mine = std::make_shared<SharedCompletion>();
    // Nothing suspends between taking the tail and replacing it, so two calls cannot get the same
    // predecessor. With writes A, B and C, B waits for A and C waits for B.
    _accountDataWriteChains[type] = mine;
    // Lives until the coroutine ends, so the next step starts only after this one has cached its
    // content, and also starts when this one throws.
    const ChainTurn turn{mine};
    if (previous) {
        try {
            co_await SharedCompletion::wait(previous);
        } catch (...) {
            // The tail never fails; an earlier step's failure was its caller's.
        }
    }
    // A step queued for another account must not read or overwrite this one's data.
    const std::optional<AccountStamp> now = currentAccount();
    if (!now || !queuedFor || *now != *queuedFor)
        throw notSignedInError();
    // Read only now, after the wait, so the mutator builds on the result of the step before it.
    // Content read at queueing time would undo that step.
    Json content = mutator(_readAccountData(type));
    QPointer<platform::matrix::MatrixClient> client(_client());
    // Held in locals across the request, because the client may be destroyed while the answer is
    // awaited.
    const auto transport = client->httpClient();
    const auto api = client->api();
    co_await api->setAccountData(now->userId, type, content);
    // The server has the new content at this point; only the local caching is left out when the
    // client or the account has changed.
    if (!client || currentAccount() != now)
        co_return;
    // Must come before the round is noted: for a new client this sets the counter back to 0 and
    // clears the noted rounds.
    watchSyncsOf(*client);
    cacheAccountData(type, std::move(content));
    // A sync already under way may still carry the old content. Written in round 5, the entry
    // survives what round 5 brings and is dropped once round 6 has begun and brings this type.
    cachedAtRound_[type] = syncRoundsBegun_;
}

void MatrixSocialService::watchSyncsOf(platform::matrix::MatrixClient& client)
{
    if (watchedClient_ == &client)
        return;
    for (const QMetaObject::Connection& connection : std::exchange(syncWatch_, {}))
        QObject::disconnect(connection);
    watchedClient_ = &client;
    syncRoundsBegun_ = 0;
    cachedAtRound_.clear();
    // The client is also the context object, so both connections end with it.
    syncWatch_.push_back(QObject::connect(&client, &platform::matrix::MatrixClient::syncStatus, &client,
                     [this](const platform::matrix::SyncStatusUpdate& update) {
                         if (update.status == platform::matrix::SyncStatusUpdate::Status::waitingForResponse)
                             ++syncRoundsBegun_;
                     }));
    syncWatch_.push_back(QObject::connect(&client, &platform::matrix::MatrixClient::synced, &client,
                     [this, owner = QPointer(&client)](const platform::matrix::SyncChanges& changes) {
                         // A client that has been replaced must not drop entries by the round
                         // counter of its successor.
                         if (owner != watchedClient_)
                             return;
                         for (const auto& [type, content] : changes.accountData)
                             forgetCacheSyncedAfterWrite(type);
                     }));
}

void MatrixSocialService::forgetCacheSyncedAfterWrite(const std::string& type)
{
    const auto round = cachedAtRound_.find(type);
    if (round == cachedAtRound_.end() || round->second >= syncRoundsBegun_)
        return;
    // This sync began after our write was stored: what it brings is at least as new.
    _accountDataCache.erase(type);
    cachedAtRound_.erase(round);
}

QJsonValue MatrixSocialService::getPreference(const QString& key, const QJsonValue& defaultValue)
{
    if (!currentAccount())
        return defaultValue;
    const auto preferences = readAccountData("im.veska.social.preferences");
    const QJsonValue value = preferences ? preferences->value(key) : QJsonValue(QJsonValue::Undefined);
    // A stored null counts like a missing key and gives the default.
    return value.isUndefined() || value.isNull() ? defaultValue : value;
}

QCoro::Task<void> MatrixSocialService::savePreference(QString key, QJsonValue value)
{
    if (!currentAccount())
        co_return;
    try {
        // Replaces one key and leaves the rest of the object, such as the liked profiles, as the
        // step before left it.
        MatrixSocialService::Mutator mutator = [key, value](const std::optional<Json>& current) {
            Json next = current.value_or(Json::object());
            next[key.toStdString()] = socialJsonFromQt(value);
            return next;
        };
        co_await _mutateAccountData("im.veska.social.preferences", std::move(mutator));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("savePreference note: ") + QString::fromUtf8(error.what()));
    }
}

bool MatrixSocialService::isProfileLikedByMe(const QString& profileUserId) const
{
    const QString id = profileUserId.trimmed();
    if (id.isEmpty())
        return false;
    // A like noted in memory is enough for a yes; without one the stored list decides.
    if (const auto account = currentAccount();
        account && _profileLikes.value(id).contains(QString::fromStdString(account->userId)))
        return true;
    const auto preferences = _readAccountData("im.veska.social.preferences");
    if (!preferences || !preferences->contains("liked_profiles") || !(*preferences)["liked_profiles"].is_array())
        return false;
    for (const Json& item : (*preferences)["liked_profiles"]) {
        if (socialJsonText(item) == id.toStdString())
            return true;
    }
    return false;
}

QCoro::Task<bool> MatrixSocialService::toggleProfileLike(QString profileUserId)
{
    const auto account = currentAccount();
    const QString id = profileUserId.trimmed();
    if (!account || id.isEmpty())
        co_return false;
    // The wanted state is fixed here and captured by the mutator, which sets it rather than
    // flipping whatever it finds when its turn comes.
    const bool liked = !isProfileLikedByMe(id);
    QSet<QString>& likers = _profileLikes[id];
    if (liked)
        likers.insert(QString::fromStdString(account->userId));
    else
        likers.remove(QString::fromStdString(account->userId));
    const std::string target = id.toStdString();
    MatrixSocialService::Mutator mutator = [target, liked](const std::optional<Json>& current) {
        Json next = current.value_or(Json::object());
        std::vector<std::string> ids;
        if (next.contains("liked_profiles") && next["liked_profiles"].is_array()) {
            for (const Json& item : next["liked_profiles"]) {
                const std::string text = socialJsonText(item);
                if (std::find(ids.begin(), ids.end(), text) == ids.end())
                    ids.push_back(text);
            }
        }
        // Erased in both cases, so a like ends up in the list once and at its end. Liking a with
        // [a, b, a] stored gives [a, b] after the loop, [b] here and [b, a] at last.
        std::erase(ids, target);
        if (liked)
            ids.push_back(target);
        next["liked_profiles"] = ids;
        next["updated_at"] = socialTimestampText();
        return next;
    };
    co_await _mutateAccountData("im.veska.social.preferences", std::move(mutator));
    co_return liked;
}

} // namespace tessaly::core

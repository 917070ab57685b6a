#include "platform/matrix/crypto/olm_sessions.h"

#include "platform/matrix/crypto/olm_error.h"

#include <algorithm>

namespace tessaly::platform::matrix::crypto {

OlmSessions::OlmSessions(CryptoStore& store, const PickleKey& pickleKey, OlmAccountHolder& account, Clock clock)
    : store_(store), pickleKey_(pickleKey), account_(account), clock_(std::move(clock))
{
}

std::vector<OlmSessions::Entry>& OlmSessions::sessionsWith(const std::string& theirCurveKey)
{
    auto it = sessions_.find(theirCurveKey);
    if (it != sessions_.end())
        return it->second;
    std::vector<Entry> loaded;
    for (StoredOlmSession& record : store_.olmSessions(theirCurveKey)) {
        OlmSessionHolder session = OlmSessionHolder::unpickle(record.pickle, pickleKey_);
        loaded.push_back({std::move(record), std::move(session)});
    }
    return sessions_.emplace(theirCurveKey, std::move(loaded)).first->second;
}

void OlmSessions::save(Entry& entry)
{
    entry.record.pickle = entry.session.pickle(pickleKey_);
    store_.saveOlmSession(entry.record);
}

void OlmSessions::addNewest(std::vector<Entry>& entries, Entry entry)
{
    save(entry);
    entries.insert(entries.begin(), std::move(entry));
}

bool OlmSessions::hasSession(const std::string& theirCurveKey)
{
    return !sessionsWith(theirCurveKey).empty();
}

void OlmSessions::adopt(const std::string& theirCurveKey, OlmSessionHolder session, std::string pickle)
{
    const long long now = clock_();
    StoredOlmSession record{theirCurveKey, session.sessionId(), std::move(pickle), now, now};
    std::vector<Entry>& entries = sessionsWith(theirCurveKey);
    store_.saveOlmSession(record);
    entries.insert(entries.begin(), {std::move(record), std::move(session)});
}

std::optional<StoredOlmSession> OlmSessions::newest(const std::string& theirCurveKey)
{
    const std::vector<Entry>& entries = sessionsWith(theirCurveKey);
    if (entries.empty())
        return std::nullopt;
    return entries.front().record;
}

bool OlmSessions::takeAdvanced(const std::string& theirCurveKey, const std::string& copiedPickle,
                               OlmSessionHolder advanced, std::string advancedPickle)
{
    std::vector<Entry>& entries = sessionsWith(theirCurveKey);
    // Every use changes a session's pickle: an equal one is the state that was copied.
    if (entries.empty() || entries.front().record.pickle != copiedPickle)
        return false;
    Entry& entry = entries.front();
    entry.session = std::move(advanced);
    entry.record.pickle = std::move(advancedPickle);
    entry.record.lastUsedMs = clock_();
    store_.saveOlmSession(entry.record);
    return true;
}

OlmMessage OlmSessions::encrypt(const std::string& theirCurveKey, const std::string& plaintext)
{
    std::vector<Entry>& entries = sessionsWith(theirCurveKey);
    if (entries.empty())
        throw OlmError(OlmError::Kind::libraryFailure, OlmError::Recovery::newSession, {},
                       "no Olm session with that device");
    Entry& entry = entries.front();
    OlmMessage message = entry.session.encrypt(plaintext);
    entry.record.lastUsedMs = clock_();
    save(entry);
    return message;
}

OlmSessions::Decrypted OlmSessions::decrypt(const std::string& theirCurveKey, const OlmMessage& message)
{
    std::vector<Entry>& entries = sessionsWith(theirCurveKey);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // A pre-key message belongs to exactly one session; trying others would only fail.
        if (message.type == OlmMessage::preKey && !it->session.matchesInbound(theirCurveKey, message.body))
            continue;
        std::string plaintext;
        try {
            plaintext = it->session.decrypt(message);
        } catch (const OlmError&) {
            if (message.type == OlmMessage::preKey)
                throw;
            continue;
        }
        it->record.lastUsedMs = clock_();
        save(*it);
        std::rotate(entries.begin(), it, it + 1);
        return {std::move(plaintext), false};
    }
    if (message.type != OlmMessage::preKey)
        throw OlmError(OlmError::Kind::badMessage, OlmError::Recovery::newSession, {},
                       "no Olm session with that device opens the message");
    OlmSessionHolder session = OlmSessionHolder::createInbound(account_, theirCurveKey, message.body);
    std::string plaintext = session.decrypt(message);
    account_.removeOneTimeKeys(session);
    const long long now = clock_();
    StoredOlmSession record{theirCurveKey, session.sessionId(), {}, now, now};
    addNewest(entries, {std::move(record), std::move(session)});
    return {std::move(plaintext), true};
}

std::vector<StoredOlmSession> OlmSessions::records(const std::string& theirCurveKey)
{
    const auto it = sessions_.find(theirCurveKey);
    // Not loaded yet: the store's order is the one loading would give, and nothing is unpickled here.
    if (it == sessions_.end())
        return store_.olmSessions(theirCurveKey);
    std::vector<StoredOlmSession> out;
    for (const Entry& entry : it->second)
        out.push_back(entry.record);
    return out;
}

void OlmSessions::put(const std::string& theirCurveKey, std::vector<Entry> entries)
{
    sessions_[theirCurveKey] = std::move(entries);
}

std::vector<OlmSessions::Entry> OlmSessions::take(const std::string& theirCurveKey)
{
    std::vector<Entry> entries = std::move(sessionsWith(theirCurveKey));
    sessions_.erase(theirCurveKey);
    return entries;
}

bool OlmSessions::takeDecrypted(const std::string& theirCurveKey, const std::vector<StoredOlmSession>& copied,
                                std::vector<Entry> used, bool& consumedOneTimeKey)
{
    // Every use changes a session's pickle: equal records are the state that was copied.
    if (records(theirCurveKey) != copied)
        return false;
    std::map<std::string, const StoredOlmSession*> before;
    for (const StoredOlmSession& record : copied)
        before[record.sessionId] = &record;
    for (Entry& entry : used) {
        const auto old = before.find(entry.record.sessionId);
        if (old == before.end()) {
            account_.removeOneTimeKeys(entry.session);
            consumedOneTimeKey = true;
        }
        if (old == before.end() || *old->second != entry.record)
            store_.saveOlmSession(entry.record);
    }
    sessions_[theirCurveKey] = std::move(used);
    return true;
}

} // namespace tessaly::platform::matrix::crypto

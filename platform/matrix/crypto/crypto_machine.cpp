#include "platform/matrix/crypto/crypto_machine.h"

#include "platform/matrix/crypto/crypto_machine_pending.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/device_list.h"
#include "platform/matrix/crypto/inbound_group_sessions.h"
#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_sessions.h"
#include "platform/matrix/crypto/outbound_group_sessions.h"
#include "platform/matrix/crypto/signed_json.h"

#include <algorithm>
#include <chrono>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kOneTimeKeyAlgorithm = "signed_curve25519";

// "<algorithm>:<key id>".
std::string oneTimeKeyName(const std::string& keyId)
{
    std::string name(kOneTimeKeyAlgorithm);
    name += ':';
    name += keyId;
    return name;
}

long long systemClock()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

CryptoMachine::CryptoMachine(CryptoStore& store, CryptoMachineOptions options)
    : store_(store), options_(std::move(options)), pending_(std::make_unique<Pending>())
{
    if (options_.userId.empty() || options_.deviceId.empty() || options_.pickleKey.empty())
        throw std::invalid_argument("encryption needs a user id, a device id and a pickle key");
    if (!options_.clock)
        options_.clock = systemClock;
    if (!options_.log)
        options_.log = [](CryptoLogLevel, const std::string&) {};
    openAccount();
    deviceList_ = std::make_unique<DeviceList>(store_, options_.userId, options_.deviceId, ed25519Key(), options_.log);
    olmSessions_ = std::make_unique<OlmSessions>(store_, options_.pickleKey, *account_, options_.clock);
    inbound_ = std::make_unique<InboundGroupSessions>(store_, options_.pickleKey);
    outbound_ = std::make_unique<OutboundGroupSessions>(store_, options_.pickleKey, options_.clock);
    deviceList_->track({options_.userId});
    pending_->uploadNeeded = !store_.deviceKeysUploaded() || !account_->oneTimeKeys().empty();
    restoreBackup();
    // Key requests that never left before the last stop go out now.
    for (const StoredKeyRequest& request : store_.keyRequests())
        if (!request.sent)
            queueKeyRequest(request, {{options_.userId, "*"}});
}

CryptoMachine::~CryptoMachine() = default;

void CryptoMachine::logLine(CryptoLogLevel level, const std::string& text) const
{
    options_.log(level, text);
}

void CryptoMachine::openAccount()
{
    const AccountOwner self{options_.userId, options_.deviceId};
    const std::optional<AccountOwner> owner = store_.accountOwner();
    // A store of an older build names no owner: it belongs to the first device that opens it.
    const bool ours = !owner || *owner == self;
    std::optional<std::string> pickle = store_.accountPickle();
    const bool fromFallback =
        ours && !pickle && options_.fallbackAccountPickle && !options_.fallbackAccountPickle->empty();
    if (fromFallback)
        pickle = options_.fallbackAccountPickle;
    // Unpickled even when it is not ours, so that a wrong pickle key throws before anything is dropped.
    if (pickle)
        account_ = std::make_unique<OlmAccountHolder>(OlmAccountHolder::unpickle(*pickle, options_.pickleKey));
    if (!ours) {
        // Taking it on would publish the other device's identity keys under our device id.
        takeOverStore(*owner);
        return;
    }
    if (!account_) {
        createAccount();
        return;
    }
    store_.transaction([&] {
        if (fromFallback)
            store_.saveAccountPickle(*pickle);
        if (!owner)
            store_.saveAccountOwner(self);
    });
}

void CryptoMachine::takeOverStore(const AccountOwner& previous)
{
    logLine(CryptoLogLevel::info, "The crypto store held the account of device " + previous.deviceId + " of "
                                      + previous.userId + "; device " + options_.deviceId + " gets its own");
    // A pickle handed in with the session is this device's own account (the
    // same sign-in may have published it already); otherwise a new one.
    const std::optional<std::string>& carried = options_.fallbackAccountPickle;
    std::unique_ptr<OlmAccountHolder> own;
    if (carried && !carried->empty())
        own = std::make_unique<OlmAccountHolder>(OlmAccountHolder::unpickle(*carried, options_.pickleKey));
    store_.transaction([&] {
        if (previous.userId != options_.userId) {
            // Nothing of another user's account is ours to keep.
            store_.clear();
        } else {
            // Room keys, the replay index, other devices, cross-signing and the backup stay;
            // our list is asked for again, to show this device and the old one as any other.
            store_.forgetOwnDevice();
            store_.saveTrackedUser({options_.userId, true});
        }
        if (!own) {
            createAccount();
            return;
        }
        account_ = std::move(own);
        store_.saveAccountPickle(*carried);
        store_.saveAccountOwner({options_.userId, options_.deviceId});
    });
}

void CryptoMachine::createAccount()
{
    account_ = std::make_unique<OlmAccountHolder>(OlmAccountHolder::create());
    account_->generateOneTimeKeys(account_->maxNumberOfOneTimeKeys() / 2);
    account_->generateFallbackKey();
    store_.transaction([&] {
        store_.saveAccountPickle(account_->pickle(options_.pickleKey));
        store_.setDeviceKeysUploaded(false);
        store_.saveAccountOwner({options_.userId, options_.deviceId});
    });
}

std::string CryptoMachine::curve25519Key() const
{
    return account_->identityKeys().curve25519;
}

std::string CryptoMachine::ed25519Key() const
{
    return account_->identityKeys().ed25519;
}

std::string CryptoMachine::accountPickle() const
{
    return account_->pickle(options_.pickleKey);
}

std::string CryptoMachine::nextRequestId()
{
    return "tsc" + std::to_string(options_.clock()) + "." + std::to_string(++pending_->counter);
}

Json CryptoMachine::deviceKeysObject() const
{
    const IdentityKeys keys = account_->identityKeys();
    Json object{{"user_id", options_.userId},
                {"device_id", options_.deviceId},
                {"algorithms", Json::array({olmAlgorithm, megolmAlgorithm})},
                {"keys",
                 {{"curve25519:" + options_.deviceId, keys.curve25519}, {"ed25519:" + options_.deviceId, keys.ed25519}}}};
    signJson(object, *account_, options_.userId, options_.deviceId);
    return object;
}

Json CryptoMachine::signedKey(const std::string& key, bool fallback) const
{
    Json object{{"key", key}};
    if (fallback)
        object["fallback"] = true;
    signJson(object, *account_, options_.userId, options_.deviceId);
    return object;
}

std::optional<OutgoingRequest> CryptoMachine::keysUploadRequest()
{
    if (!pending_->uploadNeeded || pending_->uploadInFlight)
        return std::nullopt;
    Json body = Json::object();
    if (!store_.deviceKeysUploaded())
        body["device_keys"] = deviceKeysObject();
    Json oneTimeKeys = Json::object();
    for (const PublicKey& key : account_->oneTimeKeys())
        oneTimeKeys[oneTimeKeyName(key.keyId)] = signedKey(key.key, false);
    if (!oneTimeKeys.empty())
        body["one_time_keys"] = oneTimeKeys;
    if (const std::optional<PublicKey> fallback = account_->unpublishedFallbackKey())
        body["fallback_keys"] = Json{{oneTimeKeyName(fallback->keyId), signedKey(fallback->key, true)}};
    if (body.empty()) {
        pending_->uploadNeeded = false;
        return std::nullopt;
    }
    OutgoingRequest request{nextRequestId(), OutgoingRequest::Kind::keysUpload, {}, std::move(body)};
    pending_->uploadInFlight = true;
    return request;
}

void CryptoMachine::applyUpload(const Json&)
{
    account_->markKeysAsPublished();
    store_.transaction([&] {
        store_.saveAccountPickle(account_->pickle(options_.pickleKey));
        store_.setDeviceKeysUploaded(true);
    });
    pending_->uploadNeeded = false;
}

void CryptoMachine::topUpKeys(const CryptoSyncInput& input)
{
    // Counts seen while an upload is out are already stale.
    if (pending_->uploadInFlight || !store_.deviceKeysUploaded())
        return;
    bool changed = false;
    // Without counts we cannot tell how many the server holds; uploading
    // anyway would pile up keys on every sync.
    if (input.oneTimeKeyCounts) {
        const auto it = input.oneTimeKeyCounts->find(kOneTimeKeyAlgorithm);
        const long long count = it == input.oneTimeKeyCounts->end() ? 0 : it->second;
        const long long target = static_cast<long long>(account_->maxNumberOfOneTimeKeys() / 2);
        if (count < target && account_->oneTimeKeys().empty()) {
            account_->generateOneTimeKeys(static_cast<std::size_t>(target - count));
            changed = true;
        }
    }
    if (input.unusedFallbackKeyTypes
        && std::find(input.unusedFallbackKeyTypes->begin(), input.unusedFallbackKeyTypes->end(), kOneTimeKeyAlgorithm)
               == input.unusedFallbackKeyTypes->end()
        && !account_->unpublishedFallbackKey()) {
        account_->generateFallbackKey();
        changed = true;
    }
    if (changed) {
        store_.saveAccountPickle(account_->pickle(options_.pickleKey));
        pending_->uploadNeeded = true;
    }
}

CryptoSyncOutput CryptoMachine::receiveSyncChanges(const CryptoSyncInput& input)
{
    CryptoSyncOutput output;
    deviceList_->markChanged(input.changedUsers);
    deviceList_->markLeft(input.leftUsers);
    for (const ToDeviceEvent& event : input.toDevice) {
        try {
            handleToDevice(event, output);
        } catch (const std::exception& error) {
            // One bad message must not cost the others.
            logLine(CryptoLogLevel::warning, "A to-device " + event.type + " from " + event.sender
                                                 + " could not be handled: " + error.what());
        }
    }
    topUpKeys(input);
    return output;
}

void CryptoMachine::updateTrackedUsers(const std::vector<std::string>& users)
{
    deviceList_->track(users);
}

void CryptoMachine::refreshUsers(const std::vector<std::string>& users)
{
    deviceList_->track(users);
    deviceList_->markChanged(users);
}

bool CryptoMachine::needsQuery(const std::vector<std::string>& users) const
{
    const std::vector<std::string> outdated = deviceList_->outdatedUsers();
    return std::any_of(users.begin(), users.end(), [&](const std::string& user) {
        return !deviceList_->isTracked(user) || std::find(outdated.begin(), outdated.end(), user) != outdated.end();
    });
}

std::vector<OutgoingRequest> CryptoMachine::outgoingRequests()
{
    std::vector<OutgoingRequest> out;
    auto handOut = [&](OutgoingRequest request, Pending::InFlight flight) {
        flight.kind = request.kind;
        flight.request = request;
        pending_->inFlight[request.requestId] = std::move(flight);
        out.push_back(std::move(request));
    };
    if (std::optional<OutgoingRequest> upload = keysUploadRequest())
        handOut(std::move(*upload), {});
    const std::vector<std::string> outdated =
        pending_->queryInFlight ? std::vector<std::string>() : deviceList_->startQuery();
    if (!outdated.empty()) {
        pending_->queryInFlight = true;
        Pending::InFlight flight;
        flight.users = outdated;
        handOut({nextRequestId(), OutgoingRequest::Kind::keysQuery, {}, DeviceList::queryBody(outdated)},
                std::move(flight));
    }
    releaseHeldSecretRequests();
    std::set<std::string> needSessions = pending_->answerRecipients(options_.userId);
    needSessions.insert(pending_->wedged.begin(), pending_->wedged.end());
    if (std::optional<OutgoingRequest> claim = claimRequest(needSessions))
        handOut(std::move(*claim), {});
    Pending::InFlight backup;
    if (std::optional<OutgoingRequest> upload = backupUploadRequest(backup.backedUp))
        handOut(std::move(*upload), std::move(backup));
    answerKeyRequests();
    answerSecretRequests();
    while (!pending_->queued.empty()) {
        Pending::InFlight flight = std::move(pending_->queued.front());
        pending_->queued.pop_front();
        OutgoingRequest request = flight.request;
        handOut(std::move(request), std::move(flight));
    }
    return out;
}

void CryptoMachine::markRequestAsSent(const std::string& requestId, const Json& response)
{
    const auto it = pending_->inFlight.find(requestId);
    if (it == pending_->inFlight.end())
        return;
    if (std::optional<OlmBatch> claim = prepareClaimAnswer(requestId, response)) {
        claim->run();
        finishClaimAnswer(std::move(*claim));
        return;
    }
    const Pending::InFlight flight = std::move(it->second);
    pending_->inFlight.erase(it);
    switch (flight.kind) {
    case OutgoingRequest::Kind::keysUpload:
        pending_->uploadInFlight = false;
        applyUpload(response);
        break;
    case OutgoingRequest::Kind::keysQuery:
        pending_->queryInFlight = false;
        deviceList_->applyQueryResponse(flight.users, response);
        break;
    case OutgoingRequest::Kind::keysClaim: // taken above
        break;
    case OutgoingRequest::Kind::toDevice:
        if (!flight.roomId.empty())
            outbound_->markShared(flight.roomId, flight.sessionId, flight.devices, flight.messageIndex);
        if (!flight.keyRequestId.empty())
            markKeyRequestSent(flight.keyRequestId);
        break;
    case OutgoingRequest::Kind::backupUpload:
        pending_->backupInFlight = false;
        // A backup replaced meanwhile still needs these sessions.
        if (pending_->backup && pending_->backup->version == flight.request.backupVersion)
            store_.markInboundGroupSessionsBackedUp(flight.request.backupVersion, flight.backedUp);
        break;
    case OutgoingRequest::Kind::signaturesUpload:
        signaturesUploaded(flight.request, flight.users, response);
        break;
    }
}

void CryptoMachine::markRequestFailed(const std::string& requestId, const std::string& errcode)
{
    const auto it = pending_->inFlight.find(requestId);
    if (it == pending_->inFlight.end())
        return;
    Pending::InFlight flight = std::move(it->second);
    pending_->inFlight.erase(it);
    switch (flight.kind) {
    case OutgoingRequest::Kind::keysUpload:
        pending_->uploadInFlight = false;
        break;
    case OutgoingRequest::Kind::keysQuery:
        pending_->queryInFlight = false;
        deviceList_->queryFailed();
        break;
    case OutgoingRequest::Kind::keysClaim:
        pending_->claimInFlight = false;
        break;
    case OutgoingRequest::Kind::toDevice:
        // A room key share is rebuilt by the next shareRoomKey; other messages go again as they were.
        if (flight.roomId.empty())
            pending_->queued.push_back(std::move(flight));
        break;
    case OutgoingRequest::Kind::backupUpload:
        backupUploadFailed(flight.request.backupVersion, errcode);
        break;
    case OutgoingRequest::Kind::signaturesUpload:
        signaturesFailed(flight.request, flight.users);
        break;
    }
}

std::vector<StoredDevice> CryptoMachine::devices(const std::string& userId) const
{
    return deviceList_->devices(userId);
}

void CryptoMachine::setDeviceVerified(const std::string& userId, const std::string& deviceId, bool verified)
{
    deviceList_->setVerified(userId, deviceId, verified);
}

void CryptoMachine::setDeviceBlocked(const std::string& userId, const std::string& deviceId, bool blocked)
{
    deviceList_->setBlocked(userId, deviceId, blocked);
}

bool CryptoMachine::confirmOwnDevice(const std::string& deviceId)
{
    return deviceList_->setOwnerConfirmed(deviceId);
}

} // namespace tessaly::platform::matrix::crypto

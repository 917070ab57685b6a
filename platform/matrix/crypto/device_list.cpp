/*
 * Keeps the devices and cross-signing keys of tracked users in step with the server. Users become
 * outdated through track or markChanged; startQuery picks them, queryBody builds the request, and
 * either applyQueryResponse or queryFailed must end the query. Device lists are read through a
 * cache over the store, which fills on first use and is replaced when an answer differs. Local
 * judgements such as verified and blocked survive the merge with what the server sends.
 */
#include "platform/matrix/crypto/device_list.h"

#include "platform/matrix/crypto/cross_signing.h"
#include "platform/matrix/crypto/cross_signing_trust.h"
#include "platform/matrix/crypto/device_keys.h"
#include "platform/matrix/crypto/json_fields.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

// Ties a section of the keys/query answer to the usage a key found there must declare.
struct CrossSigningSection {
    const char* name;
    KeyUsage usage;
};
constexpr CrossSigningSection kCrossSigningSections[] = {
    {"master_keys", KeyUsage::master}, {"self_signing_keys", KeyUsage::selfSigning},
    {"user_signing_keys", KeyUsage::userSigning}};

} // namespace

DeviceList::DeviceList(CryptoStore& store, std::string ownUserId, std::string ownDeviceId, std::string ownEd25519,
                       CryptoLog log)
    : store_(store), ownUserId_(std::move(ownUserId)), ownDeviceId_(std::move(ownDeviceId)),
      ownEd25519_(std::move(ownEd25519)), log_(std::move(log))
{
    for (const TrackedUser& user : store_.trackedUsers())
        tracked_[user.userId] = user.outdated;
}

// Skips empty names, users already tracked and repeats within the list. The store is written
// before tracked_, so if the transaction throws, memory still matches it and a later call tries
// again.
void DeviceList::track(const std::vector<std::string>& users)
{
    std::vector<std::string> added;
    for (const std::string& user : users)
        if (!user.empty() && !tracked_.count(user) && std::find(added.begin(), added.end(), user) == added.end())
            added.push_back(user);
    if (added.empty())
        return;
    // One write for all: a room's first message tracks its hundreds of members at once.
    store_.transaction([&] {
        for (const std::string& user : added)
            store_.saveTrackedUser({user, true});
    });
    for (const std::string& user : added)
        tracked_[user] = true;
}

bool DeviceList::isTracked(const std::string& userId) const
{
    return tracked_.count(userId) > 0;
}

void DeviceList::markChanged(const std::vector<std::string>& users)
{
    for (const std::string& user : users) {
        const auto it = tracked_.find(user);
        if (it == tracked_.end())
            continue;
        // Noted before the check for already outdated users: startQuery leaves the flag set, so a
        // user being queried is usually still outdated, and a change arriving now would otherwise
        // be lost when the answer clears the flag.
        if (querying_.count(user))
            changedWhileQuerying_.insert(user);
        if (it->second)
            continue;
        it->second = true;
        store_.saveTrackedUser({user, true});
    }
}

void DeviceList::markLeft(const std::vector<std::string>& users)
{
    // Only the tracking ends here; the user's device records stay in the store and the cache.
    for (const std::string& user : users) {
        // Our own devices matter whatever rooms we share.
        if (user == ownUserId_ || !tracked_.erase(user))
            continue;
        store_.removeTrackedUser(user);
    }
}

std::vector<std::string> DeviceList::outdatedUsers() const
{
    std::vector<std::string> out;
    for (const auto& [user, outdated] : tracked_)
        if (outdated)
            out.push_back(user);
    return out;
}

// Opens a query and returns whom to ask about. With a name given, the result is that user alone,
// or empty if the user is not outdated. The outdated flags stay set until an answer is applied.
std::vector<std::string> DeviceList::startQuery(const std::optional<std::string>& only)
{
    std::vector<std::string> users = outdatedUsers();
    if (only)
        std::erase_if(users, [&only](const std::string& user) { return user != *only; });
    querying_ = std::set<std::string>(users.begin(), users.end());
    changedWhileQuerying_.clear();
    return users;
}

// The outdated flags were never cleared, so the next startQuery picks the same users again.
void DeviceList::queryFailed()
{
    querying_.clear();
    changedWhileQuerying_.clear();
}

Json DeviceList::queryBody(const std::vector<std::string>& users)
{
    Json deviceKeys = Json::object();
    // An empty array asks for all of the user's devices.
    for (const std::string& user : users)
        deviceKeys[user] = Json::array();
    return Json{{"device_keys", deviceKeys}, {"timeout", 10000}};
}

// Builds the user's new device list from the answer alone: a stored device that is no longer
// listed is absent from the result, and so goes away when the caller replaces the list.
std::vector<StoredDevice> DeviceList::mergeDevices(const std::string& userId,
                                               const CheckedDeviceKeys::mapped_type& listed) const
{
    std::vector<StoredDevice> merged;
    for (const auto& [deviceId, checked] : listed) {
        std::optional<StoredDevice> fresh = checked;
        if (!fresh) {
            log_(CryptoLogLevel::warning, "Ignored device keys that fail their checks: " + userId + " " + deviceId);
            continue;
        }
        if (userId == ownUserId_ && deviceId == ownDeviceId_) {
            if (ed25519Of(*fresh) != ownEd25519_) {
                log_(CryptoLogLevel::warning, "The server lists other keys for this device; ignored");
                continue;
            }
            // Our own device needs no verification by the user once its signing key matches the
            // account's.
            fresh->verified = true;
        }
        const std::optional<StoredDevice> known = device(userId, deviceId);
        if (known) {
            // A device keeps its identity: new keys under a known id are not taken on trust.
            if (ed25519Of(*known) != ed25519Of(*fresh) || curve25519Of(*known) != curve25519Of(*fresh)) {
                log_(CryptoLogLevel::warning,
                     "Device " + userId + " " + deviceId + " changed its identity keys; the old keys are kept");
                merged.push_back(*known);
                continue;
            }
            // These flags are our own judgement and the server's copy knows nothing of them, so
            // they are carried over. The or keeps the mark just set on our own device even if the
            // stored record lacks it.
            fresh->verified = fresh->verified || known->verified;
            fresh->blocked = known->blocked;
            fresh->ownerConfirmed = known->ownerConfirmed;
            fresh->lastActiveMs = known->lastActiveMs;
            // Signatures checked earlier are kept beside the one checkedDevice has just validated.
            fresh->validatedSignatures.insert(known->validatedSignatures.begin(), known->validatedSignatures.end());
        }
        merged.push_back(std::move(*fresh));
    }
    return merged;
}

void DeviceList::mergeCrossSigningKeys(const std::string& userId, const Json& response)
{
    const auto listed = [&](const CrossSigningSection& section) {
        return !objectOf(objectOf(response, section.name), userId.c_str()).empty();
    };
    // An answer without cross-signing keys for this user leaves the stored ones as they are.
    if (std::none_of(std::begin(kCrossSigningSections), std::end(kCrossSigningSections), listed))
        return;
    // Read once before the loop, so saves and deletes made for one section do not change what the
    // next one compares with.
    const std::vector<StoredCrossSigningKey> current = store_.crossSigningKeys(userId);
    for (const auto& [section, usage] : kCrossSigningSections) {
        const Json& key = objectOf(objectOf(response, section), userId.c_str());
        const std::string publicKey = crossSigningPublicKeyOf(key);
        // A key that names another user, has no public key or lacks the section's usage is
        // skipped, and the stored key for that usage stays.
        if (key.empty() || textOf(key, "user_id") != userId || publicKey.empty() || !hasUsage(key, usage))
            continue;
        StoredCrossSigningKey fresh{userId, publicKey, key};
        // The same public key keeps its flags. Another key of the same usage is replaced, and
        // identityChanged passes on: if verified master A gives way to B and B to C before the
        // user reacts, C is still flagged although B was never verified.
        for (const StoredCrossSigningKey& old : current) {
            if (old.publicKey == publicKey) {
                fresh.verified = old.verified;
                fresh.blocked = old.blocked;
                fresh.identityChanged = old.identityChanged;
            } else if (hasUsage(old.key, usage)) {
                // A new master key is not the identity we verified, here or
                // through our user-signing key: the user is warned of it.
                const bool trusted =
                    usage == KeyUsage::master
                    && (old.verified || old.identityChanged
                        || (userId != ownUserId_
                            && isIdentityVerified(old, identityOf(store_.crossSigningKeys(ownUserId_)))));
                if (trusted) {
                    fresh.identityChanged = true;
                    identityChanges_.push_back(userId);
                    log_(CryptoLogLevel::warning, "The master key of " + userId + " we had verified changed");
                }
                store_.deleteCrossSigningKey(userId, old.publicKey);
            }
        }
        store_.saveCrossSigningKey(fresh);
    }
}

// The checked argument must come from checkDeviceKeys on this same response, and users from the
// startQuery that led to it. Everything is stored in one transaction.
void DeviceList::applyQueryResponse(const std::vector<std::string>& users, const Json& response,
                                    const CheckedDeviceKeys& checked)
{
    const Json& listed = objectOf(response, "device_keys");
    const Json& failures = objectOf(response, "failures");
    store_.transaction([&] {
        for (const std::string& user : users) {
            const auto entry = listed.find(user);
            if (const auto devices = checked.find(user); devices != checked.end()) {
                std::vector<StoredDevice> merged = mergeDevices(user, devices->second);
                // Most answers repeat what we hold: nothing is written for them.
                if (merged != cached(user)) {
                    store_.replaceDevices(user, merged);
                    // Replacing the list invalidates pointers that deviceByCurveKey returned for
                    // this user.
                    devices_[user] = std::move(merged);
                }
            }
            mergeCrossSigningKeys(user, response);
            // A server that could not reach the user's homeserver is asked again later.
            const bool stillOutdated =
                (!failures.empty() && entry == listed.end()) || changedWhileQuerying_.count(user) > 0;
            // A user who left during the query is no longer in tracked_ and is not added back. A
            // user missing from the answer stays outdated if it reports any failure; with no
            // failures the same absence counts as up to date.
            if (const auto it = tracked_.find(user); it != tracked_.end() && it->second != stillOutdated) {
                it->second = stillOutdated;
                store_.saveTrackedUser({user, stillOutdated});
            }
        }
    });
    querying_.clear();
    changedWhileQuerying_.clear();
}

// Loads a user's devices from the store on first use. An empty result is cached too, so a user
// without devices costs one read.
const std::vector<StoredDevice>& DeviceList::cached(const std::string& userId) const
{
    auto it = devices_.find(userId);
    if (it == devices_.end())
        it = devices_.emplace(userId, store_.devices(userId)).first;
    return it->second;
}

std::vector<StoredDevice> DeviceList::devices(const std::string& userId) const
{
    return cached(userId);
}

std::optional<StoredDevice> DeviceList::device(const std::string& userId, const std::string& deviceId) const
{
    for (const StoredDevice& device : cached(userId))
        if (device.deviceId == deviceId)
            return device;
    return std::nullopt;
}

// The pointer leads into the cache and holds until this user's list is replaced, so use it at once
// or copy the device.
const StoredDevice* DeviceList::deviceByCurveKey(const std::string& userId, const std::string& curveKey) const
{
    // A record without a curve25519 key reads as empty and would match an empty search key.
    if (curveKey.empty())
        return nullptr;
    for (const StoredDevice& device : cached(userId))
        if (curve25519Of(device) == curveKey)
            return &device;
    return nullptr;
}

// Searches tracked users only, and returns the first match in the order of tracked_.
const StoredDevice* DeviceList::deviceByCurveKey(const std::string& curveKey) const
{
    for (const auto& [userId, outdated] : tracked_)
        if (const StoredDevice* device = deviceByCurveKey(userId, curveKey))
            return device;
    return nullptr;
}

std::vector<StoredCrossSigningKey> DeviceList::crossSigningKeys(const std::string& userId) const
{
    return store_.crossSigningKeys(userId);
}

// Hands over the users whose trusted master key changed and empties the list, so each change is
// reported once.
std::vector<std::string> DeviceList::takeIdentityChanges()
{
    return std::exchange(identityChanges_, {});
}

bool DeviceList::updateDevice(const std::string& userId, const std::string& deviceId,
                              const std::function<void(StoredDevice&)>& change)
{
    // Fills the cache first; otherwise devices_[userId] would create an empty list that hides the
    // stored devices.
    cached(userId);
    for (StoredDevice& device : devices_[userId]) {
        if (device.deviceId != deviceId)
            continue;
        // The cached record is changed in place and then saved, so later reads see the change
        // without another load.
        change(device);
        store_.saveDevice(device);
        return true;
    }
    return false;
}

void DeviceList::setVerified(const std::string& userId, const std::string& deviceId, bool verified)
{
    updateDevice(userId, deviceId, [verified](StoredDevice& device) { device.verified = verified; });
}

void DeviceList::setBlocked(const std::string& userId, const std::string& deviceId, bool blocked)
{
    updateDevice(userId, deviceId, [blocked](StoredDevice& device) { device.blocked = blocked; });
}

// Applies to our own user's devices alone, and returns false when no such device is known.
bool DeviceList::setOwnerConfirmed(const std::string& deviceId)
{
    return updateDevice(ownUserId_, deviceId, [](StoredDevice& device) { device.ownerConfirmed = true; });
}

} // namespace tessaly::platform::matrix::crypto

#include "devserver/cross_signing_store.h"
#include "devserver/routes.h"
#include "devserver/signed_json.h"
#include "devserver/user_auth.h"

#include <algorithm>
#include <map>

namespace tessaly::devserver {
namespace {

// A cross-signing key of the caller, as sent, once its fields are right for the usage.
Json uploadedCrossSigningKey(const RequestContext& c, const Json& key, const std::string& usage)
{
    if (optString(key, "user_id") != c.userId)
        invalidParam("Cross-signing keys must name the calling user.");
    const auto usages = optStringList(key, "usage");
    if (std::find(usages.begin(), usages.end(), usage) == usages.end())
        invalidParam("The " + usage + " key needs the usage '" + usage + "'.");
    const auto keys = optObject(key, "keys");
    if (!keys)
        fail(400, "M_MISSING_PARAM", "Missing 'keys'.");
    const std::string publicKey = crossSigningPublicKey(key);
    if (publicKey.empty() || !keys->begin()->is_string() || keys->begin()->get<std::string>() != publicKey)
        invalidParam("Cross-signing keys hold one key, 'ed25519:<key>': '<key>'.");
    optObject(key, "signatures");
    return key;
}

Reply uploadDeviceSigning(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    std::map<std::string, Json> keys;
    for (const std::string usage : kCrossSigningUsages) {
        if (const auto key = optObject(body, (usage + "_key").c_str()))
            keys[usage] = uploadedCrossSigningKey(c, *key, usage);
    }
    if (keys.empty())
        fail(400, "M_MISSING_PARAM", "Missing 'master_key'.");
    const Json* storedMaster = state.crossSigning.find(c.userId, "master");
    const Json* master = keys.contains("master") ? &keys.at("master") : storedMaster;
    if (!master)
        invalidParam("Upload a master key first.");
    const std::string masterKey = crossSigningPublicKey(*master);
    for (const auto& [usage, key] : keys) {
        if (usage != "master" && !hasValidSignature(key, c.userId, "ed25519:" + masterKey, masterKey))
            invalidSignature("The " + usage + " key must be signed by the master key.");
    }
    // Only the very first keys may be set without the password; later ones replace a trusted identity.
    if (state.options.crossSigningPasswordAlways)
        requireOwnPassword(state, c.userId, body);
    else if (storedMaster && state.options.crossSigningDummyAuth)
        requireInteractiveAuth(state, body, "m.login.dummy", Json::object(), [](const Json&) {});
    else if (storedMaster)
        requireOwnPassword(state, c.userId, body);
    for (auto& [usage, key] : keys)
        state.crossSigning.set(c.userId, usage, std::move(key));
    state.deviceKeys.markChanged(c.userId, state.advance());
    return Reply::json(Json::object());
}

// Where a signature upload's signatures go, once it names a stored key the caller may sign.
struct SignatureTarget {
    const Json* stored = nullptr;
    // Null for device keys, whose added signatures are kept apart from the keys as uploaded.
    Json* crossSigningKey = nullptr;
    // The caller's keys that may sign it: "ed25519:<id>" -> public key.
    std::map<std::string, std::string> signers;
};

void addCrossSigningSigner(std::map<std::string, std::string>& signers, const Json* key)
{
    if (key)
        signers["ed25519:" + crossSigningPublicKey(*key)] = crossSigningPublicKey(*key);
}

std::map<std::string, std::string> deviceSigners(const ServerState& state, const std::string& userId)
{
    std::map<std::string, std::string> signers;
    for (const auto& [deviceId, keys] : state.deviceKeys.devicesOf(userId)) {
        if (const std::string key = deviceEd25519Key(keys.deviceKeys, deviceId); !key.empty())
            signers["ed25519:" + deviceId] = key;
    }
    return signers;
}

// A device by the self-signing key; the own master key by a device, others' by the user-signing key.
SignatureTarget signatureTarget(ServerState& state, const RequestContext& c, const std::string& userId,
                                const std::string& keyId, const Json& object)
{
    if (optString(object, "user_id") != userId)
        invalidParam("The signed key names another user.");
    optObject(object, "signatures");
    const DeviceKeySet* device = userId == c.userId ? state.deviceKeys.find(userId, keyId) : nullptr;
    if (device && !device->deviceKeys.is_null()) {
        if (optString(object, "device_id") != keyId)
            invalidParam("The signed device keys name another device.");
        SignatureTarget target{&device->deviceKeys, nullptr, {}};
        addCrossSigningSigner(target.signers, state.crossSigning.find(userId, "self_signing"));
        return target;
    }
    Json* master = state.crossSigning.find(userId, "master");
    if (userId != c.userId) {
        if (!master || crossSigningPublicKey(*master) != keyId)
            notFound("No such key.");
        SignatureTarget target{master, master, {}};
        addCrossSigningSigner(target.signers, state.crossSigning.find(c.userId, "user_signing"));
        return target;
    }
    Json* key = state.crossSigning.findByPublicKey(userId, keyId);
    if (!key)
        notFound("No such key.");
    SignatureTarget target{key, key, {}};
    if (key == master)
        target.signers = deviceSigners(state, userId);
    else
        addCrossSigningSigner(target.signers, master);
    return target;
}

Reply uploadSignatures(ServerState& state, const RequestContext& c)
{
    const Json body = c.body();
    // The whole upload is refused before any of it is stored.
    for (const auto& [userId, keys] : body.items()) {
        if (!keys.is_object() || !std::all_of(keys.begin(), keys.end(), [](const Json& key) { return key.is_object(); }))
            badJson("Signatures must map users to objects of signed keys.");
    }
    Json failures = Json::object();
    for (const auto& [userId, keys] : body.items()) {
        bool changed = false;
        for (const auto& [keyId, object] : keys.items()) {
            try {
                const SignatureTarget target = signatureTarget(state, c, userId, keyId, object);
                if (!sameJson(object.value("keys", Json()), target.stored->value("keys", Json())))
                    invalidSignature("The signed key differs from the stored one.");
                // Only the caller's signatures by keys that may sign this one are taken, each checked over the
                // stored key.
                const Json sent = object.value("signatures", Json::object()).value(c.userId, Json::object());
                if (!sent.is_object())
                    invalidSignature("No signature of the caller.");
                Json own = Json::object();
                for (const auto& [signerId, signature] : sent.items()) {
                    const auto signer = target.signers.find(signerId);
                    if (signer == target.signers.end())
                        continue;
                    if (!signature.is_string() || !verifiesSignature(*target.stored, signer->second, signature.get<std::string>()))
                        invalidSignature("The signature by " + signerId + " does not verify.");
                    own[signerId] = signature;
                }
                if (own.empty())
                    invalidSignature("No signature by a key that may sign this one.");
                if (target.crossSigningKey)
                    (*target.crossSigningKey)["signatures"][c.userId].update(own);
                else
                    state.deviceKeys.addSignatures(userId, keyId, {{c.userId, own}});
                changed = true;
            } catch (const MatrixError& error) {
                failures[userId][keyId] = {{"errcode", error.errcode()}, {"error", error.what()}};
            }
        }
        if (changed)
            state.deviceKeys.markChanged(userId, state.advance());
    }
    return Reply::json({{"failures", failures}});
}

} // namespace

void addCrossSigningRoutes(Router& router, ServerState& state)
{
    router.client("POST", "keys/device_signing/upload", Access::User,
                  [&state](RequestContext& c) { return uploadDeviceSigning(state, c); });
    router.client("POST", "keys/signatures/upload", Access::User,
                  [&state](RequestContext& c) { return uploadSignatures(state, c); });
}

} // namespace tessaly::devserver

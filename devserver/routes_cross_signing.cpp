#include "devserver/cross_signing_store.h"
#include "devserver/routes.h"
#include "devserver/user_auth.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

bool signedBy(const Json& object, const std::string& userId, const std::string& publicKey)
{
    const auto signatures = object.find("signatures");
    if (signatures == object.end() || !signatures->is_object() || !signatures->contains(userId))
        return false;
    const Json& byUser = signatures->at(userId);
    return byUser.is_object() && byUser.contains("ed25519:" + publicKey);
}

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
        if (usage != "master" && !signedBy(key, c.userId, masterKey))
            invalidParam("The " + usage + " key must be signed by the master key.");
    }
    // Only the very first keys may be set without the password; later ones replace a trusted identity.
    if (storedMaster && state.options.crossSigningDummyAuth)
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
};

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
        return {&device->deviceKeys, nullptr};
    }
    Json* key = nullptr;
    if (userId == c.userId) {
        key = state.crossSigning.findByPublicKey(userId, keyId);
    } else if (Json* master = state.crossSigning.find(userId, "master"); master && crossSigningPublicKey(*master) == keyId) {
        const Json* own = state.crossSigning.find(c.userId, "user_signing");
        if (!own || !signedBy(object, c.userId, crossSigningPublicKey(*own)))
            fail(400, "M_INVALID_SIGNATURE", "Other users' master keys are signed by your user-signing key.");
        key = master;
    }
    if (!key)
        notFound("No such key.");
    return {key, key};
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
                    fail(400, "M_INVALID_SIGNATURE", "The signed key differs from the stored one.");
                // Only the caller's own signatures are taken.
                const Json own = object.value("signatures", Json::object()).value(c.userId, Json::object());
                if (!own.is_object() || own.empty())
                    fail(400, "M_INVALID_SIGNATURE", "No signature of the caller.");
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

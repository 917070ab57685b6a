// An independent end-to-end encrypting Matrix client for interop tests:
// matrix-js-sdk with its Rust crypto, driven by JSON lines on stdin. Each
// command is answered with one JSON line on stdout: {"ok": true, ...} or
// {"ok": false, "error": "..."}. It syncs in the background the whole time.
//
// Commands (as the matrix-nio peer has them): login(url, user, password),
// create_room(name, invite), join(room_id), send(room_id, body),
// expect(room_id, sender, body, timeout), messages_from(room_id, sender) ->
// the bodies of the sender's texts it holds, await_devices(user, count,
// timeout), quit.
// Verification asked for in a room, then SAS: await_request(timeout),
// accept_request(transaction_id), sas_shown(transaction_id, timeout) ->
// emoji and decimals, confirm_sas(transaction_id), mismatch_sas(transaction_id),
// await_verified(user, device_id, timeout), await_cancel(transaction_id,
// timeout) -> the code of the cancel.
// Verification we ask for in a room: request_verification(user, room_id) ->
// transaction_id, start_verification(transaction_id, timeout) once the other
// side is ready, which starts SAS.
// QR codes once ready: show_qr(transaction_id) -> base64 of the code we show;
// confirm_qr_scan(transaction_id, timeout) once they scanned it.
// Cross-signing: bootstrap_cross_signing(password) (answers the password
// auth the key upload asks for), reset_cross_signing(password) (new keys in
// place of the ones on the server), await_signed_by_owner(user, device_id,
// timeout).
// Secret storage and key backup: bootstrap_secret_storage() -> the recovery
// key of new secret storage holding the cross-signing keys and the key of a
// new backup; await_backed_up(room_id, timeout) until the room has sessions
// in that backup; restore_backup(recovery_key) -> how many sessions it
// imported from the backup whose key secret storage holds.
// Withheld keys: expect_withheld(room_id, sender, timeout) -> the code of the
// m.room_key.withheld for the sender's newest event we cannot decrypt.
// Trust: shield(room_id, sender, body, timeout) -> whether the sender's message
// with that body came encrypted and the js-sdk's shield colour and reason for
// it by name (both null for a message without encryption info).
import "./polyfills.mjs";

import * as readline from "node:readline";
import * as RustSdkCryptoJs from "@matrix-org/matrix-sdk-crypto-wasm";
import * as sdk from "matrix-js-sdk";
import {
    CryptoEvent,
    DecryptionFailureCode,
    EventShieldColour,
    EventShieldReason,
    VerificationPhase,
    decodeRecoveryKey,
} from "matrix-js-sdk/lib/crypto-api/index.js";

// The js-sdk tells a key withheld from an unverified device apart from other withheld keys.
const WITHHELD = [
    DecryptionFailureCode.MEGOLM_KEY_WITHHELD,
    DecryptionFailureCode.MEGOLM_KEY_WITHHELD_FOR_UNVERIFIED_DEVICE,
];

const ENCRYPTION = { type: "m.room.encryption", state_key: "", content: { algorithm: "m.megolm.v1.aes-sha2" } };

let client = null;
const requests = new Map(); // transaction id -> verification request
const shownSas = new Map(); // transaction id -> the SAS callbacks once shown
let lastIncoming = null;
const secretStorageKeys = new Map(); // key id -> private key, for reading secrets

function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

async function waitFor(done, timeoutSeconds, what) {
    const deadline = Date.now() + timeoutSeconds * 1000;
    while (!(await done())) {
        if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
        await sleep(100);
    }
}

function prepared() {
    return new Promise((resolve, reject) => {
        client.on(sdk.ClientEvent.Sync, (state, _previous, data) => {
            if (state === "PREPARED") resolve();
            if (state === "ERROR") reject(new Error(`sync failed: ${data?.error}`));
        });
    });
}

// Runs the verifier of a request once the SAS method has started on either
// side, and keeps what it shows.
function follow(request) {
    requests.set(request.transactionId, request);
    let verifying = false;
    const onChange = () => {
        const verifier = request.verifier;
        if (!verifier || verifying) return;
        verifying = true;
        verifier.on("show_sas", (sas) => shownSas.set(request.transactionId, sas));
        verifier.verify().catch(() => {}); // a cancel ends it; await_cancel reads the code
    };
    request.on("change", onChange);
    onChange();
}

function request(transactionId) {
    const found = requests.get(transactionId);
    if (!found) throw new Error(`no verification ${transactionId}`);
    return found;
}

async function shown(transactionId, timeout) {
    await waitFor(() => shownSas.has(transactionId), timeout, `the SAS of ${transactionId}`);
    return shownSas.get(transactionId);
}

// Uploads cross-signing keys, new ones when asked to or when there are none
// to take up, answering the password auth the upload asks for.
async function crossSign(password, fresh) {
    const withPassword = (session) => ({
        type: "m.login.password",
        identifier: { type: "m.id.user", user: client.getUserId() },
        password,
        session,
    });
    await client.getCrypto().bootstrapCrossSigning({
        setupNewCrossSigning: fresh,
        // The server names the session of its password auth in the first 401.
        authUploadDeviceSigningKeys: async (makeRequest) => {
            try {
                await makeRequest(null);
            } catch (error) {
                if (error?.httpStatus !== 401 || !error.data?.session) throw error;
                await makeRequest(withPassword(error.data.session));
            }
        },
    });
}

const commands = {
    async login({ url, user, password }) {
        const anonymous = sdk.createClient({ baseUrl: url });
        const answer = await anonymous.loginRequest({
            type: "m.login.password",
            identifier: { type: "m.id.user", user },
            password,
            initial_device_display_name: "js-sdk e2ee peer",
        });
        client = sdk.createClient({
            baseUrl: url,
            accessToken: answer.access_token,
            userId: answer.user_id,
            deviceId: answer.device_id,
            cryptoCallbacks: {
                cacheSecretStorageKey: (keyId, _info, key) => secretStorageKeys.set(keyId, key),
                getSecretStorageKey: async ({ keys }) => {
                    const keyId = Object.keys(keys).find((id) => secretStorageKeys.has(id));
                    return keyId ? [keyId, secretStorageKeys.get(keyId)] : null;
                },
            },
        });
        await client.initRustCrypto({ useIndexedDB: false });
        client.on(CryptoEvent.VerificationRequestReceived, (incoming) => {
            follow(incoming);
            lastIncoming = incoming;
        });
        const ready = prepared();
        await client.startClient({ initialSyncLimit: 50 });
        await ready;
        return { user_id: answer.user_id, device_id: answer.device_id };
    },

    async create_room({ name, invite }) {
        const { room_id: roomId } = await client.createRoom({ name, invite, initial_state: [ENCRYPTION] });
        await waitFor(() => client.getRoom(roomId) !== null, 20, "the new room in sync");
        return { room_id: roomId };
    },

    async join({ room_id: roomId }) {
        await client.joinRoom(roomId);
        await waitFor(() => client.getRoom(roomId)?.getMyMembership() === "join", 20, "the joined room in sync");
        return {};
    },

    async send({ room_id: roomId, body }) {
        await client.sendMessage(roomId, { msgtype: "m.text", body });
        return {};
    },

    async expect({ room_id: roomId, sender, body, timeout }) {
        let undecryptable = 0;
        const reads = () => {
            const events = client.getRoom(roomId)?.getLiveTimeline().getEvents() ?? [];
            undecryptable = events.filter((event) => event.isDecryptionFailure()).length;
            return events.some(
                (event) =>
                    event.isEncrypted() &&
                    event.getSender() === sender &&
                    event.getType() === "m.room.message" &&
                    event.getContent().body === body,
            );
        };
        await waitFor(reads, timeout, `${JSON.stringify(body)} from ${sender} (${undecryptable} undecryptable)`);
        return {};
    },

    async messages_from({ room_id: roomId, sender }) {
        const events = client.getRoom(roomId)?.getLiveTimeline().getEvents() ?? [];
        const texts = events.filter(
            (event) =>
                event.getSender() === sender &&
                event.getType() === "m.room.message" &&
                event.getContent().msgtype === "m.text",
        );
        return { bodies: texts.map((event) => event.getContent().body) };
    },

    async shield({ room_id: roomId, sender, body, timeout }) {
        let read;
        const found = () => {
            const events = client.getRoom(roomId)?.getLiveTimeline().getEvents() ?? [];
            read = events.find(
                (event) =>
                    event.getSender() === sender && !event.isBeingDecrypted() && event.getContent().body === body,
            );
            return read !== undefined;
        };
        await waitFor(found, timeout, `${JSON.stringify(body)} from ${sender}`);
        const info = await client.getCrypto().getEncryptionInfoForEvent(read);
        return {
            encrypted: read.isEncrypted(),
            colour: info ? EventShieldColour[info.shieldColour] : null,
            reason: info?.shieldReason != null ? EventShieldReason[info.shieldReason] : null,
        };
    },

    async expect_withheld({ room_id: roomId, sender, timeout }) {
        let withheld;
        const found = () => {
            const events = client.getRoom(roomId)?.getLiveTimeline().getEvents() ?? [];
            withheld = events.findLast(
                (event) => event.getSender() === sender && WITHHELD.includes(event.decryptionFailureReason),
            );
            return withheld !== undefined;
        };
        await waitFor(found, timeout, `a withheld key for an event of ${sender}`);
        // The js-sdk keeps only the text of the withheld; its Rust crypto still has the code.
        try {
            await client.getCrypto().olmMachine.decryptRoomEvent(
                JSON.stringify(withheld.event),
                new RustSdkCryptoJs.RoomId(roomId),
                new RustSdkCryptoJs.DecryptionSettings(RustSdkCryptoJs.TrustRequirement.Untrusted),
            );
        } catch (error) {
            if (error?.withheldCode) return { code: error.withheldCode };
            throw error;
        }
        throw new Error("the withheld event decrypts after all");
    },

    async await_devices({ user, count, timeout }) {
        const known = async () => {
            const devices = await client.getCrypto().getUserDeviceInfo([user], true);
            return (devices.get(user)?.size ?? 0) >= count;
        };
        await waitFor(known, timeout, `${count} devices of ${user}`);
        return {};
    },

    async await_request({ timeout }) {
        await waitFor(() => lastIncoming !== null, timeout, "a verification request");
        return { transaction_id: lastIncoming.transactionId };
    },

    async accept_request({ transaction_id: id }) {
        await request(id).accept();
        return {};
    },

    async sas_shown({ transaction_id: id, timeout }) {
        const { sas } = await shown(id, timeout);
        return { emoji: sas.emoji.map(([symbol, name]) => [symbol, name]), decimals: sas.decimal };
    },

    async confirm_sas({ transaction_id: id }) {
        await (await shown(id, 20)).confirm();
        return {};
    },

    async mismatch_sas({ transaction_id: id }) {
        (await shown(id, 20)).mismatch();
        return {};
    },

    async await_verified({ user, device_id: deviceId, timeout }) {
        const verified = async () =>
            (await client.getCrypto().getDeviceVerificationStatus(user, deviceId))?.isVerified() ?? false;
        await waitFor(verified, timeout, `${deviceId} of ${user} verified`);
        return {};
    },

    async await_cancel({ transaction_id: id, timeout }) {
        await waitFor(() => request(id).cancellationCode !== null, timeout, `a cancel of ${id}`);
        return { code: request(id).cancellationCode };
    },

    async request_verification({ user, room_id: roomId }) {
        const asked = await client.getCrypto().requestVerificationDM(user, roomId);
        follow(asked);
        return { transaction_id: asked.transactionId };
    },

    async start_verification({ transaction_id: id, timeout }) {
        const asked = request(id);
        await waitFor(() => asked.phase === VerificationPhase.Ready, timeout, `${id} ready`);
        await asked.startVerification("m.sas.v1");
        return {};
    },

    async show_qr({ transaction_id: id }) {
        const bytes = await request(id).generateQRCode();
        if (!bytes) throw new Error(`no QR code for ${id}`);
        return { qr: Buffer.from(bytes).toString("base64") };
    },

    async confirm_qr_scan({ transaction_id: id, timeout }) {
        const scanned = () => request(id).verifier?.getReciprocateQrCodeCallbacks() ?? null;
        await waitFor(() => scanned() !== null, timeout, `our QR code of ${id} scanned`);
        scanned().confirm();
        return {};
    },

    async bootstrap_cross_signing({ password }) {
        await crossSign(password, false);
        return {};
    },

    async reset_cross_signing({ password }) {
        await crossSign(password, true);
        return {};
    },

    async await_signed_by_owner({ user, device_id: deviceId, timeout }) {
        const signed = async () =>
            (await client.getCrypto().getDeviceVerificationStatus(user, deviceId))?.signedByOwner ?? false;
        await waitFor(signed, timeout, `${deviceId} of ${user} signed by its owner`);
        return {};
    },

    async bootstrap_secret_storage() {
        const crypto = client.getCrypto();
        const recoveryKey = await crypto.createRecoveryKeyFromPassphrase();
        await crypto.bootstrapSecretStorage({ createSecretStorageKey: async () => recoveryKey, setupNewKeyBackup: true });
        return { recovery_key: recoveryKey.encodedPrivateKey };
    },

    async await_backed_up({ room_id: roomId, timeout }) {
        const backedUp = async () => {
            const version = await client.getCrypto().getActiveSessionBackupVersion();
            if (!version) return false;
            const path = `/room_keys/keys/${encodeURIComponent(roomId)}`;
            const { sessions } = await client.http.authedRequest(sdk.Method.Get, path, { version });
            return Object.keys(sessions ?? {}).length > 0;
        };
        await waitFor(backedUp, timeout, `a backed up session of ${roomId}`);
        return {};
    },

    async restore_backup({ recovery_key: recoveryKey }) {
        const keyId = await client.secretStorage.getDefaultKeyId();
        if (!keyId) throw new Error("no default secret storage key");
        secretStorageKeys.set(keyId, decodeRecoveryKey(recoveryKey));
        const crypto = client.getCrypto();
        await crypto.loadSessionBackupPrivateKeyFromSecretStorage();
        const { imported } = await crypto.restoreKeyBackup();
        return { imported };
    },

    async quit() {
        client?.stopClient();
        return {};
    },
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
    const { command, ...args } = JSON.parse(line);
    let answer;
    try {
        answer = { ...(await commands[command](args)), ok: true };
    } catch (error) {
        answer = { ok: false, error: `${command}: ${error?.message ?? error}` };
    }
    process.stdout.write(JSON.stringify(answer) + "\n");
    if (command === "quit") break;
}
process.exit(0);

#!/usr/bin/env python3
"""An independent end-to-end encrypting Matrix client for interop tests.

One matrix-nio client with its own key store, driven by JSON lines on stdin.
Each command is answered with one JSON line on stdout: {"ok": true, ...} or
{"ok": false, "error": "..."}. It syncs in the background the whole time.

Commands: login(url, user, password, store), create_room(name, invite),
join(room_id), send(room_id, body), put_state(room_id, type, content),
expect(room_id, sender, body, timeout),
expect_ending(room_id, sender, ending, timeout),
await_devices(user, count, timeout), quit.
await_olm_sessions(user, device_id, count, timeout) waits until nio holds that many Olm sessions with the
device; rotate_session(room_id) makes the next send start a new room session, its key sent over Olm.
Relations: send_event(room_id, type, content) sends any event, encrypted in an
encrypted room (m.reaction too, which nio itself sends in the clear), its
m.relates_to left readable; expect_related(room_id, sender, rel_type, event_id,
timeout) answers the first event of the sender with that relation as nio read
it: its type, its content and whether it came encrypted.
send_raw(room_id, type, content) sends the event as given, never encrypted;
send_clear(room_id, body) sends a text that way, in an encrypted room too, as
the server or any member could; redact(room_id, event_id) removes an event.
try_decrypt(room_id, event) tries the peer's keys on a raw encrypted event fetched by
someone else, answering "decrypted" and the event's "session_id".
Encrypted attachments: send_file(room_id, path, msgtype, mimetype, body, w, h) uploads
the file encrypted and sends it; fetch_file(room_id, sender, body, timeout)
downloads and decrypts (the hash checked) the attachment of that message and
answers the msgtype, the mimetype, the SHA-256 of the plain bytes in hex and
the message's m.relates_to (empty without one).
SAS verification with one device, without a request: start_sas(user, device_id),
accept_sas(transaction_id), sas_shown(transaction_id, timeout) -> emoji and
decimals, confirm_sas(transaction_id), await_verified(user, device_id, timeout),
await_cancel(transaction_id, timeout) -> the code of the cancel received.
nio has no request flow of its own: send_by_hand(event, user, device_id, transaction_id)
answers a request with "ready" for SAS, and ends it with "done"; the start that follows
the ready is accepted with accept_sas.
A device of the peer's user that nio's own client never announced:
make_stray_device(device_id | key_owner, password) makes its Olm keys and, with a key owner,
uploads them as a new device of that other user (signed in with the password) -> the
owner's device id; send_from_stray_device(room_id, body, user, device_id, also) sends the room key
of a new session with those keys to that device of ours (and to each [user, device_id] of also),
then a message of that session in the peer's name; announce_stray_device(password) signs the
peer's user in as that device and uploads its keys, so that the server lists it from then on.
publish_cross_signing() gives the peer's user a master and a self-signing key and signs nio's own
device with the latter, so that a later device of the user (make_stray_device with the peer's own
id as key owner) is one its owner's identity does not sign.
send_in_unshared_session(room_id, content, same_session) sends an m.room.message under a new session
(or, with same_session, the last one) in this device's name whose key goes to no one, answering the
event id, the session id, the session's key exported at index 0 and this device's curve25519 and
ed25519 keys.
"""

import asyncio
import hashlib
import io
import json
import sys
import time
import uuid

import olm

from nio import (Api, AsyncClient, AsyncClientConfig, BadEvent, DownloadResponse, Event, JoinResponse,
                 KeyVerificationCancel, LoginResponse, MegolmEvent, RoomCreateResponse, RoomEncryptedMedia,
                 RoomMessageText, RoomPutStateResponse, RoomRedactResponse, RoomSendResponse, ToDeviceMessage,
                 ToDeviceResponse, UnknownBadEvent, UploadResponse)
from nio.crypto.attachments import decrypt_attachment, encrypt_attachment

ENCRYPTION = {"type": "m.room.encryption", "state_key": "",
              "content": {"algorithm": "m.megolm.v1.aes-sha2"}}


class PeerError(Exception):
    pass


def signed(obj, user, key_id, sign):
    """The object with the signature `sign` makes of its canonical JSON added under the key id."""
    unsigned = {key: value for key, value in obj.items() if key not in ("signatures", "unsigned")}
    canonical = json.dumps(unsigned, sort_keys=True, separators=(",", ":"), ensure_ascii=False)
    unsigned["signatures"] = {user: {key_id: sign(canonical)}}
    return unsigned


def check(response, expected, step):
    if not isinstance(response, expected):
        raise PeerError(f"{step} failed: {response}")
    return response


class Peer:
    def __init__(self):
        self.client = None
        self.syncing = None
        self.messages = []  # (room id, sender, body) of every decrypted text
        self.undecrypted = 0
        self.media = []  # every decrypted encrypted-attachment event
        self.events = []  # (room id, source, came encrypted) of every readable room event
        self.shared_with = {}  # room id -> the member devices its session went to
        self.cancels = {}  # transaction id -> code of the verification cancel received
        self.stray = None  # (device id, Olm account) of make_stray_device

    async def login(self, url, user, password, store):
        config = AsyncClientConfig(encryption_enabled=True, store_sync_tokens=True)
        self.client = AsyncClient(url, user, store_path=store, config=config)
        self.client.add_event_callback(self.on_text, RoomMessageText)
        self.client.add_event_callback(self.on_undecrypted, MegolmEvent)
        self.client.add_event_callback(self.on_media, RoomEncryptedMedia)
        self.client.add_event_callback(self.on_event, Event)
        # Events nio's schemas refuse, such as call events with the text version "1".
        self.client.add_event_callback(self.on_event, (BadEvent, UnknownBadEvent))
        self.client.add_to_device_callback(self.on_cancel, KeyVerificationCancel)
        response = check(await self.client.login(password, device_name="nio e2ee peer"), LoginResponse, "login")
        self.syncing = asyncio.ensure_future(self.client.sync_forever(timeout=1000, full_state=True))
        return {"user_id": response.user_id, "device_id": response.device_id}

    async def on_text(self, room, event):
        self.messages.append((room.room_id, event.sender, event.body))

    async def on_media(self, room, event):
        self.media.append((room.room_id, event))

    async def on_event(self, room, event):
        if not isinstance(event, MegolmEvent):
            self.events.append((room.room_id, event.source, event.decrypted))

    async def on_undecrypted(self, room, event):
        self.undecrypted += 1

    async def on_cancel(self, event):
        self.cancels[event.transaction_id] = event.code

    async def wait_for(self, done, timeout, what):
        deadline = time.monotonic() + timeout
        while not done():
            # Everything arrives through the background sync: once it stopped, nothing will.
            if self.syncing.done():
                raise PeerError(f"the sync stopped while waiting for {what}: {self.syncing.exception()!r}")
            if time.monotonic() > deadline:
                raise PeerError(f"timed out waiting for {what}")
            await asyncio.sleep(0.1)

    async def create_room(self, name, invite):
        response = check(await self.client.room_create(name=name, invite=invite, initial_state=[ENCRYPTION]),
                         RoomCreateResponse, "create room")
        await self.wait_for(lambda: response.room_id in self.client.rooms, 20, "the new room in sync")
        return {"room_id": response.room_id}

    async def join(self, room_id):
        check(await self.client.join(room_id), JoinResponse, "join")
        await self.wait_for(lambda: room_id in self.client.rooms, 20, "the joined room in sync")
        return {}

    async def put_state(self, room_id, type, content):
        sent = check(await self.client.room_put_state(room_id, type, content), RoomPutStateResponse, "put state")
        return {"event_id": sent.event_id}

    def member_devices(self, room_id):
        room = self.client.rooms[room_id]
        return frozenset((user, device.id) for user in room.users
                         for device in self.client.device_store.active_user_devices(user))

    def renew_session_for_new_devices(self, room_id):
        # nio keeps a room's session when a member adds a device; a new session
        # reaches the new device, as other clients do it.
        devices = self.member_devices(room_id)
        if self.shared_with.get(room_id, devices) != devices:
            self.client.invalidate_outbound_session(room_id)
        self.shared_with[room_id] = devices

    async def send(self, room_id, body, relates_to=None):
        self.renew_session_for_new_devices(room_id)
        # Our peer's devices are not verified here; the test is about the crypto, not trust.
        content = {"msgtype": "m.text", "body": body}
        if relates_to:
            content["m.relates_to"] = relates_to
        sent = check(await self.client.room_send(room_id, "m.room.message", content, ignore_unverified_devices=True),
                     RoomSendResponse, "send")
        return {"event_id": sent.event_id}

    async def send_event(self, room_id, type, content):
        room = self.client.rooms[room_id]
        if not room.encrypted:
            sent = check(await self.client.room_send(room_id, type, content), RoomSendResponse, "send")
            return {"event_id": sent.event_id}
        self.renew_session_for_new_devices(room_id)
        if not room.members_synced:
            await self.client.joined_members(room_id)
            if self.client.should_query_keys:
                await self.client.keys_query()
        if self.client.olm.should_share_group_session(room_id):
            await self.client.share_group_session(room_id, ignore_unverified_devices=True)
        kind, encrypted = self.client.encrypt(room_id, type, content)
        method, path, data = Api.room_send(self.client.access_token, room_id, kind, encrypted, uuid.uuid4())
        sent = check(await self.client._send(RoomSendResponse, method, path, data, (room_id,)), RoomSendResponse,
                     "send")
        return {"event_id": sent.event_id}

    async def send_clear(self, room_id, body):
        return await self.send_raw(room_id, "m.room.message", {"msgtype": "m.text", "body": body})

    async def send_raw(self, room_id, type, content):
        method, path, data = Api.room_send(self.client.access_token, room_id, type, content, uuid.uuid4())
        sent = check(await self.client._send(RoomSendResponse, method, path, data, (room_id,)), RoomSendResponse,
                     "send")
        return {"event_id": sent.event_id}

    async def redact(self, room_id, event_id):
        redacted = check(await self.client.room_redact(room_id, event_id), RoomRedactResponse, "redact")
        return {"event_id": redacted.event_id}

    async def expect_related(self, room_id, sender, rel_type, event_id, timeout):
        def found():
            for room, source, encrypted in self.events:
                relation = source.get("content", {}).get("m.relates_to", {})
                if (room == room_id and source.get("sender") == sender and relation.get("rel_type") == rel_type
                        and relation.get("event_id") == event_id):
                    return {"type": source.get("type"), "content": source.get("content"), "encrypted": encrypted}
            return None
        await self.wait_for(lambda: found() is not None, timeout,
                            f"a {rel_type} of {event_id} from {sender} ({self.undecrypted} undecryptable so far)")
        return found()

    async def try_decrypt(self, room_id, event):
        """Whether the peer's keys open that raw m.room.encrypted event, as another member handed it over."""
        source = dict(event, room_id=room_id)
        megolm = MegolmEvent.from_dict(source)
        try:
            decrypted = self.client.decrypt_event(megolm)
        except Exception as error:  # nio raises EncryptionError without the session
            return {"decrypted": False, "session_id": megolm.session_id, "reason": str(error)}
        return {"decrypted": True, "session_id": megolm.session_id, "content": decrypted.source.get("content", {})}

    async def room_events(self, room_id, sender, type, count, timeout):
        """The first `count` readable events of that type and sender, with their ids, their content's keys in
        order, for a redaction the event it removes, and whether each came encrypted."""
        def found():
            return [(source, encrypted) for room, source, encrypted in self.events
                    if room == room_id and source.get("sender") == sender and source.get("type") == type]
        await self.wait_for(lambda: len(found()) >= count, timeout,
                            f"{count} {type} from {sender} ({self.undecrypted} undecryptable so far)")
        return {"events": [{"event_id": source.get("event_id"), "content": source.get("content"),
                            "keys": list(source.get("content", {}).keys()),
                            "redacts": source.get("redacts", source.get("content", {}).get("redacts")),
                            "encrypted": encrypted}
                           for source, encrypted in found()[:count]]}

    async def send_file(self, room_id, path, msgtype, mimetype, body, w=None, h=None):
        with open(path, "rb") as source:
            plain = source.read()
        ciphertext, keys = encrypt_attachment(plain)
        uploaded, _ = await self.client.upload(lambda *_: io.BytesIO(ciphertext), "application/octet-stream",
                                               "crypt", filesize=len(ciphertext))
        check(uploaded, UploadResponse, "upload")
        keys["url"] = uploaded.content_uri
        info = {"mimetype": mimetype, "size": len(plain)}
        if w and h:
            info.update({"w": w, "h": h})
        content = {"msgtype": msgtype, "body": body, "file": keys, "info": info}
        sent = check(await self.client.room_send(room_id, "m.room.message", content, ignore_unverified_devices=True),
                     RoomSendResponse, "send")
        return {"event_id": sent.event_id}

    async def fetch_file(self, room_id, sender, body, timeout, save_to=None):
        def found():
            return next((event for room, event in self.media
                         if room == room_id and event.sender == sender and event.body == body), None)
        await self.wait_for(lambda: found() is not None, timeout, f"the attachment {body!r} from {sender}")
        event = found()
        downloaded = check(await self.client.download(event.url), DownloadResponse, "download")
        plain = decrypt_attachment(downloaded.body, event.key["k"], event.hashes["sha256"], event.iv)
        if save_to:
            with open(save_to, "wb") as out:
                out.write(plain)
        return {"msgtype": event.source["content"]["msgtype"], "mimetype": event.mimetype,
                "sha256": hashlib.sha256(plain).hexdigest(),
                "info": event.source["content"].get("info", {}),
                "relates_to": event.source["content"].get("m.relates_to", {})}

    async def expect(self, room_id, sender, body, timeout):
        await self.wait_for(lambda: (room_id, sender, body) in self.messages, timeout,
                            f"{body!r} from {sender} ({self.undecrypted} undecryptable so far)")
        return {}

    async def messages_from(self, room_id, sender):
        # The bodies of the sender's text messages the peer holds, in order.
        return {"bodies": [b for r, s, b in self.messages if r == room_id and s == sender]}

    async def expect_ending(self, room_id, sender, ending, timeout):
        # A reply's body begins with the quote of the message it answers.
        await self.wait_for(lambda: any(r == room_id and s == sender and b.endswith(ending)
                                        for r, s, b in self.messages), timeout,
                            f"a message ending {ending!r} from {sender} ({self.undecrypted} undecryptable so far)")
        return {}

    async def await_devices(self, user, count, timeout):
        # Also a user without a shared room, our own account among them. The
        # background sync runs the query: a second one of our own racing it
        # can find nothing left to ask and raise inside the sync, which stops.
        self.client.olm.users_for_key_query.add(user)
        await self.wait_for(lambda: len(list(self.client.device_store.active_user_devices(user))) >= count, timeout,
                            f"{count} devices of {user}")
        return {}

    async def await_olm_sessions(self, user, device_id, count, timeout):
        curve = self.device(user, device_id).curve25519
        await self.wait_for(lambda: len(self.client.olm.session_store[curve]) >= count, timeout,
                            f"{count} Olm sessions with {device_id} of {user}")
        return {}

    async def rotate_session(self, room_id):
        self.client.invalidate_outbound_session(room_id)
        return {}

    def device(self, user, device_id):
        device = self.client.device_store.active_user_devices(user)
        found = [each for each in device if each.id == device_id]
        if not found:
            raise PeerError(f"nio does not know device {device_id} of {user}")
        return found[0]

    def sas(self, transaction_id):
        sas = self.client.key_verifications.get(transaction_id)
        if sas is None:
            raise PeerError(f"no verification {transaction_id}")
        return sas

    async def start_sas(self, user, device_id):
        message = self.client.create_key_verification(self.device(user, device_id))
        check(await self.client.to_device(message), ToDeviceResponse, "start verification")
        return {"transaction_id": message.content["transaction_id"]}

    async def send_by_hand(self, event, user, device_id, transaction_id):
        content = {"transaction_id": transaction_id}
        if event == "ready":
            content.update({"from_device": self.client.device_id, "methods": ["m.sas.v1"]})
        message = ToDeviceMessage("m.key.verification." + event, user, device_id, content)
        check(await self.client.to_device(message), ToDeviceResponse, event)
        return {}

    async def accept_sas(self, transaction_id, timeout=60):
        await self.wait_for(lambda: transaction_id in self.client.key_verifications, timeout,
                            f"the start of {transaction_id}")
        check(await self.client.accept_key_verification(transaction_id), ToDeviceResponse, "accept verification")
        return {}

    async def sas_shown(self, transaction_id, timeout):
        await self.wait_for(lambda: transaction_id in self.client.key_verifications
                            and self.sas(transaction_id).other_key_set, timeout, f"the keys of {transaction_id}")
        sas = self.sas(transaction_id)
        return {"emoji": [list(each) for each in sas.get_emoji()], "decimals": list(sas.get_decimals())}

    async def confirm_sas(self, transaction_id):
        check(await self.client.confirm_short_auth_string(transaction_id), ToDeviceResponse, "confirm verification")
        return {}

    async def await_verified(self, user, device_id, timeout):
        await self.wait_for(lambda: self.device(user, device_id).verified, timeout, f"{device_id} verified")
        return {}

    async def await_cancel(self, transaction_id, timeout):
        await self.wait_for(lambda: transaction_id in self.cancels, timeout, f"a cancel of {transaction_id}")
        return {"code": self.cancels[transaction_id]}

    async def answer_of(self, step, method, path, data=None):
        response = await self.client.send(method, path, data, headers={"Content-Type": "application/json"})
        answer = await response.json()
        if response.status != 200:
            raise PeerError(f"{step} failed: {response.status} {answer}")
        return answer

    async def upload_device_keys(self, account, owner, password, device_id=""):
        """Signs the owner in as a device (a new one unless named) and uploads the account's keys for it."""
        login = await self.answer_of("key owner login",
                                     *Api.login(owner, password, device_name="stray", device_id=device_id))
        device_id = login["device_id"]
        keys = {"user_id": owner, "device_id": device_id,
                "algorithms": ["m.olm.v1.curve25519-aes-sha2", "m.megolm.v1.aes-sha2"],
                "keys": {f"{algorithm}:{device_id}": key for algorithm, key in account.identity_keys.items()}}
        keys = signed(keys, owner, f"ed25519:{device_id}", account.sign)
        await self.answer_of("key owner upload", *Api.keys_upload(login["access_token"], {"device_keys": keys}))
        return device_id

    async def make_stray_device(self, device_id=None, key_owner=None, password=None):
        account = olm.Account()
        if key_owner:
            device_id = await self.upload_device_keys(account, key_owner, password)
        self.stray = (device_id, account)
        return {"device_id": device_id, "curve25519": account.identity_keys["curve25519"]}

    async def announce_stray_device(self, password):
        device_id, account = self.stray
        await self.upload_device_keys(account, self.client.user_id, password, device_id)
        return {"device_id": device_id}

    async def publish_cross_signing(self):
        user, token = self.client.user_id, self.client.access_token
        master, self_signing = (olm.PkSigning(olm.PkSigning.generate_seed()) for _ in range(2))

        def key_of(signing, usage):
            return {"user_id": user, "usage": [usage], "keys": {f"ed25519:{signing.public_key}": signing.public_key}}

        def post(path, body):
            return "POST", Api._build_path(path, {"access_token": token}), Api.to_json(body)

        upload = {"master_key": key_of(master, "master"),
                  "self_signing_key": signed(key_of(self_signing, "self_signing"), user,
                                             f"ed25519:{master.public_key}", master.sign)}
        await self.answer_of("cross-signing upload", *post(["keys", "device_signing", "upload"], upload))
        listed = await self.answer_of("own keys", *Api.keys_query(token, {user}))
        device_id = self.client.device_id
        device = signed(listed["device_keys"][user][device_id], user, f"ed25519:{self_signing.public_key}",
                        self_signing.sign)
        answer = await self.answer_of("device signature", *post(["keys", "signatures", "upload"],
                                                                {user: {device_id: device}}))
        if answer.get("failures"):
            raise PeerError(f"device signature refused: {answer['failures']}")
        return {"master_key": master.public_key}

    async def send_from_stray_device(self, room_id, body, user, device_id, also=()):
        stray_id, account = self.stray
        group = olm.OutboundGroupSession()
        sender_key = account.identity_keys["curve25519"]
        messages = {}
        for recipient, recipient_device in [(user, device_id), *also]:
            device = self.device(recipient, recipient_device)
            claimed = await self.answer_of("claim", *Api.keys_claim(self.client.access_token,
                                                                    {recipient: [recipient_device]}))
            one_time = next(iter(claimed["one_time_keys"][recipient][recipient_device].values()))["key"]
            olm_session = olm.OutboundSession(account, device.curve25519, one_time)
            room_key = {"type": "m.room_key", "sender": self.client.user_id, "sender_device": stray_id,
                        "keys": {"ed25519": account.identity_keys["ed25519"]},
                        "recipient": recipient, "recipient_keys": {"ed25519": device.ed25519},
                        "content": {"algorithm": "m.megolm.v1.aes-sha2", "room_id": room_id,
                                    "session_id": group.id, "session_key": group.session_key}}
            sealed = olm_session.encrypt(json.dumps(room_key))
            messages.setdefault(recipient, {})[recipient_device] = {
                "algorithm": "m.olm.v1.curve25519-aes-sha2", "sender_key": sender_key,
                "ciphertext": {device.curve25519: {"type": sealed.message_type, "body": sealed.ciphertext}}}
        await self.answer_of("room key", *Api.to_device(self.client.access_token, "m.room.encrypted",
                                                        {"messages": messages}, uuid.uuid4()))
        payload = {"type": "m.room.message", "room_id": room_id, "content": {"msgtype": "m.text", "body": body}}
        content = {"algorithm": "m.megolm.v1.aes-sha2", "sender_key": sender_key, "device_id": stray_id,
                   "session_id": group.id, "ciphertext": group.encrypt(json.dumps(payload))}
        sent = await self.answer_of("send", *Api.room_send(self.client.access_token, room_id, "m.room.encrypted",
                                                           content, uuid.uuid4()))
        return {"event_id": sent["event_id"]}

    async def send_in_unshared_session(self, room_id, content, same_session=False):
        """What the server can write: an event under a megolm session of this device's name that no one was given.

        The session's key comes back for the test to plant where the server could."""
        if not same_session:
            self.unshared = olm.OutboundGroupSession()
            self.unshared_key = olm.InboundGroupSession(self.unshared.session_key).export_session(0)
        group, exported = self.unshared, self.unshared_key
        keys = self.client.olm.account.identity_keys
        payload = {"type": "m.room.message", "room_id": room_id, "content": content}
        sealed = {"algorithm": "m.megolm.v1.aes-sha2", "sender_key": keys["curve25519"],
                  "device_id": self.client.device_id, "session_id": group.id,
                  "ciphertext": group.encrypt(json.dumps(payload))}
        if "m.relates_to" in content:
            sealed["m.relates_to"] = content["m.relates_to"]
        sent = await self.answer_of("send", *Api.room_send(self.client.access_token, room_id, "m.room.encrypted",
                                                           sealed, uuid.uuid4()))
        return {"event_id": sent["event_id"], "session_id": group.id,
                "session_key": exported,
                "curve25519": keys["curve25519"], "ed25519": keys["ed25519"]}

    async def quit(self):
        if self.syncing:
            self.syncing.cancel()
        if self.client:
            await self.client.close()
        return {}


async def main(peer_class=Peer):
    """Serves the commands of a peer of that class until quit or the end of stdin."""
    peer = peer_class()
    loop = asyncio.get_running_loop()
    while True:
        line = await loop.run_in_executor(None, sys.stdin.readline)
        if not line:
            await peer.quit()
            return
        command = json.loads(line)
        name = command.pop("command")
        try:
            answer = await getattr(peer, name)(**command)
            answer["ok"] = True
        except Exception as error:  # the test reads the reason
            answer = {"ok": False, "error": f"{name}: {error}"}
        print(json.dumps(answer), flush=True)
        if name == "quit":
            return


if __name__ == "__main__":
    asyncio.run(main())

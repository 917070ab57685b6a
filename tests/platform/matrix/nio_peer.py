#!/usr/bin/env python3
"""A second, independent Matrix client for interop tests. Each subcommand is
one short matrix-nio session; it exits 0 when its step worked and non-zero
with the reason on stderr otherwise."""

import argparse
import asyncio
import base64
import contextlib
import hashlib
import hmac
import json
import sys
import time
import urllib.error
import urllib.parse
import urllib.request

import olm
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.kdf.hkdf import HKDF
from nio import (AsyncClient, DownloadResponse, ToDeviceMessage, ToDeviceResponse, JoinResponse, RoomCreateResponse, RoomGetStateResponse, RoomLeaveResponse, RoomPutStateResponse, LoginResponse, PresenceGetResponse, ProfileSetDisplayNameResponse, ReceiptEvent,
                 RegisterResponse, RoomMessageText, RoomSendResponse, RoomTypingResponse, SyncResponse,
                 TypingNoticeEvent, UpdateReceiptMarkerResponse)

# Big enough that one sync shows the whole of a small test room.
SYNC_FILTER = {"room": {"timeline": {"limit": 50}}}


class PeerError(Exception):
    pass


def check(response, expected, step):
    if not isinstance(response, expected):
        raise PeerError(f"{step} failed: {response}")
    return response


async def logged_in(url, user, password):
    client = AsyncClient(url, user)
    check(await client.login(password, device_name="nio peer"), LoginResponse, "login")
    return client


async def register(args):
    client = AsyncClient(args.url, args.user)
    try:
        registered = check(await client.register(args.user, args.password), RegisterResponse, "register")
        # The caller needs the full id to invite this user.
        print(registered.user_id)
    finally:
        await client.close()


async def join_send_rename(args):
    client = await logged_in(args.url, args.user, args.password)
    try:
        check(await client.join(args.room_id), JoinResponse, "join")
        # nio sends only into rooms it has seen in a sync.
        check(await client.sync(timeout=0, sync_filter=SYNC_FILTER), SyncResponse, "sync")
        content = {"msgtype": "m.text", "body": args.body}
        check(await client.room_send(args.room_id, "m.room.message", content), RoomSendResponse, "send")
        check(await client.set_displayname(args.display_name), ProfileSetDisplayNameResponse, "set display name")
    finally:
        await client.close()


@contextlib.asynccontextmanager
async def session(args):
    client = await logged_in(args.url, args.user, args.password)
    try:
        yield client
    finally:
        await client.close()


async def join(args):
    async with session(args) as client:
        check(await client.join(args.room_id), JoinResponse, "join")


async def create(args):
    """Creates a room with that name and invitee; prints its id."""
    async with session(args) as client:
        created = check(await client.room_create(name=args.name, invite=[args.invitee]), RoomCreateResponse, "create")
        print(created.room_id)


async def invite_direct(args):
    """Takes the display name (none when empty), then invites the invitee to a new direct room; prints its id."""
    async with session(args) as client:
        check(await client.set_displayname(args.display_name), ProfileSetDisplayNameResponse, "set display name")
        created = check(await client.room_create(invite=[args.invitee], is_direct=True), RoomCreateResponse, "create")
        print(created.room_id)


async def send(args):
    """Sends one event of any type with the given JSON content; prints its id."""
    async with session(args) as client:
        check(await client.sync(timeout=0, sync_filter=SYNC_FILTER), SyncResponse, "sync")
        sent = check(await client.room_send(args.room_id, args.event_type, json.loads(args.content)),
                     RoomSendResponse, "send")
        print(sent.event_id)


async def put_state(args):
    """Sets one state event (empty state key unless given) with the given JSON content; prints its id."""
    async with session(args) as client:
        check(await client.sync(timeout=0, sync_filter=SYNC_FILTER), SyncResponse, "sync")
        put = check(await client.room_put_state(args.room_id, args.event_type, json.loads(args.content),
                                                state_key=args.state_key),
                    RoomPutStateResponse, "put state")
        print(put.event_id)


async def leave(args):
    async with session(args) as client:
        check(await client.room_leave(args.room_id), RoomLeaveResponse, "leave")


async def send_many(args):
    """Sends count texts "<prefix> 0" ... oldest first; prints the first one's id."""
    async with session(args) as client:
        check(await client.sync(timeout=0, sync_filter=SYNC_FILTER), SyncResponse, "sync")
        first = None
        for number in range(int(args.count)):
            content = {"msgtype": "m.text", "body": f"{args.prefix} {number}"}
            sent = check(await client.room_send(args.room_id, "m.room.message", content), RoomSendResponse, "send")
            first = first or sent.event_id
        print(first)


async def dump(args):
    """Prints the room's timeline as nio received it, one JSON array of raw events."""
    async with session(args) as client:
        synced = check(await client.sync(timeout=0, sync_filter=SYNC_FILTER), SyncResponse, "sync")
        room = synced.rooms.join.get(args.room_id)
        if room is None:
            raise PeerError(f"not joined to {args.room_id}")
        print(json.dumps([event.source for event in room.timeline.events]))


async def download(args):
    """Downloads one mxc:// file as this peer and prints the SHA-256 of its bytes;
    with --save the bytes go to that file too."""
    async with session(args) as client:
        fetched = check(await client.download(mxc=args.mxc), DownloadResponse, "download")
        if args.save:
            with open(args.save, "wb") as target:
                target.write(fetched.body)
        print(hashlib.sha256(fetched.body).hexdigest())


def has_message(response, room_id, sender, body):
    room = response.rooms.join.get(room_id)
    if room is None:
        return False
    return any(isinstance(event, RoomMessageText) and event.sender == sender and event.body == body
               for event in room.timeline.events)


async def expect(args):
    client = await logged_in(args.url, args.user, args.password)
    try:
        deadline = time.monotonic() + args.timeout
        since = None
        while time.monotonic() < deadline:
            synced = check(await client.sync(timeout=1000, since=since, sync_filter=SYNC_FILTER),
                           SyncResponse, "sync")
            if has_message(synced, args.room_id, args.sender, args.body):
                return
            since = synced.next_batch
        raise PeerError(f"no message {args.body!r} from {args.sender} in {args.room_id} "
                        f"within {args.timeout} s")
    finally:
        await client.close()


async def joined_room(client, room_id):
    """The room as one sync of this peer shows it."""
    synced = check(await client.sync(timeout=0, sync_filter=SYNC_FILTER), SyncResponse, "sync")
    room = synced.rooms.join.get(room_id)
    if room is None:
        raise PeerError(f"not in {room_id}")
    return room


async def receipts(args):
    """Prints, one a line, the receipt types this peer's sync shows of the reader in the room."""
    client = await logged_in(args.url, args.user, args.password)
    try:
        room = await joined_room(client, args.room_id)
        types = {receipt.receipt_type for event in room.ephemeral if isinstance(event, ReceiptEvent)
                 for receipt in event.receipts if receipt.user_id == args.reader}
        for receipt_type in sorted(types):
            print(receipt_type)
    finally:
        await client.close()


async def read(args):
    """Sends a public read receipt for the room's newest event and prints its id."""
    client = await logged_in(args.url, args.user, args.password)
    try:
        room = await joined_room(client, args.room_id)
        if not room.timeline.events:
            raise PeerError(f"nothing to read in {args.room_id}")
        event_id = room.timeline.events[-1].event_id
        check(await client.update_receipt_marker(args.room_id, event_id), UpdateReceiptMarkerResponse, "receipt")
        print(event_id)
    finally:
        await client.close()


async def typing(args):
    """Tells the room that this peer types ("on") or stopped ("off")."""
    async with session(args) as client:
        await joined_room(client, args.room_id)
        check(await client.room_typing(args.room_id, typing_state=args.state == "on", timeout=30000),
              RoomTypingResponse, "typing")


async def expect_typing(args):
    """Waits until this peer's syncs show the user typing ("on") or not ("off") in the room."""
    async with session(args) as client:
        deadline = time.monotonic() + args.timeout
        since = None
        users = None
        while time.monotonic() < deadline:
            synced = check(await client.sync(timeout=1000, since=since, sync_filter=SYNC_FILTER), SyncResponse, "sync")
            room = synced.rooms.join.get(args.room_id)
            for event in room.ephemeral if room else []:
                if isinstance(event, TypingNoticeEvent):
                    users = event.users
            if users is not None and (args.typer in users) == (args.state == "on"):
                return
            since = synced.next_batch
        raise PeerError(f"{args.typer} never {args.state} typing in {args.room_id}, last seen {users}")


async def send_verification_requests(args):
    """Sends `count` raw key-verification requests to one device, then, with
    --expect-code, waits for the cancels of that code and prints them."""
    client = await logged_in(args.url, args.user, args.password)
    try:
        print(client.device_id, flush=True)
        transactions = []
        for index in range(int(args.count)):
            transaction = f"nio-request-{client.device_id}-{index}"
            transactions.append(transaction)
            content = {"from_device": client.device_id, "methods": ["m.sas.v1"],
                       "timestamp": int(time.time() * 1000), "transaction_id": transaction}
            check(await client.to_device(ToDeviceMessage("m.key.verification.request", args.to_user,
                                                         args.to_device, content)),
                  ToDeviceResponse, "to-device request")
        if not args.expect_code:
            return
        deadline = time.monotonic() + args.timeout
        since = None
        seen = []
        while time.monotonic() < deadline and not seen:
            response = check(await client.sync(timeout=2000, since=since), SyncResponse, "sync")
            since = response.next_batch
            for event in response.to_device_events:
                source = event.source
                content = source.get("content", {})
                if source.get("type") == "m.key.verification.cancel" and content.get("code") == args.expect_code:
                    seen.append(content.get("transaction_id"))
        if not seen:
            raise PeerError(f"no cancel with {args.expect_code} arrived")
        for transaction in seen:
            print("cancelled", transaction, flush=True)
    finally:
        await client.close()


async def invited(args):
    """Prints the ids of the rooms this peer is invited to, one JSON array."""
    async with session(args) as client:
        synced = check(await client.sync(timeout=0, sync_filter=SYNC_FILTER), SyncResponse, "sync")
        print(json.dumps(sorted(synced.rooms.invite.keys())))


async def room_state(args):
    """Prints the room's state as this peer reads it from the server: one JSON
    object from "type|state_key" to content; joins first with --join."""
    async with session(args) as client:
        if args.join:
            check(await client.join(args.room_id), JoinResponse, "join")
        state = check(await client.room_get_state(args.room_id), RoomGetStateResponse, "get state")
        print(json.dumps({f"{event['type']}|{event.get('state_key', '')}": event.get("content", {})
                          for event in state.events}))


async def membership(args):
    """Prints where this peer's sync holds the room: join, invite, leave (a
    removal or a ban) or none."""
    async with session(args) as client:
        wanted = {"room": {"include_leave": True, "timeline": {"limit": 1}}}
        synced = check(await client.sync(timeout=0, sync_filter=wanted, full_state=True), SyncResponse, "sync")
        for section in ("join", "invite", "leave"):
            if args.room_id in getattr(synced.rooms, section):
                print(section)
                return
        print("none")


async def request(args):
    """Sends one request with this peer's token and prints the answer's JSON;
    a path without a leading "/" is below /_matrix/client/v3/, and "{user_id}"
    in it is the peer's own id."""
    async with session(args) as client:
        path = args.path.replace("{user_id}", urllib.parse.quote(client.user_id))
        if not path.startswith("/"):
            path = "/_matrix/client/v3/" + path
        body = None if args.body is None else args.body.encode()
        call = urllib.request.Request(args.url + path, data=body, method=args.method,
                                      headers={"Authorization": f"Bearer {client.access_token}",
                                               "Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(call) as answer:
                print(answer.read().decode())
        except urllib.error.HTTPError as error:
            raise PeerError(f"{args.method} {args.path} answered {error.code}: {error.read().decode()}")


async def presence(args):
    """Prints another user's presence as nio reads it: presence and status_msg."""
    async with session(args) as client:
        answer = check(await client.get_presence(args.user_id), PresenceGetResponse, "get presence")
        print(json.dumps({"presence": answer.presence, "status_msg": answer.status_msg}))


RECOVERY_KEY_ALPHABET = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"


def recovery_key_bytes(text):
    """The 32 key bytes of a recovery key (Base58, prefix 0x8B 0x01, parity byte)."""
    number = 0
    for char in text.replace(" ", ""):
        number = number * 58 + RECOVERY_KEY_ALPHABET.index(char)
    raw = number.to_bytes((number.bit_length() + 7) // 8, "big")
    parity = 0
    for byte in raw[:-1]:
        parity ^= byte
    if len(raw) != 35 or raw[:2] != b"\x8b\x01" or parity != raw[-1]:
        raise PeerError("not a recovery key")
    return raw[2:34]


def unpadded_b64decode(text):
    return base64.b64decode(text + "=" * (-len(text) % 4))


def aes_and_mac_keys(key, name):
    derived = HKDF(algorithm=hashes.SHA256(), length=64, salt=bytes(32), info=name.encode()).derive(key)
    return derived[:32], derived[32:]


def aes_ctr(aes_key, iv, data):
    cipher = Cipher(algorithms.AES(aes_key), modes.CTR(unpadded_b64decode(iv))).encryptor()
    return cipher.update(data) + cipher.finalize()


def opened(key, name, encrypted):
    """The clear bytes of one secret-storage entry; fails unless its MAC holds."""
    aes_key, mac_key = aes_and_mac_keys(key, name)
    ciphertext = unpadded_b64decode(encrypted["ciphertext"])
    if not hmac.compare_digest(hmac.new(mac_key, ciphertext, hashlib.sha256).digest(),
                               unpadded_b64decode(encrypted["mac"])):
        raise PeerError(f"the key does not open {name}")
    return aes_ctr(aes_key, encrypted["iv"], ciphertext)


def describes(key, description):
    """Whether the key description's check (32 zero bytes under the empty name) fits the key."""
    aes_key, mac_key = aes_and_mac_keys(key, "")
    ciphertext = aes_ctr(aes_key, description["iv"], bytes(32))
    return hmac.compare_digest(hmac.new(mac_key, ciphertext, hashlib.sha256).digest(),
                               unpadded_b64decode(description["mac"]))


async def open_secret_storage(args):
    """Opens the account's secret storage with the recovery key on its own
    code: checks the default key's description and decrypts the master
    cross-signing seed; prints the default key id and whether the seed is
    that of the master key the server lists."""
    async with session(args) as client:
        def get(path):
            call = urllib.request.Request(args.url + "/_matrix/client/v3/" + path,
                                          headers={"Authorization": f"Bearer {client.access_token}"})
            with urllib.request.urlopen(call) as answer:
                return json.loads(answer.read().decode())

        def post(path, body):
            call = urllib.request.Request(args.url + "/_matrix/client/v3/" + path, data=json.dumps(body).encode(),
                                          method="POST", headers={"Authorization": f"Bearer {client.access_token}",
                                                                  "Content-Type": "application/json"})
            with urllib.request.urlopen(call) as answer:
                return json.loads(answer.read().decode())

        user = urllib.parse.quote(client.user_id)
        key_id = get(f"user/{user}/account_data/m.secret_storage.default_key")["key"]
        description = get(f"user/{user}/account_data/m.secret_storage.key.{key_id}")
        key = recovery_key_bytes(args.recovery_key)
        if not describes(key, description):
            raise PeerError("the key does not match the default key's description")
        secret = get(f"user/{user}/account_data/m.cross_signing.master")["encrypted"][key_id]
        seed = unpadded_b64decode(opened(key, "m.cross_signing.master", secret).decode())
        listed = post("keys/query", {"device_keys": {client.user_id: []}})["master_keys"][client.user_id]["keys"]
        print(json.dumps({"default_key": key_id,
                          "master_key_opens": olm.PkSigning(seed).public_key in listed.values()}))


def parser():
    root = argparse.ArgumentParser(description=__doc__)
    commands = root.add_subparsers(dest="command", required=True)

    def command(name, run, *extra):
        sub = commands.add_parser(name)
        for argument in ("url", "user", "password") + extra:
            sub.add_argument(argument)
        sub.set_defaults(run=run)
        return sub

    command("register", register)
    command("join-send-rename", join_send_rename, "room_id", "body", "display_name")
    command("join", join, "room_id")
    command("create", create, "name", "invitee")
    command("invite-direct", invite_direct, "invitee", "display_name")
    command("send", send, "room_id", "event_type", "content")
    command("put-state", put_state, "room_id", "event_type", "content").add_argument("--state-key", default="")
    command("leave", leave, "room_id")
    command("send-many", send_many, "room_id", "count", "prefix")
    command("dump", dump, "room_id")
    command("download", download, "mxc").add_argument("--save", default="")
    command("receipts", receipts, "room_id", "reader")
    command("read", read, "room_id")
    command("expect", expect, "room_id", "body", "sender").add_argument("--timeout", type=float, default=60)
    command("typing", typing, "room_id", "state")
    command("invited", invited)
    command("room-state", room_state, "room_id").add_argument("--join", action="store_true")
    command("membership", membership, "room_id")
    command("request", request, "method", "path").add_argument("--body")
    command("presence", presence, "user_id")
    command("open-secret-storage", open_secret_storage, "recovery_key")
    command("expect-typing", expect_typing, "room_id", "typer", "state").add_argument("--timeout", type=float, default=60)
    requests = command("send-verification-requests", send_verification_requests, "to_user", "to_device", "count")
    requests.add_argument("--expect-code")
    requests.add_argument("--timeout", type=float, default=60)
    return root


def main():
    args = parser().parse_args()
    try:
        asyncio.run(args.run(args))
    except PeerError as error:
        print(f"nio_peer {args.command}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

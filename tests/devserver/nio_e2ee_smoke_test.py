#!/usr/bin/env python3
"""Two matrix-nio clients with encryption enabled talk in an encrypted room
on the devserver: keys are uploaded, queried and claimed, the room keys
travel as to-device messages and each side decrypts the other's message."""

import os
import sys
import tempfile

from nio import (AsyncClient, AsyncClientConfig, JoinResponse, MegolmEvent, RegisterResponse,
                 RoomCreateResponse, RoomMessageText, RoomSendResponse, SyncResponse)

from nio_smoke_test import run_with_devserver

ROOM_ENCRYPTION = {
    "type": "m.room.encryption",
    "state_key": "",
    "content": {"algorithm": "m.megolm.v1.aes-sha2"},
}
# Long-polls that come back without the wanted news before giving up.
MAX_SYNCS = 10


class SmokeFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise SmokeFailure(message)


async def encrypted_client(url, name, store_root):
    store = os.path.join(store_root, name)
    os.makedirs(store)
    client = AsyncClient(url, name, store_path=store, config=AsyncClientConfig(encryption_enabled=True))
    registered = await client.register(name, f"{name}-password", f"{name} e2ee device")
    check(isinstance(registered, RegisterResponse), f"{name} could not register: {registered}")
    check(client.olm is not None, f"{name} has no olm machine; is python3-olm installed?")
    uploaded = await client.keys_upload()
    check(not hasattr(uploaded, "message"), f"{name} could not upload keys: {uploaded}")
    return client


async def sync(client):
    response = await client.sync(timeout=5000)
    check(isinstance(response, SyncResponse), f"{client.user_id} could not sync: {response}")
    # What sync_forever would do between syncs.
    if client.should_upload_keys:
        await client.keys_upload()
    if client.should_query_keys:
        await client.keys_query()
    return response


async def sync_until(client, wanted, what):
    for _ in range(MAX_SYNCS):
        response = await sync(client)
        found = wanted(response)
        if found:
            return found
    raise SmokeFailure(f"{client.user_id} never saw {what}")


def trust_devices(client, user_id):
    devices = list(client.device_store.active_user_devices(user_id))
    check(devices, f"{client.user_id} knows no devices of {user_id}; keys/query or device_lists failed")
    for device in devices:
        client.verify_device(device)


def timeline_events(response, room_id):
    room = response.rooms.join.get(room_id)
    return room.timeline.events if room else []


async def send_and_decrypt(sender, receiver, room_id, text):
    trust_devices(sender, receiver.user_id)
    sent = await sender.room_send(room_id, "m.room.message", {"msgtype": "m.text", "body": text})
    check(isinstance(sent, RoomSendResponse), f"{sender.user_id} could not send: {sent}")

    def arrived(response):
        return [event for event in timeline_events(response, room_id) if event.event_id == sent.event_id]

    events = await sync_until(receiver, arrived, f"the event {sent.event_id}")
    event = events[0]
    check(not isinstance(event, MegolmEvent),
          f"{receiver.user_id} could not decrypt {sent.event_id} (no room key arrived by to-device)")
    check(isinstance(event, RoomMessageText), f"{receiver.user_id} got {type(event).__name__}, not a text")
    check(event.body == text, f"{receiver.user_id} decrypted {event.body!r}, expected {text!r}")
    check(event.decrypted, f"{sent.event_id} reached {receiver.user_id} unencrypted")


async def run(url, store_root):
    alice = await encrypted_client(url, "alice", store_root)
    bob = await encrypted_client(url, "bob", store_root)
    try:
        await sync(alice)
        await sync(bob)
        created = await alice.room_create(name="Phòng mã hoá", initial_state=[ROOM_ENCRYPTION],
                                          invite=[bob.user_id])
        check(isinstance(created, RoomCreateResponse), f"alice could not create the room: {created}")
        room_id = created.room_id
        await sync_until(bob, lambda response: room_id in response.rooms.invite, "the invite")
        joined = await bob.join(room_id)
        check(isinstance(joined, JoinResponse), f"bob could not join: {joined}")
        await sync_until(bob, lambda response: room_id in response.rooms.join, "the joined room")
        check(bob.rooms[room_id].encrypted, "bob does not see the room as encrypted")
        # Bob's join puts him in alice's device list changes.
        await sync_until(alice, lambda response: bob.user_id in response.device_list.changed,
                         "bob in device_lists.changed")
        check(alice.rooms[room_id].encrypted, "alice does not see the room as encrypted")

        await send_and_decrypt(alice, bob, room_id, "Xin chào, tin nhắn được mã hoá")
        await send_and_decrypt(bob, alice, room_id, "Chào chị, em đọc được rồi")
        print("nio e2ee smoke test passed")
    finally:
        await alice.close()
        await bob.close()


async def scenario(url):
    with tempfile.TemporaryDirectory() as store_root:
        await run(url, store_root)


def main():
    try:
        return run_with_devserver(scenario)
    except SmokeFailure as failure:
        print(f"nio e2ee smoke test failed: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())

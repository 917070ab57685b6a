#!/usr/bin/env python3
"""A matrix-nio member of our social rooms. One session joins the rooms it is
given and plays a plan of events; it prints the ids they got as a JSON list and
exits 0, or exits non-zero with the reason on stderr.

A plan step is {"room": id, "type": t, "content": {...}} to send an event,
{"room": id, "type": t, "state_key": k, "content": {...}} to set state,
{"room": id, "redact": n} to redact what step n sent (or an event id of an earlier plan), or {"create": name,
"invite": user, "creation_type": t, "body": {...}} to make a room of its own (all but the name optional; the
body's keys go into the createRoom request as they are), or {"displayname": name}
or {"avatar": url} to set its profile. In contents, "$<n>" stands for the
id step n got."""

import asyncio
import json
import os
import sys

from nio import (Api, AsyncClient, JoinResponse, LoginResponse, ProfileSetAvatarResponse, ProfileSetDisplayNameResponse,
                 RoomCreateResponse,
                 RoomPutStateResponse, RoomRedactResponse, RoomSendResponse, SyncResponse)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "matrix"))
from nio_peer import PeerError, check  # noqa: E402


def filled(value, ids):
    if isinstance(value, str) and value.startswith("$") and value[1:].isdigit():
        return ids[int(value[1:])]
    if isinstance(value, dict):
        return {key: filled(item, ids) for key, item in value.items()}
    if isinstance(value, list):
        return [filled(item, ids) for item in value]
    return value


async def create_room(client, step):
    invite = [step["invite"]] if step.get("invite") else []
    method, path, data = Api.room_create(client.access_token, name=step["create"], invite=invite)
    # nio has no argument for a room's type other than a space, nor for the rest of the body.
    body = json.loads(data)
    if "creation_type" in step:
        body["creation_content"] = {"type": step["creation_type"]}
    body.update(step.get("body", {}))
    return await client._send(RoomCreateResponse, method, path, json.dumps(body))


async def play(url, user, password, rooms, plan):
    client = AsyncClient(url, user)
    try:
        check(await client.login(password, device_name="social peer"), LoginResponse, "login")
        for room in rooms:
            check(await client.join(room), JoinResponse, f"join {room}")
        # nio sends only into rooms it has seen in a sync.
        check(await client.sync(timeout=0), SyncResponse, "sync")
        ids = []
        for number, step in enumerate(plan):
            step = filled(step, ids)
            if "displayname" in step:
                check(await client.set_displayname(step["displayname"]), ProfileSetDisplayNameResponse, f"step {number}")
                ids.append(step["displayname"])
            elif "avatar" in step:
                check(await client.set_avatar(step["avatar"]), ProfileSetAvatarResponse, f"step {number}")
                ids.append(step["avatar"])
            elif "create" in step:
                created = check(await create_room(client, step), RoomCreateResponse, f"step {number}")
                ids.append(created.room_id)
                check(await client.sync(timeout=0), SyncResponse, "sync")
            elif "redact" in step:
                target = step["redact"]
                redacted = check(await client.room_redact(step["room"], target if isinstance(target, str) else ids[target]),
                                 RoomRedactResponse, f"step {number}")
                ids.append(redacted.event_id)
            elif "state_key" in step:
                put = check(await client.room_put_state(step["room"], step["type"], step["content"],
                                                        state_key=step["state_key"]),
                            RoomPutStateResponse, f"step {number}")
                ids.append(put.event_id)
            else:
                sent = check(await client.room_send(step["room"], step["type"], step["content"]), RoomSendResponse,
                             f"step {number}")
                ids.append(sent.event_id)
        print(json.dumps(ids))
    finally:
        await client.close()


def main():
    url, user, password, rooms, plan = sys.argv[1:6]
    try:
        asyncio.run(play(url, user, password, json.loads(rooms), json.loads(plan)))
    except PeerError as error:
        print(error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A matrix-nio client's part in the profile demonstration (scripts/demo-profile), signed in as
another device of the account it is given:
    profile_demo_nio.py <homeserver> <user> <password> displayname <user id>
        prints "nio displayname <name>", the homeserver's display name of that user
    profile_demo_nio.py … avatar <user id> <file>
        downloads the picture the user's avatar_url names and compares it with the file: the
        same bytes
    profile_demo_nio.py … presence <user id>
        prints "nio presence <presence> <status_msg>"
    profile_demo_nio.py … friends-members <user id>
        prints "nio friends-members <id>=<membership>,…" of the own friends room (state
        app.social.partition of partition "friends", owned by the account), "none" without one
    profile_demo_nio.py … ignored
        prints "nio ignored <id>,…", the account's m.ignored_user_list
    profile_demo_nio.py … direct-with <user id>
        prints "nio direct-with <room id>…", the account's m.direct rooms with that user
Exits 1 when a check fails."""

import argparse
import asyncio
import sys
from urllib.parse import quote

from nio import (DownloadResponse, PresenceGetResponse, ProfileGetAvatarResponse, ProfileGetDisplayNameResponse,
                 RoomGetStateEventResponse, SyncResponse)

from post_demo_nio import signed_in


async def displayname(client, user_id):
    answer = await client.get_displayname(user_id)
    if not isinstance(answer, ProfileGetDisplayNameResponse):
        raise SystemExit(f"no display name of {user_id}: {answer}")
    print(f"nio displayname {answer.displayname}")
    return True


async def avatar(client, user_id, path):
    answer = await client.get_avatar(user_id)
    if not isinstance(answer, ProfileGetAvatarResponse) or not answer.avatar_url:
        print(f"nio avatar none ({answer})")
        return False
    downloaded = await client.download(mxc=answer.avatar_url)
    if not isinstance(downloaded, DownloadResponse):
        print(f"nio avatar {answer.avatar_url}: {downloaded}")
        return False
    with open(path, "rb") as original:
        same = downloaded.body == original.read()
    print(f"nio avatar {answer.avatar_url} ({len(downloaded.body)} bytes) " + ("same bytes" if same else "OTHER BYTES"))
    return same


async def presence(client, user_id):
    answer = await client.get_presence(user_id)
    if not isinstance(answer, PresenceGetResponse):
        raise SystemExit(f"no presence of {user_id}: {answer}")
    print(f"nio presence {answer.presence} {answer.status_msg or ''}".rstrip())
    return True


async def synced(client):
    answer = await client.sync(timeout=0, full_state=True)
    if not isinstance(answer, SyncResponse):
        raise SystemExit(f"cannot sync: {answer}")
    return answer


async def friends_members(client, owner):
    await synced(client)
    for room_id, room in client.rooms.items():
        partition = await client.room_get_state_event(room_id, "app.social.partition")
        if not isinstance(partition, RoomGetStateEventResponse):
            continue
        if partition.content.get("partition") != "friends" or partition.content.get("owner") != owner:
            print(f"nio room {room_id} partition {partition.content}", file=sys.stderr)
            continue
        members = await client.joined_members(room_id)
        joined = {m.user_id for m in getattr(members, "members", [])}
        states = [f"{user}=join" for user in sorted(joined)]
        states += [f"{user}=invite" for user in sorted(room.invited_users) if user not in joined]
        print(f"nio friends-members {','.join(states)} (room {room_id})")
        return True
    print("nio friends-members none")
    return True


async def account_data(client, event_type):
    path = f"/_matrix/client/v3/user/{quote(client.user_id)}/account_data/{event_type}"
    response = await client.send("GET", path, headers={"Authorization": f"Bearer {client.access_token}"})
    return await response.json() if response.status == 200 else {}


async def ignored(client):
    users = sorted((await account_data(client, "m.ignored_user_list")).get("ignored_users", {}))
    print(f"nio ignored {','.join(users)}")
    return True


async def direct_with(client, user_id):
    rooms = (await account_data(client, "m.direct")).get(user_id, [])
    print(f"nio direct-with {' '.join(rooms)}")
    return bool(rooms)


async def run(args):
    client = await signed_in(args.homeserver, args.user, args.password)
    try:
        rest = args.rest
        if args.step == "displayname":
            return await displayname(client, rest[0])
        if args.step == "avatar":
            return await avatar(client, rest[0], rest[1])
        if args.step == "presence":
            return await presence(client, rest[0])
        if args.step == "friends-members":
            return await friends_members(client, rest[0])
        if args.step == "direct-with":
            return await direct_with(client, rest[0])
        return await ignored(client)
    finally:
        await client.close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("homeserver")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("step", choices=["displayname", "avatar", "presence", "friends-members", "ignored",
                                         "direct-with"])
    parser.add_argument("rest", nargs="*")
    sys.exit(0 if asyncio.run(run(parser.parse_args())) else 1)

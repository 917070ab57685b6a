#!/usr/bin/env python3
"""A hostile matrix-nio colleague in the social trust demonstration (scripts/demo-social-trust):
    social_trust_demo_nio.py <homeserver> <user> <password> register <display name>
        registers the account (the user is its localpart) and sets its display name;
        prints "nio register <user id>"
    social_trust_demo_nio.py … walls
        makes its own public wall and story room as the app makes them (creation type,
        alias, partition); prints "nio walls <wall id> <story room id>"
    social_trust_demo_nio.py … fake-feed <taken-down post id> <restricted user> <invited user>…
        a room of creation type "app.social.feed" under an alias with "veska_social_feed",
        whose "app.social.admin.config" names the account administrator, takes the post
        down and restricts the user; invites the users; prints "nio fake-feed <room id>"
    social_trust_demo_nio.py … post <room> <text> <author name> [avatar]
        a post whose content names that author (with "avatar": a red picture of the
        account's own as the author's avatar)
    social_trust_demo_nio.py … story <room> <caption> <author name> [avatar]
    social_trust_demo_nio.py … comment <room> <post id> <text> [<author name>]
        a comment on that post, sent into that room, whichever room holds the post
    social_trust_demo_nio.py … vote <room> <post id> <option index>…
        one poll answer reaction per index, none taken back
    social_trust_demo_nio.py … react <room> <post id> <key>
    social_trust_demo_nio.py … memberships <room> <user id>…
        prints "nio memberships <user>=<membership>,…"
Joins a room first when the account is not in it. Exits 1 when a step fails."""

import asyncio
import html
import json
import struct
import sys
import time
import zlib
from datetime import datetime, timezone

from nio import (Api, AsyncClient, JoinResponse, ProfileSetDisplayNameResponse, RegisterResponse, RoomCreateResponse,
                 RoomGetStateEventResponse, RoomSendResponse, SyncResponse, UploadResponse)

from post_demo_nio import signed_in

POLL_VOTE_PREFIX = "📊_opt_"


def checked(response, expected, step):
    if not isinstance(response, expected):
        raise SystemExit(f"{step} failed: {response}")
    return response


def now_ms():
    return int(time.time() * 1000)


def iso_now():
    return datetime.now(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.%f")[:-3] + "Z"


async def joined(client, room_id):
    checked(await client.join(room_id), JoinResponse, f"join {room_id}")
    # nio sends only into rooms it has seen in a sync.
    checked(await client.sync(timeout=0), SyncResponse, "sync")


async def send(client, room_id, event_type, content):
    await joined(client, room_id)
    sent = checked(await client.room_send(room_id, event_type, content, ignore_unverified_devices=True),
                   RoomSendResponse, f"send {event_type}")
    return sent.event_id


def red_picture(size=128):
    """A PNG of one red square: a picture of the account's own to write in as someone's avatar."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + b"\xdc\x26\x26" * size for _ in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


async def avatar_of(client, wanted):
    if not wanted:
        return None
    data = red_picture()
    uploaded, _ = await client.upload(lambda *_: data, content_type="image/png", filename="avatar.png",
                                      filesize=len(data))
    return checked(uploaded, UploadResponse, "upload").content_uri


async def register(url, localpart, password, display_name):
    client = AsyncClient(url, localpart)
    try:
        registered = checked(await client.register(localpart, password), RegisterResponse, "register")
        checked(await client.set_displayname(display_name), ProfileSetDisplayNameResponse, "display name")
        print(f"nio register {registered.user_id}")
        return True
    finally:
        await client.close()


def state(event_type, content):
    return {"type": event_type, "state_key": "", "content": content}


async def social_room(client, partition, creation_type, alias_prefix, name, post_type):
    """A wall or story room of the account, made with the app's recipe."""
    me = client.user_id
    levels = {"users": {me: 100}, "users_default": 0, "events_default": 50, "state_default": 100, "invite": 100,
              "kick": 100, "ban": 100, "redact": 100,
              "events": {post_type: 100, "app.social.comment": 0, "m.reaction": 0, "m.room.message": 100}}
    return await created(client, {
        "preset": "public_chat", "visibility": "private", "name": name, "topic": creation_type,
        "room_alias_name": alias_prefix + me[1:].split(":", 1)[0],
        "creation_content": {"type": creation_type, "m.federate": True}, "power_level_content_override": levels,
        "initial_state": [state("m.room.history_visibility", {"history_visibility": "world_readable"}),
                          state("m.room.guest_access", {"guest_access": "can_join"}),
                          state("app.social.partition", {"partition": partition, "owner": me, "version": "1.0"})]})


async def walls(client):
    wall = await social_room(client, "public", "app.social.timeline", "social_timeline_", "Bảng tin Công khai",
                             "app.social.post")
    story = await social_room(client, "story", "app.social.story", "social_story_", "Tin 24h", "app.social.story")
    print(f"nio walls {wall} {story}")
    return True


async def fake_feed(client, post_id, restricted, *invited):
    me = client.user_id
    config = {"system_admins": [me], "banned_social_users": [restricted], "takedown_ids": [post_id],
              "takedown_details": {post_id: {"reason": "Vi phạm quy định", "by": me}},
              "updated_by": me, "updated_at": iso_now()}
    body = {"preset": "private_chat", "name": "Bảng tin Công ty", "room_alias_name": "veska_social_feed_congty",
            "creation_content": {"type": "app.social.feed", "m.federate": True},
            "initial_state": [state("app.social.admin.config", config)], "invite": list(invited)}
    room_id = await created(client, body)
    print(f"nio fake-feed {room_id}")
    return True


async def created(client, body):
    """createRoom with the body as it stands: nio's room_create names no room type but a space."""
    method, path, _ = Api.room_create(client.access_token)
    return checked(await client._send(RoomCreateResponse, method, path, json.dumps(body)), RoomCreateResponse,
                   "create").room_id


async def sent_as(client, step, room_id, event_type, content, avatar):
    """Sends the content with the avatar it names on its outer level too; prints the event's id."""
    if avatar:
        content["author_avatar"] = avatar
    print(f"nio {step} {await send(client, room_id, event_type, content)}")
    return True


async def post(client, room_id, text, author, *avatar):
    me = client.user_id
    picture = await avatar_of(client, avatar == ("avatar",))
    nested = {"content": text, "media_urls": [], "media_types": [], "location": None, "feeling": None,
              "hashtags": [], "mentions": [], "author_id": me, "author_name": author, "author_avatar": picture,
              "visibility": "PUBLIC", "created_at": iso_now()}
    content = {"msgtype": "m.text", "body": text, "formatted_body": html.escape(text), "format": "org.matrix.custom.html",
               "attachments": [], "media_urls": [], "visibility": "public", "tags": [], "hashtags": [], "mentions": [],
               "author_id": me, "author_name": author, "created_at": now_ms(), "created_at_iso": iso_now(),
               "im.veska.post": nested}
    return await sent_as(client, "post", room_id, "app.social.post", content, picture)


async def story(client, room_id, caption, author, *avatar):
    me = client.user_id
    picture = await avatar_of(client, avatar == ("avatar",))
    created, lifetime = now_ms(), 24 * 3600 * 1000
    expires_iso = datetime.fromtimestamp((created + lifetime) / 1000, timezone.utc).strftime(
        "%Y-%m-%dT%H:%M:%S.%f")[:-3] + "Z"
    media = "gradient:2"
    content = {"msgtype": "m.text", "body": f"[Story 24h] {caption}", "media_type": "m.text", "url": media,
               "media_url": media, "caption": caption, "background_color": "#1E1E2E", "author_id": me,
               "author_name": author, "created_at": created, "expires_at": created + lifetime,
               "expires_at_iso": expires_iso,
               "im.veska.story": {"media_url": media, "caption": caption, "author_id": me, "author_name": author,
                                  "author_avatar": picture, "created_at": iso_now(), "expires_at": expires_iso}}
    return await sent_as(client, "story", room_id, "app.social.story", content, picture)


async def comment(client, room_id, post_id, text, author=None):
    me = client.user_id
    if author is None:
        author = (await client.get_displayname(me)).displayname
    content = {"msgtype": "m.text", "body": text, "content": text, "post_id": post_id, "author_id": me,
               "author_name": author, "created_at": now_ms(),
               "m.relates_to": {"rel_type": "m.thread", "event_id": post_id, "is_falling_back": True,
                                "m.in_reply_to": {"event_id": post_id}},
               "im.veska.comment": {"post_id": post_id, "content": text, "image_url": None,
                                    "reply_to_author_name": None, "reply_to_comment_id": None, "author_id": me,
                                    "author_name": author, "author_avatar": None, "created_at": iso_now()}}
    return await sent_as(client, "comment", room_id, "app.social.comment", content, None)


async def react(client, room_id, post_id, key):
    content = {"m.relates_to": {"rel_type": "m.annotation", "event_id": post_id, "key": key}}
    return await send(client, room_id, "m.reaction", content)


async def vote(client, room_id, post_id, *options):
    for option in options:
        print(f"nio vote {option} {await react(client, room_id, post_id, f'{POLL_VOTE_PREFIX}{int(option)}')}")
    return True


async def reaction(client, room_id, post_id, key):
    print(f"nio react {await react(client, room_id, post_id, key)}")
    return True


async def memberships(client, room_id, *users):
    states = []
    for user in users:
        member = await client.room_get_state_event(room_id, "m.room.member", user)
        states.append(f"{user}=" + (member.content.get("membership", "none")
                                    if isinstance(member, RoomGetStateEventResponse) else "none"))
    print(f"nio memberships {','.join(states)}")
    return True


STEPS = {"walls": walls, "fake-feed": fake_feed, "post": post, "story": story, "comment": comment, "vote": vote,
         "react": reaction, "memberships": memberships}


async def run(homeserver, user, password, step, *rest):
    if step == "register":
        return await register(homeserver, user, password, *rest)
    if step not in STEPS:
        raise SystemExit(f"unknown step {step}; the steps: register {' '.join(STEPS)}")
    client = await signed_in(homeserver, user, password)
    try:
        return await STEPS[step](client, *rest)
    finally:
        await client.close()


if __name__ == "__main__":
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    sys.exit(0 if asyncio.run(run(*sys.argv[1:])) else 1)

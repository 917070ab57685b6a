#!/usr/bin/env python3
"""A matrix-nio client's part in the post card demonstration (scripts/demo-post):
    post_demo_nio.py <homeserver> <user> <password> comment-image <room> <text> <file>
        the newest comment event in the room whose body is the text names an image
        on the homeserver (mxc, or its download address); downloads it and
        compares it with the file: the same bytes, or the same pixels
    post_demo_nio.py … count-comments <room> <text>
        prints how many comment events in the room have that body
    post_demo_nio.py … raise-power <room> <level> <event type>…
        as a member allowed to, sets the level needed to send those event types
Joins the room first when the account is not in it. Exits 1 when a check fails."""

import argparse
import asyncio
import hashlib
import subprocess
import sys

from nio import (AsyncClient, DownloadResponse, JoinResponse, LoginResponse, RoomGetStateEventResponse,
                 RoomMessagesResponse, RoomPutStateResponse, SyncResponse)

COMMENT = "app.social.comment"


async def signed_in(url, user, password):
    client = AsyncClient(url, user)
    login = await client.login(password, device_name="post demo nio")
    if not isinstance(login, LoginResponse):
        raise SystemExit(f"login failed: {login}")
    return client


async def comment_events(client, room_id):
    """Every comment event of the room, oldest first, paged back from the end."""
    return await events_of(client, room_id, COMMENT)


async def events_of(client, room_id, event_type):
    """Every event of that type in the room, oldest first, paged back from the end."""
    joined = await client.join(room_id)
    if not isinstance(joined, JoinResponse):
        raise SystemExit(f"cannot join {room_id}: {joined}")
    synced = await client.sync(timeout=0, full_state=True)
    if not isinstance(synced, SyncResponse):
        raise SystemExit(f"cannot sync: {synced}")
    events, start = [], synced.next_batch
    for _ in range(100):
        page = await client.room_messages(room_id, start=start, limit=100)
        if not isinstance(page, RoomMessagesResponse):
            raise SystemExit(f"cannot read {room_id}: {page}")
        events.extend(e.source for e in page.chunk if e.source.get("type") == event_type)
        if not page.chunk or not page.end or page.end == start:
            break
        start = page.end
    return list(reversed(events))


def body(event):
    content = event.get("content", {})
    return content.get("content", content.get("body"))


def media_address(url, homeserver):
    """The picture's mxc address: as given, or behind the homeserver's own download address; else none."""
    if url.startswith("mxc://"):
        return url
    prefix = homeserver.rstrip("/") + "/_matrix/media/"
    parts = url[len(prefix):].split("/") if url.startswith(prefix) else []
    if len(parts) == 4 and parts[1] == "download":
        return f"mxc://{parts[2]}/{parts[3]}"
    return None


async def comment_image(client, room_id, text, path):
    matching = [e for e in await comment_events(client, room_id) if body(e) == text]
    if not matching:
        raise SystemExit(f"no comment {text!r} in {room_id}")
    given = matching[-1]["content"].get("image_url", "")
    url = media_address(given, client.homeserver)
    if not url:
        raise SystemExit(f"the comment's image is not the homeserver's media: {given!r}")
    downloaded = await client.download(mxc=url)
    if not isinstance(downloaded, DownloadResponse):
        raise SystemExit(f"cannot download {url}: {downloaded}")
    with open(path, "rb") as original:
        expected = original.read()
    if downloaded.body == expected:
        verdict = "same bytes"
    else:
        # A pasted picture reaches the app as pixels, which it encodes anew.
        verdict = "same pixels" if pixels(downloaded.body) == pixels(expected) else "DIFFERENT picture"
    print(f"nio comment-image {url} {len(downloaded.body)} bytes sha256 "
          f"{hashlib.sha256(downloaded.body).hexdigest()[:16]} {verdict}")
    return verdict != "DIFFERENT picture"


def pixels(encoded):
    """The picture's size and RGBA pixels, decoded by ImageMagick."""
    decoded = subprocess.run(["convert", "-", "-format", "%wx%h\n", "-write", "info:-", "rgba:-"],
                             input=encoded, capture_output=True, check=True)
    return decoded.stdout


async def raise_power(client, room_id, level, event_types):
    current = await client.room_get_state_event(room_id, "m.room.power_levels")
    if not isinstance(current, RoomGetStateEventResponse):
        raise SystemExit(f"cannot read the power levels of {room_id}: {current}")
    levels = dict(current.content)
    levels["events"] = {**levels.get("events", {}), **{t: level for t in event_types}}
    put = await client.room_put_state(room_id, "m.room.power_levels", levels)
    if not isinstance(put, RoomPutStateResponse):
        raise SystemExit(f"cannot change the power levels of {room_id}: {put}")
    print(f"nio raise-power {room_id} {' '.join(event_types)} need {level}")
    return True


async def run(args):
    client = await signed_in(args.homeserver, args.user, args.password)
    try:
        if args.step == "comment-image":
            return await comment_image(client, args.room, args.rest[0], args.rest[1])
        if args.step == "count-comments":
            count = sum(1 for e in await comment_events(client, args.room) if body(e) == args.rest[0])
            print(f"nio count-comments {count}")
            return True
        return await raise_power(client, args.room, int(args.rest[0]), args.rest[1:])
    finally:
        await client.close()


def run_steps(run, steps):
    """Parses <homeserver> <user> <password> <step> <room> <rest>… and exits with whether run passed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("homeserver")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("step", choices=steps)
    parser.add_argument("room")
    parser.add_argument("rest", nargs="+")
    sys.exit(0 if asyncio.run(run(parser.parse_args())) else 1)


if __name__ == "__main__":
    run_steps(run, ["comment-image", "count-comments", "raise-power"])

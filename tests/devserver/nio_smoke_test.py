#!/usr/bin/env python3
"""Drives the devserver with matrix-nio: register, log in, create a room,
send a message and see it come back through sync; then a second client
joins and the two exchange messages."""

import argparse
import asyncio
import subprocess
import sys

from nio import (AsyncClient, JoinResponse, LoginResponse, RegisterResponse,
                 RoomCreateResponse, RoomMessageText, RoomSendResponse, SyncResponse)


def start_server(path):
    process = subprocess.Popen([path, "--port", "0"], stdout=subprocess.PIPE, text=True)
    line = process.stdout.readline().strip()
    prefix = "devserver listening on "
    if not line.startswith(prefix):
        process.kill()
        raise SystemExit(f"unexpected first line: {line!r}")
    return process, line[len(prefix):]


async def run(url):
    client = AsyncClient(url, "nio-user")
    try:
        registered = await client.register("nio-user", "nio-password", "nio device")
        assert isinstance(registered, RegisterResponse), registered
        await client.close()

        client = AsyncClient(url, "@nio-user:localhost")
        login = await client.login("nio-password", device_name="nio smoke")
        assert isinstance(login, LoginResponse), login
        first = await client.sync(timeout=0, full_state=True)
        assert isinstance(first, SyncResponse), first

        created = await client.room_create(name="Phòng thử nghiệm", topic="nio")
        assert isinstance(created, RoomCreateResponse), created
        sent = await client.room_send(created.room_id, "m.room.message",
                                      {"msgtype": "m.text", "body": "Xin chào từ nio"})
        assert isinstance(sent, RoomSendResponse), sent

        synced = await client.sync(timeout=3000, since=first.next_batch)
        assert isinstance(synced, SyncResponse), synced
        timeline = synced.rooms.join[created.room_id].timeline.events
        bodies = [event.body for event in timeline if isinstance(event, RoomMessageText)]
        assert "Xin chào từ nio" in bodies, bodies
        assert client.rooms[created.room_id].display_name == "Phòng thử nghiệm"
        await second_client_exchange(url, client, created.room_id, synced.next_batch)
        print("nio smoke test passed")
    finally:
        await client.close()


def texts(response, room_id):
    room = response.rooms.join.get(room_id)
    if room is None:
        return []
    return [event.body for event in room.timeline.events if isinstance(event, RoomMessageText)]


async def second_client_exchange(url, first, room_id, since):
    second = AsyncClient(url, "nio-friend")
    try:
        registered = await second.register("nio-friend", "friend-password")
        assert isinstance(registered, RegisterResponse), registered
        invited = await first.room_invite(room_id, registered.user_id)
        assert invited.__class__.__name__ == "RoomInviteResponse", invited
        initial = await second.sync(timeout=0)
        assert room_id in initial.rooms.invite, initial.rooms.invite
        joined = await second.join(room_id)
        assert isinstance(joined, JoinResponse), joined
        await second.room_send(room_id, "m.room.message", {"msgtype": "m.text", "body": "Chào bạn"})

        news = await first.sync(timeout=5000, since=since)
        assert "Chào bạn" in texts(news, room_id), texts(news, room_id)
        assert registered.user_id in first.rooms[room_id].users
    finally:
        await second.close()


def run_with_devserver(scenario):
    """Runs the coroutine scenario(url) against the server the command line names."""
    parser = argparse.ArgumentParser()
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--url", help="a running devserver")
    group.add_argument("--devserver", help="devserver binary to start")
    args = parser.parse_args()
    process = None
    url = args.url
    if args.devserver:
        process, url = start_server(args.devserver)
    try:
        asyncio.run(scenario(url))
    finally:
        if process:
            process.terminate()
            process.wait(timeout=10)
    return 0


if __name__ == "__main__":
    sys.exit(run_with_devserver(run))

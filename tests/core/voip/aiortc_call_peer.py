#!/usr/bin/env python3
"""An independent call peer: aiortc's media stack, signalling through matrix-nio.

The encrypting nio client of nio_e2ee_peer.py (its directory is the first
argument) with call commands on top, driven the same way by JSON lines:
answer_call(room_id, timeout) answers the first invite that arrives with
aiortc's own test tracks; place_call(room_id, timeout) invites with them and
awaits the answer; call_media(frames, timeout) -> connection state, video frames
received and their size once that many arrived; hangup.
"""

import asyncio
import sys
import time

sys.path.insert(0, sys.argv[1])

from aiortc import RTCPeerConnection, RTCSessionDescription  # noqa: E402
from aiortc.mediastreams import AudioStreamTrack, MediaStreamError, VideoStreamTrack  # noqa: E402
from aiortc.sdp import candidate_from_sdp  # noqa: E402

import nio_e2ee_peer  # noqa: E402
from nio_e2ee_peer import PeerError  # noqa: E402

PARTY = "AIORTC"


class CallPeer(nio_e2ee_peer.Peer):
    def __init__(self):
        super().__init__()
        self.pc = None
        self.call = None  # (room id, call id)
        self.frames = 0
        self.size = (0, 0)
        self.tasks = []
        self.tracks = []  # the kinds of the remote tracks, as they came

    def call_events(self, room_id, type, call_id=None):
        own = self.client.user_id
        return [source.get("content", {}) for room, source, _ in self.events
                if room == room_id and source.get("type") == type and source.get("sender") != own
                and (call_id is None or source.get("content", {}).get("call_id") == call_id)]

    async def connection(self):
        self.pc = RTCPeerConnection()
        self.pc.addTrack(AudioStreamTrack())
        self.pc.addTrack(VideoStreamTrack())

        @self.pc.on("track")
        def on_track(track):
            self.tracks.append(track.kind)
            if track.kind == "video":
                self.tasks.append(asyncio.ensure_future(self.count_frames(track)))

    async def count_frames(self, track):
        try:
            while True:
                frame = await track.recv()
                self.frames += 1
                self.size = (frame.width, frame.height)
        except MediaStreamError:
            pass

    async def follow_candidates(self, room_id, call_id):
        """Every candidate of the other side as it arrives, into the connection."""
        applied = 0
        while True:
            candidates = [candidate for content in self.call_events(room_id, "m.call.candidates", call_id)
                          for candidate in content.get("candidates", [])]
            for candidate in candidates[applied:]:
                text = candidate.get("candidate", "")
                if text:
                    parsed = candidate_from_sdp(text.split(":", 1)[1] if text.startswith("candidate:") else text)
                    parsed.sdpMid = candidate.get("sdpMid")
                    parsed.sdpMLineIndex = candidate.get("sdpMLineIndex")
                    await self.pc.addIceCandidate(parsed)
            applied = len(candidates)
            await asyncio.sleep(0.05)

    async def send_call_event(self, type, content):
        room_id, call_id = self.call
        content = {"call_id": call_id, "party_id": PARTY, "version": "1", **content}
        return await self.send_event(room_id, type, content)

    async def answer_call(self, room_id, timeout):
        await self.wait_for(lambda: self.call_events(room_id, "m.call.invite"), timeout, "an invite")
        invite = self.call_events(room_id, "m.call.invite")[0]
        self.call = (room_id, invite["call_id"])
        await self.connection()
        self.tasks.append(asyncio.ensure_future(self.follow_candidates(room_id, invite["call_id"])))
        await self.pc.setRemoteDescription(RTCSessionDescription(**invite["offer"]))
        await self.pc.setLocalDescription(await self.pc.createAnswer())
        local = self.pc.localDescription
        await self.send_call_event("m.call.answer", {"answer": {"type": local.type, "sdp": local.sdp}})
        return {"call_id": invite["call_id"]}

    async def place_call(self, room_id, timeout):
        call_id = f"aiortc_{int(time.time() * 1000)}"
        self.call = (room_id, call_id)
        await self.connection()
        await self.pc.setLocalDescription(await self.pc.createOffer())
        local = self.pc.localDescription
        await self.send_call_event("m.call.invite", {"lifetime": 60000, "offer": {"type": local.type, "sdp": local.sdp}})
        self.tasks.append(asyncio.ensure_future(self.follow_candidates(room_id, call_id)))
        await self.wait_for(lambda: self.call_events(room_id, "m.call.answer", call_id), timeout, "the answer")
        answer = self.call_events(room_id, "m.call.answer", call_id)[0]
        await self.pc.setRemoteDescription(RTCSessionDescription(**answer["answer"]))
        await self.send_call_event("m.call.select_answer", {"selected_party_id": answer.get("party_id", "")})
        return {"call_id": call_id}

    async def call_media(self, frames, timeout):
        if not self.pc:
            raise PeerError("no call")
        try:
            await self.wait_for(lambda: self.pc.connectionState == "connected" and self.frames >= frames, timeout,
                                f"{frames} frames")
        except PeerError:
            pass
        return {"state": self.pc.connectionState, "frames": self.frames, "width": self.size[0],
                "height": self.size[1], "tracks": self.tracks}

    async def hangup(self):
        if self.call:
            await self.send_call_event("m.call.hangup", {"reason": "user_hangup"})
        await self.close_call()
        return {}

    async def close_call(self):
        for task in self.tasks:
            task.cancel()
        self.tasks = []
        if self.pc:
            await self.pc.close()
            self.pc = None

    async def quit(self):
        await self.close_call()
        return await super().quit()


if __name__ == "__main__":
    asyncio.run(nio_e2ee_peer.main(CallPeer))

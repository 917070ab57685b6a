#!/usr/bin/env python3
"""A stand-in AI provider on a free loopback port, for the AI client's tests.

It prints "ai stand-in listening on http://127.0.0.1:<port>" as its first line.
Requests to any path outside /_stand_in/ take the next scripted answer, in the
order the test queued them, and are recorded with their headers and body.

Control paths:
  POST /_stand_in/answers   a JSON array of answers, appended to the queue
  GET  /_stand_in/requests  the recorded requests: [{"method", "path",
                            "headers": [[name, value], ...], "body": base64}]
  POST /_stand_in/reset     forgets the queue and the recorded requests

An answer is an object; every member is optional:
  "status"      HTTP status, 200 by default
  "headers"     extra response headers, {"Name": "value"}
  "text"        the answer text in the dialect of the request's path (for
                /images/generations, /images/edits and /interactions: the
                image in base64)
  "pieces"      a streamed answer's texts, one event each (joined one-shot)
  "json"        a JSON body sent as it is
  "body"        a raw text body sent as it is ("contentType" names its type)
  "bytes"       a binary body given in base64 (an image, speech), sent as it
                is ("contentType" names its type)
  "events"      raw lines of a streamed body, each sent with its own line end
  "stall"       "head": the answer never starts; "body": after the pieces or
                events the connection stays open and silent
  "cutAfter"    the connection is dropped after that many pieces or events
  "pace"        seconds to wait before each streamed piece after the first
                (0.3 streams a word every 300 ms, as a slow provider does)

New dialects are one function each in DIALECTS.
"""

import base64
import json
import select
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

USAGE = {"input": 12, "output": 7}


class Script:
    def __init__(self):
        self.lock = threading.Lock()
        self.answers = []
        self.requests = []

    def reset(self):
        with self.lock:
            self.answers.clear()
            self.requests.clear()

    def add(self, answers):
        with self.lock:
            self.answers.extend(answers)

    def record(self, method, path, headers, body):
        with self.lock:
            self.requests.append({
                "method": method,
                "path": path,
                "headers": [[name, value] for name, value in headers.items()],
                "body": base64.b64encode(body).decode("ascii"),
            })

    def take(self):
        with self.lock:
            return self.answers.pop(0) if self.answers else None

    def recorded(self):
        with self.lock:
            return list(self.requests)


SCRIPT = Script()


def sse(payload, event=None):
    lines = []
    if event:
        lines.append("event: " + event)
    lines.append("data: " + (payload if isinstance(payload, str) else json.dumps(payload)))
    return "\n".join(lines) + "\n\n"


# Each dialect gives the one-shot body for a text and the stream events for pieces.
def openai_answer(text):
    return {
        "id": "chatcmpl-stand-in",
        "object": "chat.completion",
        "choices": [{"index": 0, "message": {"role": "assistant", "content": text}, "finish_reason": "stop"}],
        "usage": {"prompt_tokens": USAGE["input"], "completion_tokens": USAGE["output"],
                  "total_tokens": USAGE["input"] + USAGE["output"]},
    }


def openai_events(pieces):
    events = [sse({"choices": [{"index": 0, "delta": {"content": piece}}]}) for piece in pieces]
    return [], events, [sse({"choices": [], "usage": openai_answer("")["usage"]}), sse("[DONE]")]


def anthropic_answer(text):
    return {
        "id": "msg_stand_in",
        "type": "message",
        "role": "assistant",
        "content": [{"type": "text", "text": text}],
        "stop_reason": "end_turn",
        "usage": {"input_tokens": USAGE["input"], "output_tokens": USAGE["output"]},
    }


def anthropic_events(pieces):
    head = [
        sse({"type": "message_start", "message": {"id": "msg_stand_in", "type": "message", "role": "assistant",
                                                    "content": [], "usage": {"input_tokens": USAGE["input"],
                                                                             "output_tokens": 0}}},
            "message_start"),
        sse({"type": "content_block_start", "index": 0, "content_block": {"type": "text", "text": ""}},
            "content_block_start"),
    ]
    body = [sse({"type": "content_block_delta", "index": 0, "delta": {"type": "text_delta", "text": piece}},
                "content_block_delta") for piece in pieces]
    tail = [
        sse({"type": "content_block_stop", "index": 0}, "content_block_stop"),
        sse({"type": "message_delta", "delta": {"stop_reason": "end_turn"},
             "usage": {"output_tokens": USAGE["output"]}}, "message_delta"),
        sse({"type": "message_stop"}, "message_stop"),
    ]
    return head, body, tail


def gemini_usage():
    return {"promptTokenCount": USAGE["input"], "candidatesTokenCount": USAGE["output"],
            "totalTokenCount": USAGE["input"] + USAGE["output"]}


def gemini_answer(text):
    return {
        "candidates": [{"content": {"role": "model", "parts": [{"text": text}]}, "finishReason": "STOP"}],
        "usageMetadata": gemini_usage(),
    }


def gemini_events(pieces):
    return [], [sse(gemini_answer(piece)) for piece in pieces], []


def image_answer(image):
    return {"created": 0, "data": [{"b64_json": image}]}


def interactions_answer(image):
    return {"steps": [{"content": [{"type": "image", "data": image}]}]}


def no_events(pieces):
    return [], [], []


def request_streams(body):
    try:
        return bool(json.loads(body or b"{}").get("stream"))
    except (ValueError, AttributeError):
        return False


# (matches the path, streams for this request, one-shot body, stream parts)
DIALECTS = [
    (lambda path: path.endswith("/chat/completions"), request_streams, openai_answer, openai_events),
    (lambda path: path.endswith("/messages"), request_streams, anthropic_answer, anthropic_events),
    (lambda path: ":generateContent" in path, lambda body: False, gemini_answer, gemini_events),
    (lambda path: ":streamGenerateContent" in path, lambda body: True, gemini_answer, gemini_events),
    (lambda path: path.endswith("/images/generations"), lambda body: False, image_answer, no_events),
    (lambda path: path.endswith("/images/edits"), lambda body: False, image_answer, no_events),
    (lambda path: path.endswith("/interactions"), lambda body: False, interactions_answer, no_events),
]


def dialect_for(path):
    for dialect in DIALECTS:
        if dialect[0](path.split("?")[0]):
            return dialect
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def send_whole(self, status, body, content_type, headers=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def send_json(self, status, value, headers=None):
        self.send_whole(status, json.dumps(value).encode("utf-8"), "application/json", headers)

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def handle_any(self, method):
        body = self.read_body()
        if self.path.startswith("/_stand_in/"):
            self.control(method, body)
            return
        SCRIPT.record(method, self.path, self.headers, body)
        answer = SCRIPT.take()
        if answer is None:
            self.send_json(500, {"error": {"message": "the stand-in has no scripted answer"}})
            return
        self.answer(answer, body)

    def control(self, method, body):
        if method == "POST" and self.path == "/_stand_in/answers":
            SCRIPT.add(json.loads(body))
            self.send_json(200, {"ok": True})
        elif method == "GET" and self.path == "/_stand_in/requests":
            self.send_json(200, SCRIPT.recorded())
        elif method == "POST" and self.path == "/_stand_in/reset":
            SCRIPT.reset()
            self.send_json(200, {"ok": True})
        else:
            self.send_json(404, {"error": "unknown control path"})

    def answer(self, answer, request_body):
        if answer.get("stall") == "head":
            self.hold()
            return
        status = answer.get("status", 200)
        headers = answer.get("headers", {})
        if "json" in answer:
            self.send_json(status, answer["json"], headers)
            return
        if "body" in answer:
            self.send_whole(status, answer["body"].encode("utf-8"),
                            answer.get("contentType", "text/plain; charset=utf-8"), headers)
            return
        if "bytes" in answer:
            self.send_whole(status, base64.b64decode(answer["bytes"]),
                            answer.get("contentType", "application/octet-stream"), headers)
            return
        dialect = dialect_for(self.path)
        pieces = answer.get("pieces", [answer["text"]] if "text" in answer else [])
        if "events" in answer:
            self.stream(status, headers, ([], [line + "\n" for line in answer["events"]], []), answer)
        elif dialect is None:
            self.send_json(404, {"error": {"message": "no dialect at " + self.path}})
        elif dialect[1](request_body):
            self.stream(status, headers, dialect[3](pieces), answer)
        else:
            self.send_json(status, dialect[2]("".join(pieces)), headers)

    # The parts are the events before the first piece, one event per piece
    # (where "cutAfter" and "stall" count) and the events after the last.
    def stream(self, status, headers, parts, answer):
        head, events, tail = parts
        self.send_response(status)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Transfer-Encoding", "chunked")
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()
        for event in head:
            self.chunk(event.encode("utf-8"))
        cut_after = answer.get("cutAfter")
        pace = answer.get("pace", 0)
        for index, event in enumerate(events):
            if cut_after is not None and index == cut_after:
                self.drop()
                return
            if pace and index > 0:
                time.sleep(pace)
            self.chunk(event.encode("utf-8"))
        if cut_after is not None:
            self.drop()
            return
        if answer.get("stall") == "body":
            self.hold()
            return
        for event in tail:
            self.chunk(event.encode("utf-8"))
        self.wfile.write(b"0\r\n\r\n")
        self.wfile.flush()

    def chunk(self, data):
        self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
        self.wfile.flush()

    def drop(self):
        # Ends the connection in the middle of the chunked body.
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(2)

    def hold(self):
        # Silent until the client closes the connection or the server ends.
        self.close_connection = True
        while True:
            select.select([self.connection], [], [])
            try:
                if self.connection.recv(1024) == b"":
                    return
            except OSError:
                return


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("ai stand-in listening on http://127.0.0.1:%d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

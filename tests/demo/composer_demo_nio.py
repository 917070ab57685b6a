#!/usr/bin/env python3
"""A matrix-nio client's part in the composer demonstration (scripts/demo-composer):
    composer_demo_nio.py <homeserver> <user> <password> post <room> <text> <mentioned id> <picture> <picture> <document>
        the newest post event in the room whose text is the given one: it mentions the id, its
        two media are pictures and its file row names the document with its size and type;
        downloads each (an mxc URI or the homeserver's download address of one) and compares
        it with the file: the same bytes
    composer_demo_nio.py … count-posts <room> <text>
        prints how many post events in the room have that text
Joins the room first when the account is not in it. Exits 1 when a check fails."""

import mimetypes
import os

from nio import DownloadResponse

from post_demo_nio import events_of, media_address, run_steps, signed_in

POST = "app.social.post"


def text_of(event):
    content = event.get("content", {})
    return content.get("im.veska.post", {}).get("content", content.get("body"))


async def posts_with(client, room_id, text):
    return [e for e in await events_of(client, room_id, POST) if text_of(e) == text]


def checked(name, got, expected):
    verdict = "ok" if got == expected else "DIFFERENT"
    print(f"nio post {name}: {got!r}" + ("" if got == expected else f" (expected {expected!r})") + f" {verdict}")
    return got == expected


async def check_post(client, room_id, text, mentioned, pictures, document):
    matching = await posts_with(client, room_id, text)
    if not matching:
        raise SystemExit(f"no post {text!r} in {room_id}")
    content = matching[-1]["content"]
    nested = content.get("im.veska.post", {})
    files = content.get("file_attachments", [])
    good = checked("mentions", content.get("mentions"), [mentioned])
    good &= checked("m.mentions", content.get("m.mentions", {}).get("user_ids"), [mentioned])
    good &= checked("media types", nested.get("media_types"), ["image"] * len(pictures))
    row = files[0] if len(files) == 1 else {}
    good &= checked("file", (row.get("name"), row.get("sizeBytes"), row.get("mimeType")),
                    (os.path.basename(document), os.path.getsize(document), mimetypes.guess_type(document)[0]))
    for url, path in zip(content.get("media_urls", []) + [row.get("url", "")], pictures + [document]):
        mxc = media_address(url, client.homeserver)
        downloaded = await client.download(mxc=mxc) if mxc else None
        if not isinstance(downloaded, DownloadResponse):
            good &= checked(f"download of {os.path.basename(path)}", f"{url}: {downloaded}", "the file")
            continue
        with open(path, "rb") as original:
            same = downloaded.body == original.read()
        good &= checked(f"{mxc} ({len(downloaded.body)} bytes) against {os.path.basename(path)}",
                        "same bytes" if same else "other bytes", "same bytes")
    good &= checked("downloads", len(content.get("media_urls", [])) + len(files), len(pictures) + 1)
    return good


async def run(args):
    client = await signed_in(args.homeserver, args.user, args.password)
    try:
        if args.step == "post":
            if len(args.rest) != 5:
                raise SystemExit("post takes <text> <mentioned id> <picture> <picture> <document>")
            text, mentioned, first, second, document = args.rest
            return await check_post(client, args.room, text, mentioned, [first, second], document)
        print(f"nio count-posts {len(await posts_with(client, args.room, args.rest[0]))}")
        return True
    finally:
        await client.close()


if __name__ == "__main__":
    run_steps(run, ["post", "count-posts"])

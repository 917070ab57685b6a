#!/usr/bin/env python3
"""The desktop's notification server in a demonstration, on the session bus of
the app's home (python3-dbusmock's notification template):
    desk_notifications.py run <address file> <command>…
        starts the server on the current session bus, writes the bus address
        to the file and runs the command (the app) in its place
    desk_notifications.py cards <address file>
        one JSON line per card the server was asked to show, oldest first:
        the server's id, the card it replaces, summary, body and actions
    desk_notifications.py wait <address file> <count> <seconds>
        waits until the server was asked for more than count cards and prints
        the newest; exits 1 when none came within the seconds
    desk_notifications.py click <address file> <id> [<action>]
        the user clicks the card (the action "default": its body)"""

import json
import os
import subprocess
import sys
import time

import dbus

BUS_NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
MOCK = "org.freedesktop.DBus.Mock"


def mock_on(address):
    bus = dbus.bus.BusConnection(address)
    return dbus.Interface(bus.get_object(BUS_NAME, PATH), MOCK)


def run(address_file, command):
    address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    server = subprocess.Popen([sys.executable, "-m", "dbusmock", "--session", "-t", "notification_daemon",
                               "-p", json.dumps({"capabilities": "body actions"})],
                              stdout=subprocess.DEVNULL)
    bus = dbus.bus.BusConnection(address)
    for _ in range(300):
        if bus.name_has_owner(BUS_NAME):
            break
        if server.poll() is not None:
            raise SystemExit("the notification server did not start")
        time.sleep(0.1)
    else:
        raise SystemExit("the notification server did not take its name")
    # The template's CloseNotification takes a signed id; the desktop protocol's is unsigned.
    mock_on(address).AddMethod(BUS_NAME, "CloseNotification", "u", "",
                               'self.EmitSignal("", "NotificationClosed", "uu", [args[0], 3])')
    with open(address_file, "w", encoding="utf-8") as out:
        out.write(address)
    # The server ends with the bus, when the home's session ends with the app.
    os.execvp(command[0], command)


def cards(address):
    """The cards asked for, each with the id the template answered: the one it replaces, else the next."""
    shown, next_id = [], 1
    for _, args in mock_on(address).GetMethodCalls("Notify"):
        replaces = int(args[1])
        if replaces:
            card_id = replaces
        else:
            card_id, next_id = next_id, next_id + 1
        shown.append({"id": card_id, "replaces": replaces, "summary": str(args[3]), "body": str(args[4]),
                      "actions": [str(a) for a in args[5]]})
    return shown


def main():
    step, address_file, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if step == "run":
        run(address_file, rest)
    with open(address_file, encoding="utf-8") as given:
        address = given.read().strip()
    if step == "cards":
        for card in cards(address):
            print(json.dumps(card, ensure_ascii=False))
    elif step == "wait":
        count, deadline = int(rest[0]), time.monotonic() + float(rest[1])
        while time.monotonic() < deadline:
            shown = cards(address)
            if len(shown) > count:
                print(json.dumps(shown[-1], ensure_ascii=False))
                return
            time.sleep(0.2)
        sys.exit(1)
    elif step == "click":
        action = rest[1] if len(rest) > 1 else "default"
        mock_on(address).EmitSignal(BUS_NAME, "ActionInvoked", "us", [dbus.UInt32(int(rest[0])), action])
    else:
        raise SystemExit(f"unknown step {step}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A desktop notification server for tests.

Starts a private session bus with python3-dbusmock's notification template
on it, offering the capabilities given as the first argument, prints the
bus address on one line and runs until terminated. The test reads what the
server received through the mock's GetMethodCalls and plays the user's
answers with its EmitSignal (ActionInvoked, NotificationReplied).
"""

import os
import signal
import subprocess
import sys

import dbus
from dbusmock import DBusTestCase

BUS_NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
MOCK = "org.freedesktop.DBus.Mock"


def main():
    capabilities = sys.argv[1] if len(sys.argv) > 1 else "body actions"
    DBusTestCase.start_session_bus()
    server, _ = DBusTestCase.spawn_server_template(
        "notification_daemon", {"capabilities": capabilities}, stdout=subprocess.DEVNULL)
    mock = dbus.Interface(DBusTestCase.get_dbus().get_object(BUS_NAME, PATH), MOCK)
    # The template's CloseNotification takes a signed id; the desktop protocol's is unsigned.
    mock.AddMethod(BUS_NAME, "CloseNotification", "u", "",
                   'self.EmitSignal("", "NotificationClosed", "uu", [args[0], 3])')

    def stop(*_):
        server.terminate()
        server.wait()
        DBusTestCase.tearDownClass()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    print(os.environ["DBUS_SESSION_BUS_ADDRESS"], flush=True)
    signal.pause()


if __name__ == "__main__":
    main()

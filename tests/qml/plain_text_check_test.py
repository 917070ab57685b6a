#!/usr/bin/env python3
"""The plain text check against small trees of one bad or good QML file each."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("plain_text_check.py")
HEADER = "import QtQuick\nimport QtQuick.Controls\n"

# (what it shows, files of the tree, whether the check fails it)
CASES = (
    ("an attached tooltip of a name", {"Row.qml": "Button { ToolTip.text: peer.name }"}, True),
    ("an attached tooltip of our own text", {"Row.qml": 'Button { ToolTip.text: qsTr("Gọi lại") }'}, False),
    ("a tooltip of a name", {"Row.qml": "Item { ToolTip { text: peer.name } }"}, True),
    ("the plain tooltip of a name", {"Row.qml": "Item { PlainToolTip { text: peer.name } }",
                                     "PlainToolTip.qml": "ToolTip { }"}, False),
    ("a field's hint of a name", {"Row.qml": "TextField { placeholderText: peer.name }"}, True),
    ("a plain field hint of a name",
     {"Row.qml": "TextField { id: f; placeholderText: peer.name; PlainPlaceholder { field: f } }"}, False),
    ("a name hint on a field that routes its hint",
     {"Row.qml": "HintField { placeholderText: peer.name }",
      "HintField.qml": "Column { property alias placeholderText: f.placeholderText\n"
                       " TextField { id: f; PlainPlaceholder { field: f } } }"}, False),
    ("a name hint on a field that does not",
     {"Row.qml": "HintField { placeholderText: peer.name }",
      "HintField.qml": "TextField { }"}, True),
    ("a dialog titled with a name", {"Row.qml": "Dialog { title: room.name }"}, True),
    ("a dialog of ours titled with a name",
     {"Row.qml": "AskDialog { title: room.name }", "AskDialog.qml": "Dialog { }"}, True),
    ("a dialog with a plain header of its own",
     {"Row.qml": "Dialog { title: room.name; header: Label { text: room.name; textFormat: Text.PlainText } }"},
     False),
    ("a check box labelled with a name", {"Row.qml": "CheckBox { text: peer.name }"}, True),
    ("a group box titled with a name", {"Row.qml": "GroupBox { title: room.name }"}, True),
    ("a page titled with a name", {"Row.qml": "Page { title: room.name }"}, False),
)


class PlainTextCheckTest(unittest.TestCase):
    def test_cases(self):
        for what, files, fails in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                folder = pathlib.Path(root, "app")
                folder.mkdir()
                for name, body in files.items():
                    folder.joinpath(name).write_text(HEADER + body + "\n", encoding="utf-8")
                run = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
                self.assertEqual(run.returncode != 0, fails, run.stdout + run.stderr)
                if fails:
                    self.assertIn("Row.qml:3:", run.stdout)


if __name__ == "__main__":
    unittest.main()

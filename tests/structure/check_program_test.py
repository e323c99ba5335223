#!/usr/bin/env python3
"""Each rule of check_program.py fails on a small tree that breaks it, and only there."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_program  # noqa: E402

# A tree that keeps every rule: a dialog that holds a player, the player, the ids header.
GOOD = {
    "app/resource_ids.h": "#pragma once\n#define IDD_MAIN 101\n#define IDS_TEXT 7\n"
    "#define IDM_GO 7\n#define IDT_FIRST 1\n#define IDT_OTHER 1\n",
    "app/main_dlg.h": '#pragma once\n#include "app/resource_ids.h"\n#include "sound/player.h"\n'
    "class CMainDlg : public CPlayer {\npublic:\n    void OnTick();\n    void Show();\n};\n",
    "app/main_dlg.cpp": '#include "app/main_dlg.h"\n#include "dialogs/msg_dlg.h"\n\n'
    "void CMainDlg::Show() { CMsgDlg().Ring(); }\n",
    "sound/player.h": "#pragma once\nstruct CPlayer {\n    int Play();\n};\n",
    "sound/player.cpp": '#include "sound/player.h"\n#include "app/resource_ids.h"\n\n'
    "int CPlayer::Play() { return 0; }\n",
    "dialogs/msg_dlg.h": '#pragma once\n#include "app/main_dlg.h"\n\nclass CMsgDlg {\npublic:\n'
    "    void Ring();\n    CMainDlg m_player;\n};\n",
    "dialogs/msg_dlg.cpp": '#include "dialogs/msg_dlg.h"\n\nvoid CMsgDlg::Ring() {\n'
    "    m_player.Play();\n}\n",
    "scheduler/on_tick.cpp": '#include "app/main_dlg.h"\n\nvoid CMainDlg::OnTick() {}\n',
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return check_program.check(root)


def changed(edits):
    """GOOD with the files of edits replaced or added."""
    return {**GOOD, **edits}


class CheckProgramTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        self.assertEqual(run(GOOD), [])

    def test_each_broken_rule_is_reported_at_its_line(self):
        cases = [
            (
                "an include circle",
                {"sound/player.h": '#pragma once\n#include "app/main_dlg.h"\nstruct CPlayer {};\n'},
                "sound/player.h:2: include circle: app/main_dlg.h -> sound/player.h -> app/main_dlg.h",
            ),
            (
                "a circle through a header named beside its includer",
                {
                    "dialogs/a.h": '#pragma once\n#include "b.h"\n',
                    "dialogs/b.h": '#pragma once\n#include "dialogs/a.h"\n',
                },
                "dialogs/b.h:2: include circle: dialogs/a.h -> dialogs/b.h -> dialogs/a.h",
            ),
            (
                "the sound player including a dialog",
                {"sound/player.cpp": '#include "sound/player.h"\n#include "dialogs/msg_dlg.h"\n'},
                "sound/player.cpp:2: sound/ includes dialogs/msg_dlg.h: the sound player needs "
                "nothing of the dialogs that hold one",
            ),
            (
                "a member defined in another class's file",
                {
                    "sound/player.cpp": '#include "dialogs/msg_dlg.h"\n\nvoid CMsgDlg::Ring() {}\n'
                    "int CPlayer::Play() { return 0; }\n"
                },
                "sound/player.cpp:3: CMsgDlg::Ring is defined outside the files of CMsgDlg "
                "(dialogs/msg_dlg.cpp and dialogs/msg_dlg.h)",
            ),
            (
                "a member beside the one declared exception",
                {
                    "scheduler/on_tick.cpp": '#include "app/main_dlg.h"\n\nvoid CMainDlg::OnTick() {}\n'
                    "void CMainDlg::Show() {}\n"
                },
                "scheduler/on_tick.cpp:4: CMainDlg::Show is defined outside the files of CMainDlg "
                "(app/main_dlg.cpp and app/main_dlg.h)",
            ),
            (
                "a destructor defined elsewhere",
                {"sound/other.cpp": "CPlayer::~CPlayer() {}\n"},
                "sound/other.cpp:1: CPlayer::~CPlayer is defined outside the files of CPlayer",
            ),
            (
                "an id defined outside the ids header",
                {"dialogs/msg_dlg.h": "#pragma once\n#define IDD_MSG 134  // the message\n"},
                "dialogs/msg_dlg.h:2: IDD_MSG is defined here: every id of the program is "
                "written once, in app/resource_ids.h",
            ),
            (
                "an id defined twice in the header",
                {"app/resource_ids.h": "#pragma once\n#define IDD_MAIN 101\n#define IDD_MAIN 101\n"},
                "app/resource_ids.h:3: IDD_MAIN is defined twice; first at line 2",
            ),
            (
                "one string under two names",
                {"app/resource_ids.h": "#define IDS_A 40014\n#define IDS_B (40014)  // again\n"},
                "app/resource_ids.h:2: IDS_B is 40014, as IDS_A (line 1) is: one id with two names",
            ),
        ]
        for what, files, fault in cases:
            with self.subTest(what):
                faults = run(changed(files))
                self.assertTrue(any(f.startswith(fault) for f in faults), "\n".join(faults))

    def test_the_command_line_reports_and_fails(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_program.py")
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "sound"))
            with open(os.path.join(root, "sound", "x.h"), "w", encoding="utf-8") as f:
                f.write("#define IDT_X 1\n")
            done = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(
            done.stdout,
            "sound/x.h:1: IDT_X is defined here: every id of the program is written once, in "
            "app/resource_ids.h\n",
        )


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The rename tool: what its tokeniser leaves alone and what it renames."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL_DIR = os.path.join(HERE, "..", "..", "tools", "rename")
sys.path.insert(0, TOOL_DIR)

import rename  # noqa: E402

MAPPING = {"GetBacakFlag": "isMusicOn", "Seperate": "split", "relife": "continueTier"}

SOURCE = r'''#include "record/GetBacakFlag.h"
#include <GetBacakFlag>
// GetBacakFlag() reads the flag; relife is a word here, `relife` is code.
/* Seperate(x) and GetBacakFlag */
int a = GetBacakFlag(); // "GetBacakFlag" in a comment's quotes follows the code
const char* key = "GetBacakFlag";
const char* raw = R"x(GetBacakFlag "relife" )" Seperate)x";
const char* wide = u8"Seperate";
char c = 'G'; int n = 1'000'000; int relife = n;
auto s = Seperate(key, L"relife", '\'', relife);
#define CALL(x) GetBacakFlag##x
#error relife's GetBacakFlag stays as written
'''

EXPECTED = r'''#include "record/GetBacakFlag.h"
#include <GetBacakFlag>
// isMusicOn() reads the flag; relife is a word here, `continueTier` is code.
/* split(x) and isMusicOn */
int a = isMusicOn(); // "isMusicOn" in a comment's quotes follows the code
const char* key = "GetBacakFlag";
const char* raw = R"x(GetBacakFlag "relife" )" Seperate)x";
const char* wide = u8"Seperate";
char c = 'G'; int n = 1'000'000; int continueTier = n;
auto s = split(key, L"relife", '\'', continueTier);
#define CALL(x) isMusicOn##x
#error relife's GetBacakFlag stays as written
'''


class Tokeniser(unittest.TestCase):
    def test_tokens_join_back_to_the_source(self):
        self.assertEqual("".join(t for _, t in rename.tokenize(SOURCE)), SOURCE)

    def test_literals_stay_code_and_comments_are_renamed(self):
        renamed, counts = rename.rename_text(SOURCE, MAPPING)
        self.assertEqual(renamed, EXPECTED)
        self.assertEqual(counts, {"GetBacakFlag": 2, "Seperate": 1, "relife": 2})

    def test_a_second_run_changes_nothing(self):
        once, _ = rename.rename_text(SOURCE, MAPPING)
        twice, counts = rename.rename_text(once, MAPPING)
        self.assertEqual(twice, once)
        self.assertEqual(counts, {})

    def test_literal_kinds(self):
        kinds = {t: k for k, t in rename.tokenize(SOURCE)}
        self.assertEqual(kinds['R"x(GetBacakFlag "relife" )" Seperate)x"'], rename.STRING)
        self.assertEqual(kinds["1'000'000"], rename.NUMBER)
        self.assertEqual(kinds["'\\''"], rename.CHAR)
        self.assertEqual(kinds['u8"Seperate"'], rename.STRING)


class Tool(unittest.TestCase):
    """The whole tool on a small tree: a class file pair moves, includes follow."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        files = {
            "fx/CCShake.h": "#pragma once\nclass CCShake { public: void Go_Now(); };\n",
            "fx/CCShake.cpp": '#include "fx/CCShake.h"\nvoid CCShake::Go_Now() {}\n',
            "app/Main.cpp": '#include "fx/CCShake.h"\nint main() { CCShake s; s.Go_Now();'
                            ' return "Go_Now"[0]; }\n',
            "engine/Node.h": "void Go_Now(); // the engine's own\n",
            "CMakeLists.txt": "add_library(fx fx/CCShake.cpp)\n",
        }
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(self.root, path)) or self.root,
                        exist_ok=True)
            with open(os.path.join(self.root, path), "w") as f:
                f.write(text)
        self.map = os.path.join(self.root, "names.tsv")
        with open(self.map, "w") as f:
            f.write("# test\nCCShake\tShake\t-\tprefix\nGo_Now\tgoNow\nGone\tstillGone\n")

    def run_tool(self, *extra):
        return subprocess.run([sys.executable, os.path.join(TOOL_DIR, "rename.py"), "--root",
                               self.root, "--map", self.map, "--no-git", *extra],
                              capture_output=True, text=True, check=True)

    def read(self, path):
        with open(os.path.join(self.root, path)) as f:
            return f.read()

    def test_renames_moves_and_is_idempotent(self):
        out = self.run_tool()
        self.assertIn("2 of 3 names found", out.stdout)
        self.assertFalse(os.path.exists(os.path.join(self.root, "fx/CCShake.h")))
        self.assertEqual(self.read("fx/Shake.cpp"),
                         '#include "fx/Shake.h"\nvoid Shake::goNow() {}\n')
        self.assertEqual(self.read("app/Main.cpp"),
                         '#include "fx/Shake.h"\nint main() { Shake s; s.goNow();'
                         ' return "Go_Now"[0]; }\n')
        self.assertEqual(self.read("engine/Node.h"), "void Go_Now(); // the engine's own\n")
        self.assertEqual(self.read("CMakeLists.txt"), "add_library(fx fx/Shake.cpp)\n")
        again = self.run_tool()
        self.assertIn("0 of 3 names found; changed 0 source files", again.stdout)

    def test_the_survey_lists_what_the_mapping_misses(self):
        with open(os.path.join(self.root, "app/Other.h"), "w") as f:
            f.write("void Do_It(); void KeepMe(); struct Thing {}; void f() { Do_It(); KeepMe();"
                    " Thing(); std::find_if(); }\n")
        with open(self.map, "a") as f:
            f.write("KeepMe\t=\n")
        run = subprocess.run([sys.executable, os.path.join(TOOL_DIR, "rename.py"), "--root",
                              self.root, "--map", self.map, "--no-git", "--survey"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertEqual([line.split("\t")[0] for line in run.stdout.splitlines()[:-1]],
                         ["Do_It"])

    def test_a_chain_is_refused(self):
        with open(self.map, "a") as f:
            f.write("goNow\tgoLater\n")
        run = subprocess.run([sys.executable, os.path.join(TOOL_DIR, "rename.py"), "--root",
                              self.root, "--map", self.map, "--no-git"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertIn("chain", run.stderr)

    def test_a_new_name_that_exists_is_a_warning(self):
        with open(os.path.join(self.root, "app/Other.h"), "w") as f:
            f.write("int goNow;\n")
        out = self.run_tool("--dry-run")
        self.assertIn("goNow exists already (app/Other.h)", out.stderr)


if __name__ == "__main__":
    unittest.main()

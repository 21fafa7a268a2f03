"""scripts/lint.sh and scripts/lint.py on scratch trees: the layer table refuses what a layer may
not use and lets through what it may, and the clang-tidy step lints again exactly the sources whose
findings could have changed, never recording one with findings.

    python3 -m unittest discover -s tests/scripts      (ctest runs it as scripts.Lint)
"""
import json
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")

# One small header a layer, named by the layer's build file with the probe that a case writes.
BASE = {
    "src/platform/win32": ("Files.h", "tv_library(tv_win32 SOURCES Files.h Probe.h)\n"
                                      "tv_library(tv_win32_gui SOURCES Gdi.h)\n"),
    "src/platform/kit": ("ZafWindow.h", None),
    "src/util": ("Str.h", None),
    "src/io": ("Stream.h", None),
    "src/threads": ("Thread.h", None),
    "src/ui": ("Window.h", None),
    "src/lists": ("List.h", None),
    "src/app": ("Movie.h", None),
    "tests/util": ("Fixture.h", None),
}


class Scratch:
    """A tree with the two lint scripts in scripts/ and one header in each layer."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="lint-scratch-")
        os.makedirs(os.path.join(self.root, "scripts"))
        for name in ("lint.sh", "lint.py"):
            shutil.copy(os.path.join(SCRIPTS, name), os.path.join(self.root, "scripts", name))
        for folder, (header, cmake) in BASE.items():
            self.write(f"{folder}/{header}", "#pragma once\n")
            self.write(f"{folder}/CMakeLists.txt",
                       cmake or f"tv_library(x SOURCES {header} Probe.h Probe.cpp)\n")
        self.write("src/platform/win32/Gdi.h", "#pragma once\n")

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def layers(self):
        run = subprocess.run(["python3", os.path.join(self.root, "scripts", "lint.py"), "layers"],
                             capture_output=True, text=True, check=False)
        return run.returncode, run.stdout


class LayerTable(unittest.TestCase):
    def setUp(self):
        self.tree = Scratch()
        self.addCleanup(self.tree.remove)

    def test_the_scratch_tree_is_clean(self):
        self.assertEqual(self.tree.layers(), (0, "layer check: 10 files, 0 fault(s)\n"))

    def test_each_layer_includes_only_what_it_may_use(self):
        # (the probe's folder, what it includes, whether that is a fault)
        cases = [
            ("src/util", '"platform/kit/ZafWindow.h"', True),
            ("src/util", '"io/Stream.h"', True),
            ("src/util", '"platform/win32/Files.h"', True),
            ("src/io", '"threads/Thread.h"', True),
            ("src/threads", '"io/Stream.h"', True),
            ("src/io", '"platform/win32/Gdi.h"', True),
            ("src/io", '"platform/win32/Files.h"', False),
            ("src/threads", '"util/Str.h"', False),
            ("src/platform/win32", '"platform/win32/Gdi.h"', True),
            ("src/platform/kit", '"platform/win32/Gdi.h"', False),
            ("src/platform/kit", '"ui/Window.h"', True),
            ("src/ui", '"lists/List.h"', True),
            ("src/ui", '"io/Stream.h"', True),
            ("src/ui", '"platform/kit/ZafWindow.h"', False),
            ("src/lists", '"platform/kit/ZafWindow.h"', False),
            ("src/lists", '"threads/Thread.h"', False),
            ("src/lists", '"app/Movie.h"', True),
            ("src/app", '"lists/List.h"', False),
            ("src/app", '"platform/win32/Gdi.h"', False),
            ("tests/util", '"platform/kit/ZafWindow.h"', True),
            ("tests/util", '"util/Str.h"', False),
            ("src/util", "<QWidget>", True),
            ("src/ui", "<unistd.h>", True),
            ("src/ui", "<vector>", False),
            ("src/platform/kit", "<QWidget>", False),
        ]
        for folder, include, fault in cases:
            with self.subTest(folder=folder, include=include):
                probe = self.tree.write(f"{folder}/Probe.h", f"#pragma once\n#include {include}\n")
                rc, out = self.tree.layers()
                os.remove(probe)
                self.assertEqual(rc, 1 if fault else 0, out)
                if fault:
                    self.assertIn(f"{folder}/Probe.h:2:", out)

    def test_every_source_is_named_and_none_by_a_pattern(self):
        self.tree.write("src/util/Unnamed.cpp", "")
        rc, out = self.tree.layers()
        self.assertEqual(rc, 1)
        self.assertIn("src/util/Unnamed.cpp: named by no CMakeLists.txt", out)
        os.remove(os.path.join(self.tree.root, "src/util/Unnamed.cpp"))
        self.tree.write("src/io/CMakeLists.txt", "file(GLOB s *.cpp)\ntv_library(x SOURCES Stream.h)\n")
        rc, out = self.tree.layers()
        self.assertEqual(rc, 1)
        self.assertIn("src/io/CMakeLists.txt:1: sources picked by a pattern", out)


# Stands in for clang-tidy: writes down each file it is run on, and finds a fault in a file that
# holds the word FINDING (or a header it includes does, as the preprocessed text shows).
FAKE_TIDY = """#!/bin/sh
if [ "$1" = --version ]; then cat "$(dirname "$0")/version"; exit 0; fi
for a; do file=$a; done
echo "$file" >>"$(dirname "$0")/runs"
if grep -q FINDING "$file" "$(dirname "$0")/../src/util/Str.h"; then
  echo "$file:1:1: error: planted [fake-check]"; exit 1
fi
"""


class TidyCache(unittest.TestCase):
    def setUp(self):
        self.tree = Scratch()
        self.addCleanup(self.tree.remove)
        t = self.tree
        self.source = t.write("src/util/Probe.cpp", '#include "util/Str.h"\nint probe() { return 1; }\n')
        tidy = t.write("fake/clang-tidy", FAKE_TIDY)
        os.chmod(tidy, os.stat(tidy).st_mode | stat.S_IEXEC)
        t.write("fake/version", "fake tidy 1\n")
        t.write(".clang-tidy", "Checks: '-*,bugprone-*'\n")
        self.build = os.path.join(t.root, "build")
        self.cache = os.path.join(t.root, "cache")
        self.args = ["/usr/bin/c++", "-I" + os.path.join(t.root, "src"), "-std=c++20"]
        self.write_compdb()
        self.env = dict(os.environ, CLANG_TIDY=tidy, TV_LINT_CACHE=self.cache, TV_LINT_JOBS="2")

    def write_compdb(self):
        os.makedirs(self.build, exist_ok=True)
        entry = {"directory": self.build, "file": self.source,
                 "arguments": self.args + ["-o", "Probe.o", "-c", self.source]}
        with open(os.path.join(self.build, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump([entry], f)

    def lint(self):
        """Runs the lint step; its status and whether clang-tidy looked at the source."""
        runs = os.path.join(self.tree.root, "fake", "runs")
        if os.path.exists(runs):
            os.remove(runs)
        run = subprocess.run(["bash", os.path.join(self.tree.root, "scripts", "lint.sh"),
                              self.build], env=self.env, capture_output=True, text=True,
                             check=False)
        return run.returncode, os.path.exists(runs), run.stdout + run.stderr

    def test_an_unchanged_source_is_not_linted_again(self):
        self.assertEqual(self.lint()[:2], (0, True))
        self.assertEqual(self.lint()[:2], (0, False))
        env = dict(self.env, TV_LINT_CACHE="off")
        self.env, saved = env, self.env
        self.assertEqual(self.lint()[:2], (0, True))
        self.env = saved

    def test_what_decides_a_finding_makes_the_source_linted_again(self):
        t = self.tree
        header = os.path.join(t.root, "src/util/Str.h")

        def change_args():
            self.args.append("-DPROBE=1")
            self.write_compdb()

        def restore_args():
            self.args.pop()
            self.write_compdb()

        # (what changes, the change, its undoing)
        changes = [
            ("the source", lambda: t.write("src/util/Probe.cpp", "int probe() { return 2; }\n"),
             lambda: t.write("src/util/Probe.cpp",
                             '#include "util/Str.h"\nint probe() { return 1; }\n')),
            ("a comment in a header it includes (NOLINT lives in comments)",
             lambda: t.write("src/util/Str.h", "#pragma once\n// NOLINT\n"),
             lambda: t.write("src/util/Str.h", "#pragma once\n")),
            ("its compile arguments", change_args, restore_args),
            ("the configuration", lambda: t.write(".clang-tidy", "Checks: '-*'\n"),
             lambda: t.write(".clang-tidy", "Checks: '-*,bugprone-*'\n")),
            ("a configuration file added beside it",
             lambda: t.write("src/util/.clang-tidy", "InheritParentConfig: true\n"),
             lambda: os.remove(os.path.join(t.root, "src/util/.clang-tidy"))),
            ("the tool's version", lambda: t.write("fake/version", "fake tidy 2\n"),
             lambda: t.write("fake/version", "fake tidy 1\n")),
        ]
        self.assertEqual(self.lint()[:2], (0, True))
        for what, change, undo in changes:
            with self.subTest(what):
                change()
                self.assertEqual(self.lint()[:2], (0, True))
                undo()
                # Back as it was: the first result still stands.
                self.assertEqual(self.lint()[:2], (0, False))
        # A header the source does not include changes nothing.
        t.write("src/io/Stream.h", "#pragma once\nint other;\n")
        self.assertEqual(self.lint()[:2], (0, False))
        self.assertTrue(os.path.exists(header))

    def test_the_same_tree_cloned_elsewhere_is_not_linted_again(self):
        self.assertEqual(self.lint()[:2], (0, True))
        # A fresh clone in another folder: the same sources, compiled with its own paths.
        clone = tempfile.mkdtemp(prefix="lint-clone-")
        self.addCleanup(shutil.rmtree, clone, True)
        shutil.copytree(self.tree.root, clone, dirs_exist_ok=True,
                        ignore=shutil.ignore_patterns("build", "cache"))
        old = self.tree.root
        self.tree.root = clone
        self.build = os.path.join(clone, "build")
        self.source = os.path.join(clone, "src/util/Probe.cpp")
        self.args = [a.replace(old, clone) for a in self.args]
        self.write_compdb()
        self.env = dict(self.env, CLANG_TIDY=self.env["CLANG_TIDY"].replace(old, clone))
        self.assertEqual(self.lint()[:2], (0, False))
        # and a change there is still seen.
        self.tree.write("src/util/Probe.cpp", "int probe() { return 3; }\n")
        self.assertEqual(self.lint()[:2], (0, True))
        self.tree.root = old

    def test_a_source_with_findings_is_linted_on_every_run(self):
        self.tree.write("src/util/Str.h", "#pragma once\n// FINDING\n")
        for _ in range(2):
            rc, linted, out = self.lint()
            self.assertEqual((rc, linted), (1, True), out)
            self.assertIn("planted [fake-check]", out)
        self.tree.write("src/util/Str.h", "#pragma once\n")
        self.assertEqual(self.lint()[:2], (0, True))

    def test_a_source_that_cannot_be_preprocessed_is_always_linted(self):
        self.tree.write("src/util/Probe.cpp", '#include "util/Missing.h"\n')
        self.assertEqual(self.lint()[:2], (0, True))
        self.assertEqual(self.lint()[:2], (0, True))


if __name__ == "__main__":
    unittest.main()

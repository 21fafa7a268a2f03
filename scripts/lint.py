#!/usr/bin/env python3
"""Helpers of scripts/lint.sh.

  lint.py compdb BUILD_DIR OUT_DIR   writes OUT_DIR/compile_commands.json: the build's commands for
                                     the tree's own sources, plus commands for the fuzz targets
                                     (built by the clang build only), and prints the sources
  lint.py layers                     the layer and build-file checks; prints each fault, exits 1
"""
import json
import os
import re
import shlex
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Bottom up. A layer may include its own headers and those of the layers below it; io and threads
# stand side by side (each uses util and the plain platform part, neither the other).
LAYERS = ["platform/win32", "platform/kit", "util", "io", "threads", "ui", "lists", "app"]
SIDE_BY_SIDE = {("io", "threads"), ("threads", "io")}

# The folders whose sources the build must name.
SOURCE_ROOTS = ["src", "tests", "bench", "fuzz", "examples", "tools"]

# POSIX headers (beyond the C and C++ standard ones) that only src/platform may include.
POSIX = re.compile(
    r"^(unistd|fcntl|dirent|pthread|poll|spawn|signal|dlfcn|termios|pwd|grp|glob|fnmatch|libgen|"
    r"sched|semaphore|syslog|strings|utime|sys/[a-z_/]+|netinet/[a-z_]+|arpa/[a-z_]+)\.h$")
QT = re.compile(r"^Q[A-Za-z0-9]*(/.*)?$|^Qt[A-Za-z]+/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def sources():
    """Every .cpp and .h of the tree's source folders, relative to the root."""
    out = []
    for top in SOURCE_ROOTS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, top)):
            dirnames[:] = [d for d in dirnames if d not in ("corpus", "crashes")]
            for name in filenames:
                if name.endswith((".cpp", ".h")):
                    out.append(os.path.relpath(os.path.join(dirpath, name), ROOT))
    return sorted(out)


def layer_of(path):
    """The layer a file belongs to: src/<layer>/..., or tests|bench|fuzz/<layer>/... (a folder's
    tests, benchmarks and fuzz targets stand on their layer). None for files of no layer."""
    parts = path.split("/")
    if parts[0] in ("src", "tests", "bench", "fuzz"):
        rest = "/".join(parts[1:])
        for layer in LAYERS:
            if rest.startswith(layer + "/"):
                return layer
    if parts[0] == "examples":
        return "ui"  # the gallery is a program of the framework: ui and below, no viewer
    return None


def may_include(layer, target):
    if (layer, target) in SIDE_BY_SIDE:
        return False
    return LAYERS.index(target) <= LAYERS.index(layer)


def check_includes(files, faults):
    for path in files:
        layer = layer_of(path)
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        in_src_above_platform = path.startswith("src/") and not path.startswith("src/platform/")
        for m in INCLUDE.finditer(text):
            kind, name = m.group(1), m.group(2)
            line = text.count("\n", 0, m.start()) + 1
            where = f"{path}:{line}"
            if kind == "<":
                if in_src_above_platform and (QT.match(name) or POSIX.match(name)):
                    faults.append(f"{where}: includes <{name}>; only src/platform may use Qt or "
                                  "POSIX headers")
                continue
            target = next((l for l in LAYERS if name.startswith(l + "/")), None)
            if target is None:
                continue  # a header beside the file, or a test's own support header
            if path.startswith("tools/"):
                faults.append(f"{where}: includes \"{name}\"; the tools stand apart from src/")
            elif layer is not None and not may_include(layer, target):
                faults.append(f"{where}: {layer} includes \"{name}\" of {target}, which is not "
                              "below it")


CMAKE_FILE = re.compile(r'[A-Za-z0-9_./${}-]+\.(?:cpp|h)\b')


def build_files():
    out = []
    for dirpath, dirnames, filenames in os.walk(ROOT):
        rel = os.path.relpath(dirpath, ROOT)
        if rel == ".":
            dirnames[:] = [d for d in dirnames if not d.startswith((".", "build", "out"))]
        for name in filenames:
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                out.append(os.path.normpath(os.path.join(rel, name)))
    return sorted(out)


def check_build_lists(files, faults):
    named = set()
    for cml in build_files():
        folder = os.path.dirname(cml)
        with open(os.path.join(ROOT, cml), encoding="utf-8") as f:
            text = f.read()
        code = re.sub(r"#.*", "", text)
        for n, line in enumerate(code.splitlines(), 1):
            if re.search(r"\bfile\s*\(\s*GLOB", line) or re.search(r"\bFILTER\b.*\bREGEX\b", line):
                faults.append(f"{cml}:{n}: sources picked by a pattern; name them instead")
        for token in CMAKE_FILE.findall(code):
            for var in ("${CMAKE_CURRENT_SOURCE_DIR}/",):
                if token.startswith(var):
                    token = os.path.join(folder, token[len(var):])
                    break
            else:
                if token.startswith("${PROJECT_SOURCE_DIR}/"):
                    token = token[len("${PROJECT_SOURCE_DIR}/"):]
                elif "$" in token:
                    continue
                else:
                    token = os.path.join(folder, token)
            named.add(os.path.normpath(token))
    for path in files:
        if path not in named:
            faults.append(f"{path}: named by no CMakeLists.txt (add it to its folder's list)")


def layers():
    files = sources()
    faults = []
    check_includes(files, faults)
    check_build_lists(files, faults)
    for fault in faults:
        print(fault)
    print(f"layer check: {len(files)} files, {len(faults)} fault(s)")
    return 1 if faults else 0


def compdb(build, out):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    mine = {}
    for e in entries:
        path = os.path.relpath(os.path.realpath(e["file"]), ROOT)
        if path.startswith("..") or path.startswith("build") or path.split("/")[0] not in SOURCE_ROOTS:
            continue  # generated (moc) or outside the tree
        mine[path] = e
    # The fuzz targets are built by the clang build only; they compile like their layer's library.
    for path in sources():
        if not path.startswith("fuzz/") or not path.endswith(".cpp") or path in mine:
            continue
        layer = layer_of(path)
        # A test of the same layer has every include path a target of the layer may need (Qt too).
        model = next((e for p, e in sorted(mine.items()) if p.startswith(f"tests/{layer}/")),
                     next((e for p, e in sorted(mine.items()) if p.startswith(f"src/{layer}/")),
                          None))
        if model is None:
            continue
        args = shlex.split(model["command"]) if "command" in model else list(model["arguments"])
        args = [a for a in args if not a.endswith(".o")]
        if "-o" in args:
            del args[args.index("-o")]
        args = [a for a in args if a != model["file"] and a != "-c"]
        full = os.path.join(ROOT, path)
        mine[path] = {"directory": model["directory"], "file": full,
                      "arguments": args + ["-c", full]}
    missing = [p for p in sources() if p.endswith(".cpp") and p not in mine]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump([mine[p] for p in sorted(mine)], f, indent=1)
    # A build without the benchmarks (or without a library they need) compiles fewer sources;
    # ./test's build compiles them all.
    for p in missing:
        print(f"note: {p} is not compiled by {build} and is not linted", file=sys.stderr)
    for p in sorted(mine):
        print(os.path.join(ROOT, p))
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "compdb":
        sys.exit(compdb(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])))
    if len(sys.argv) == 2 and sys.argv[1] == "layers":
        sys.exit(layers())
    print(__doc__, file=sys.stderr)
    sys.exit(2)

#!/usr/bin/env python3
"""Helpers of scripts/lint.sh.

  lint.py compdb BUILD_DIR OUT_DIR   writes OUT_DIR/compile_commands.json: the build's commands for
                                     the tree's own sources, plus commands for the fuzz targets
                                     (built by the clang build only), and prints the sources
  lint.py layers                     the layer and build-file checks; prints each fault, exits 1
  lint.py stale DB_DIR CACHE_DIR       reads sources from standard input (as compdb printed them)
                                     and prints, for each one that clang-tidy must look at again,
                                     its cache key and its path on a line of their own each
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Which layer may use which: each layer's own headers, those of the layers it names here, and
# those of the layers these may use in turn. platform/win32 is two parts: the plain one (files,
# clock) that io and threads stand on, and the part over Qt ("platform/win32 gui", the headers
# and sources that src/platform/win32/CMakeLists.txt lists for tv_win32_gui).
MAY_USE = {
    "platform/win32": [],
    "platform/win32 gui": ["platform/win32"],
    "platform/kit": ["platform/win32 gui"],
    "util": [],
    "io": ["util", "platform/win32"],
    "threads": ["util", "platform/win32"],
    "ui": ["platform/kit", "threads", "util"],
    "lists": ["ui", "io"],
    "app": ["lists", "ui", "io", "threads"],
}
# The folders of the layers, as they appear in paths (src/<folder>/...).
LAYERS = ["platform/win32", "platform/kit", "util", "io", "threads", "ui", "lists", "app"]
GUI_PART = "platform/win32 gui"


def reachable(layer):
    """The layers whose headers a file of layer may include: itself and all it may use."""
    seen = {layer}
    todo = [layer]
    while todo:
        for used in MAY_USE[todo.pop()]:
            if used not in seen:
                seen.add(used)
                todo.append(used)
    return seen


def gui_part_files():
    """The file names (no folder) of the win32 part over Qt, as its build file lists them."""
    path = os.path.join(ROOT, "src/platform/win32/CMakeLists.txt")
    try:
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
    except OSError:
        return set()
    m = re.search(r"tv_library\(\s*tv_win32_gui\b([^)]*)\)", text)
    return set(re.findall(r"[A-Za-z0-9_]+\.(?:cpp|h)", m.group(1))) if m else set()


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


def layer_of(path, gui=None):
    """The layer a file belongs to: src/<layer>/..., or tests|bench|fuzz/<layer>/... (a folder's
    tests, benchmarks and fuzz targets stand on their layer, the whole of platform/win32 for its
    tests). None for files of no layer."""
    parts = path.split("/")
    if parts[0] in ("src", "tests", "bench", "fuzz"):
        rest = "/".join(parts[1:])
        for layer in LAYERS:
            if rest.startswith(layer + "/"):
                if layer == "platform/win32" and (parts[0] != "src" or
                                                  parts[-1] in (gui or set())):
                    return GUI_PART
                return layer
    if parts[0] == "examples":
        return "ui"  # the gallery is a program of the framework: ui and below, no viewer
    return None


def layer_of_include(name, gui):
    """The layer of the header an include names ("platform/win32/Gdi.h"), or None."""
    layer = next((l for l in LAYERS if name.startswith(l + "/")), None)
    if layer == "platform/win32" and os.path.basename(name) in gui:
        return GUI_PART
    return layer


def check_includes(files, faults):
    gui = gui_part_files()
    for path in files:
        layer = layer_of(path, gui)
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
            target = layer_of_include(name, gui)
            if target is None:
                continue  # a header beside the file, or a test's own support header
            if path.startswith("tools/"):
                faults.append(f"{where}: includes \"{name}\"; the tools stand apart from src/")
            elif layer is not None and target not in reachable(layer):
                faults.append(f"{where}: {layer} includes \"{name}\" of {target}, which it may "
                              "not use")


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
        if layer == GUI_PART:
            layer = "platform/win32"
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


# --- The result cache of the clang-tidy step.
#
# A file's findings are decided by the tool, its configuration, the file's compile arguments and
# the text of every file the compiler reads for it (comments included: NOLINT lives in them). The
# key is a hash of all of these; a file that clang-tidy passed is recorded under its key, and is not
# linted again while the key stays the same. Files whose key cannot be had are always linted.

# Raise to drop every recorded result (a change to what lint.sh passes to clang-tidy, say).
CACHE_SCHEME = "2"


def tool_identity(tidy):
    """The tool's version text and the place and size of the binary it runs."""
    version = subprocess.run([tidy, "--version"], capture_output=True, text=True, check=False)
    real = os.path.realpath(shutil.which(tidy) or tidy)
    try:
        size = os.path.getsize(real)
    except OSError:
        size = -1
    return f"{version.stdout}\n{real} {size}"


def config_files(path):
    """The .clang-tidy files clang-tidy may read for path: in its folder and every one above."""
    out = []
    folder = os.path.dirname(path)
    while True:
        candidate = os.path.join(folder, ".clang-tidy")
        if os.path.isfile(candidate):
            out.append(candidate)
        parent = os.path.dirname(folder)
        if parent == folder:
            return out
        folder = parent


def preprocess_arguments(entry, clang):
    """The entry's compile command turned into one that lists the files the compiler reads."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = [clang]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a in ("-c", "-MD", "-MMD") or a.startswith(("-o", "-MF")):
            continue
        else:
            out.append(a)
    return out + ["-Wno-unknown-warning-option", "-M", "-MT", "lint"]


def dependencies(entry, clang):
    """Every file the compiler reads for the entry (the source first), or None."""
    try:
        run = subprocess.run(preprocess_arguments(entry, clang), cwd=entry["directory"],
                             capture_output=True, text=True, check=False)
    except OSError:
        return None
    if run.returncode != 0:
        return None
    text = run.stdout.replace("\\\n", " ")
    text = text.split(":", 1)[1] if ":" in text else ""
    names = [n.replace("\\ ", " ") for n in re.split(r"(?<!\\)\s+", text) if n]
    return [os.path.normpath(os.path.join(entry["directory"], n)) for n in names]


class ContentHashes:
    """The hash of each file's bytes, read once per run whatever the number of sources."""

    def __init__(self):
        self.known = {}

    def of(self, path):
        digest = self.known.get(path)
        if digest is None:
            h = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    h.update(block)
            digest = h.hexdigest()
            self.known[path] = digest
        return digest


def portable(text):
    """text with the tree's own folder written as "<tree>": a clone elsewhere (a fresh CI clone in
    another temporary folder) has the same sources under another path, and what clang-tidy finds
    in them does not depend on where they stand."""
    for root in sorted({os.path.realpath(ROOT), ROOT}, key=len, reverse=True):
        text = text.replace(root, "<tree>")
    return text


def cache_key(entry, tool, extra, clang, contents):
    deps = dependencies(entry, clang)
    if not deps:
        return None
    h = hashlib.sha256()
    h.update(portable(f"scheme {CACHE_SCHEME}\ntool {tool}\nextra {extra}\n").encode())
    h.update(portable(json.dumps({k: entry[k] for k in sorted(entry)}, sort_keys=True)).encode())
    try:
        for config in config_files(entry["file"]):
            h.update(portable(f"\nconfig {config} {contents.of(config)}").encode())
        for dep in deps:
            h.update(portable(f"\ndep {dep} {contents.of(dep)}").encode())
    except OSError:
        return None
    return h.hexdigest()


def cache_entry(cache, key):
    return os.path.join(cache, key[:2], key[2:])


def stale(db, cache):
    """Prints key and path of each source on standard input that has no clean result recorded."""
    tidy = os.environ.get("TIDY", "clang-tidy-14")
    clang = os.environ.get("TV_LINT_CLANG", "clang++-14")
    extra = os.environ.get("TIDY_EXTRA", "")
    jobs = int(os.environ.get("JOBS", "1") or 1)
    with open(os.path.join(db, "compile_commands.json"), encoding="utf-8") as f:
        entries = {e["file"]: e for e in json.load(f)}
    files = [line.rstrip("\n") for line in sys.stdin if line.strip()]
    tool = tool_identity(tidy)
    contents = ContentHashes()

    def key_of(path):
        entry = entries.get(path)
        return cache_key(entry, tool, extra, clang, contents) if entry is not None else None

    hits = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for path, key in zip(files, pool.map(key_of, files)):
            if key is not None and os.path.exists(cache_entry(cache, key)):
                hits += 1
                os.utime(cache_entry(cache, key))  # in use: kept by the pruning
                continue
            print(key or "-")
            print(path)
    print(f"clang-tidy: {hits} of {len(files)} sources unchanged since a clean run "
          f"(results in {cache})", file=sys.stderr)
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "stale":
        sys.exit(stale(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])))
    if len(sys.argv) == 4 and sys.argv[1] == "compdb":
        sys.exit(compdb(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])))
    if len(sys.argv) == 2 and sys.argv[1] == "layers":
        sys.exit(layers())
    print(__doc__, file=sys.stderr)
    sys.exit(2)

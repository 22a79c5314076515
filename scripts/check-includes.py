#!/usr/bin/env python3
"""Every #include of a project header must name a module the including module declares.

Reads the modules from the CMake files (sw_module(<target> <folder> [FLAT] [DEPS ...]) in
engine/ and game/, sw_test(<name> <folder> DEPS ...) in tests/), finds the module that owns
each source file and each included header, and fails, with the file, the line and the missing
dependency, where a file includes a header of a module its own does not list in DEPS. A test
may also use what the modules it lists depend on (it tests them in their setting). A module
built differently per platform (the GL renderer: desktop and browser) is held to the
dependencies that every one of its declarations lists.

The engine knows nothing of the game: no file under engine/ names it (its application id,
game::kAppId in game/sim/GameRuntime.h), in any case.

    scripts/check-includes.py [ROOT]     (default: the checkout this script is in)
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), ".."))
SOURCES = (".cpp", ".h")
CALL = re.compile(r"\b(sw_module|sw_test)\s*\(([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


class Module:
    def __init__(self, target, folder, flat):
        self.target = target
        self.folder = folder  # relative to ROOT
        self.flat = flat
        self.deps = None  # the dependencies every declaration lists

    def declare(self, deps):
        self.deps = set(deps) if self.deps is None else self.deps & set(deps)

    def owns(self, path):
        parent = os.path.dirname(path)
        if self.flat:
            return parent == self.folder
        return parent == self.folder or parent.startswith(self.folder + "/")


def read_modules():
    modules = {}
    for base, prefix in (("engine", "engine"), ("game", "game"), ("tests", "tests")):
        cmake = os.path.join(ROOT, base, "CMakeLists.txt")
        if not os.path.exists(cmake):
            continue
        text = re.sub(r"#[^\n]*", "", open(cmake, encoding="utf-8").read())
        for kind, body in CALL.findall(text):
            words = body.split()
            if len(words) < 2:
                continue
            target, folder = words[0], words[1]
            if target.startswith("${") or folder.startswith("${"):
                continue  # the helpers' own definitions
            flat = "FLAT" in words
            deps = words[words.index("DEPS") + 1:] if "DEPS" in words else []
            deps = [d for d in deps if d.startswith("sw_")]
            key = (kind, target)
            if key not in modules:
                modules[key] = Module(target, prefix + "/" + folder, flat)
            modules[key].declare(deps)
    return list(modules.values())


def owner(modules, path):
    """The module a file belongs to: the one whose folder holds it most closely."""
    best = None
    for m in modules:
        if m.owns(path) and (best is None or len(m.folder) > len(best.folder)):
            best = m
    return best


def closure(by_target, deps):
    seen, todo = set(), list(deps)
    while todo:
        d = todo.pop()
        if d in seen:
            continue
        seen.add(d)
        if d in by_target:
            todo.extend(by_target[d].deps)
    return seen


def engine_naming_the_game():
    runtime = os.path.join(ROOT, "game", "sim", "GameRuntime.h")
    if not os.path.exists(runtime):
        return []
    hit = re.search(r'kAppId\s*=\s*"([^"]+)"', open(runtime, encoding="utf-8").read())
    if not hit:
        return [f"{os.path.relpath(runtime, ROOT)}: no kAppId to check engine/ against"]
    name = hit.group(1).lower()
    found = []
    for dirpath, _, files in os.walk(os.path.join(ROOT, "engine")):
        for file in sorted(files):
            path = os.path.join(dirpath, file)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if name in line.lower():
                        found.append(f"{os.path.relpath(path, ROOT)}:{number}: the engine names "
                                     f"the game ('{name}'): take it from the game at set-up")
    return found


def main():
    modules = read_modules()
    libraries = [m for m in modules if not m.folder.startswith("tests/")]
    by_target = {m.target: m for m in libraries}
    problems = []
    for m in modules:
        test = m.folder.startswith("tests/")
        top = os.path.join(ROOT, m.folder)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), ROOT)
                if owner(modules, path) is not m:
                    continue
                allowed = {m.target} | (closure(by_target, m.deps) if test else m.deps)
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        hit = INCLUDE.match(line)
                        if not hit:
                            continue
                        header = hit.group(1)
                        if not header.startswith(("engine/", "game/")):
                            continue  # a header beside the file, or a test helper
                        if not os.path.exists(os.path.join(ROOT, header)):
                            continue  # a test helper under tests/ (tests/game/...)
                        home = owner(libraries, header)
                        if home is None:
                            problems.append(f"{path}:{number}: {header} belongs to no module")
                        elif home.target not in allowed:
                            problems.append(
                                f"{path}:{number}: includes {header} of {home.target}, "
                                f"which {m.target} does not list in DEPS")
    problems += engine_naming_the_game()
    for p in problems:
        print(p)
    if problems:
        print(f"check-includes: {len(problems)} problem(s): an include outside the declared "
              "dependencies (add the module to DEPS in CMake, or include something the module "
              "may use), or the game's name in the engine")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

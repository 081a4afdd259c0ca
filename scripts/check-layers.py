#!/usr/bin/env python3
"""Checks that every folder uses only the folders below it (docs/architecture.md).

Two readings of the same picture:
- includes: every #include of a project header, quoted, angled or relative ("../cad/x.h"), in
  every source and header, shipped or not;
- links: every project library a CMake target of a folder links, read from the CMakeLists.txt
  files (orvik_library, orvik_tests, add_library, add_executable, target_link_libraries).
Prints each use that its folder may not make. Exit 0 when there is none, 1 otherwise.
Usage: check-layers.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

COMMANDS = {"base", "geom", "settings", "host", "records", "kit"}
# What each folder may use besides itself. A subfolder listed on its own (win/com) is checked by
# its own row, not by its parent's, and one not listed (app/xlsx, cad/dxf) belongs to its parent.
MAY_INCLUDE = {
    "base": set(),
    "geom": {"base"},
    "settings": {"base"},
    "host": {"base"},
    "records": {"base", "geom", "settings", "host"},
    "kit": {"base", "geom", "settings", "host", "records"},
    "annot": COMMANDS,
    "area": COMMANDS,
    "tools": COMMANDS,
    "conformance": {"base", "geom", "host", "kit"},
    "cad": {"base", "geom", "host"},
    "win/com": {"base", "geom", "host"},
    "win/desktop": {"base", "host"},
    "win/server": {"base", "geom", "host", "cad", "win/com"},
    "app": COMMANDS | {"annot", "area", "tools"},
    "app/picture": {"base", "geom", "cad"},
}
MAY_INCLUDE["app/sheet"] = MAY_INCLUDE["app"] | {"cad", "app", "app/picture"}  # sheets at scale
PROGRAMS = COMMANDS | {"annot", "area", "tools", "conformance", "cad", "app", "app/picture", "app/sheet"}
MAY_INCLUDE.update({
    "app/cli": PROGRAMS,
    "app/gui": PROGRAMS,
    "win/ui": PROGRAMS - {"cad", "app/picture", "app/sheet"} | {"win/com", "win/desktop"},
    "win/check": PROGRAMS - {"app", "app/picture", "app/sheet"} | {"win/com", "win/desktop"},
})
SHIPPED = set(MAY_INCLUDE)
# Tests, benchmarks and fuzz targets stand on top: they may use every shipped folder and the
# test doubles (tests/support); shipped code never uses them.
MAY_INCLUDE.update({
    "tests": SHIPPED,
    "bench": SHIPPED | {"tests"},
    "fuzz": SHIPPED | {"tests"},
})
TOP_FOLDERS = {row.split("/")[0] for row in MAY_INCLUDE}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative: pathlib.PurePosixPath) -> str | None:
    """The most specific row of MAY_INCLUDE that holds this file or folder."""
    parts = relative.parts
    if not parts:
        return None
    if len(parts) >= 2 and f"{parts[0]}/{parts[1]}" in MAY_INCLUDE:
        return f"{parts[0]}/{parts[1]}"
    return parts[0] if parts[0] in MAY_INCLUDE else None


def included_file(root: pathlib.Path, source: pathlib.Path, bracket: str, name: str):
    """The project file an include names, relative to the root, or None for a system header.
    A quoted name is looked up beside the including file first, as compilers do."""
    if bracket == '"':
        beside = (source.parent / name).resolve()
        if beside.is_file() and beside.is_relative_to(root):
            return pathlib.PurePosixPath(beside.relative_to(root).as_posix())
    first = name.split("/")[0]
    if first in TOP_FOLDERS and "/" in name:
        return pathlib.PurePosixPath(name)
    return None


def include_faults(root: pathlib.Path) -> list[str]:
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in {".h", ".cpp"} or "build" in path.relative_to(root).parts[:1]:
            continue
        relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
        folder = folder_of(relative)
        if folder is None:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target_file = included_file(root, path, match.group(1), match.group(2))
            target = folder_of(target_file.parent) if target_file else None
            if target is None or target == folder or target in MAY_INCLUDE[folder]:
                continue
            faults.append(f"{relative}:{number}: {folder}/ may not include {target}/")
    return faults


# A target's folder is the folder of its first source named with a path of the project, else the
# folder of the CMakeLists.txt that makes it.
TARGET = re.compile(r'\b(orvik_library|orvik_tests|add_library|add_executable)\s*\(\s*([\w-]+)([^)]*)\)')
LINK = re.compile(r'\btarget_link_libraries\s*\(\s*([\w-]+)([^)]*)\)')
SOURCE = re.compile(r'[\w${}/.-]+\.cpp')


def cmake_files(root: pathlib.Path):
    for path in sorted(root.rglob("CMakeLists.txt")):
        relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
        if relative.parts[0] == "build":
            continue
        text = re.sub(r"#[^\n]*", "", path.read_text(encoding="utf-8"))
        yield relative.parent, text


def first_source_folder(directory: pathlib.PurePosixPath, arguments: str) -> pathlib.PurePosixPath:
    source = SOURCE.search(arguments)
    if source is None:
        return directory
    name = source.group(0)
    if name.startswith("${PROJECT_SOURCE_DIR}/"):
        return pathlib.PurePosixPath(name.removeprefix("${PROJECT_SOURCE_DIR}/")).parent
    return (directory / name).parent


def target_folders(root: pathlib.Path) -> dict[str, str]:
    folders = {}
    for directory, text in cmake_files(root):
        for match in TARGET.finditer(text):
            folder = folder_of(first_source_folder(directory, match.group(3)))
            if folder is not None:
                folders.setdefault(match.group(2), folder)
    return folders


def link_faults(root: pathlib.Path) -> list[str]:
    folders = target_folders(root)
    links = []
    for directory, text in cmake_files(root):
        for match in TARGET.finditer(text):
            if match.group(1) in {"orvik_library", "orvik_tests"}:
                links.append((directory, match.group(2), match.group(3)))
        for match in LINK.finditer(text):
            links.append((directory, match.group(1), match.group(2)))
    faults = []
    for directory, target, arguments in links:
        folder = folders.get(target)
        if folder is None:
            continue
        for used in re.findall(r"[\w-]+", arguments):
            used_folder = folders.get(used)
            if used_folder is None or used_folder == folder or used_folder in MAY_INCLUDE[folder]:
                continue
            faults.append(f"{directory}/CMakeLists.txt: {target} ({folder}/) may not link {used} ({used_folder}/)")
    return sorted(set(faults))


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent).resolve()
    faults = include_faults(root) + link_faults(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

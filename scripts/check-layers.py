#!/usr/bin/env python3
"""Checks that every folder includes only the folders below it (docs/architecture.md).

Reads the #include "folder/..." lines of every source and header under the layered folders and
prints each include that its folder may not make. Exit 0 when there is none, 1 otherwise.
Usage: check-layers.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

COMMANDS = {"base", "geom", "settings", "host", "records", "kit"}
# What each folder may include besides itself. A folder not listed here is not checked; a
# subfolder listed on its own (win/com) is checked by its own row, not by its parent's, and one
# not listed (app/xlsx, cad/dxf) belongs to its parent.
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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([a-z]+/)?')


def folder_of(relative: pathlib.PurePosixPath) -> str | None:
    """The most specific row of MAY_INCLUDE that holds this file."""
    parts = relative.parts
    if len(parts) >= 3 and f"{parts[0]}/{parts[1]}" in MAY_INCLUDE:
        return f"{parts[0]}/{parts[1]}"
    return parts[0] if parts[0] in MAY_INCLUDE else None


def included_folder(first: str, second: str | None) -> str:
    sub = f"{first}/{second.rstrip('/')}" if second else None
    return sub if sub in MAY_INCLUDE else first


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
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
            target = included_folder(match.group(1), match.group(2))
            if target == folder or target in MAY_INCLUDE[folder]:
                continue
            faults.append(f"{relative}:{number}: {folder}/ may not include {target}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The layer check finds a use in every form it can take, and lets the allowed ones pass."""
import importlib.util
import pathlib
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

# Every tree holds cad/Drawing.h, geom/Point.h and tests/support/Fixture.h besides the files named.
INCLUDE_CASES = [
    # (file, its text, the faults expected)
    ("geom/A.cpp", '#include "cad/Drawing.h"', ["geom/A.cpp:1: geom/ may not include cad/"]),
    ("geom/A.cpp", "#include <cad/Drawing.h>", ["geom/A.cpp:1: geom/ may not include cad/"]),
    ("geom/A.cpp", '#include "../cad/Drawing.h"', ["geom/A.cpp:1: geom/ may not include cad/"]),
    ("geom/sub/A.cpp", '#include "../../cad/Drawing.h"', ["geom/sub/A.cpp:1: geom/ may not include cad/"]),
    ("cad/A.cpp", '#include "tests/support/Fixture.h"', ["cad/A.cpp:1: cad/ may not include tests/"]),
    ("app/A.cpp", '#include "bench/Bench.h"', ["app/A.cpp:1: app/ may not include bench/"]),
    ("cad/A.cpp", '#  include "geom/Point.h"', []),
    ("geom/A.cpp", '#include "Point.h"', []),
    ("geom/A.cpp", "#include <vector>\n#include <boost/geometry.hpp>", []),
    ("tests/cad/A.cpp", '#include "cad/Drawing.h"\n#include "tests/support/Fixture.h"', []),
    ("bench/A.cpp", '#include "cad/Drawing.h"\n#include "tests/support/Fixture.h"', []),
]

LINK_CASES = [
    # ({CMakeLists.txt folder: text}, the faults expected)
    ({"geom": "orvik_library(orvik_geom LIBS orvik_base)", "cad": "orvik_library(orvik_cad LIBS orvik_geom)"}, []),
    ({"geom": "orvik_library(orvik_geom LIBS orvik_cad)", "cad": "orvik_library(orvik_cad LIBS orvik_geom)"},
     ["geom/CMakeLists.txt: orvik_geom (geom/) may not link orvik_cad (cad/)"]),
    ({"cad": "add_library(orvik_cad STATIC A.cpp)\ntarget_link_libraries(orvik_cad PUBLIC orvik_support)",
      ".": "add_library(orvik_support STATIC tests/support/Fixture.cpp)"},
     ["cad/CMakeLists.txt: orvik_cad (cad/) may not link orvik_support (tests/)"]),
    ({"cad": "orvik_library(orvik_cad)  # links orvik_app one day", "app": "orvik_library(orvik_app LIBS orvik_cad)"},
     ["app/CMakeLists.txt: orvik_app (app/) may not link orvik_cad (cad/)"]),
    ({"cad": "orvik_library(orvik_cad)",
      "tests/cad": "orvik_tests(cad_tests LIBS orvik_cad)\nadd_executable(b ${PROJECT_SOURCE_DIR}/bench/b.cpp)"}, []),
]


def make_tree(root: pathlib.Path, files: dict[str, str]) -> None:
    for name, text in {"cad/Drawing.h": "", "geom/Point.h": "", "tests/support/Fixture.h": "",
                       "bench/Bench.h": "", **files}.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text + "\n", encoding="utf-8")


class LayerCheckTest(unittest.TestCase):
    def test_includes(self):
        for name, text, expected in INCLUDE_CASES:
            with self.subTest(name=name, text=text), tempfile.TemporaryDirectory() as directory:
                root = pathlib.Path(directory).resolve()
                make_tree(root, {name: text})
                self.assertEqual(check.include_faults(root), expected)

    def test_links(self):
        for lists, expected in LINK_CASES:
            with self.subTest(lists=lists), tempfile.TemporaryDirectory() as directory:
                root = pathlib.Path(directory).resolve()
                make_tree(root, {f"{folder}/CMakeLists.txt": text for folder, text in lists.items()})
                self.assertEqual(check.link_faults(root), expected)


if __name__ == "__main__":
    sys.exit(unittest.main())

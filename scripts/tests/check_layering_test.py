#!/usr/bin/env python3
"""The layering check over small trees, each holding one planted include."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import check_layering  # noqa: E402

# (file, the line it holds, whether the check must refuse it)
CASES = [
    ("w95_lib/archive/archive_reader.cpp", '#include "game/shell/main_window.h"', True),
    ("w95_lib/fonts/bitmap_font.h", "#include <QImage>", True),
    ("w95_lib/input/tests/input_test.cpp", '#include "multiplayer/room/room.h"', True),
    ("platform/fs/file.cpp", "#include <QtCore/QString>", True),
    ("platform/win/gdi/dc.cpp", '#  include "platform/win/qt/qt_backend.h"', True),
    ("platform/net/socket.cpp", "#include <qglobal.h>", True),
    ("world/units/unit.cpp", '#include "online/lobby/lobby.h"', True),
    ("scripting/triggers/trigger.cpp", "#include <QObject>", True),
    ("tools/qvz/core/pack_script.cpp", "#include <QString>", True),
    ("tools/framewright/readers/flic_reader.cpp", '#include "tools/qvz/app/main_frame.h"', True),
    ("tools/framewright/core/script_run.cpp", '#include "platform/appkit/document.h"', True),
    ("platform/win/qt/qt_backend.cpp", "#include <QWidget>", False),
    ("platform/appkit/document.h", "#include <QObject>", False),
    ("tools/qvz/app/main_frame.cpp", "#include <QMainWindow>", False),
    ("w95_lib/input/tests/qt_input_ring_test.cpp", "#include <QGuiApplication>", False),
    ("game/shell/main.cpp", '#include "platform/win/qt/qt_desktop.h"', False),
    ("w95_lib/text/text_list.cpp", "#include <queue>", False),
    ("w95_lib/text/text_list.cpp", '#include "w95_lib/app/lib_hooks.h"', False),
    ("w95_lib/text/text_list.cpp", "// #include <QString>", False),
]


class LayeringCheckTest(unittest.TestCase):
    def run_check(self, root):
        """The check's exit status and what it printed as errors."""
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(io.StringIO()):
            status = check_layering.main(["check_layering.py", str(root)])
        return status, errors.getvalue()

    def test_planted_includes(self):
        for path, line, refused in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                # A clean file of the engine library beside the planted one.
                (root / "w95_lib/app").mkdir(parents=True)
                (root / "w95_lib/app/app_context.cpp").write_text('#include "w95_lib/app/app_context.h"\n')
                planted = root / path
                planted.parent.mkdir(parents=True, exist_ok=True)
                planted.write_text("// planted\n" + line + "\n")
                status, errors = self.run_check(root)
                self.assertEqual(status, 1 if refused else 0, errors)
                if refused:
                    self.assertIn(f"{path}:2: includes the", errors)

    def test_build_folder_is_not_checked(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "w95_lib/app").mkdir(parents=True)
            (root / "w95_lib/app/app_context.cpp").write_text("#include <vector>\n")
            (root / "build/inc/w95_lib").mkdir(parents=True)
            (root / "build/inc/w95_lib/bad.h").write_text("#include <QString>\n")
            self.assertEqual(self.run_check(root)[0], 0)

    def test_tree_without_sources_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            status, errors = self.run_check(pathlib.Path(folder))
            self.assertEqual(status, 1)
            self.assertIn("no engine", errors)


if __name__ == "__main__":
    unittest.main()

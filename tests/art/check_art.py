#!/usr/bin/env python3
"""Runs every art script of app/tools into a scratch folder and compares what it writes with
the shipped files byte for byte: the pictures and models in the repository are exactly what
the scripts make. Exits 1 naming each file that differs or is missing."""
import filecmp, os, shutil, subprocess, sys, tempfile

REPO = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))


def run(script, *args, cwd=None):
    subprocess.run([sys.executable, os.path.join(REPO, script)] + list(args), check=True, cwd=cwd)


def main():
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        assets = os.path.join(tmp, "assets")
        # The shop icons are drawn from the catalogues, so those come along.
        shutil.copytree(os.path.join(REPO, "assets", "data"), os.path.join(assets, "data"))
        run("app/tools/icons/make_coin.py", assets)
        run("app/tools/icons/make_icons.py", assets)
        run("app/tools/menu_icons/make_menu_icons.py", assets)
        run("app/tools/ui_sprites/make_ui_sprites.py", tmp)
        run("app/tools/scenery/make_scenery.py", tmp)
        made = 0
        for folder, _, files in os.walk(assets):
            if os.path.relpath(folder, assets).split(os.sep)[0] == "data":
                continue
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), tmp)
                shipped = os.path.join(REPO, rel)
                made += 1
                if not os.path.exists(shipped):
                    problems.append(rel + ": made by the scripts but not in the repository")
                elif not filecmp.cmp(os.path.join(folder, name), shipped, shallow=False):
                    problems.append(rel + ": differs from what the scripts make")
    for p in problems:
        print(p)
    print("art files checked: %d, differing: %d" % (made, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

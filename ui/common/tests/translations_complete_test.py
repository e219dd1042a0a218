#!/usr/bin/env python3
"""Every text of the windows has its translation, and each translation keeps
what the program relies on: its placeholders (%1), its one access key where
the English has one, and the file pattern of a file filter.

   translations_complete_test.py LUPDATE CMAKE GENERATE_SCRIPT PROJECT TS...

PROJECT is the build's lupdate project (the sources and their include
folders), made into lupdate's own form by GENERATE_SCRIPT.

The sources are read again (lupdate, into a copy of each .ts), so a text
added without a translation fails here rather than showing in English.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def access_keys(text):
    # "&&" is a literal ampersand, not an access key.
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems_of(ts_path):
    problems = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f"{ts_path.name}: {name}: \"{source}\""
            if translation is None or translation.get("type") in ("unfinished", "vanished"):
                problems.append(f"{where}: no translation")
                continue
            text = translation.text or ""
            if not text:
                problems.append(f"{where}: empty translation")
            if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
                problems.append(f"{where}: placeholders differ in \"{text}\"")
            if access_keys(source) != access_keys(text):
                problems.append(f"{where}: access keys differ in \"{text}\"")
            for pattern in re.findall(r"\(\*[^)]*\)", source):
                if pattern not in text:
                    problems.append(f"{where}: file pattern {pattern} missing in \"{text}\"")
    return problems


def main():
    lupdate, cmake, generate, project_in, *ts_files = sys.argv[1:]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        project = str(Path(tmp) / "project.json")
        subprocess.run([cmake, f"-DIN_FILE={project_in}", f"-DOUT_FILE={project}", "-P", generate],
                       check=True)
        for ts in map(Path, ts_files):
            copy = Path(tmp) / ts.name
            shutil.copyfile(ts, copy)
            subprocess.run([lupdate, "-project", project, "-no-obsolete", "-locations", "none",
                            "-silent", "-ts", str(copy)], check=True, capture_output=True)
            problems += problems_of(copy)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

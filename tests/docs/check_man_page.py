#!/usr/bin/env python3
"""The verbs and options of `vx40 --help` (and of each `vx40 VERB --help`)
are those of the manual page, and the other way round; the bash completion
offers them all. For a program without verbs (vx40-config, vx40-modbus), the
options its help lists.

check_man_page.py PROGRAM PAGE.scd [COMPLETION]"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*)")


def help_of(program, *arguments):
    result = subprocess.run([program, *arguments, "--help"], capture_output=True, text=True,
                            check=True)
    return result.stdout


def help_verbs_and_options(program):
    text = help_of(program)
    if "Verbs:" not in text:
        # A program without verbs: the options its help lists at the start of
        # a line ("  --listen ADDR:PORT   ...", "  --help, --version"), not
        # those its explanations mention.
        heads = [re.split(r"\s{2,}", line.strip())[0] for line in text.splitlines()
                 if line.startswith("  -")]
        return set(), {option for head in heads for option in OPTION.findall(head)}
    verbs_part = text.split("Verbs:", 1)[1].split("\n\n", 1)[0]
    verbs = {line.split()[0] for line in verbs_part.splitlines() if line.startswith("  ")}
    options = set(OPTION.findall(text))
    for verb in verbs - {"help"}:
        options |= set(OPTION.findall(help_of(program, verb)))
    return verbs, options


def section(text, name):
    match = re.search(rf"^# {name}\n(.*?)(?=^# |\Z)", text, re.M | re.S)
    if not match:
        sys.exit(f"the manual page has no section {name}")
    return match.group(1)


def man_verbs_and_options(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    verbs = set()
    if re.search(r"^# VERBS$", text, re.M):
        verbs = set(re.findall(r"^\*([a-z]+)\*", section(text, "VERBS"), re.M))
    headings = re.findall(r"^(\*-.*)$", section(text, "OPTIONS"), re.M)
    options = {option for heading in headings for option in re.findall(r"\*(--?[a-z][a-z-]*)", heading)}
    return verbs, options


def completion_verbs_and_options(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    verbs = set(re.search(r'verbs="([^"]*)"', text).group(1).split())
    options = set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*)", text))
    return verbs, options


def main(program, page, completion=None):
    help_verbs, help_options = help_verbs_and_options(program)
    man_verbs, man_options = man_verbs_and_options(page)
    problems = []
    if completion:
        offered_verbs, offered_options = completion_verbs_and_options(completion)
        for name in sorted(help_verbs - offered_verbs):
            problems.append(f"verb {name}: not offered by the completion")
        # -h is offered as --help.
        for name in sorted(help_options - offered_options - {"-h"}):
            problems.append(f"option {name}: not offered by the completion")
    for what, in_help, in_man in (("verb", help_verbs, man_verbs),
                                  ("option", help_options, man_options)):
        for name in sorted(in_help - in_man):
            problems.append(f"{what} {name}: in --help, not in the manual page")
        for name in sorted(in_man - in_help):
            problems.append(f"{what} {name}: in the manual page, not in --help")
    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print(f"{len(help_verbs)} verbs and {len(help_options)} options agree")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))

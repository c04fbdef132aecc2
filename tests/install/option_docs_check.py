#!/usr/bin/env python3
"""The option tables of the README and the manual page against the
program's own: `vadav-talvo --help` lists every option from the one table
the protocols read; the two documents must name the same options, with the
same kind, range and default.

    option_docs_check.py PROGRAM README MANPAGE
"""
import re
import subprocess
import sys


def from_help(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    options = {}
    listing = text.split("Options, set by", 1)[1].split("\n\n", 1)[0]
    for line in listing.splitlines():
        m = re.match(r"  (\S.*?)\s{2,}(spin (-?\d+)-(-?\d+), default (-?\d+)|check, default (on|off)|button|string, default none)\b", line)
        if not m:
            continue
        name = m.group(1)
        if m.group(3) is not None:
            options[name] = ("spin", m.group(3), m.group(4), m.group(5))
        elif m.group(6) is not None:
            options[name] = ("check", "", "", "true" if m.group(6) == "on" else "false")
        elif m.group(2).startswith("string"):
            options[name] = ("string", "", "", "")
        else:
            options[name] = ("button", "", "", "")
    return options


def from_readme(path):
    options = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r"\| `([^`]+)` \| (spin (-?\d+)\.\.(-?\d+)|check|button|string|spin) \|\s*([^|]*?)\s*\|", line)
        if not m:
            continue
        default = m.group(5).strip()
        if m.group(3) is not None:
            options[m.group(1)] = ("spin", m.group(3), m.group(4), default)
        else:
            options[m.group(1)] = (m.group(2), "", "", default)
    return options


def from_manpage(path):
    text = open(path, encoding="utf-8").read()
    section = text.split('.SH "ENGINE OPTIONS"', 1)[1].split("\n.SH", 1)[0]
    options = {}
    for m in re.finditer(r"\.TP\n\.B ([^\n]+)\n\(([^)]*)\)", section):
        name, kind = m.group(1), m.group(2)
        spin = re.fullmatch(r"spin, (-?\d+) to (-?\d+), default (-?\d+)", kind)
        check = re.fullmatch(r"check, default (true|false)", kind)
        if kind == "string, default none":
            options[name] = ("string", "", "", "")
            continue
        if spin:
            options[name] = ("spin",) + spin.groups()
        elif check:
            options[name] = ("check", "", "", check.group(1))
        else:
            options[name] = (kind, "", "", "")
    return options


def main():
    program, readme, manpage = sys.argv[1:4]
    truth = from_help(program)
    wrong = 0
    if not truth:
        print("no options in --help")
        return 1
    for where, found in (("README.md", from_readme(readme)), ("manual page", from_manpage(manpage))):
        for name, row in truth.items():
            if name not in found:
                print("%s: no row for %s" % (where, name))
                wrong += 1
            elif found[name] != row:
                print("%s: %s is %s, the program says %s" % (where, name, found[name], row))
                wrong += 1
        for name in found:
            if name not in truth:
                print("%s: %s is no option of the program" % (where, name))
                wrong += 1
    print("options: %d, %s" % (len(truth), "documented alike" if not wrong else "%d differences" % wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())

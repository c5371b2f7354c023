#!/usr/bin/env python3
"""Checks with an independent XML parser that a file written by velmora-tool holds the same
entries, transponders and attribute values as the file it was read from.

Allowed differences: order (entries and transponders are sorted), the attributes the receiver
needs to accept an entry or a transponder appear as "0" when the input lacked them (every other
one stays absent), and a satfeed value is written as true/false."""
import sys
import xml.etree.ElementTree as ET

ALWAYS = {
    "sat": ({"name": "", "flags": "0", "position": "0"}, {"frequency", "symbol_rate", "polarization"}),
    "cable": ({"name": "", "flags": "0"}, {"frequency", "symbol_rate"}),
    "terrestrial": ({"name": "", "flags": "0"}, {"centre_frequency"}),
    "atsc": ({"name": "", "flags": "0"}, {"frequency"}),
}


def normal_bool(v):
    low = v.lower()
    if low in ("true", "false"):
        return low
    try:
        return "true" if int(v) != 0 else "false"
    except ValueError:
        return v


def number(v):
    """Values are integers to the program: "051000" and "51000" are the same value."""
    try:
        return str(int(v))
    except ValueError:
        return v


def content(path):
    root = ET.parse(path).getroot()
    entries = []
    for entry in root:
        entry_always, trans_always = ALWAYS[entry.tag]
        attrs = dict(entry_always)
        attrs.update(entry.attrib)
        if "satfeed" in attrs:
            attrs["satfeed"] = normal_bool(attrs["satfeed"]) if attrs["satfeed"] else "false"
        if attrs.get("countrycode") == "":
            del attrs["countrycode"]
        trans = []
        for t in entry:
            ta = {k: "0" for k in trans_always}
            ta.update({k: v for k, v in t.attrib.items() if v != "" or k not in trans_always})
            trans.append(tuple(sorted((k, number(v)) for k, v in ta.items())))
        entries.append((tuple(sorted((k, number(v)) for k, v in attrs.items())), tuple(sorted(trans))))
    return root.tag, sorted(entries)


def main():
    a, b = content(sys.argv[1]), content(sys.argv[2])
    if a != b:
        ra, rb = a[1], b[1]
        print(f"root {a[0]} vs {b[0]}; {len(ra)} vs {len(rb)} entries")
        for x, y in zip(ra, rb):
            if x != y:
                print("first difference:\n", x[0], len(x[1]), "\n", y[0], len(y[1]))
                for tx, ty in zip(x[1], y[1]):
                    if tx != ty:
                        print(" ", tx, "\n ", ty)
                        break
                break
        return 1
    print(f"{sys.argv[1]}: {len(a[1])} entries, {sum(len(e[1]) for e in a[1])} transponders match")
    return 0


if __name__ == "__main__":
    sys.exit(main())

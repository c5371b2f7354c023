#!/usr/bin/env python3
"""Counts the differences of two satellites.xml files on its own, for the corpus test of the comparison.

Usage: count_differences.py MINE THEIRS   -> prints "entries A R N C" and "transponders A R C S"
(added, removed, renamed, changed; added, removed, changed in values, switched on or off).

Written apart from the program: Python's own XML parser for the active rows and a regular
expression for the commented-out ones; satellites by position; transponders by polarization and
stream fields with the frequency at most 2 MHz away, each row of theirs looking for its partner
among the rows of mine not taken yet: one equal in every value first, then one on the same
frequency, then the nearest.
"""
import re
import sys
import xml.etree.ElementTree as ET

DEFAULTS = {"fec_inner": 0, "system": 0, "modulation": 1, "inversion": 2, "rolloff": 0, "pilot": 2,
            "is_id": -1, "pls_mode": 1, "pls_code": 0, "t2mi_plp_id": -1, "t2mi_pid": 4096,
            "tsid": -1, "onid": -1, "frequency": 0, "symbol_rate": 0, "polarization": 0}
IDENTITY = ("polarization", "is_id", "pls_mode", "pls_code", "t2mi_plp_id")
TOLERANCE = 2000
TAG = re.compile(r"<transponder\b([^>]*?)/?>")
ATTR = re.compile(r'(\w+)="([^"]*)"')


def values(attrs):
    return {name: int(attrs.get(name, default)) for name, default in DEFAULTS.items()}


def read(path):
    sats = []
    text = open(path, encoding="utf-8").read()
    root = ET.fromstring(text.encode("utf-8"))
    # Commented-out transponders: the comments inside each <sat> element, in file order.
    bodies = re.findall(r"<sat\b[^>]*>(.*?)</sat>", text, re.S)
    for sat, body in zip(root.findall("sat"), bodies):
        rows = [(values(t.attrib), True) for t in sat.findall("transponder")]
        for comment in re.findall(r"<!--(.*?)-->", body, re.S):
            rows += [(values(dict(ATTR.findall(m.group(1)))), False) for m in TAG.finditer(comment)]
        sats.append({"name": sat.get("name"), "flags": int(sat.get("flags", 0)),
                     "position": int(sat.get("position")), "rows": rows})
    return sats


def identity(v):
    return tuple(v[n] for n in IDENTITY)


def match(mine, theirs):
    """Pairs of (mine row, theirs row); None for a side that has no partner."""
    free = list(range(len(mine)))
    pairs = []
    for rule in ("equal", "frequency", "near"):
        rest = []
        for j, (tv, _) in enumerate(theirs):
            if any(p[1] == j for p in pairs):
                continue
            best = None
            for i in free:
                mv = mine[i][0]
                if identity(mv) != identity(tv):
                    continue
                gap = abs(mv["frequency"] - tv["frequency"])
                if rule == "equal" and mv == tv or rule == "frequency" and gap == 0 or \
                        rule == "near" and gap <= TOLERANCE and (best is None or gap < best[0]):
                    best = (gap, i)
                    if rule != "near":
                        break
            if best is not None:
                free.remove(best[1])
                pairs.append((best[1], j))
    matched_theirs = {p[1] for p in pairs}
    pairs += [(i, None) for i in free]
    pairs += [(None, j) for j in range(len(theirs)) if j not in matched_theirs]
    return pairs


def main():
    mine, theirs = read(sys.argv[1]), read(sys.argv[2])
    entries = [0, 0, 0, 0]
    trans = [0, 0, 0, 0]
    by_position = {}
    for s in theirs:
        by_position.setdefault(s["position"], []).append(s)
    for m in mine:
        candidates = by_position.get(m["position"], [])
        if not candidates:
            entries[1] += 1
            trans[1] += len(m["rows"])
            continue
        t = candidates.pop(0)
        entries[2] += m["name"] != t["name"]
        entries[3] += m["flags"] != t["flags"]
        for i, j in match(m["rows"], t["rows"]):
            if i is None:
                trans[0] += 1
            elif j is None:
                trans[1] += 1
            else:
                (mv, ma), (tv, ta) = m["rows"][i], t["rows"][j]
                trans[2] += mv != tv
                trans[3] += ma != ta
    for rest in by_position.values():
        entries[0] += len(rest)
        trans[0] += sum(len(s["rows"]) for s in rest)
    print("entries", *entries)
    print("transponders", *trans)


if __name__ == "__main__":
    main()

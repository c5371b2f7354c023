#!/usr/bin/env python3
"""Makes the seed inputs of one fuzz target from the project's test data.

Usage: seeds.py TARGET OUTDIR REPO

The real tuning files under tests/data/corpus are large; a fuzzer works best from small inputs
that still hold every construct, so the seeds are cut from them: the head of each file with its
first entries, each entry that holds inactive transponders on its own, and the transponder lines
and comments themselves. Nothing is copied into git; the seeds are made afresh for every run.
"""
import hashlib
import pathlib
import re
import sys

ENTRY_TAGS = ("sat", "cable", "terrestrial", "atsc")
ROOT_CLOSE = {"sat": "</satellites>", "cable": "</cables>", "terrestrial": "</locations>", "atsc": "</locations>"}


def corpus_files(repo):
    return sorted((repo / "tests" / "data" / "corpus").rglob("*.xml"))


def test_data_files(repo, pattern):
    return sorted((repo / "tests" / "data").glob(pattern))


def entry_spans(text):
    """(tag, start, end) of every depth-one entry element of a tuning file."""
    spans = []
    for tag in ENTRY_TAGS:
        for m in re.finditer(r"<%s[\s>]" % tag, text):
            close = text.find("</%s>" % tag, m.start())
            if close < 0:
                continue
            spans.append((tag, m.start(), close + len(tag) + 3))
    return sorted(spans, key=lambda s: s[1])


def tuning_seeds(repo):
    seeds = []
    for path in corpus_files(repo):
        raw = path.read_bytes()
        text = raw.decode("latin-1")  # byte for byte, whatever the file's encoding
        spans = entry_spans(text)
        if not spans:
            continue
        tag = spans[0][0]
        head = text[: spans[0][1]]
        tail = "\n" + ROOT_CLOSE[tag] + "\n"
        for count in (1, 3):
            seeds.append(text[: spans[min(count, len(spans)) - 1][2]] + tail)
        with_comment = [s for s in spans if "<!--" in text[s[1] : s[2]]]
        for s in with_comment[:6]:
            seeds.append(head + text[s[1] : s[2]] + tail)
        if len(raw) <= 20000:
            seeds.append(text)
    seeds = [s.encode("latin-1") for s in seeds]
    seeds += [p.read_bytes() for p in test_data_files(repo, "*.xml")]
    seeds += shape_seeds()
    # Namespaces: declarations on the root, an entry and a transponder, prefixed attributes that
    # share a local name with a real one, and a default namespace on the root.
    seeds += [
        b'<?xml version="1.0"?>\n<satellites xmlns:x="urn:x" xmlns:y="urn:y">\n'
        b' <sat name="19.2E Test" flags="1" position="192" x:position="5">\n'
        b'  <transponder frequency="11778000" symbol_rate="27500000" polarization="1" fec_inner="3" '
        b'x:frequency="1" y:note="a"/>\n'
        b'  <transponder xmlns:z="urn:z" z:symbol_rate="2" frequency="11817000" symbol_rate="27500000" '
        b'polarization="0" fec_inner="4"/>\n </sat>\n</satellites>\n',
        b'<?xml version="1.0" encoding="UTF-8"?>\n<cables xmlns="urn:default">\n'
        b' <cable name="Net" flags="9" xmlns:c="urn:c" c:flags="3">\n'
        b'  <transponder frequency="474000" symbol_rate="6900000" modulation="3" fec_inner="0"/>\n'
        b' </cable>\n</cables>\n',
        b'<?xml version="1.0"?>\n<locations xmlns:t="urn:t">\n <terrestrial name="Region" t:name="other">\n'
        b'  <transponder centre_frequency="474000000" bandwidth="0" t:bandwidth="9" constellation="3"/>\n'
        b' </terrestrial>\n</locations>\n',
    ]
    return seeds


def shape_seeds():
    """The shapes the reader's bounds are about, small enough for a fuzz input: an element with
    more attributes than allowed and one with just as many, nesting past the bound and just at it,
    many comments, a comment and an instruction left open, quotes that hold '>' and '<!--', CDATA
    with brackets inside, and the same in UTF-16."""
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<satellites>\n<sat name="A" position="1">\n'
    tail = "</sat>\n</satellites>\n"
    t = '<transponder frequency="1" symbol_rate="1" polarization="0"'
    shapes = [
        head + t + "".join(' a%d="1"' % i for i in range(300)) + "/>\n" + tail,
        head + t + "".join(" a%d=''" % i for i in range(253)) + "/>\n" + tail,
        head + "<a>" * 70 + "</a>" * 70 + tail,
        head + "<a>" * 62 + "</a>" * 62 + tail,
        head + ("<!--c-->" + t + "/>\n") * 40 + tail,
        head + "<!-- open " + "-" * 50 + tail,
        head + "<?velmora " + "?" * 50 + tail,
        head + t + ' note="a>b&lt;!--c" other=\'"\'/>\n' + tail,
        head + "<![CDATA[ ]] ]> ]]]>" + t + "/>\n" + tail,
        head + "<" + t[1:] + " " * 2000 + "/>\n" + tail,
    ]
    out = [s.encode("utf-8") for s in shapes]
    out += [b"\xff\xfe" + s.replace("UTF-8", "UTF-16").encode("utf-16-le") for s in shapes[:3]]
    return out


def overlapping_zip(data, names):
    """A stored entry whose data every directory entry points at."""
    import struct
    import zlib

    crc = zlib.crc32(data)
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 0, 0, 0, crc, len(data), len(data), len(names[0]), 0)
    out = local + names[0].encode() + data
    directory = len(out)
    for name in names:
        out += struct.pack(
            "<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0, crc, len(data), len(data), len(name), 0, 0, 0, 0, 0, 0
        ) + name.encode()
    size = len(out) - directory
    return out + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(names), len(names), size, directory, 0)


def comments(repo):
    out = []
    for path in corpus_files(repo):
        text = path.read_bytes().decode("latin-1")
        out += re.findall(r"<!--(.*?)-->", text, re.S)
    return out


def inactive_seeds(repo):
    found = [c for c in comments(repo) if "<transponder" in c]
    found += [
        ' <transponder frequency="11778000" symbol_rate="27500000" polarization="1" fec_inner="3" is_id="5"/> ',
        ' <transponder frequency="300" polarization="1" remark ',
        'lead <transponder centre_frequency="474000000" bandwidth="0" constellation="3"/>\n<transponder frequency="1"/>',
    ]
    return [c.encode("latin-1") for c in found]


def paste_seeds(repo):
    seeds = []
    for path in corpus_files(repo):
        lines = [l for l in path.read_bytes().decode("latin-1").splitlines() if "<transponder" in l]
        seeds += lines[:20]
        seeds.append("\r\n".join(lines[:5]) + "\r\n")
    seeds += ["     <!-- " + c.strip() + " -->  note" for c in comments(repo) if "<transponder" in c]
    return [s.encode("latin-1") for s in seeds]


def explanation_seeds(repo):
    return [p.read_bytes() for p in sorted((repo / "data").glob("Explanation*.xml"))] + [
        p.read_bytes() for p in test_data_files(repo, "*xplanation*.xml")
    ]


def settings_seeds(repo):
    return [p.read_bytes() for p in test_data_files(repo, "*.ini")] + [
        b"[Settings]\r\nLanguage=1\r\nLastFile=/tmp/satellites.xml\r\n",
        b"; note\n[settings]\nlanguage = 2\nunknown=kept\n\n[Other]\nx=y\n",
    ]


def language_seeds(repo):
    """Languages.xml is large; each seed keeps one language with two of its groups."""
    seeds = []
    for path in sorted((repo / "data").glob("Languages*.xml")):
        text = path.read_bytes().decode("utf-8")
        start = text.find("<Languages>")
        if start < 0:
            continue
        head = text[:start]
        for lang in re.finditer(r"<(\w+)>(.*?)</\1>", text[start + len("<Languages>") :], re.S):
            # The groups the message catalogue looks keys up in, so that the lookups find texts.
            groups = [
                g.group(0)
                for g in re.finditer(r"<(\w+)>.*?</\1>", lang.group(2), re.S)
                if g.group(1) in ("Window", "StatusBar", "Dialog", "Msg", "Lines")
            ][:2]
            body = "\n".join(groups)
            seeds.append(f"{head}<Languages>\n<{lang.group(1)}>\n{body}\n</{lang.group(1)}>\n</Languages>\n")
    return (
        [s.encode("utf-8") for s in seeds]
        + [p.read_bytes() for p in test_data_files(repo, "*anguage*.xml")]
        + [x.replace(b"satellites", b"Languages") for x in shape_seeds()[:5]]
    )


def ftp_seeds(repo):
    """Conversations of a receiver's FTP service: the replies in the order the client's commands
    ask for them, NUL between replies, the file's content last."""
    login = ["220 receiver ftp ready\r\n", "331 Password required\r\n", "230 Logged in\r\n", '257 "/" is the current directory\r\n']
    cwd = ["250 OK\r\n", "250 OK\r\n", "250 OK\r\n"]
    active = ["200 EPRT ok\r\n", "200 Type set to I\r\n", "213 598\r\n", "425 Can't open data connection.\r\n"]
    passive = login + cwd + ["229 x\r\n", "200 Type set to I\r\n", "213 598\r\n", "150 Opening data connection\r\n", "226 Transfer complete\r\n"]
    body = '<?xml version="1.0"?>\r\n<satellites>\r\n</satellites>\r\n'
    seeds = [
        login + ["530 Login incorrect\r\n"],
        login[:2] + ["530 Login incorrect.\r\n"],
        ["220-multi\r\n220-line\r\n220 banner\r\n"] + login[1:] + ["550 No such directory\r\n"],
        login + cwd + active + passive + [body],
        login + cwd + ["500 EPRT not understood\r\n", "500 PORT not understood\r\n"] + passive + [body],
        login + cwd + ["227 x\r\n", "200 Type set to I\r\n", "550 No such file\r\n"],
        login + cwd + ["229 x\r\n", "200 Type set to I\r\n", "213 598\r\n", "150 Opening\r\n", "426 Transfer aborted\r\n", body[:20]],
        ["220 ready"],
    ]
    return ["\0".join(s).encode("latin-1") for s in seeds]


def telnet_seeds(repo):
    """What a receiver's Telnet service sends, NUL where it pauses."""
    iac = "\xff"
    seeds = [
        [iac + "\xfd\x01" + iac + "\xfb\x01" + "Welcome\r\nbox lo", "gin: ", "Password: ", "root@box:~# ", "init 4\r\nroot@box:~# "],
        ["\r\nLinux box 4.9.0 #1 SMP Thu Jan 1 2026 mips\r\n\r\n", "box login: ", "Password: ", "Login incorrect\r\nbox login: "],
        ["box login: ", "root@box:~# ", "init 4\r\n"],
        ["kernel: no prompt\r\n" * 200],
        [iac + "\xfa\x18\x01" + iac + "\xf0" + "login:", "   #\t"],
    ]
    return ["\0".join(s).encode("latin-1") for s in seeds]


def zip_seeds(repo):
    """Archives as users pass them around: tuning files of each kind (cut small), a folder entry, a
    file that is not XML, an entry that is not a tuning file, a name with a path, stored and
    deflated entries, and an archive cut short."""
    import io
    import zipfile

    tuning = [s for s in tuning_seeds(repo) if len(s) <= 6000][:8]
    seeds = []
    for method in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w", method) as z:
            for i, t in enumerate(tuning[:4]):
                z.writestr("list%d/satellites.xml" % i if i % 2 else "tuning%d.xml" % i, t)
            z.writestr("folder/", b"")
            z.writestr("readme.txt", b"not a tuning file")
            z.writestr("other.xml", b"<?xml version='1.0'?><root/>")
            z.writestr("../../escape.xml", tuning[0] if tuning else b"<satellites/>")
        seeds.append(buf.getvalue())
    for t in tuning[4:]:
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("cables.xml", t)
        seeds.append(buf.getvalue())
    if seeds:
        seeds.append(seeds[0][: len(seeds[0]) // 2])
    # Entries that share their data, and entries in the shapes of the reader's bounds.
    small = tuning[0] if tuning else b"<satellites/>"
    seeds.append(overlapping_zip(small, ["satellites.xml", "again.xml", "more/satellites.xml"]))
    seeds.append(overlapping_zip(small, ["satellites.xml"]))
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for i, shape in enumerate(shape_seeds()[:4]):
            z.writestr("shape%d.xml" % i, shape)
    seeds.append(buf.getvalue())
    return seeds


def check_seeds(repo):
    """The tuning seeds and small files that trip every rule of the check."""
    seeds = tuning_seeds(repo)
    seeds += [
        b'<?xml version="1.0"?>\n<satellites>\n <sat name="13.0E Far" flags="16" position="3700">\n'
        b'  <transponder frequency="11494" symbol_rate="27500" polarization="7" system="0" modulation="2" is_id="3"/>\n'
        b'  <transponder frequency="-5" symbol_rate="0"/>\n'
        b'  <transponder frequency="13553000" symbol_rate="99999999" polarization="0" system="1" modulation="2" fec_inner="1"/>\n'
        b'  <!-- <transponder frequency="13553000" symbol_rate="99999999" polarization="1"/> -->\n'
        b' </sat>\n <sat name="Twin" flags="0" position="100">\n </sat>\n</satellites>\n',
        b'<?xml version="1.0"?>\n<cables>\n <cable name="Net" flags="9">\n'
        b'  <transponder frequency="386000000" symbol_rate="6900"/>\n'
        b'  <transponder frequency="394" symbol_rate="6900000"/>\n'
        b'  <transponder frequency="394" symbol_rate="6900000"/>\n'
        b'  <!-- <transponder frequency="394" symbol_rate="6900000"/> -->\n'
        b' </cable>\n <cable name="Net" flags="9"/>\n</cables>\n',
        b'<?xml version="1.0"?>\n<locations>\n <terrestrial name="T" flags="5">\n'
        b'  <transponder centre_frequency="538000000" system="0" plp_id="1"/>\n'
        b'  <transponder centre_frequency="474" system="1"/>\n'
        b'  <transponder centre_frequency="474" system="1"/>\n'
        b' </terrestrial>\n</locations>\n',
    ]
    return seeds
def compare_seeds(repo):
    """Pairs of tuning files of one kind, cut apart by a line "=====": the first entries of the two
    satellite lists of the corpus, and small files of each kind against themselves changed."""
    pairs = []
    lists = [p for p in corpus_files(repo) if p.name == "satellites.xml"]
    texts = [p.read_bytes().decode("latin-1") for p in lists]
    for count in (2, 6):
        parts = []
        for text in texts:
            spans = entry_spans(text)
            if spans:
                parts.append(text[: spans[min(count, len(spans)) - 1][2]] + "\n</satellites>\n")
        if len(parts) == 2:
            pairs.append(parts[0] + "\n=====\n" + parts[1])
    for path in test_data_files(repo, "editing-*.xml"):
        text = path.read_bytes().decode("latin-1")
        changed = text.replace("000\"", "500\"", 3)
        pairs.append(text + "\n=====\n" + changed)
    return [p.encode("latin-1") for p in pairs]


def dvbv5_seeds(repo):
    """A few small installed tables of each kind (dtv-scan-tables), and hand-made sections."""
    seeds = []
    tables = pathlib.Path("/usr/share/dvb")
    for folder in ("dvb-s", "dvb-c", "dvb-t", "atsc"):
        files = sorted(p for p in (tables / folder).glob("*") if p.is_file() and p.stat().st_size < 4000)
        seeds += [p.read_bytes() for p in files[:6]]
    seeds += [
        b"[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS2\n\tFREQUENCY = 11919000\n\tPOLARIZATION = VERTICAL\n"
        b"\tSYMBOL_RATE = 27500000\n\tINNER_FEC = 2/3\n\tMODULATION = PSK/8\n\tSTREAM_ID = 1\n\tPLS_CODE = 8\n",
        b"# x\n[C60- BBC A]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 474000000\nBANDWIDTH_HZ = 8000000# c\n"
        b"STREAM_ID = 1\nCODE_RATE_LP = NONE\n",
    ]
    return seeds


def ini_seeds(repo):
    return [
        b"[SATTYPE]\r\n1=0192\r\n2=Astra 1KR/1L/1M/1N\r\n\r\n[DVB]\r\n0=3\r\n1=10714,H,22000,56\r\n"
        b"2=10729,V,22000,23,S2,8PSK\r\n3=10744,H,22000,56,DVB-S2,8PSK,MIS 4,PLS GOLD 131070\r\n",
        b"[SATTYPE]\n1=3300\n2=Hispasat\n[DVB]\n0=2\n1=11778,V,27500,34,S2,8PSK,RO 0.25,PILOT ON\n"
        b"2=12000.5,L,30000,910,DVBS2,16APSK,5\n",
    ]


MAKERS = {
    "fuzz_dvbv5_table": dvbv5_seeds,
    "fuzz_ini_list": ini_seeds,
    "fuzz_tuning_file": tuning_seeds,
    "fuzz_check": check_seeds,
    "fuzz_inactive_scan": inactive_seeds,
    "fuzz_paste_line": paste_seeds,
    "fuzz_explanation": explanation_seeds,
    "fuzz_settings": settings_seeds,
    "fuzz_language": language_seeds,
    "fuzz_ftp_replies": ftp_seeds,
    "fuzz_telnet_prompt": telnet_seeds,
    "fuzz_zip_open": zip_seeds,
    "fuzz_compare_files": compare_seeds,
}


def main():
    target, outdir, repo = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    outdir.mkdir(parents=True, exist_ok=True)
    seeds = MAKERS[target](repo)
    for seed in seeds:
        (outdir / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
    print(len(set(seeds)))


if __name__ == "__main__":
    main()

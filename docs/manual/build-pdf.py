#!/usr/bin/env python3
"""Builds one user manual PDF from its Markdown source.

usage: build-pdf.py SOURCE.md OUTPUT.pdf

The source starts with a header block (Python-Markdown "meta" lines):
    Title: the manual's title, also the PDF's title
    Subtitle: the line under it on the title page
    Contents: the heading of the table of contents
    Language: the language code (hyphenation, text direction)
followed by the chapters ("## " headings) and their sections ("### ").
Images are referred to relative to the source's folder. The PDF gets a title page, a table of
contents with page numbers, a bookmark for every chapter and section, page numbers in the footer
and the DejaVu fonts embedded (they hold Czech, Serbian Latin and Cyrillic).
"""
import html
import os
import sys

import markdown
import weasyprint

STYLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manual.css")


def build(source, output, version):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    md = markdown.Markdown(
        extensions=["meta", "tables", "toc", "attr_list", "def_list", "sane_lists"],
        extension_configs={"toc": {"toc_depth": "2-3"}},
    )
    body = md.convert(text)
    meta = {key: " ".join(value) for key, value in md.Meta.items()}
    for key in ("title", "subtitle", "contents", "language"):
        if not meta.get(key):
            sys.exit(f"{source}: the header line '{key.capitalize()}:' is missing")

    toc = []

    def walk(tokens):
        for token in tokens:
            toc.append(
                f'<li class="toc{token["level"]}"><a href="#{token["id"]}">{token["name"]}</a>'
            )
            if token["children"]:
                toc.append("<ul>")
                walk(token["children"])
                toc.append("</ul>")
            toc.append("</li>")

    walk(md.toc_tokens)
    title = html.escape(meta["title"])
    page = f"""<!DOCTYPE html>
<html lang="{html.escape(meta['language'])}">
<head><meta charset="utf-8"><title>{title}</title>
<meta name="generator" content="Velmora manual build">
</head>
<body>
<section class="title-page">
  <h1 class="title">{title}</h1>
  <p class="subtitle">{html.escape(meta['subtitle'])}</p>
  <p class="version">Velmora {html.escape(version)}</p>
</section>
<nav class="toc">
  <h1 class="toc-heading">{html.escape(meta['contents'])}</h1>
  <ul>{''.join(toc)}</ul>
</nav>
<main>
{body}
</main>
</body></html>
"""
    base = os.path.dirname(os.path.abspath(source))
    document = weasyprint.HTML(string=page, base_url=base + "/")
    tmp = output + ".part"
    document.write_pdf(tmp, stylesheets=[weasyprint.CSS(filename=STYLE)])
    os.replace(tmp, output)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "")

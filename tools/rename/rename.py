#!/usr/bin/env python3
"""Renames C++ identifiers across the tree from a mapping file, token by token.

    tools/rename/rename.py                 # apply tools/rename/names.tsv to the tree
    tools/rename/rename.py --dry-run       # only report what would change
    tools/rename/rename.py --clang-format  # and reformat the files it changed
    tools/rename/rename.py --survey        # PascalCase/Snake_Case functions not in the list
    tools/rename/rename.py --map FILE --root DIR [--no-git] [--verbose]

The mapping (names.tsv) has one rename a line, tab separated:

    old<TAB>new[<TAB>flags[<TAB>why]]

or `name<TAB>=` for a name kept as it is on purpose (a trailing `*` keeps every
name with that prefix); --survey lists the functions still named outside the
scheme that are neither renamed nor kept. `#` starts a comment line. flags is
`-` or a comma list of:
  shared     the new name already exists in the tree for something else (checked
             by hand: another scope, so no clash); silences the warning for it
  files=P    only rename in files whose path starts with one of the prefixes P
             (joined by `+`, for example files=board/+tests/board/)
  engine     also rename inside engine/ (engine files are left alone otherwise)

What the tool changes, and what it never touches:
  - identifiers in code, and whole words in comments (in comments only words
    that cannot be plain English: they hold `_`, a digit or an inner capital,
    or are written as a call `Name(`, a member `.Name`/`::Name` or in
    backticks), so a capitalised word at the start of a sentence stays;
  - never string literals, raw strings, char literals, header names of
    #include lines, or the text of #error/#warning lines: settings keys, dump
    keys, file names and bridge method names are strings and stay byte-identical;
  - a class whose file pair is named after it moves with it (git mv), and the
    #include lines and CMake lists that name the file follow.

It is idempotent (a second run changes nothing) and tolerant of code that
changed since the mapping was written: a name that no longer exists is
skipped. It refuses a mapping whose new name is also an old name (a chain
would make a second run rename again) and warns when a new name already
exists in the tree, unless the line says `shared`.
"""

import argparse
import os
import re
import subprocess
import sys

# ---------------------------------------------------------------- tokeniser

IDENT, NUMBER, STRING, CHAR, COMMENT, PREPROC_TEXT, OTHER = (
    "ident", "number", "string", "char", "comment", "pptext", "other")

_ENCODING_PREFIXES = {"u8", "u", "U", "L"}
_IDENT_START = re.compile(r"[A-Za-z_]")
_IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
_PP_NUMBER = re.compile(r"\.?[0-9](?:'[0-9A-Za-z_]|[eEpP][+-]|[0-9A-Za-z_.])*")
_SPACE = re.compile(r"[ \t\f\v\r]+")
_RAW_OPEN = re.compile(r'"([^()\\\s"]{0,16})\(')


def _quoted_end(text, i, quote):
    """Index just past the literal that opens with `quote` at text[i]."""
    j = i + 1
    n = len(text)
    while j < n:
        c = text[j]
        if c == "\\":
            j += 2
            continue
        if c == quote:
            return j + 1
        if c == "\n":  # unterminated: stop at the line end, as a compiler would complain
            return j
        j += 1
    return n


def tokenize(text):
    """Splits C++ source into (kind, text) tokens that join back to the input exactly."""
    tokens = []
    i = 0
    n = len(text)
    line_start = True  # only white space since the last new line
    directive = None  # the directive of the current preprocessor line, once read
    in_directive = False
    expect_directive = False
    while i < n:
        c = text[i]
        if c == "\n":
            tokens.append((OTHER, c))
            i += 1
            line_start = True
            # a directive continues over backslash new lines (the backslash came before)
            if in_directive and not (len(tokens) > 1 and tokens[-2] == (OTHER, "\\")):
                in_directive = False
                directive = None
            continue
        m = _SPACE.match(text, i)
        if m:
            tokens.append((OTHER, m.group()))
            i = m.end()
            continue
        if text.startswith("//", i):
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                # a backslash at the line's end continues the comment
                if text[k - 1] == "\\" or (text[k - 1] == "\r" and text[k - 2] == "\\"):
                    j = k + 1
                    continue
                break
            tokens.append((COMMENT, text[i:k]))
            i = k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
            tokens.append((COMMENT, text[i:k]))
            i = k
            continue
        if c == "#" and line_start:
            tokens.append((OTHER, c))
            i += 1
            in_directive = True
            expect_directive = True
            line_start = False
            continue
        line_start = False
        if in_directive and directive in ("include", "include_next", "import", "error",
                                          "warning") and c not in "/":
            # the header name or message up to the line's end (or a comment) is text
            j = i
            while j < n and text[j] != "\n" and not text.startswith("//", j) and not (
                    text.startswith("/*", j)):
                if directive.startswith("include") and text[j] == '"':
                    j = _quoted_end(text, j, '"')
                    continue
                j += 1
            tokens.append((PREPROC_TEXT, text[i:j]))
            i = j
            directive = "done"
            continue
        if _IDENT_START.match(c):
            m = _IDENT.match(text, i)
            word = m.group()
            j = m.end()
            if expect_directive:
                directive = word
                expect_directive = False
                tokens.append((IDENT, word))
                i = j
                continue
            nxt = text[j] if j < n else ""
            if nxt == '"' and word.endswith("R") and word[:-1] in _ENCODING_PREFIXES | {""}:
                r = _RAW_OPEN.match(text, j)
                if r:
                    close = ")" + r.group(1) + '"'
                    k = text.find(close, r.end())
                    k = n if k < 0 else k + len(close)
                    tokens.append((STRING, text[i:k]))
                    i = k
                    continue
            if nxt in "\"'" and word in _ENCODING_PREFIXES:
                k = _quoted_end(text, j, nxt)
                tokens.append((STRING if nxt == '"' else CHAR, text[i:k]))
                i = k
                continue
            tokens.append((IDENT, word))
            i = j
            continue
        expect_directive = False
        if c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            m = _PP_NUMBER.match(text, i)
            tokens.append((NUMBER, m.group()))
            i = m.end()
            continue
        if c == '"':
            k = _quoted_end(text, i, '"')
            tokens.append((STRING, text[i:k]))
            i = k
            continue
        if c == "'":
            k = _quoted_end(text, i, "'")
            tokens.append((CHAR, text[i:k]))
            i = k
            continue
        tokens.append((OTHER, c))
        i += 1
    return tokens


def identifiers(text):
    """The identifiers used as code in `text` (not in literals or comments)."""
    return [t for kind, t in tokenize(text) if kind == IDENT]


# ---------------------------------------------------------------- renaming

_WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def _looks_like_code(word, comment, start, end):
    """Whether `word` in a comment names an identifier rather than being English."""
    if "_" in word or any(ch.isdigit() for ch in word) or any(ch.isupper() for ch in word[1:]):
        return True
    after = comment[end:end + 1]
    before = comment[max(0, start - 2):start]
    if after == "(" or before.endswith(".") or before.endswith("::") or before.endswith("->"):
        return True
    return before.endswith("`") and after == "`"


def rename_comment(comment, mapping):
    def sub(m):
        word = m.group()
        new = mapping.get(word)
        if new is None or not _looks_like_code(word, comment, m.start(), m.end()):
            return word
        return new
    return _WORD.sub(sub, comment)


def rename_text(text, mapping):
    """Returns (new text, {old: count}) with every identifier in `mapping` renamed."""
    out = []
    counts = {}
    for kind, tok in tokenize(text):
        if kind == IDENT and tok in mapping:
            counts[tok] = counts.get(tok, 0) + 1
            tok = mapping[tok]
        elif kind == COMMENT:
            tok = rename_comment(tok, mapping)
        out.append(tok)
    return "".join(out), counts


# ---------------------------------------------------------------- mapping file

class Rename:
    def __init__(self, old, new, flags, why, line):
        self.old, self.new, self.why, self.line = old, new, why, line
        self.shared = "shared" in flags
        self.engine = "engine" in flags
        self.prefixes = []
        for f in flags:
            if f.startswith("files="):
                self.prefixes = [p for p in f[len("files="):].split("+") if p]

    def applies_to(self, path):
        if path.startswith("engine/") and not self.engine:
            return False
        return not self.prefixes or any(path.startswith(p) for p in self.prefixes)


def read_mapping(path):
    """Returns (renames, kept names and patterns, errors) from the mapping file."""
    renames = []
    keep = []
    errors = []
    seen = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) < 2:
                errors.append(f"{path}:{number}: want old<TAB>new, got {line!r}")
                continue
            old, new = cols[0].strip(), cols[1].strip()
            if new == "=":
                if not _IDENT.fullmatch(old.rstrip("*")):
                    errors.append(f"{path}:{number}: {old!r} is not an identifier or prefix*")
                keep.append(old)
                continue
            flags = [] if len(cols) < 3 or cols[2].strip() in ("", "-") else [
                x.strip() for x in cols[2].split(",")]
            why = cols[3].strip() if len(cols) > 3 else ""
            for name in (old, new):
                if not _IDENT.fullmatch(name):
                    errors.append(f"{path}:{number}: {name!r} is not an identifier")
            unknown = [x for x in flags if x not in ("shared", "engine")
                       and not x.startswith("files=")]
            if unknown:
                errors.append(f"{path}:{number}: unknown flag {','.join(unknown)}")
            if old == new:
                errors.append(f"{path}:{number}: {old} maps to itself")
            r = Rename(old, new, flags, why, number)
            for other in seen.get(old, []):
                if not r.prefixes or not other.prefixes or set(r.prefixes) & set(other.prefixes):
                    errors.append(f"{path}:{number}: {old} is mapped twice (line {other.line})")
            seen.setdefault(old, []).append(r)
            renames.append(r)
    olds = {r.old for r in renames}
    for r in renames:
        if r.new in olds:
            errors.append(f"{path}:{r.line}: new name {r.new} is itself renamed (a chain)")
        if is_kept(r.old, keep):
            errors.append(f"{path}:{r.line}: {r.old} is both renamed and kept")
    return renames, keep, errors


def is_kept(name, keep):
    return any(name == k or (k.endswith("*") and name.startswith(k[:-1])) for k in keep)


# PascalCase, or words joined by underscores with a capital among them
# (Snake_Pascal); all-lower snake_case is the standard library's and C's.
_OUT_OF_SCHEME = re.compile(r"[A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*|(?=[a-z0-9_]*[A-Z])[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+")


def survey(root, files, renames, keep):
    """Functions of the game named outside the scheme (PascalCase or with an
    underscore) that the mapping neither renames nor keeps: {name: [files]}."""
    declared_types = set()
    engine_names = set()
    calls = {}
    mapped = {r.old for r in renames}
    for path in files:
        toks = [(k, t) for k, t in tokenize(_read(root, path))
                if k != COMMENT and not (k == OTHER and t.isspace())]
        for i, (kind, tok) in enumerate(toks):
            if kind != IDENT:
                continue
            if path.startswith("engine/"):
                engine_names.add(tok)
                continue
            prev = toks[i - 1][1] if i else ""
            nxt = toks[i + 1][1] if i + 1 < len(toks) else ""
            if prev in ("class", "struct", "enum", "union", "namespace", "define") or (
                    prev == "using" and nxt == "="):
                declared_types.add(tok)
            elif nxt == "(" and _OUT_OF_SCHEME.fullmatch(tok) and not tok.isupper():
                calls.setdefault(tok, set()).add(path)
    return {name: sorted(where) for name, where in sorted(calls.items())
            if name not in declared_types and name not in engine_names and name not in mapped
            and not is_kept(name, keep) and not name.endswith("_")}


def tracked_sources(root, use_git):
    if use_git:
        out = subprocess.run(["git", "ls-files", "-z", "--", "*.cpp", "*.h"], cwd=root,
                             check=True, capture_output=True).stdout.decode()
        files = [p for p in out.split("\0") if p]
    else:
        files = []
        for base, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
            for name in names:
                if name.endswith((".cpp", ".h")):
                    files.append(os.path.relpath(os.path.join(base, name), root))
    return sorted(p for p in files if os.path.isfile(os.path.join(root, p)))


def tracked_cmake_lists(root, use_git):
    if use_git:
        out = subprocess.run(["git", "ls-files", "-z", "--", "CMakeLists.txt", "*/CMakeLists.txt",
                              "*.cmake"], cwd=root, check=True, capture_output=True).stdout.decode()
        return [p for p in out.split("\0") if p and os.path.isfile(os.path.join(root, p))]
    found = []
    for base, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        found += [os.path.relpath(os.path.join(base, x), root) for x in names
                  if x == "CMakeLists.txt" or x.endswith(".cmake")]
    return found


def mapping_for(renames, path):
    return {r.old: r.new for r in renames if r.applies_to(path)}


def _read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", newline="") as f:
        return f.read()


def _write(root, path, text):
    with open(os.path.join(root, path), "w", encoding="utf-8", newline="") as f:
        f.write(text)


def file_moves(renames, files):
    """Files named after a renamed class: {old path: new path}."""
    moves = {}
    for path in files:
        folder, name = os.path.split(path)
        stem, ext = os.path.splitext(name)
        for r in renames:
            if not r.applies_to(path) or not r.old[:1].isupper():
                continue
            for suffix in ("", "Test"):
                if stem == r.old + suffix:
                    moves[path] = os.path.join(folder, r.new + suffix + ext)
    return moves


def rewrite_include_lines(text, moves):
    """Points the #include lines that name a moved file at its new name."""
    if not moves:
        return text
    by_path = {old: new for old, new in moves.items()}
    by_name = {os.path.basename(old): os.path.basename(new) for old, new in moves.items()}
    include = re.compile(r'^(\s*#\s*include\s*["<])([^">]*)([">])', re.M)

    def sub(m):
        target = m.group(2)
        if target in by_path:
            target = by_path[target]
        else:
            folder, name = os.path.split(target)
            if name in by_name:
                target = os.path.join(folder, by_name[name])
        return m.group(1) + target + m.group(3)
    return include.sub(sub, text)


def rewrite_cmake(text, moves):
    for old, new in moves.items():
        old_name, new_name = os.path.basename(old), os.path.basename(new)
        text = re.sub(r"(?<![A-Za-z0-9_])" + re.escape(old_name) + r"(?![A-Za-z0-9_])",
                      new_name, text)
    return text


def existing_identifiers(root, files):
    names = {}
    for path in files:
        for tok in identifiers(_read(root, path)):
            names.setdefault(tok, set()).add(path)
    return names


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--root", default=None, help="tree to rename (default: the repository root)")
    p.add_argument("--map", default=os.path.join(here, "names.tsv"), help="the mapping file")
    p.add_argument("--dry-run", action="store_true", help="report, change nothing")
    p.add_argument("--no-git", action="store_true",
                   help="walk the folder instead of asking git (files move with os.rename)")
    p.add_argument("--verbose", action="store_true", help="list every rename applied")
    p.add_argument("--clang-format", action="store_true",
                   help="run clang-format -i on every source file changed or moved")
    p.add_argument("--survey", action="store_true",
                   help="list game functions named outside the scheme that the mapping misses")
    p.add_argument("files", nargs="*", help="only these files (paths from the root)")
    args = p.parse_args(argv)

    root = args.root or os.path.normpath(os.path.join(here, "..", ".."))
    use_git = not args.no_git
    renames, keep, errors = read_mapping(args.map)
    if errors:
        for e in errors:
            print("error: " + e, file=sys.stderr)
        return 2

    all_files = tracked_sources(root, use_git)
    files = args.files or all_files
    if args.survey:
        found = survey(root, all_files, renames, keep)
        for name, where in found.items():
            print(f"{name}\t{len(where)} files\t{', '.join(where[:3])}")
        print(f"{len(found)} function names outside the scheme, neither renamed nor kept")
        return 1 if found else 0
    # Which old names occur, and where; which new names exist already.
    existing = existing_identifiers(root, all_files)
    warnings = []
    live = []
    for r in renames:
        where = [f for f in existing.get(r.old, ()) if r.applies_to(f)]
        if not where:
            continue  # renamed already, or gone since the list was written
        live.append(r)
        clash = existing.get(r.new)
        if clash and not r.shared:
            sample = ", ".join(sorted(clash)[:3])
            warnings.append(f"{r.old} -> {r.new}: {r.new} exists already ({sample})")
    by_new = {}
    for r in live:
        by_new.setdefault(r.new, []).append(r)
    for new, group in sorted(by_new.items()):
        if len(group) > 1 and not all(r.shared for r in group):
            olds = ", ".join(r.old for r in group)
            warnings.append(f"{olds} all become {new}")
    for w in warnings:
        print("warning: " + w, file=sys.stderr)
    if live and len(warnings) * 2 > len(live):
        print("note: most new names exist already: the tree looks partly renamed (an earlier "
              "run merged); check each warning's files for a real clash", file=sys.stderr)

    moves = {} if args.files else file_moves(live, all_files)
    for old, new in sorted(moves.items()):
        if os.path.exists(os.path.join(root, new)):
            print(f"error: cannot move {old}: {new} exists; nothing changed", file=sys.stderr)
            return 2
    changed = []
    totals = {}
    for path in files:
        mapping = mapping_for(live, path)
        text = _read(root, path)
        new, counts = rename_text(text, mapping) if mapping else (text, {})
        new = rewrite_include_lines(new, moves)
        for k, v in counts.items():
            totals[k] = totals.get(k, 0) + v
        if new != text:
            changed.append(path)
            if not args.dry_run:
                _write(root, path, new)
    cmake_changed = []
    if moves:
        for path in tracked_cmake_lists(root, use_git):
            text = _read(root, path)
            new = rewrite_cmake(text, moves)
            if new != text:
                cmake_changed.append(path)
                if not args.dry_run:
                    _write(root, path, new)
        for old, new in sorted(moves.items()):
            if args.dry_run:
                continue
            if use_git:
                subprocess.run(["git", "mv", old, new], cwd=root, check=True)
            else:
                os.rename(os.path.join(root, old), os.path.join(root, new))

    if args.clang_format and not args.dry_run:
        touched = sorted({moves.get(p, p) for p in changed} | set(moves.values()))
        if touched:
            subprocess.run(["clang-format", "-i", *touched], cwd=root, check=True)

    if args.verbose:
        for r in live:
            print(f"{r.old} -> {r.new}: {totals.get(r.old, 0)} uses")
    verb = "would change" if args.dry_run else "changed"
    print(f"{len(live)} of {len(renames)} names found; {verb} {len(changed)} source files, "
          f"{len(cmake_changed)} CMake files, moved {len(moves)} files; "
          f"{len(warnings)} warnings")
    for old, new in sorted(moves.items()):
        print(f"  {old} -> {new}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

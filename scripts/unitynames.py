#!/usr/bin/env python3
"""Names that two files of one unity folder both keep to themselves.

The unity build compiles a folder's .cpp files together in batches that change as files come
and go, so two files of a folder must not both define a helper of one name in an anonymous
namespace, as a file-scope static, or as a namespace-scope const (internal linkage all three).
This reads the folders the build batches (the list CMake writes: one line a folder, its files
after it, separated by ";") and names every such pair, without compiling anything.

It sees declarations only where they are plain (a class, an alias, a variable, a function at
the top of a namespace); what it cannot tell it leaves out. A build with every folder in one
batch (scripts/unitycheck.sh) is the whole check.

A file's own name that a header of the project (under SOURCE_ROOT) declares in the same
namespace meets it as well, wherever the header is included in the batch.

Usage: unitynames.py LIST_FILE [SOURCE_ROOT]
"""

import os
import re
import sys
from collections import defaultdict

TOKEN = re.compile(r'[A-Za-z_]\w*|::|\S')
KEYWORDS = {
    'alignas', 'auto', 'bool', 'char', 'char16_t', 'char32_t', 'char8_t', 'class', 'const',
    'consteval', 'constexpr', 'constinit', 'decltype', 'double', 'enum', 'explicit', 'extern',
    'float', 'inline', 'int', 'long', 'mutable', 'noexcept', 'operator', 'short', 'signed',
    'static', 'struct', 'template', 'thread_local', 'typename', 'union', 'unsigned', 'using',
    'virtual', 'void', 'volatile', 'wchar_t', 'requires',
}


def strip(text):
    """The text without comments, literals and preprocessor lines (each kept as a blank)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == '#':
            # A directive, with its continued lines.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    i += 1
                i += 1
            continue
        if c == '\n':
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 1
            continue
        if text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
            out.append(' ')
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            end = text.find(')' + raw.group(1) + '"', i + raw.end())
            i = n if end < 0 else end + len(raw.group(1)) + 2
            out.append(' 0 ')
            continue
        if c in '"\'':
            # A digit separator (1'000) is no literal; a prefix (u'x') is.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                start = i
                while start > 0 and (text[start - 1].isalnum() or text[start - 1] in '_.'):
                    start -= 1
                if text[start].isdigit():
                    i += 1
                    continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            out.append(' 0 ')
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def skip_group(tokens, i, open_, close):
    """The index after the group that opens at tokens[i]."""
    depth = 0
    while i < len(tokens):
        if tokens[i] == open_:
            depth += 1
        elif tokens[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(tokens, i):
    """The index after the template argument list that opens at tokens[i] ("<")."""
    depth = 0
    while i < len(tokens):
        t = tokens[i]
        if t == '(':
            i = skip_group(tokens, i, '(', ')')
            continue
        if t == '<':
            depth += 1
        elif t == '>':
            depth -= 1
            if depth == 0:
                return i + 1
        elif t in ';{}':
            return i
        i += 1
    return i


def parameter_types(tokens):
    """A function's parameter list (the tokens inside its parentheses) without the names and
    default values, as the compiler compares two declarations."""
    params, current, depth = [], [], 0
    for t in tokens + [',']:
        if t in '(<[{':
            depth += 1
        elif t in ')>]}':
            depth -= 1
        if t == ',' and depth == 0:
            if '=' in current:
                current = current[:current.index('=')]
            if len(current) >= 2 and re.match(r'[A-Za-z_]\w*$', current[-1]) and current[-1] not in KEYWORDS \
                    and current[-2] not in ('::', 'const', 'volatile'):
                current = current[:-1]
            params.append(' '.join(current))
            current = []
        else:
            current.append(t)
    return tuple(p for p in params if p not in ('', 'void'))


def declaration(decl, end):
    """What a namespace-scope declaration introduces: (name, kind, detail, file-local by itself),
    or None when the tokens are no plain declaration. Two declarations of one name clash unless
    both are functions of other parameters or both aliases of the same type."""
    if not decl:
        return None
    if decl[0] == 'template':
        if len(decl) > 1 and decl[1] == '<':
            decl = decl[skip_angles(decl, 1):]
        else:
            return None  # an explicit instantiation
    if not decl or decl[0] in ('static_assert', 'friend', 'extern', 'namespace', 'typedef'):
        return None
    if decl[0] == 'using':
        if len(decl) >= 3 and decl[2] == '=' and re.match(r'[A-Za-z_]\w*$', decl[1]):
            return decl[1], 'alias', ' '.join(decl[3:]), True
        return None
    for k, t in enumerate(decl[:3]):
        if t in ('class', 'struct', 'union', 'enum'):
            j = k + 1
            if j < len(decl) and decl[j] in ('class', 'struct'):
                j += 1
            if j < len(decl) and re.match(r'[A-Za-z_]\w*$', decl[j]) and decl[j] not in KEYWORDS:
                if end == ';' and (len(decl) == j + 1 or decl[j + 1] == ':'):
                    return None  # declared only: its definition stands elsewhere
                return decl[j], 'type', '', True
            return None
    local = 'static' in decl[:4] or (('const' in decl[:3] or 'constexpr' in decl[:3]) and 'inline' not in decl[:3])
    # The name stands before the first "(", "=", "{" or "[" outside a template's arguments.
    i = 0
    previous = None
    while i < len(decl):
        t = decl[i]
        if t == '<' and previous and re.match(r'[A-Za-z_]\w*$', previous):
            i = skip_angles(decl, i)
            previous = '>'
            continue
        if t in ('(', '=', '{', '[', ';', ':'):
            break
        if t == 'operator':
            return None
        previous = t
        i += 1
    if previous is None or not re.match(r'[A-Za-z_]\w*$', previous) or previous in KEYWORDS:
        return None
    if i >= 2 and decl[i - 2] == '::':
        return None  # a member defined out of its class
    if i < len(decl) and decl[i] == '(':
        if previous.isupper():
            return None  # a macro's use (TEST_F, Q_DECLARE_METATYPE, ...)
        end = skip_group(decl, i, '(', ')')
        # "T name(args);" with a value in the parentheses is a variable; a function's
        # parameters stand where its body or its end follows.
        return previous, 'function', parameter_types(decl[i + 1:end - 1]), local
    return previous, 'variable', '', local


def clash(a, b):
    if a[0] == 'function' and b[0] == 'function':
        return a[1] == b[1]
    if a[0] == 'alias' and b[0] == 'alias':
        return a[1] != b[1]
    return True


def file_local_names(text, everything=False):
    """What a file defines for itself at the top of its namespaces (with everything, all it
    declares there): (namespace, name) -> a set of (kind, detail, in an anonymous namespace)."""
    tokens = TOKEN.findall(strip(text))
    names = defaultdict(set)
    scopes = []  # for each open brace: ('anon', ''), ('named', its name) or ('block', '')
    decl = []

    def record(end):
        found = declaration(decl, end)
        anonymous = any(kind == 'anon' for kind, _ in scopes)
        if found and (everything or found[3] or anonymous):
            where = '::'.join(name for kind, name in scopes if kind == 'named')
            names[(where, found[0])].add((found[1], found[2], anonymous))

    i = 0
    while i < len(tokens):
        t = tokens[i]
        at_namespace = all(kind != 'block' for kind, _ in scopes)
        if t == 'namespace' and at_namespace and not decl:
            j = i + 1
            while j < len(tokens) and (re.match(r'[A-Za-z_]\w*$', tokens[j]) or tokens[j] == '::'):
                j += 1
            if j < len(tokens) and tokens[j] == '{':
                scopes.append(('anon', '') if j == i + 1 else ('named', ''.join(tokens[i + 1:j])))
                i = j + 1
                continue
            while i < len(tokens) and tokens[i] != ';':
                i += 1  # an alias of a namespace
            i += 1
            continue
        if t == 'extern' and at_namespace and not decl and i + 2 < len(tokens) and tokens[i + 1] == '0' \
                and tokens[i + 2] == '{':
            scopes.append(('linkage', ''))  # extern "C" { ... }: no scope of its own
            i += 3
            continue
        if t == '{':
            if at_namespace and decl:
                record('{')
                decl = []
            scopes.append(('block', ''))
            i += 1
            continue
        if t == '}':
            if scopes:
                scopes.pop()
            if all(kind != 'block' for kind, _ in scopes):
                decl = []
            i += 1
            continue
        if not at_namespace:
            i += 1
            continue
        if t == ';':
            record(';')
            decl = []
            i += 1
            continue
        if t == '(' and decl:
            # A declarator's parameters or a macro's arguments, whole.
            end = skip_group(tokens, i, '(', ')')
            decl.extend(tokens[i:end])
            i = end
            if decl[0].isupper() and len(decl) >= 2 and decl[1] == '(' and (i >= len(tokens) or tokens[i] != '{'):
                decl = []  # a macro used alone (Q_DECLARE_METATYPE(X))
            continue
        decl.append(t)
        i += 1
    return names


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


class Headers:
    """The project's headers under root: what each declares and which it includes."""

    def __init__(self, root):
        self.root = root
        self.names = {}
        self.includes = {}

    def _read(self, path):
        if path not in self.includes:
            with open(path, encoding='utf-8', errors='replace') as source:
                text = source.read()
            self.includes[path] = self._resolve(path, INCLUDE.findall(text))
            self.names[path] = file_local_names(text, everything=True) if path.endswith('.h') else {}
        return self.includes[path]

    def _resolve(self, path, included):
        found = []
        for name in included:
            for base in (self.root, os.path.dirname(path)):
                candidate = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(candidate):
                    found.append(candidate)
                    break
        return found

    def reachable(self, files):
        """Every project header the files include, however deep."""
        seen, pending = set(), list(files)
        while pending:
            for header in self._read(pending.pop()):
                if header not in seen:
                    seen.add(header)
                    pending.append(header)
        return seen


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    headers = Headers(os.path.abspath(sys.argv[2])) if len(sys.argv) == 3 else None
    clashes = []
    with open(sys.argv[1], encoding='utf-8') as listing:
        for line in listing:
            files = [f for f in line.strip().split(';') if f.endswith('.cpp')]
            holders = defaultdict(list)  # (namespace, name) -> [(file, kinds)]
            for path in files:
                with open(path, encoding='utf-8', errors='replace') as source:
                    for key, kinds in file_local_names(source.read()).items():
                        holders[key].append((path, kinds))
            for (where, name), held in sorted(holders.items()):
                clashing = set()
                for a in range(len(held)):
                    for b in range(a + 1, len(held)):
                        if any(clash(x, y) for x in held[a][1] for y in held[b][1]):
                            clashing.update((held[a][0], held[b][0]))
                if clashing:
                    clashes.append(((where + '::' if where else '') + name, sorted(clashing)))
            if not headers:
                continue
            # A name of a file's anonymous namespace meets the same name of a header that
            # another file of the batch includes, or the file itself.
            for header in sorted(headers.reachable(files)):
                for key, declared in headers.names[header].items():
                    for path, kinds in holders.get(key, ()):
                        if any(x[2] and clash(x, y) for x in kinds for y in declared):
                            where, name = key
                            clashes.append(((where + '::' if where else '') + name, [path, header]))
    for name, paths in clashes:
        print('"%s" is defined for itself by each of: %s' % (name, ', '.join(paths)))
    if clashes:
        print('Each must compile beside any other file of its folder (unity batches): give the helpers '
              'names of their own.')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""What each library costs in the browser's wasm: the bytes of its functions' code, raw and as
Brotli compresses them alone (a share of the download, not what dropping it would save exactly,
which Brotli's context spreads over the rest).

  tools/web/wasm-libraries.py WASM LIBRARIES_PREFIX GAME_BUILD EMSCRIPTEN_CACHE

WASM must keep its function names: build it with WASM_NAMES=1 tools/web/build-web.sh ... (the
wasm is then in OUT-work/cmake/bin). A function belongs to the first library that defines it, in
the order below; what none defines (emscripten's glue) is "other".
"""
import collections
import glob
import os
import subprocess
import sys


def leb(b, i):
    r = s = 0
    while True:
        x = b[i]
        i += 1
        r |= (x & 0x7F) << s
        s += 7
        if not x & 0x80:
            return r, i


def functions(path):
    """(name, body bytes) of each function defined in the wasm, from its code and name sections."""
    b = open(path, 'rb').read()
    i, imported, bodies, names = 8, 0, [], {}
    while i < len(b):
        sid = b[i]
        size, i = leb(b, i + 1)
        end = i + size
        if sid == 2:  # imports: functions among them shift the indices
            n, j = leb(b, i)
            for _ in range(n):
                for _ in range(2):
                    length, j = leb(b, j)
                    j += length
                kind = b[j]
                j += 1
                if kind == 0:
                    _, j = leb(b, j)
                    imported += 1
                elif kind == 1:
                    j += 1
                    flags, j = leb(b, j)
                    _, j = leb(b, j)
                    if flags & 1:
                        _, j = leb(b, j)
                elif kind == 2:
                    flags, j = leb(b, j)
                    _, j = leb(b, j)
                    if flags & 1:
                        _, j = leb(b, j)
                elif kind == 3:
                    j += 2
        elif sid == 10:
            n, j = leb(b, i)
            for _ in range(n):
                length, j = leb(b, j)
                bodies.append(b[j:j + length])
                j += length
        elif sid == 0:
            length, j = leb(b, i)
            if b[j:j + length] == b'name':
                j += length
                while j < end:
                    sub = b[j]
                    sub_size, j = leb(b, j + 1)
                    sub_end = j + sub_size
                    if sub == 1:
                        n, j = leb(b, j)
                        for _ in range(n):
                            index, j = leb(b, j)
                            length, j = leb(b, j)
                            names[index] = b[j:j + length].decode('utf8', 'replace')
                            j += length
                    j = sub_end
        i = end
    if not names:
        sys.exit(path + ' keeps no function names: build it with WASM_NAMES=1')
    return [(names.get(k + imported, '?'), body) for k, body in enumerate(bodies)]


def defined(lib):
    out = subprocess.run(['llvm-nm', '-C', '--defined-only', lib], capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        parts = line.split(' ', 2)
        if len(parts) == 3 and parts[1] in 'TtWw':
            yield parts[2]


def brotli(data):
    return len(subprocess.run(['brotli', '-q', '11', '-c'], input=data,
                              capture_output=True).stdout)


def main():
    wasm, prefix, game, cache = sys.argv[1:5]
    system = os.path.join(cache, 'sysroot/lib/wasm32-emscripten')
    lib = lambda name: os.path.join(prefix, 'lib', name)
    groups = [
        ('the game and its engine', glob.glob(os.path.join(game, '**/*.a'), recursive=True) +
         glob.glob(os.path.join(game, 'CMakeFiles/**/*.o'), recursive=True)),
        ('SQLite (the preference store)', [lib('libsqlite3.a')]),
        ('PCRE2 (the name and e-mail checks)', [lib('libpcre2-8.a')]),
        ('HarfBuzz (text shaping)', [lib('libharfbuzz.a')]),
        ('FreeType (glyphs)', [lib('libfreetype.a')]),
        ('SDL2 (events, surfaces, sound device)', [lib('libSDL2.a')]),
        ('SDL2_ttf (text)', [lib('libSDL2_ttf.a')]),
        ('SDL2_mixer (sound, Ogg Vorbis)', [lib('libSDL2_mixer.a')]),
        ('libpng (the shared picture)', [lib('libpng16.a')]),
        ('zlib', [lib('libz.a')]),
        ('libc++ and libc++abi', glob.glob(os.path.join(system, 'libc++*.a'))),
        ('libc, malloc, compiler-rt', [os.path.join(system, n) for n in
                                       ('libc.a', 'libdlmalloc.a', 'libcompiler_rt.a',
                                        'libstubs.a', 'libc_rt_wasm.a')]),
    ]
    owner = {}
    for name, libs in groups:
        for path in libs:
            if os.path.exists(path):
                for symbol in defined(path):
                    owner.setdefault(symbol, name)
    raw, code = collections.Counter(), collections.defaultdict(list)
    for name, body in functions(wasm):
        group = owner.get(name, 'other (emscripten\'s glue, templates)')
        raw[group] += len(body)
        code[group].append(body)
    total = sum(raw.values())
    print('| library | code | share | Brotli alone |\n|---|---|---|---|')
    for group, n in raw.most_common():
        print(f'| {group} | {n / 1e3:.0f} kB | {100 * n / total:.0f} % | '
              f'{brotli(b"".join(code[group])) / 1e3:.0f} kB |')
    print(f'| all code | {total / 1e3:.0f} kB | | {brotli(b"".join(b for l in code.values() for b in l)) / 1e3:.0f} kB |')


main()

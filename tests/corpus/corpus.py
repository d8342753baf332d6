#!/usr/bin/env python3
"""The byte-identity corpus: a few hundred key scripts played headless, each output digested.

    corpus.py CONQUEST SCRIPTED_KEYS EXPECTED [--update] [--jobs N] [--keep DIR]

The scripts are the repository's (tests/data, examples, the game fuzz corpus), the scripted
human's games for seeds 0..299 (written by SCRIPTED_KEYS), a third and two thirds of each of the
first hundred, and 100 scripts of random keys from a fixed generator. Each is played by CONQUEST
with --dump, --screenshot and --transcript; a line of EXPECTED holds, for one script, the digest
of the script itself, the exit status, and the SHA-256 of the dump, of the screenshot's decoded
pixels (so that a different compressor setting that keeps the picture passes) and of the
transcript. Without --update the digests are compared with EXPECTED and every difference is
printed with the column that moved; exit status 1 when any differs. With --update EXPECTED is
written anew (only the columns given with --columns, default all).
"""
import argparse
import concurrent.futures
import hashlib
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COLUMNS = ["script", "status", "dump", "pixels", "transcript"]


def png_pixels(path):
    """The digest of a PNG's header, palette and unfiltered scanlines (not its compressed bytes)."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "not-a-png"
    pos, header, palette, compressed = 8, None, b"", bytearray()
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = body
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour = struct.unpack(">IIBB", header[:10])
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(bytes(compressed))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 2 and step >= 1:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
            kind = 0
        for x in (range(stride) if kind else ()):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[x] = (line[x] + pred) & 255
        rows.append(bytes(line))
        previous = line
    digest = hashlib.sha256(header[:10] + palette)
    for row in rows:
        digest.update(row)
    return digest.hexdigest()


def file_digest(path):
    if not os.path.exists(path):
        return "none"
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def make_scripts(folder, scripted_keys):
    """Writes the corpus's scripts into folder and returns their names, sorted."""
    for source in ("tests/data", "examples", "tools/fuzz/corpus/game"):
        for name in sorted(os.listdir(os.path.join(TOP, source))):
            if name.endswith(".keys"):
                shutil.copy(os.path.join(TOP, source, name), folder)
    subprocess.run([scripted_keys, folder] + [str(seed) for seed in range(300)], check=True,
                   stdout=subprocess.DEVNULL)
    for seed in range(100):
        with open(os.path.join(folder, f"seed-{seed}.keys"), "rb") as file:
            whole = file.read()
        for part, fraction in (("third", 1 / 3), ("two-thirds", 2 / 3)):
            with open(os.path.join(folder, f"seed-{seed}-{part}.keys"), "wb") as file:
                file.write(whole[:int(len(whole) * fraction)])
    keys = list("0123456789,.-FAPMRYN ") + ["\n"] * 6 + ["\b", "\x1b", "{up}", "{f1}", "a", "x"]
    rng = random.Random(23)
    for n in range(100):
        # Each starts with a seed and the fast game, so that most reach the board.
        text = f"{rng.randrange(0, 1000)}\nF " + "".join(
            rng.choice(keys) for _ in range(rng.randrange(0, 600)))
        with open(os.path.join(folder, f"random-{n}.keys"), "w") as file:
            file.write(text)
    return sorted(name for name in os.listdir(folder) if name.endswith(".keys"))


def play(conquest, folder, out, name):
    stem = os.path.join(out, name[:-5])
    result = subprocess.run(
        [conquest, "--headless", "--keys", os.path.join(folder, name), "--dump", stem + ".json",
         "--screenshot", stem + ".png", "--transcript", stem + ".txt", "--max-cycles", "2000"],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pixels = png_pixels(stem + ".png") if os.path.exists(stem + ".png") else "none"
    return [name, file_digest(os.path.join(folder, name)), str(result.returncode),
            file_digest(stem + ".json"), pixels, file_digest(stem + ".txt")]


def read_expected(path):
    table = {}
    if os.path.exists(path):
        with open(path) as file:
            for line in file:
                fields = line.split()
                if len(fields) == len(COLUMNS) + 1 and not line.startswith("#"):
                    table[fields[0]] = fields[1:]
    return table


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("conquest")
    parser.add_argument("scripted_keys")
    parser.add_argument("expected")
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--columns", default=",".join(COLUMNS))
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    parser.add_argument("--keep", help="keep the scripts and outputs in this folder")
    args = parser.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix="conquest-corpus-")
    scripts, out = os.path.join(work, "scripts"), os.path.join(work, "out")
    os.makedirs(scripts, exist_ok=True)
    os.makedirs(out, exist_ok=True)
    try:
        names = make_scripts(scripts, args.scripted_keys)
        with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
            rows = list(pool.map(play, [args.conquest] * len(names), [scripts] * len(names),
                                 [out] * len(names), names))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    expected = read_expected(args.expected)
    if args.update:
        chosen = set(args.columns.split(","))
        with open(args.expected + ".new", "w") as file:
            file.write("# name " + " ".join(COLUMNS) + "\n")
            for row in rows:
                old = expected.get(row[0])
                fields = [row[1 + i] if (COLUMNS[i] in chosen or old is None) else old[i]
                          for i in range(len(COLUMNS))]
                file.write(" ".join([row[0]] + fields) + "\n")
        os.replace(args.expected + ".new", args.expected)
        print(f"corpus: {len(rows)} scripts written to {args.expected}")
        return 0
    differ = 0
    for row in rows:
        old = expected.get(row[0])
        if old is None:
            print(f"corpus: {row[0]}: not in {args.expected}")
            differ += 1
            continue
        moved = [COLUMNS[i] for i in range(len(COLUMNS)) if old[i] != row[1 + i]]
        if moved:
            print(f"corpus: {row[0]}: {', '.join(moved)} differ")
            differ += 1
    missing = set(expected) - {row[0] for row in rows}
    for name in sorted(missing):
        print(f"corpus: {name}: expected but not played")
        differ += 1
    print(f"corpus: {len(rows)} scripts, {differ} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())

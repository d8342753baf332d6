"""The module's games equal the native program's, key for key, on the byte-identity corpus.

Each script of tests/corpus is played by the native program (dump and transcript), by
play_scripts on threads, and by a stepped game given the script's keys in pieces of random
lengths, as a bot would answer; the dumps and transcripts must be the same bytes. A script the
program refuses (exit status 2) must be refused by the module too.
"""
import concurrent.futures
import importlib.util
import os
import random
import subprocess
import tempfile

import conquest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAX_CYCLES = 2000


def corpus_module():
    plan = importlib.util.spec_from_file_location(
        "corpus", os.path.join(TOP, "tests", "corpus", "corpus.py"))
    module = importlib.util.module_from_spec(plan)
    plan.loader.exec_module(module)
    return module


def play_native(binary, folder, name):
    stem = os.path.join(folder, name[:-5])
    result = subprocess.run(
        [binary, "--headless", "--keys", os.path.join(folder, name), "--dump", stem + ".json",
         "--transcript", stem + ".txt", "--max-cycles", str(MAX_CYCLES)],
        stdin=subprocess.DEVNULL, capture_output=True)
    if result.returncode != 0:
        return result.returncode, None, None
    with open(stem + ".json") as dump, open(stem + ".txt") as transcript:
        return 0, dump.read(), transcript.read()


def stepped(keys_text, rng):
    """The game given its keys a few at a time; a key is never split ({up}, CR LF)."""
    pieces, k = [], 0
    while k < len(keys_text):
        n = rng.randint(1, 12)
        end = min(len(keys_text), k + n)
        while end < len(keys_text) and (keys_text[end - 1] in "{\r" or
                                        "{" in keys_text[k:end].split("}")[-1]):
            end += 1
        pieces.append(keys_text[k:end])
        k = end
    game = conquest.Game(pieces[0] if pieces else "", max_cycles=MAX_CYCLES)
    for piece in pieces[1:]:
        if game.over:
            break
        game.answer(piece)
    return game.dump(), game.transcript()


def test_the_corpus_plays_the_same_in_the_module(conquest_binary, scripted_keys):
    corpus = corpus_module()
    with tempfile.TemporaryDirectory() as work:
        names = corpus.make_scripts(work, scripted_keys)
        assert len(names) > 600
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            natives = list(pool.map(lambda n: play_native(conquest_binary, work, n), names))
        texts = []
        for name in names:
            with open(os.path.join(work, name), "rb") as file:
                texts.append(file.read().decode("latin-1"))

    valid = [k for k, (status, _, _) in enumerate(natives) if status == 0]
    refused = [k for k, (status, _, _) in enumerate(natives) if status != 0]
    for k in refused:
        assert natives[k][0] == 2, names[k]
        try:
            conquest.Game(texts[k])
        except ValueError:
            continue
        raise AssertionError(f"{names[k]}: the program refuses it, the module does not")

    batch = conquest.play_scripts([texts[k] for k in valid], max_cycles=MAX_CYCLES,
                                  transcripts=True, threads=4)
    rng = random.Random(30)
    differ = []
    for k, (dump, transcript) in zip(valid, batch):
        expected = natives[k][1:]
        if (dump, transcript) != expected:
            differ.append(f"{names[k]}: play_scripts")
        if stepped(texts[k], rng) != expected:
            differ.append(f"{names[k]}: stepped")
    assert not differ, differ[:10]
    assert len(valid) > 600

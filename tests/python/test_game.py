"""The module's game: answers, refusals, the end, bad keys, games on threads, the odds."""
import json
import os
import random
import subprocess
import threading
import time

import pytest

import conquest
from conquest import policies

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")


def native(binary, keys, *options):
    """The native program's dump for a key script."""
    return subprocess.run([binary, "--headless", "--dump", "-", *options], input=keys.encode(),
                          capture_output=True, check=True).stdout.decode()


def greedy_game(seed, max_cycles=400):
    game = conquest.Game.from_seed(seed, max_cycles=max_cycles)
    rng = random.Random(seed)
    while not game.over:
        game.answer(policies.greedy(game, rng))
    return game


def test_answers_step_the_game_as_its_keys_do(conquest_binary):
    game = conquest.Game()
    assert game.question == "seed" and game.cycle == 0 and not game.over
    assert game.answer("0\n") == "speed"
    assert game.answer("F") == "anyKey"
    assert game.answer(" ") == "placement"
    assert game.accepts["line"] and game.pool == 4
    game.answer("30,4\n")
    assert game.question == "actionMenu" and game.armies(30) >= 4 and game.owner(30) == "human"
    game.answer("P")
    assert game.question == "placement" and game.cycle == 2
    assert game.keys == "0\nF 30,4\nP"
    assert game.ending == "keysExhausted" and game.winner is None
    assert game.dump() == native(conquest_binary, game.keys)
    state = game.state()
    assert len(state["rows"]) == 25 and len(state["world"]) == 44
    assert [tuple(map(float, (r["owner"], r["armies"]))) for r in state["world"]] == game.world()
    lines = game.log()
    assert lines[-1]["kind"] == "message" and lines[-1]["open"]
    assert "TROOPS TO ADD" in lines[-1]["text"]
    # Each computer's attack told whole at its end, in a note for a listener alone.
    assert [line["text"] for line in lines if line["for_listeners"]] == [
        "SOVIET BLOCK attacks 14, yours, from 13 with 7 against 4 and breaks off at 4 against 1",
        "COMMON MARKET attacks 16, yours, from 17 with 10 against 4 and breaks off at 5 against 1",
    ]


def test_a_refused_answer_leaves_the_question_with_its_reason():
    game = conquest.Game.from_seed(0)
    theirs = next(c for c in range(1, 44) if game.owner(c) != "human")
    game.answer(f"{theirs},4\n")
    assert game.question == "placement"
    assert game.refusal == "THAT IS NOT YOUR COUNTRY"
    mine = game.countries("human")[0]
    game.answer(f"{mine},4\n")
    assert game.question == "actionMenu" and game.refusal == ""


def test_a_finished_game_takes_no_answer(conquest_binary):
    with open(os.path.join(DATA, "seed0_market_wins.keys")) as file:
        keys = file.read()
    game = conquest.Game(keys)
    assert game.over and game.ending == "victory" and game.winner == "commonMarket"
    assert game.question is None and game.accepts is None
    with pytest.raises(RuntimeError, match="ended"):
        game.answer("P")
    assert game.dump() == native(conquest_binary, keys)
    assert game.transcript().endswith("# THE COMMON MARKET HAS WON IN CYCLE " +
                                      str(game.cycle) + "\n")


@pytest.mark.parametrize("keys, position", [("0\n{nope}", 3), ("0\nF\x01", 4)])
def test_keys_that_are_no_key_script_are_refused(keys, position):
    with pytest.raises(ValueError, match=f"byte {position}|position {position}"):
        conquest.Game(keys)
    game = conquest.Game.from_seed(1)
    with pytest.raises(ValueError):
        game.answer(keys)
    assert game.question == "placement" and game.keys == "1\nF "
    with pytest.raises(ValueError):
        conquest.play_scripts(["0\n", keys])


def test_a_closed_game_says_so():
    with conquest.Game.from_seed(2) as game:
        assert game.question == "placement"
    assert repr(game) == "<conquest.Game closed>"
    with pytest.raises(RuntimeError, match="closed"):
        game.answer("P")


def test_bad_limits_are_refused():
    with pytest.raises(ValueError, match="max_cycles"):
        conquest.Game("", max_cycles=0)
    with pytest.raises(ValueError, match="threads"):
        conquest.play_scripts([""], threads=-1)


def test_a_cycle_limit_ends_the_game(conquest_binary):
    game = conquest.Game.from_seed(3, max_cycles=2)
    while not game.over:
        game.answer("P" if game.question == "actionMenu" else f"{game.countries('human')[0]},"
                    f"{game.pool:g}\n")
    assert game.ending == "cycleLimit" and game.winner is None
    assert game.dump() == native(conquest_binary, game.keys, "--max-cycles", "2")


def test_games_on_threads_equal_games_played_one_by_one():
    seeds = list(range(12))
    alone = {seed: greedy_game(seed).dump() for seed in seeds}
    together = {}

    def play(chosen):
        for seed in chosen:
            together[seed] = greedy_game(seed).dump()

    threads = [threading.Thread(target=play, args=(seeds[k::4],)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert together == alone


def test_a_game_answered_on_two_threads_at_once_refuses_the_second():
    game = conquest.Game.from_seed(5)
    errors = []
    barrier = threading.Barrier(2)

    def answer(keys):
        barrier.wait()
        try:
            for _ in range(200):
                if game.over:
                    break
                game.answer(keys if game.question != "placement" else
                            f"{game.countries('human')[0]},{game.pool:g}\n")
        except RuntimeError as error:
            errors.append(str(error))

    threads = [threading.Thread(target=answer, args=("P",)) for _ in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    # Whichever thread was refused was told so; the game itself is whole either way.
    assert all("another answer" in error or "ended" in error for error in errors)
    assert json.loads(game.dump())["ended"] in ("keysExhausted", "victory", "cycleLimit")


def test_games_play_on_threads_with_the_lock_released(conquest_binary):
    scripts = [greedy_game(seed).keys for seed in range(8)]
    assert conquest.play_scripts(scripts[:3], threads=2) == [
        native(conquest_binary, s) for s in scripts[:3]]
    ticks, done = [], threading.Event()

    def count():
        while not done.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.001)

    counter = threading.Thread(target=count)
    counter.start()
    # Long enough a call to see the other thread run during it, on however fast a machine.
    for count in (2000, 8000, 32000):
        time.sleep(0.01)
        began = time.monotonic()
        conquest.play_scripts(scripts * 50, threads=1)
        conquest.default_policy_games(0, count, threads=1)
        ended = time.monotonic()
        if ended - began > 0.15:
            break
    done.set()
    counter.join()
    assert any(began + 0.01 < tick < ended - 0.01 for tick in ticks)


@pytest.mark.parametrize("attackers, defenders", [(9, 4), (1, 1), (3, 7), (1500, 2)])
def test_the_odds_are_the_programs(conquest_binary, attackers, defenders):
    line = subprocess.run([conquest_binary, "--odds", str(attackers), str(defenders)],
                          capture_output=True, check=True, text=True).stdout
    expected = json.loads(line)
    odds = conquest.odds(attackers, defenders)
    assert odds["status"] == "odds"
    for field in ("win", "attackersLeftIfWon", "defendersLeftIfLost"):
        if expected[field] is None:
            assert odds[field] is None
        else:
            assert round(odds[field], 10) == expected[field]


def test_no_odds_for_fractions_or_too_many():
    assert conquest.odds(2.5, 1)["status"] == "notWhole"
    assert conquest.odds(1600, 1)["win"] is None


def test_every_question_says_what_it_accepts():
    for name in conquest.QUESTIONS:
        info = conquest.question_info(name)
        assert info["name"] == name and info["words"] and info["keys"]
    assert not conquest.question_info("actionMenu")["line"]
    assert [k["key"] for k in conquest.question_info("goAgain")["keys"]] == ["Y", "N"]
    with pytest.raises(ValueError):
        conquest.question_info("nothing")


def test_the_version_is_the_programs(conquest_binary):
    line = subprocess.run([conquest_binary, "--version"], capture_output=True, text=True,
                          check=True).stdout
    assert conquest.__version__ in line


def test_the_map_tables():
    assert len(conquest.NEIGHBOURS) == 44 and conquest.NEIGHBOURS[1] == (2, 20)
    assert all(c in conquest.NEIGHBOURS[n] for c in range(1, 44) for n in conquest.NEIGHBOURS[c])
    assert sorted(c for members, _ in conquest.CONTINENTS for c in members) == list(range(1, 44))

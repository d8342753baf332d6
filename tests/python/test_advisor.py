"""The advisor through the module: playouts, advice, seed ratings, the default policy's games."""
import json
import random
import subprocess

import pytest

import conquest
from conquest import policies, survey
from conquest.survey import SurveyPlan


def test_the_advice_is_its_playouts_summed():
    keys = "4\nF "
    advice = conquest.advise(keys, 40, advisor_seed=9, threads=3)
    assert advice[0]["byPolicy"] and [a["keys"] for a in advice] == [
        c["keys"] for c in conquest.candidates(keys)]
    for candidate in advice[:2]:
        wins = sum(conquest.playout(keys, candidate["keys"], conquest.playout_seed(9, i))[0]
                   for i in range(40))
        assert candidate["chance"]["wins"] == wins and candidate["chance"]["playouts"] == 40
    game = conquest.Game(keys)
    assert game.advise(40, advisor_seed=9, threads=1) == advice


def test_advice_needs_a_question_of_the_turn():
    with pytest.raises(ValueError):
        conquest.advise("", 10)
    with pytest.raises(ValueError):
        conquest.candidates("0\n{nope}")


def test_a_rating_does_not_depend_on_the_threads():
    one = conquest.rate_seed(12, 300, advisor_seed=5, threads=1)
    assert conquest.rate_seed(12, 300, advisor_seed=5, threads=4) == one
    assert one["playouts"] == 300 and one["low"] <= one["chance"] <= one["high"]


def test_a_rating_survey_gives_each_seeds_rating(tmp_path):
    plan = SurveyPlan(first=3, stop=9, rate=True, playouts=64, advisor_seed=2)
    figures = survey.run_local(plan, chunk=4)
    expected = [conquest.rate_seed(s, 64, advisor_seed=2, threads=2) for s in range(3, 9)]
    assert [(s["seed"], s["wins"], s["trials"]) for s in figures["seeds"]] == [
        (s, e["wins"], 64) for s, e in zip(range(3, 9), expected)]
    assert figures["games"] == 6 * 64
    table = tmp_path / "seeds.json"
    result = subprocess.run(
        ["/usr/bin/python3", "-m", "conquest.survey", "--rate", "--seeds", "3:9", "--playouts",
         "64", "--advisor-seed", "2", "--workers", "2", "--chunk", "2", "--quiet", "--table",
         str(table)],
        capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    rows = json.loads(table.read_text())["seeds"]
    assert [(r["seed"], r["wins"]) for r in rows] == [(s, e["wins"]) for s, e in
                                                     zip(range(3, 9), expected)]
    assert all(r["difficulty"] in ("easy", "medium", "hard") for r in rows)


def test_the_program_rates_seeds_and_advises_alike(conquest_binary, tmp_path):
    for seed in (0, 21):
        line = subprocess.run([conquest_binary, "--rate-seed", str(seed), "--playouts", "300"],
                              capture_output=True, text=True, check=True).stdout
        program = json.loads(line)
        mine = conquest.rate_seed(seed, 300)
        assert (program["playouts"], program["chance"]) == (300, round(mine["chance"], 4))
        assert (program["low"], program["high"]) == (round(mine["low"], 4), round(mine["high"], 4))
    script = tmp_path / "turn.keys"
    script.write_text("3\nF ")
    line = subprocess.run([conquest_binary, "--advise", str(script), "--playouts", "100"],
                          capture_output=True, text=True, check=True).stdout
    program = json.loads(line)["candidates"]
    mine = conquest.advise("3\nF ", 100)
    assert [(c["answer"], c["chance"]) for c in program] == [
        (c["keys"], round(c["chance"]["chance"], 4)) for c in mine]


def test_the_default_policy_plays_the_same_natively_and_from_python(conquest_binary):
    for seed in (0, 7, 31):
        native = conquest.play_default_policy(seed)
        game = conquest.Game.from_seed(seed)
        rng = random.Random(0)
        while not game.over:
            game.answer(policies.default(game, rng))
        assert game.keys == native["keys"]
        assert (game.winner, game.cycle, game.ending) == (
            native["winner"], native["cycles"], native["ending"])
        dump = subprocess.run([conquest_binary, "--headless", "--dump", "-"],
                              input=native["keys"].encode(), capture_output=True,
                              check=True).stdout.decode()
        assert dump == game.dump()
    games = conquest.default_policy_games(0, 40, threads=3)
    assert [g["seed"] for g in games] == list(range(40))
    assert games[7] == {k: v for k, v in conquest.play_default_policy(7).items() if k != "keys"}
    assert games == conquest.default_policy_games(0, 40, threads=1)

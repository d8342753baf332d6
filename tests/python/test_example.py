"""The example bot plays whole games, which the native program replays to the same end."""
import importlib.util
import os
import subprocess

from conquest import survey
from conquest.survey import SurveyPlan

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BOT = os.path.join(TOP, "examples", "python", "frontier_bot.py")


def load_bot():
    plan = importlib.util.spec_from_file_location("frontier_bot", BOT)
    module = importlib.util.module_from_spec(plan)
    plan.loader.exec_module(module)
    return module


def test_the_example_bot_plays_whole_games(conquest_binary):
    bot = load_bot()
    for seed, chosen in [(s, bot.policy) for s in range(6)] + [(2, bot.advised_policy)]:
        game = bot.play(seed, chosen)
        assert game.over and game.ending == "victory"
        dump = subprocess.run([conquest_binary, "--headless", "--dump", "-", "--max-cycles",
                               "1000"], input=game.keys.encode(), capture_output=True,
                              check=True).stdout.decode()
        assert dump == game.dump()
    figures = survey.run_local(SurveyPlan(BOT + ":policy", 0, 6, max_cycles=1000), chunk=4)
    assert figures["games"] == 6 and sum(figures["wins"].values()) == 6
    assert figures["wins"]["human"] == sum(
        survey.play_game(bot.policy, seed, 0, 1000)[0] == "human" for seed in range(6))


def test_the_example_bot_runs_as_a_program():
    result = subprocess.run(["/usr/bin/python3", BOT, "3", "4"], capture_output=True, text=True,
                            env=dict(os.environ), check=True)
    assert result.stdout.splitlines()[-1].endswith("of 2 won")


def test_the_readme_example_plays_a_whole_game():
    with open(os.path.join(TOP, "README.md")) as file:
        text = file.read()
    code = text.split("```python\n", 1)[1].split("```", 1)[0]
    result = subprocess.run(["/usr/bin/python3", "-c", code], capture_output=True, text=True,
                            check=True)
    assert result.stdout.split()[0] in ("human", "sovietBlock", "commonMarket")

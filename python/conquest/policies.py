"""Policies: who plays the human's side in a survey.

A policy is a function ``policy(game, rng)`` that returns the keys (key-script text) to answer
the question ``game`` waits on, ``game`` being a :class:`conquest.Game` and ``rng`` a
``random.Random`` of the policy's own (the game's dice are the game's: a policy never sees them
coming). A survey names a policy by its name here ("default", "greedy", "passive") or as
``MODULE:FUNCTION`` (an importable module) or ``FILE.py:FUNCTION``; every worker must be able to
import it. A policy must be deterministic given its ``rng``: the survey's figures are then the same
whatever the cut and the number of workers.
"""

import functools
import importlib
import os
import runpy
import types

from . import NEIGHBOURS, odds

__all__ = ["greedy", "passive", "resolve", "BUILT_IN", "answer_start", "NATIVE_DEFAULT",
           "default"]

#: The name of the advisor's default policy, which a survey plays natively (no Python runs
#: during its games; see :func:`conquest.default_policy_games`).
NATIVE_DEFAULT = "default"


def _whole(value):
    """A number as the game reads it back exactly: whole numbers without a fraction."""
    return f"{value:g}" if value != int(value) else str(int(value))


def answer_start(game):
    """The keys that answer the questions no policy decides: the start-up's and any key. None at
    a question of the human's turn."""
    return {"seed": "0\n", "speed": "F", "anyKey": " "}.get(game.question)


@functools.lru_cache(maxsize=65536)
def _chance(attackers, defenders):
    """The chance that an attack fought to the end takes its target, or None when there are no
    odds (fractional or huge counts)."""
    return odds(attackers, defenders)["win"]


def _best_attack(world, threshold):
    """The human's attack with the best chance of taking its target, as (chance, from, to), if
    that chance is at least ``threshold``; else None. Ties go to the lowest numbers."""
    best = None
    for source in range(1, 44):
        owner, armies = world[source]
        if owner != 1.0 or armies < 2:
            continue
        for target in NEIGHBOURS[source]:
            if world[target][0] == 1.0:
                continue
            chance = _chance(armies, world[target][1])
            if chance is not None and chance >= threshold and (best is None or chance > best[0]):
                best = (chance, source, target)
    return best


def _move_answer(game, world):
    """Answers to the troop move and the move-in, which a policy here never opens by choice."""
    question = game.question
    attack = game.status()["attack"]
    if question == "moveInCount":
        left = attack["attackers"] if attack else 1
        return f"{_whole(max(left - 1, 0))}\n"
    if question == "moveCount":
        return "0\n"
    mine = [c for c in range(1, 44) if world[c][0] == 1.0]
    if question == "moveOrigin":
        for source in mine:
            if any(world[n][0] == 1.0 for n in NEIGHBOURS[source]):
                return f"{source}\n"
        return f"{mine[0] if mine else 0}\n"
    if question == "moveDestination":
        for target in mine:
            return f"{target}\n"
    return None


def greedy(game, rng, threshold=0.6):
    """Places the whole pool on the country with the best attack (a random one of its own when
    it has none), attacks while some attack takes its target with a chance of at least
    ``threshold`` (0.6), fights on while the chance at the current counts holds, moves every army
    but one into a conquered country, and otherwise passes."""
    start = answer_start(game)
    if start is not None:
        return start
    world = game.world()
    question = game.question
    if question == "placement":
        mine = [c for c in range(1, 44) if world[c][0] == 1.0]
        best = _best_attack(world, 0.0)
        country = best[1] if best else rng.choice(mine)
        return f"{country},{_whole(game.pool)}\n"
    if question == "actionMenu":
        return "A" if _best_attack(world, threshold) else "P"
    if question == "attackTarget":
        best = _best_attack(world, 0.0)
        return f"{best[2] if best else 0}\n"
    if question == "attackSource":
        attack = game.status()["attack"]
        target = attack["to"] if attack else 0
        sources = [c for c in NEIGHBOURS[target] if world[c][0] == 1.0 and world[c][1] >= 1]
        source = max(sources, key=lambda c: (world[c][1], -c)) if sources else 0
        return f"{source}\n"
    if question == "goAgain":
        attack = game.status()["attack"]
        chance = _chance(attack["attackers"], attack["defenders"]) if attack else None
        return "Y" if chance is not None and chance >= threshold else "N"
    answer = _move_answer(game, world)
    return answer if answer is not None else "P"


def passive(game, rng):
    """Places the whole pool on a random country of its own and passes: the baseline."""
    start = answer_start(game)
    if start is not None:
        return start
    world = game.world()
    if game.question == "placement":
        mine = [c for c in range(1, 44) if world[c][0] == 1.0]
        return f"{rng.choice(mine)},{_whole(game.pool)}\n"
    answer = _move_answer(game, world)
    if answer is not None:
        return answer
    return {"attackTarget": "0\n", "attackSource": "0\n", "goAgain": "N"}.get(game.question, "P")


def default(game, rng):
    """The advisor's default policy (docs/advisor.md), answered one question at a time from
    Python: the same answers it types in :func:`conquest.play_default_policy`. A survey plays
    it natively instead, much faster."""
    start = answer_start(game)
    if start is not None:
        return start
    return game.policy_answer()


#: The policies a survey knows by name.
BUILT_IN = {"default": default, "greedy": greedy, "passive": passive}


def resolve(name):
    """The policy called ``name``: a name of :data:`BUILT_IN`, ``MODULE:FUNCTION`` or
    ``FILE.py:FUNCTION``. Raises ValueError with one line saying what is wrong."""
    if name in BUILT_IN:
        return BUILT_IN[name]
    where, colon, function = name.rpartition(":")
    if not colon or not where or not function:
        known = ", ".join(sorted(BUILT_IN))
        raise ValueError(f"no policy '{name}' (known: {known}; "
                         "or MODULE:FUNCTION, FILE.py:FUNCTION)")
    try:
        if where.endswith(".py"):
            if not os.path.isfile(where):
                raise ValueError(f"policy '{name}': no file {where}")
            # The file run as a module of its own name; its names are the module's.
            module = types.SimpleNamespace(**runpy.run_path(
                where, run_name="conquest_policy_" + os.path.splitext(os.path.basename(where))[0]))
        else:
            module = importlib.import_module(where)
    except ValueError:
        raise
    except Exception as error:  # the policy's own module failed to load
        raise ValueError(f"policy '{name}': {where} cannot be loaded: {error}") from error
    policy = getattr(module, function, None)
    if not callable(policy):
        raise ValueError(f"policy '{name}': {where} has no function {function}")
    return policy

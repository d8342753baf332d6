#!/usr/bin/python3
"""An example bot for conquest in Python: it plays whole games and says how they went.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/frontier_bot.py [--advised] [SEED ...]
    conquest-survey --policy examples/python/frontier_bot.py:policy --seeds 0:1000
    conquest-survey --policy examples/python/frontier_bot.py:advised_policy --seeds 0:100

The bot holds a frontier: it puts its reinforcements where an enemy neighbour is weakest
against it, attacks only when the exact odds of taking the country (conquest.odds, fought to the
end) are at least 70 %, stops an attack whose odds have fallen below that, moves every army but
one into what it takes, and ends its turn by passing. It shows the three things a bot needs:

- the question the game waits on (``game.question``) and what it accepts (``game.accepts``);
- the state (``game.world()``, ``game.status()``: the pool to place, the attack under way);
- the answer, given as keys exactly as a player types them (``game.answer("12,3\\n")``).

With ``--advised`` (``advised_policy``) it asks the advisor where to place its armies.

Each game is a ``conquest.Game``; its keys (``game.keys``) replay it in the native program:
``conquest --headless --keys FILE`` plays the same game to the same end. As a survey policy it is
``policy(game, rng)``: ``rng`` is the survey's generator for the game, used here only to break
ties, so the survey's figures are the same however it is cut.
"""
import random
import sys

import conquest

#: The chance of taking a country below which the bot neither opens nor goes on with an attack.
NERVE = 0.7


def whole(value):
    """A number typed so that the game reads it back exactly."""
    return str(int(value)) if value == int(value) else repr(value)


def attacks(world):
    """Every attack the human can make now: (chance, source, target), best first."""
    found = []
    for source in range(1, 44):
        owner, armies = world[source]
        if owner != conquest.SIDES["human"] or armies < 2:
            continue
        for target in conquest.NEIGHBOURS[source]:
            if world[target][0] != conquest.SIDES["human"]:
                chance = conquest.odds(armies, world[target][1])["win"]
                if chance is not None:
                    found.append((chance, source, target))
    return sorted(found, key=lambda a: (-a[0], a[1], a[2]))


def policy(game, rng):
    """The keys that answer the question ``game`` waits on."""
    question = game.question
    world = game.world()
    human = conquest.SIDES["human"]
    if question == "seed":
        return "0\n"
    if question == "speed":
        return "F"  # only a capital F gives the fast game
    if question == "anyKey":
        return " "
    if question == "placement":
        # The country with the weakest enemy beside it, ties broken by the survey's generator.
        mine = [c for c in range(1, 44) if world[c][0] == human]
        def weakest_enemy(country):
            enemies = [world[n][1] for n in conquest.NEIGHBOURS[country] if world[n][0] != human]
            return min(enemies) if enemies else float("inf")
        best = min(weakest_enemy(c) for c in mine)
        choice = rng.choice([c for c in mine if weakest_enemy(c) == best])
        return f"{choice},{whole(game.pool)}\n"
    if question == "actionMenu":
        best = attacks(world)
        return "A" if best and best[0][0] >= NERVE else "P"
    if question == "attackTarget":
        best = attacks(world)
        return f"{best[0][2]}\n" if best else "0\n"
    if question == "attackSource":
        target = game.status()["attack"]["to"]
        sources = [a for a in attacks(world) if a[2] == target]
        return f"{sources[0][1]}\n" if sources else "0\n"
    if question == "goAgain":
        attack = game.status()["attack"]
        chance = conquest.odds(attack["attackers"], attack["defenders"])["win"]
        return "Y" if chance is not None and chance >= NERVE else "N"
    if question == "moveInCount":
        left = game.status()["attack"]["attackers"]
        return f"{whole(max(left - 1, 0))}\n"
    # The troop move is never chosen; should the game ask, the advisor's policy answers.
    return game.policy_answer()


#: The playouts of each candidate when the bot asks the advisor.
ADVICE_PLAYOUTS = 128


def advised_policy(game, rng):
    """The same bot, asking the advisor where to place its armies: of the candidate placements,
    the one whose playouts (the rest of the game played out with dice of the advisor's own, never
    the game's) won most often. Slower, as each placement plays the game out some hundreds of
    times."""
    if game.question == "placement":
        advice = game.advise(ADVICE_PLAYOUTS, threads=1)
        return max(advice, key=lambda a: a["chance"]["wins"])["keys"]
    return policy(game, rng)


def play(seed, chosen=policy):
    """Plays the fast game of ``seed`` to its end with the policy ``chosen``; returns the
    finished game."""
    game = conquest.Game.from_seed(seed, max_cycles=1000)
    rng = random.Random(seed)
    while not game.over:
        game.answer(chosen(game, rng))
    return game


def main(arguments):
    chosen = advised_policy if "--advised" in arguments else policy
    seeds = [int(a) for a in arguments if a != "--advised"] or list(range(10))
    wins = 0
    for seed in seeds:
        game = play(seed, chosen)
        wins += game.winner == "human"
        print(f"seed {seed}: {game.ending}, winner {game.winner}, {game.cycle} cycles, "
              f"{len(game.keys)} keys")
    print(f"{wins} of {len(seeds)} won")


if __name__ == "__main__":
    main(sys.argv[1:])

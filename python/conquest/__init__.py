"""conquest: the world-conquest board game, exact and fast, for bot writers and analysts.

The games are the native program's own, played by the same core: a game made from the same keys
holds the same state, key for key, as ``conquest --headless --keys`` leaves (its dump is the
same JSON, byte for byte).

    import conquest

    game = conquest.Game.from_seed(7)       # seed 7, the fast game, at the first placement
    while not game.over:
        if game.question == "placement":    # all the armies on the last country it owns
            keys = f"{game.countries('human')[-1]},{game.pool:g}\\n"
        else:
            keys = game.policy_answer()     # the advisor's default policy for the rest
        game.answer(keys)
    print(game.winner, game.cycle)

Keys are written as in a key script: characters as themselves, ``\\n`` for Enter, ``\\b`` for
Backspace, ``{up}`` and the like for keys without a character, ``{{`` for ``{``.

Besides one game at a time:

- :func:`play_scripts` plays many key scripts at once on native threads, without the
  interpreter's lock, and returns their dumps;
- :func:`odds` gives the exact odds of an attack fought to the end, as ``conquest --odds``;
- :func:`rate_seed`, :meth:`Game.advise` and :func:`playout` are the advisor's: playouts of the
  rest of the game with dice of their own (the game's generator decides only the game's dice),
  the human played by the advisor's default policy (docs/advisor.md), as ``conquest --rate-seed``
  and ``conquest --advise`` compute them; :func:`play_default_policy` plays whole games of that
  policy natively;
- :mod:`conquest.survey` runs a policy over a range of seeds on Dask (``conquest-survey``);
- :mod:`conquest.policies` holds the policies a survey can name.
"""

import json as _json

from . import _conquest

__all__ = [
    "Game", "SIDES", "QUESTIONS", "DEFAULT_MAX_CYCLES", "NEIGHBOURS", "CONTINENTS",
    "question_info", "play_scripts", "odds", "side_of", "rate_seed", "advise", "candidates",
    "playout", "playout_seed", "play_default_policy", "default_policy_games",
    "RATE_ADVISOR_SEED", "RATE_PLAYOUTS",
]

#: The advisor seed of a rating or an advice unless told otherwise: ``conquest --rate-seed``'s and
#: ``--advise``'s.
RATE_ADVISOR_SEED = _conquest.RATE_ADVISOR_SEED

#: The playouts of a rating or an advice unless told otherwise: the command line's.
RATE_PLAYOUTS = _conquest.RATE_PLAYOUTS

#: The version of the game and of this package: the native program's (``conquest --version``).
__version__ = _conquest.VERSION

#: The most turn cycles a game may begin unless told otherwise (the native program's default).
DEFAULT_MAX_CYCLES = _conquest.DEFAULT_MAX_CYCLES

#: The sides by their names in the dump, with their owner codes in the world table.
SIDES = {"commonMarket": 0.0, "human": 1.0, "sovietBlock": 2.0}

#: The questions the game asks, by name.
QUESTIONS = tuple(_conquest.question_names())

#: ``NEIGHBOURS[c]``: the countries beside country ``c`` (1..43; index 0 is no country).
NEIGHBOURS = tuple(tuple(row) for row in _conquest.neighbours())

#: The six continents: (their countries, the bonus for holding all of them).
CONTINENTS = tuple((tuple(members), bonus) for members, bonus in _conquest.continents())


def side_of(owner):
    """The side's name for an owner code of the world table ("human", ...), or None."""
    for name, code in SIDES.items():
        if owner == code:
            return name
    return None


def question_info(name):
    """What a question accepts, in words: a dict with ``name``, ``words`` (the question in
    words), ``keys`` (the keys it names: each a dict with ``label``, ``key`` as key-script text and
    ``words``), ``spoken`` (all of it in one sentence) and ``line`` (True when the answer is a
    typed line ending with Enter, False when one key answers it)."""
    return _conquest.question_info(name)


def play_scripts(scripts, *, max_cycles=DEFAULT_MAX_CYCLES, transcripts=False, threads=0):
    """Plays each key script as ``conquest --headless --keys SCRIPT --max-cycles N`` does and
    returns the dumps (JSON text) in the order of the scripts, or (dump, transcript) pairs with
    ``transcripts=True``. The games play on ``threads`` native threads (0: one a core) with the
    interpreter's lock released, so other Python threads run meanwhile. A malformed script
    raises ValueError (naming the byte) before any game is played."""
    return _conquest.play_scripts(list(scripts), max_cycles, transcripts, threads)


def odds(attackers, defenders):
    """The exact odds of an attack fought on to the end ("Y" at every GO AGAIN), as
    ``conquest --odds``: a dict with ``win`` (the chance of taking the country),
    ``attackersLeftIfWon`` and ``defendersLeftIfLost`` (averages; None for an end that cannot
    come) and ``status`` ("odds"; "notWhole" or "tooMany" when there are none, the figures then
    None)."""
    return _conquest.odds(float(attackers), float(defenders))


def rate_seed(seed, playouts=RATE_PLAYOUTS, *, advisor_seed=None, threads=0):
    """The default policy's chance of winning the fast game of ``seed`` from its opening, as
    ``conquest --rate-seed`` gives it: a dict with ``wins`` of ``playouts``, ``chance`` and its
    95 % interval ``low`` .. ``high``. Playout i draws its dice from ``playout_seed(advisor_seed,
    i)``, so the figures are the same for any number of ``threads`` (0: one a core; the
    interpreter's lock is released meanwhile)."""
    if advisor_seed is None:
        advisor_seed = RATE_ADVISOR_SEED
    return _conquest.rate_seed(int(seed), int(playouts), int(advisor_seed), threads)


def advise(keys, playouts=RATE_PLAYOUTS, *, advisor_seed=None, threads=0):
    """The advice at the question the key script ``keys`` stops at, as ``conquest --advise``:
    for each candidate answer (the default policy's first) a dict with ``keys`` (the answer as
    key-script text), ``label``, ``byPolicy`` and ``chance`` (``wins`` of ``playouts``, ``chance``,
    ``low``, ``high``). ValueError when the script stops at no question of the human's turn."""
    if advisor_seed is None:
        advisor_seed = RATE_ADVISOR_SEED
    return _conquest.advise(keys, int(playouts), int(advisor_seed), threads)


def candidates(keys):
    """The candidate answers the advisor weighs at the question ``keys`` stops at."""
    return _conquest.candidates(keys)


def playout(keys, answer, generator_state):
    """One playout: from the question ``keys`` stops at, ``answer`` typed with the dice drawn
    from a generator in state ``generator_state`` (not the game's), then the default policy to the
    end or the advisor's cycle limit. Returns (won, cycles)."""
    return _conquest.playout(keys, answer, int(generator_state))


def playout_seed(seed, index):
    """The generator state of playout ``index`` for the advisor seed ``seed``."""
    return _conquest.playout_seed(int(seed), int(index))


def play_default_policy(seed, *, max_cycles=DEFAULT_MAX_CYCLES):
    """One fast game of ``seed`` with the game's own dice, the human played natively by the
    advisor's default policy: a dict with ``seed``, ``ending``, ``winner``, ``cycles`` and ``keys``
    (``conquest --headless --keys`` plays the same game with them)."""
    return _conquest.play_default_policy(int(seed), max_cycles)


def default_policy_games(first, stop, *, max_cycles=DEFAULT_MAX_CYCLES, threads=0):
    """The default policy's games of seeds ``first`` .. ``stop - 1`` (as
    :func:`play_default_policy`, without their keys), played on native threads without the
    interpreter's lock; in seed order whatever the ``threads``."""
    return _conquest.play_default_policy_range(int(first), int(stop), max_cycles, threads)


class Game:
    """One game, driven one answer at a time.

    ``Game(keys)`` starts a game and plays the key script ``keys`` (empty: the game waits at its
    first question, the seed). The game then waits on :attr:`question` until :meth:`answer` gives
    it keys; it plays them, and the computer powers' turns, and waits again (or ends). The
    computer powers and the dice are the game's own: the same keys always give the same game.

    The game runs on a native thread of its own, which takes turns with the caller: while an
    answer is played the interpreter's lock is released, so games on several Python threads play
    at the same time. A game must not be answered from two threads at once (RuntimeError). Use it
    as a context manager, or call :meth:`close`, to end its thread at once; a game left alone ends
    it when it is collected.
    """

    def __init__(self, keys="", *, max_cycles=DEFAULT_MAX_CYCLES):
        self._stepped = _conquest.SteppedGame(keys, max_cycles)

    @property
    def _game(self):
        if self._stepped is None:
            raise RuntimeError("the game is closed")
        return self._stepped

    @classmethod
    def from_seed(cls, seed, *, fast=True, max_cycles=DEFAULT_MAX_CYCLES):
        """A game from the random seed ``seed`` (a number as typed at the seed question), the
        fast game unless ``fast`` is False, past the opening's tally: it waits for the first
        placement. Its keys are ``"SEED\\nF "`` (or ``"S"`` for the slow game)."""
        return cls(f"{seed}\n{'F' if fast else 'S'} ", max_cycles=max_cycles)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        """Ends the game's thread: the game stops where it waits. Nothing can be asked of it
        afterwards (RuntimeError)."""
        self._stepped = None

    # What the game waits on.

    @property
    def question(self):
        """The name of the question the game waits on (one of :data:`QUESTIONS`: "placement",
        "actionMenu", "attackTarget", ...), or None once the game has ended."""
        return self._game.question

    @property
    def accepts(self):
        """What the question accepts, as :func:`question_info` gives it; None once over."""
        question = self.question
        return None if question is None else question_info(question)

    def answer(self, keys):
        """Hands the game ``keys`` (key-script text: ``"30,4\\n"``, ``"A"``, ``"Y"``) and returns
        the question it then waits on (None when it has ended). The keys may answer several
        questions; the game plays all of them and whatever follows until it wants a key again.
        A refused answer leaves the question (or the dialogue's first) asked again, with
        :attr:`refusal` saying why. Raises RuntimeError once the game has ended."""
        self._game.answer(keys)
        return self._game.question

    # How it stands.

    @property
    def over(self):
        """True once a side has won or the cycle limit is reached."""
        return self._game.over

    @property
    def ending(self):
        """"victory" or "cycleLimit" once over; "keysExhausted" while the game waits (what the
        native program reports when its keys run out there)."""
        return self._game.ending

    @property
    def winner(self):
        """The side that won ("human", "sovietBlock", "commonMarket"), or None."""
        return self._game.winner

    @property
    def keys(self):
        """Every key the game has taken, as a key script: ``conquest --headless --keys`` with
        this text plays the same game to the same point."""
        return self._game.keys

    def status(self):
        """What the game's reports say now, as a dict: ``cycle`` (the turn cycle, 0 before the
        first), ``turn`` (whose turn), ``refusal`` (why the last answer was refused, while its
        question stands; else empty), ``typed`` (what is typed so far into a line question),
        ``note``, ``dealt`` (the countries are dealt), ``pool`` (the reinforcements left to place),
        ``random`` (the generator's state) and ``attack`` (the attack shown: ``side``, ``from``
        (0 until its source is chosen), ``to``, ``underWay``, ``attackers``, ``defenders``; or
        None)."""
        return self._game.status()

    @property
    def cycle(self):
        """The turn cycle under way (0 during the start-up)."""
        return self.status()["cycle"]

    @property
    def pool(self):
        """The reinforcements still to place."""
        return self.status()["pool"]

    @property
    def refusal(self):
        """Why the last answer was refused ("THAT IS NOT YOUR COUNTRY"), while its question
        stands; otherwise empty."""
        return self.status()["refusal"]

    def world(self):
        """The world table's 44 records as (owner, armies) pairs of numbers exactly as stored,
        record 0 first (no country); owners are codes of :data:`SIDES`."""
        return self._game.world()

    def owner(self, country):
        """The side that owns ``country`` (1..43), by name."""
        return side_of(self._game.world()[country][0])

    def armies(self, country):
        """The armies on ``country`` (1..43)."""
        return self._game.world()[country][1]

    def countries(self, side):
        """The countries ``side`` ("human", "sovietBlock", "commonMarket") owns, in order."""
        code = SIDES[side]
        return [c for c, (owner, _) in enumerate(self._game.world()) if c and owner == code]

    def dump(self):
        """The state as the native program's dump: the JSON text ``conquest --headless --dump``
        writes when its run stops here (while the game waits: as its keys ran out)."""
        return self._game.dump()

    def state(self):
        """The dump as a dict (``ended``, ``winner``, ``display``, ``cursor``, ``rows``,
        ``world``, ``tally``, ``random``, ``pauseSteps``)."""
        return _json.loads(self._game.dump())

    def log(self):
        """The message log's lines in order, each a dict: ``kind`` ("cycle" and "turn" headings,
        "message" for an entry of the message rows, "note" for the log's own notes), ``cycle``,
        ``side``, ``text``, ``entry`` (a message's number, from 1) and ``open`` (a message still
        on its row, its text so far)."""
        return self._game.log()

    def transcript(self):
        """The transcript ``--transcript`` writes: each heading and message, one a line."""
        return self._game.transcript()

    def policy_answer(self):
        """The keys the advisor's default policy types to answer this question (key-script
        text); RuntimeError once the game has ended."""
        return self._game.policy_answer()

    def candidates(self):
        """The candidate answers the advisor weighs at this question (see :func:`candidates`)."""
        return candidates(self.keys)

    def advise(self, playouts=RATE_PLAYOUTS, *, advisor_seed=None, threads=0):
        """The advisor's chance of winning the whole game for each candidate answer to this
        question (see :func:`advise`). It never sees the game's dice to come: its playouts draw
        their own."""
        return advise(self.keys, playouts, advisor_seed=advisor_seed, threads=threads)

    def __repr__(self):
        if self._stepped is None:
            return "<conquest.Game closed>"
        if self.over:
            return f"<conquest.Game {self.ending} winner={self.winner}>"
        return f"<conquest.Game waiting on {self.question} in cycle {self.cycle}>"

"""Surveys: a policy played over a range of seeds, cut into seed ranges run on Dask.

A survey is a policy, a range of seeds (``first`` up to but not including ``stop``) and a number of
games per seed. It is cut into seed ranges, each a task for Dask's distributed scheduler; a task
plays its range in this process's module and returns integer counts, keyed by its range. The
counts merge in the order of the ranges, so the figures are the same, bit for bit, whatever the
cut and the number of workers, and the same as one process playing every seed. A worker that
dies mid-task loses nothing: the scheduler runs its range again elsewhere, and a range's counts
are kept once.

A survey can also rate seeds (``rate=True``): each seed's opening is played out by the advisor's
playouts, as ``conquest --rate-seed`` does, and the figures are each seed's wins over its
playouts; :func:`seed_table` turns them into the table of seeds with their difficulty that the
page's seed of the day reads.

With a results file, every range's counts are appended to it as they come, one whole JSON record
a line after a header line naming the survey; a survey started again with the same file goes on
from what it finished (a last line left half written by a stop is dropped), and a file of another
survey is refused.

    conquest-survey [--policy default] --seeds 0:2000 [--games-per-seed N] [--chunk N]
                    [--max-cycles N] [--workers N | --scheduler ADDRESS] [--results FILE]
                    [--output FILE] [--quiet]
    conquest-survey --rate --seeds 0:100 [--playouts N] [--table FILE] ...

Exit status: 0 with the figures written; 2 for a bad command line (nothing is run); 1 when the
survey fails at run time (a policy that raises, a scheduler that cannot be reached, a results
file that cannot be written or belongs to another survey): one line says why, and no figures are
written as if complete.
"""

import argparse
import fcntl
import hashlib
import json
import logging
import math
import os
import random
import signal
import sys
import tempfile
import time

import conquest
from conquest import policies

__all__ = [
    "SurveyPlan", "SurveyError", "play_range", "cut", "merge", "figures", "run_local",
    "run_on_dask", "ResultsFile", "seed_table", "main",
]

#: The version of the records: a results file of another version is another survey's.
RECORD_VERSION = 1

#: The most answers a policy may give in one turn cycle: a policy that never gets the game on is
#: a fault of the policy, reported as such, not a hang.
MAX_ANSWERS_PER_CYCLE = 2000


#: The seeds 0 .. 2**24 are distinct numbers in single precision, as the game reads its seed;
#: from there on neighbouring whole numbers read as the same one and open the same game.
DISTINCT_SEEDS = 2 ** 24 + 1


class SurveyError(Exception):
    """A survey that cannot go on, with the one line that says why."""


class SurveyPlan:
    """What a survey plays: ``policy`` (a name :func:`conquest.policies.resolve` knows),
    ``first`` and ``stop`` (seeds ``first`` .. ``stop - 1``), ``games_per_seed``, ``max_cycles``
    (a game that reaches it counts as a cycle-limit game), or, with ``rate``, the advisor's
    ``playouts`` from each seed's opening (``threads`` of them at once in a task; the figures do
    not depend on it). Raises ValueError for a range that is empty or reversed and for counts
    below 1."""

    def __init__(self, policy="default", first=0, stop=1, games_per_seed=1,
                 max_cycles=conquest.DEFAULT_MAX_CYCLES, rate=False,
                 playouts=conquest.RATE_PLAYOUTS, threads=1,
                 advisor_seed=None):
        if not isinstance(first, int) or not isinstance(stop, int):
            raise ValueError("the seeds must be whole numbers")
        if stop < first:
            raise ValueError(f"the seed range {first}:{stop} is reversed")
        if stop == first:
            raise ValueError(f"the seed range {first}:{stop} is empty")
        if first < 0:
            raise ValueError("the seeds must be whole numbers from 0 up")
        if stop > DISTINCT_SEEDS:
            raise ValueError(f"the seeds must be below {DISTINCT_SEEDS}: the game reads its seed "
                             "in single precision, so larger ones share openings")
        for name, value in (("games per seed", games_per_seed), ("max cycles", max_cycles),
                            ("playouts", playouts), ("threads", threads)):
            if not isinstance(value, int) or value < 1:
                raise ValueError(f"{name} must be a whole number from 1 up")
        self.policy = policy
        self.first = first
        self.stop = stop
        self.games_per_seed = games_per_seed
        self.max_cycles = max_cycles
        self.rate = bool(rate)
        self.playouts = playouts
        self.threads = threads
        self.advisor_seed = conquest.RATE_ADVISOR_SEED if advisor_seed is None else advisor_seed
        if policy == policies.NATIVE_DEFAULT and games_per_seed != 1 and not rate:
            raise ValueError("the default policy plays each seed's game one way: one game a seed")

    def identity(self):
        """What makes two surveys the same survey (the threads of a task do not)."""
        if self.rate:
            return {"version": RECORD_VERSION, "kind": "rate", "first": self.first,
                    "stop": self.stop, "playouts": self.playouts,
                    "advisorSeed": self.advisor_seed}
        return {"version": RECORD_VERSION, "kind": "policy", "policy": self.policy,
                "first": self.first, "stop": self.stop, "gamesPerSeed": self.games_per_seed,
                "maxCycles": self.max_cycles}

    def digest(self):
        """A short name of the survey, for the tasks' keys."""
        text = json.dumps(self.identity(), sort_keys=True)
        return hashlib.sha256(text.encode()).hexdigest()[:16]


def _empty_counts():
    return {"games": 0, "wins": {"human": 0, "sovietBlock": 0, "commonMarket": 0},
            "cycleLimit": 0, "cyclesOfWins": {"human": 0, "sovietBlock": 0, "commonMarket": 0},
            "fewestCyclesToWin": None, "perSeed": []}


def policy_rng(seed, game):
    """The policy's own generator for game ``game`` of ``seed``: the same in every process."""
    return random.Random(f"conquest-survey:{seed}:{game}")


def play_game(policy, seed, game_index, max_cycles, name="policy"):
    """Plays one game of ``seed`` (the fast game) with ``policy`` on the human's side; returns
    its winner (None), its cycles and how it ended ("victory", "cycleLimit"). Raises SurveyError
    when the policy raises or gets the game nowhere."""
    rng = policy_rng(seed, game_index)
    with conquest.Game.from_seed(seed, max_cycles=max_cycles) as game:
        cycle, answers = game.cycle, 0
        while not game.over:
            try:
                keys = policy(game, rng)
            except Exception as error:
                raise SurveyError(f"the policy {name} raised {type(error).__name__}: {error} "
                                  f"(seed {seed}, game {game_index + 1}, "
                                  f"at the question {game.question})") from None
            if not isinstance(keys, str) or not keys:
                raise SurveyError(f"the policy {name} gave {keys!r}, not keys (seed {seed}, "
                                  f"game {game_index + 1}, at the question {game.question})")
            try:
                game.answer(keys)
            except ValueError as error:
                raise SurveyError(f"the policy {name} gave keys that are no key script: {error} "
                                  f"(seed {seed}, game {game_index + 1})") from None
            if game.cycle != cycle:
                cycle, answers = game.cycle, 0
            answers += 1
            if answers > MAX_ANSWERS_PER_CYCLE:
                raise SurveyError(f"the policy {name} gave {answers} answers in cycle {cycle} "
                                  f"without ending its turn (seed {seed}, game {game_index + 1}, "
                                  f"at the question {game.question})")
        return game.winner, game.cycle, game.ending


def play_range(plan, start, stop):
    """Plays seeds ``start`` .. ``stop - 1`` of the survey and returns its record: the range and
    its integer counts (games, wins by side, games stopped by the cycle limit, the cycles of the
    won games summed by side, the fewest cycles of a human win, and each seed's human wins). The
    same arguments give the same record in every process."""
    record = _empty_counts()
    record["range"] = [start, stop]
    if plan.rate:
        for seed in range(start, stop):
            wins, playouts = rate_seed(seed, plan.playouts, plan.threads, plan.advisor_seed)
            record["games"] += playouts
            record["wins"]["human"] += wins
            record["perSeed"].append([seed, wins, playouts])
        return record
    if plan.policy == policies.NATIVE_DEFAULT:
        for game in conquest.default_policy_games(start, stop, max_cycles=plan.max_cycles,
                                                  threads=plan.threads):
            _count(record, game["winner"], game["cycles"], game["ending"])
            record["perSeed"].append([game["seed"], int(game["winner"] == "human"), 1])
        return record
    policy = policies.resolve(plan.policy)
    for seed in range(start, stop):
        seed_wins = 0
        for game in range(plan.games_per_seed):
            winner, cycles, ending = play_game(policy, seed, game, plan.max_cycles, plan.policy)
            _count(record, winner, cycles, ending)
            seed_wins += winner == "human"
        record["perSeed"].append([seed, seed_wins, plan.games_per_seed])
    return record


def _count(record, winner, cycles, ending):
    """Adds one game to a record's counts."""
    record["games"] += 1
    if ending != "victory":
        if ending != "cycleLimit":
            raise SurveyError(f"a game ended with {ending}")
        record["cycleLimit"] += 1
        return
    record["wins"][winner] += 1
    record["cyclesOfWins"][winner] += cycles
    if winner == "human":
        fewest = record["fewestCyclesToWin"]
        record["fewestCyclesToWin"] = cycles if fewest is None else min(fewest, cycles)


def rate_seed(seed, playouts, threads=1, advisor_seed=None):
    """The advisor's rating of ``seed``'s opening as ``conquest --rate-seed`` gives it: (wins,
    playouts) of the default policy from the opening of the fast game."""
    chance = conquest.rate_seed(seed, playouts, advisor_seed=advisor_seed, threads=threads)
    return chance["wins"], chance["playouts"]


def cut(plan, chunk, done=()):
    """The ranges of the survey's seeds not yet in ``done`` (ranges already finished), each of
    at most ``chunk`` seeds, in order."""
    if not isinstance(chunk, int) or chunk < 1:
        raise ValueError("the chunk must be a whole number from 1 up")
    covered = sorted(tuple(r) for r in done)
    ranges, seed, k = [], plan.first, 0
    while seed < plan.stop:
        while k < len(covered) and covered[k][1] <= seed:
            k += 1
        if k < len(covered) and covered[k][0] <= seed:
            seed = covered[k][1]
            continue
        end = min(seed + chunk, plan.stop)
        if k < len(covered):
            end = min(end, covered[k][0])
        ranges.append((seed, end))
        seed = end
    return ranges


def merge(plan, records):
    """The survey's counts from its ranges' records, summed in the order of the ranges. Raises
    SurveyError unless the records cover every seed exactly once."""
    ordered = sorted(records, key=lambda r: r["range"][0])
    total = _empty_counts()
    seed = plan.first
    for record in ordered:
        start, stop = record["range"]
        if start != seed:
            missing = "seeds from" if start > seed else "overlapping ranges at"
            raise SurveyError(f"the results are incomplete: {missing} {seed}")
        seed = stop
        total["games"] += record["games"]
        total["cycleLimit"] += record["cycleLimit"]
        for side in total["wins"]:
            total["wins"][side] += record["wins"][side]
            total["cyclesOfWins"][side] += record["cyclesOfWins"][side]
        fewest = record["fewestCyclesToWin"]
        if fewest is not None:
            old = total["fewestCyclesToWin"]
            total["fewestCyclesToWin"] = fewest if old is None else min(old, fewest)
        total["perSeed"].extend(record["perSeed"])
    if seed != plan.stop:
        raise SurveyError(f"the results are incomplete: seeds from {seed}")
    return total


def wilson(successes, trials, z=1.959963984540054):
    """The 95 % Wilson score interval of a proportion, as (low, high)."""
    if trials == 0:
        return (0.0, 1.0)
    p = successes / trials
    centre = (p + z * z / (2 * trials)) / (1 + z * z / trials)
    spread = math.sqrt(p * (1 - p) / trials + z * z / (4 * trials * trials))
    half = z * spread / (1 + z * z / trials)
    return (max(0.0, centre - half), min(1.0, centre + half))


def figures(plan, total):
    """The survey's figures from its merged counts: the counts themselves and what follows from
    them (the human's win rate with its 95 % interval, the mean cycles of a win by side)."""
    games = total["games"]
    wins = total["wins"]["human"]
    low, high = wilson(wins, games)
    result = {"survey": plan.identity(), "games": games, "wins": total["wins"],
              "cycleLimit": total["cycleLimit"], "humanWinRate": wins / games if games else 0.0,
              "interval95": [low, high], "fewestCyclesToWin": total["fewestCyclesToWin"],
              "meanCyclesToWin": {
                  side: (total["cyclesOfWins"][side] / total["wins"][side]
                         if total["wins"][side] else None) for side in total["wins"]},
              "complete": True}
    if plan.rate:
        result["seeds"] = seed_table(plan, total)["seeds"]
    return result


def seed_table(plan, total):
    """The table of seeds with their difficulty: for each seed its wins, playouts (or games),
    the chance of a win with its 95 % interval, and a difficulty by the chance (the default
    policy wins about one game in five from the opening): "easy" from 0.3, "hard" below 0.1,
    else "medium"; the seeds in order. The page's seed of the day reads it."""
    seeds = []
    for seed, wins, trials in total["perSeed"]:
        low, high = wilson(wins, trials)
        chance = wins / trials
        difficulty = "easy" if chance >= 0.3 else ("hard" if chance < 0.1 else "medium")
        seeds.append({"seed": seed, "wins": wins, "trials": trials, "chance": chance,
                      "interval95": [low, high], "difficulty": difficulty})
    return {"survey": plan.identity(), "seeds": seeds}


class ResultsFile:
    """A survey's results file: a header line (the survey's identity), then one record a line,
    each written whole and flushed to the disk before the next. Opening a file that exists
    checks its header, keeps its whole records and drops a last line left half written."""

    def __init__(self, path, plan):
        self.path = path
        self.plan = plan
        self.records = []
        header = json.dumps({"conquestSurvey": plan.identity()}, sort_keys=True)
        try:
            self._open(header)
        except OSError as error:
            raise SurveyError(f"results file {path}: {error.strerror or error}") from None

    def _open(self, header):
        if os.path.exists(self.path) and os.path.getsize(self.path) > 0:
            with open(self.path, "rb") as file:
                data = file.read()
            whole = data[:data.rfind(b"\n") + 1]
            lines = whole.decode("utf-8", "replace").splitlines()
            if not lines:
                raise SurveyError(f"results file {self.path}: holds no survey's header")
            if lines[0] != header:
                raise SurveyError(f"results file {self.path}: holds another survey's results")
            for number, line in enumerate(lines[1:], start=2):
                try:
                    record = json.loads(line)
                    start, stop = record["range"]
                except (ValueError, KeyError, TypeError):
                    raise SurveyError(f"results file {self.path}: line {number} is no record")
                if start < self.plan.first or stop > self.plan.stop or start >= stop:
                    raise SurveyError(f"results file {self.path}: line {number} is out of range")
                self.records.append(record)
            self._file = open(self.path, "r+b")
            self._lock()
            if len(whole) != len(data):
                self._file.truncate(len(whole))  # a record left half written by a stop
            self._file.seek(0, os.SEEK_END)
        else:
            self._file = open(self.path, "ab")
            self._lock()
            self._file.truncate(0)
            self._write(header)
        self._drop_overlaps()

    def _lock(self):
        """One survey at a time writes a results file."""
        try:
            fcntl.flock(self._file.fileno(), fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            self._file.close()
            raise SurveyError(f"results file {self.path}: another survey is writing it") from None

    def _drop_overlaps(self):
        """A range recorded twice (a survey stopped between two writes of a re-run task) or
        cut otherwise on a resume counts once: the first record of each seed is kept."""
        kept, seen = [], set()
        for record in self.records:
            start, stop = record["range"]
            if not any(seed in seen for seed in range(start, stop)):
                kept.append(record)
                seen.update(range(start, stop))
        self.records = kept

    def _write(self, line):
        # A stop (Ctrl+C, a terminate signal) waits until the line is whole on the disk.
        stops = {signal.SIGINT, signal.SIGTERM}
        held = signal.pthread_sigmask(signal.SIG_BLOCK, stops)
        try:
            self._file.write(line.encode() + b"\n")
            self._file.flush()
            os.fsync(self._file.fileno())
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, held)

    def add(self, record):
        """Appends one range's record, whole, and keeps it."""
        try:
            self._write(json.dumps(record, sort_keys=True))
        except OSError as error:
            raise SurveyError(f"results file {self.path}: {error.strerror or error}") from None
        self.records.append(record)

    def close(self):
        self._file.close()


class _Progress:
    """One line on standard error that says how far the survey is."""

    #: Whether a progress line is on the screen, unfinished (a message then starts a new line).
    open_line = False

    def __init__(self, plan, done_seeds, quiet):
        self.total = plan.stop - plan.first
        self.done = done_seeds
        self.quiet = quiet
        self.started = time.monotonic()
        self.shown = 0.0

    def add(self, seeds):
        self.done += seeds
        now = time.monotonic()
        if not self.quiet and (now - self.shown >= 0.5 or self.done == self.total):
            self.shown = now
            rate = self.done / max(now - self.started, 1e-9)
            sys.stderr.write(f"\rsurvey: {self.done}/{self.total} seeds "
                             f"({100 * self.done / self.total:.0f} %, {rate:.1f} seeds/s)")
            _Progress.open_line = self.done != self.total
            if not _Progress.open_line:
                sys.stderr.write("\n")
            sys.stderr.flush()


def _finish(plan, records, on_record, results, progress, ranges, run):
    for record in run(ranges):
        if results is not None:
            results.add(record)
        records.append(record)
        if on_record is not None:
            on_record(record)
        progress.add(record["range"][1] - record["range"][0])
    return figures(plan, merge(plan, records))


def default_chunk(plan):
    """Seeds in one task unless told otherwise: about a second of one core's work, so that a
    task's overhead is small and a lost task costs little (a rating of 2,401 playouts takes a
    tenth of a second a seed, a Python policy's game a few milliseconds, the native default
    policy's a tenth of a millisecond)."""
    if plan.rate:
        return max(1, 10 * conquest.RATE_PLAYOUTS // plan.playouts)
    if plan.policy == policies.NATIVE_DEFAULT:
        return 5000
    return 200


def run_local(plan, chunk=None, results_path=None, quiet=True, on_record=None):
    """Runs the survey in this process, range by range (the reference the Dask runs equal)."""
    return _run(plan, chunk, results_path, quiet, on_record,
                lambda ranges: (play_range(plan, a, b) for a, b in ranges))


def run_on_dask(plan, client, chunk=None, results_path=None, quiet=True, on_record=None):
    """Runs the survey's ranges as tasks of the Dask client ``client`` and returns its figures.
    Each range is a task keyed by the survey and its range; a range whose worker died is run
    again by the scheduler, and its counts are kept once. A task that fails (the policy raised)
    cancels the rest and raises SurveyError; the records finished so far stay in the results
    file for a resume."""
    from distributed import as_completed

    def run(ranges):
        futures = [client.submit(play_range, plan, a, b, key=f"conquest-{plan.digest()}-{a}-{b}",
                                 pure=False, retries=0) for a, b in ranges]
        try:
            for future in as_completed(futures):
                if future.status == "error":
                    error = future.exception()
                    if isinstance(error, SurveyError):
                        raise SurveyError(str(error))
                    raise SurveyError(f"a task failed: {type(error).__name__}: {error}")
                yield future.result()
                future.release()
        finally:
            client.cancel([f for f in futures if not f.done()])

    return _run(plan, chunk, results_path, quiet, on_record, run)


def _run(plan, chunk, results_path, quiet, on_record, run):
    results = ResultsFile(results_path, plan) if results_path else None
    try:
        records = list(results.records) if results else []
        ranges = cut(plan, chunk or default_chunk(plan), [r["range"] for r in records])
        progress = _Progress(plan, sum(r["range"][1] - r["range"][0] for r in records), quiet)
        return _finish(plan, records, on_record, results, progress, ranges, run)
    finally:
        if results is not None:
            results.close()


def _seeds(text):
    first, colon, stop = text.partition(":")
    try:
        if colon:
            return int(first), int(stop)
        return int(first), int(first) + 1
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a seed range FIRST:STOP") from None


def _positive(text):
    try:
        value = int(text)
    except ValueError:
        value = 0
    if value < 1:
        raise argparse.ArgumentTypeError(f"'{text}' is not a whole number from 1 up")
    return value


class _Parser(argparse.ArgumentParser):
    def error(self, message):
        sys.stderr.write(f"conquest-survey: {message}\n")
        sys.exit(2)


def _parser():
    parser = _Parser(prog="conquest-survey",
                     description="Plays a policy over a range of seeds, or rates seeds, on Dask.",
                     epilog="Exit status: 0 with the figures written, 2 for a bad command line, "
                            "1 for a failure at run time (no figures are then written).")
    parser.add_argument("--policy", default="default",
                        help="default (the advisor's, native), greedy, passive, MODULE:FUNCTION "
                             "or FILE.py:FUNCTION (default)")
    parser.add_argument("--seeds", type=_seeds, required=True,
                        help="the seeds FIRST:STOP (STOP not included), or one seed")
    parser.add_argument("--games-per-seed", type=_positive, default=1, metavar="N",
                        help="games of each seed, each with the policy's own generator (1)")
    parser.add_argument("--max-cycles", type=_positive, default=conquest.DEFAULT_MAX_CYCLES,
                        metavar="N", help="a game stops at this cycle limit "
                                          f"({conquest.DEFAULT_MAX_CYCLES})")
    parser.add_argument("--rate", action="store_true",
                        help="rate the seeds as conquest --rate-seed does, instead of a policy")
    parser.add_argument("--playouts", type=_positive, default=conquest.RATE_PLAYOUTS,
                        help=f"the playouts of each seed's rating ({conquest.RATE_PLAYOUTS}, "
                             "as conquest --rate-seed)")
    parser.add_argument("--advisor-seed", type=int, default=None,
                        help="the advisor seed of the ratings (conquest --rate-seed's)")
    parser.add_argument("--table", help="with --rate: write the table of seeds here (JSON)")
    parser.add_argument("--chunk", type=_positive,
                        help="seeds in one task (default: about a second's work)")
    parser.add_argument("--workers", type=_positive,
                        help="workers of the local cluster (default: the cores, at most 8)")
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler")
    parser.add_argument("--connect-timeout", type=_positive, default=10,
                        help="seconds to reach the scheduler (10)")
    parser.add_argument("--results", help="keep finished ranges here and resume from them")
    parser.add_argument("--output", help="write the figures here (JSON; default: standard output)")
    parser.add_argument("--quiet", action="store_true", help="no progress line")
    parser.add_argument("--local", action="store_true",
                        help="play in this process, without Dask (the reference)")
    return parser


def _write_whole(path, text):
    """Writes a file whole: a temporary file beside it, flushed, then renamed over it."""
    folder = os.path.dirname(os.path.abspath(path))
    temporary = os.path.join(folder, f".{os.path.basename(path)}.{os.getpid()}.tmp")
    try:
        with open(temporary, "w") as file:
            file.write(text)
            file.flush()
            os.fsync(file.fileno())
        os.replace(temporary, path)
    except OSError as error:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise SurveyError(f"{path}: {error.strerror or error}") from None


def _check_writable(path, option):
    folder = os.path.dirname(os.path.abspath(path))
    if not os.path.isdir(folder) or not os.access(folder, os.W_OK):
        return f"{option} {path}: its folder cannot be written"
    if os.path.isdir(path):
        return f"{option} {path}: is a folder"
    return None


def _client(args):
    from distributed import Client, LocalCluster
    if args.scheduler:
        try:
            return Client(args.scheduler, timeout=args.connect_timeout), None
        except Exception as error:  # OSError, TimeoutError, ValueError for a bad address
            reason = str(error).splitlines()[0] if str(error) else type(error).__name__
            raise SurveyError(f"cannot reach the scheduler at {args.scheduler}: {reason}") from None
    workers = args.workers or min(8, os.cpu_count() or 1)
    # Everything on the loopback, the scheduler's and the workers' web pages too (Dask serves
    # them on every interface unless told otherwise).
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                           host="127.0.0.1", dashboard_address="127.0.0.1:0",
                           worker_dashboard_address="127.0.0.1:0",
                           local_directory=args.scratch, silence_logs=logging.ERROR)
    return Client(cluster), cluster


class _Terminated(BaseException):
    """A terminate signal, turned into an exception so that the cluster is closed on the way. A
    BaseException, as KeyboardInterrupt is, so that a signal that lands while a policy runs is not
    taken for the policy's own error."""


def _terminate(signum, frame):
    raise _Terminated()


def _say(message):
    """One line on standard error, on a line of its own."""
    sys.stderr.write(("\n" if _Progress.open_line else "") + f"conquest-survey: {message}\n")
    _Progress.open_line = False


def main(argv=None):
    """The command line: see this module's documentation. Returns the exit status."""
    args = _parser().parse_args(argv)
    try:
        plan = SurveyPlan(args.policy, args.seeds[0], args.seeds[1], args.games_per_seed,
                          args.max_cycles, args.rate, args.playouts,
                          advisor_seed=args.advisor_seed)
    except ValueError as error:
        sys.stderr.write(f"conquest-survey: {error}\n")
        return 2
    problem = None
    if args.table and not args.rate:
        problem = "--table needs --rate"
    elif args.scheduler and (args.workers or args.local):
        problem = "--scheduler cannot be given with --workers or --local"
    elif args.local and args.workers:
        problem = "--local cannot be given with --workers"
    for path, option in ((args.results, "--results"), (args.output, "--output"),
                         (args.table, "--table")):
        if path and problem is None:
            problem = _check_writable(path, option)
    if problem is None and not args.rate:
        try:
            policy = args.policy
            where, colon, function = policy.rpartition(":")
            if colon and where.endswith(".py"):
                # Workers load the file by its absolute name, wherever they run from.
                policy = os.path.abspath(where) + ":" + function
            policies.resolve(policy)
            plan.policy = policy
        except ValueError as error:
            problem = str(error)
    if problem is not None:
        sys.stderr.write(f"conquest-survey: {problem}\n")
        return 2

    # Dask's own notes (a worker's folder cleaned up, a connection closed) are not the survey's.
    logging.getLogger("distributed").setLevel(logging.ERROR)
    signal.signal(signal.SIGTERM, _terminate)
    client = cluster = None
    scratch = tempfile.TemporaryDirectory(prefix="conquest-survey-")
    args.scratch = scratch.name
    try:
        if args.local:
            result = run_local(plan, args.chunk, args.results, args.quiet)
        else:
            client, cluster = _client(args)
            result = run_on_dask(plan, client, args.chunk, args.results, args.quiet)
        text = json.dumps(result, indent=1, sort_keys=True) + "\n"
        if args.table:
            table = {"survey": result["survey"], "seeds": result["seeds"]}
            _write_whole(args.table, json.dumps(table, indent=1, sort_keys=True) + "\n")
        if args.output:
            _write_whole(args.output, text)
        else:
            sys.stdout.write(text)
        return 0
    except SurveyError as error:
        _say(str(error))
        return 1
    except (KeyboardInterrupt, _Terminated) as stop:
        _say("stopped; the finished ranges are kept in " + args.results if args.results
             else "stopped")
        return 128 + (signal.SIGTERM if isinstance(stop, _Terminated) else signal.SIGINT)
    finally:
        if client is not None:
            client.close()
        if cluster is not None:
            cluster.close()
        scratch.cleanup()


if __name__ == "__main__":
    # Run as `python3 -m conquest.survey`, this file is __main__: the tasks must name the package's
    # own functions and errors (conquest.survey), which every worker imports, not __main__'s.
    from conquest.survey import main as survey_main
    sys.exit(survey_main())

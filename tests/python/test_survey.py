"""Surveys: the cut, the merge, the results file, the command line's refusals, and a Dask
cluster on the loopback that loses a worker mid-run and still gives one process's figures."""
import json
import os
import signal
import subprocess
import sys
import time

import pytest

from conquest import survey
from conquest.survey import SurveyError, SurveyPlan


def cli(*args, timeout=120):
    return subprocess.run([sys.executable, "-m", "conquest.survey", *args], capture_output=True,
                          text=True, timeout=timeout)


@pytest.mark.parametrize("first, stop, chunk, done, expected", [
    (0, 10, 4, [], [(0, 4), (4, 8), (8, 10)]),
    (0, 10, 4, [(4, 8)], [(0, 4), (8, 10)]),
    (0, 10, 3, [(2, 5), (7, 8)], [(0, 2), (5, 7), (8, 10)]),
    (5, 6, 50, [], [(5, 6)]),
    (0, 10, 4, [(0, 10)], []),
])
def test_the_cut_covers_what_is_not_done(first, stop, chunk, done, expected):
    assert survey.cut(SurveyPlan("passive", first, stop), chunk, done) == expected


@pytest.mark.parametrize("first, stop, message", [
    (5, 5, "empty"), (9, 2, "reversed"), (-1, 3, "from 0 up"),
    (0, 2 ** 24 + 2, "single precision")])
def test_bad_seed_ranges_are_refused(first, stop, message):
    with pytest.raises(ValueError, match=message):
        SurveyPlan("passive", first, stop)


def test_the_figures_do_not_depend_on_the_cut():
    plan = SurveyPlan("greedy", 0, 40, games_per_seed=2, max_cycles=400)
    whole = survey.run_local(plan, chunk=40)
    assert whole["games"] == 80 and sum(whole["wins"].values()) + whole["cycleLimit"] == 80
    for chunk in (1, 7, 13):
        assert survey.run_local(plan, chunk=chunk) == whole
    assert [s[0] for s in survey.merge(plan, [survey.play_range(plan, 0, 40)])["perSeed"]] == \
        list(range(40))


def test_the_merge_refuses_gaps_and_overlaps():
    plan = SurveyPlan("passive", 0, 6, max_cycles=50)
    a, b, c = (survey.play_range(plan, x, y) for x, y in ((0, 2), (2, 4), (3, 6)))
    with pytest.raises(SurveyError, match="incomplete"):
        survey.merge(plan, [a, b])
    with pytest.raises(SurveyError, match="overlapping"):
        survey.merge(plan, [a, b, c])


class Stop(Exception):
    pass


def test_a_stopped_survey_resumes_from_what_it_finished(tmp_path):
    plan = SurveyPlan("greedy", 10, 40, max_cycles=400)
    reference = survey.run_local(plan, chunk=5)
    path = str(tmp_path / "results.jsonl")
    seen = []

    def stop_after_three(record):
        seen.append(record["range"])
        if len(seen) == 3:
            raise Stop()

    with pytest.raises(Stop):
        survey.run_local(plan, chunk=5, results_path=path, on_record=stop_after_three)
    with open(path, "ab") as file:
        file.write(b'{"range": [25, 30], "gam')  # a record cut short by the stop
    again = []
    resumed = survey.run_local(plan, chunk=4, results_path=path,
                               on_record=lambda r: again.append(r["range"]))
    assert resumed == reference
    assert not set(map(tuple, again)) & set(map(tuple, seen))
    with open(path) as file:
        lines = file.read().splitlines()
    assert len(lines) == 1 + len(seen) + len(again)
    # Everything done: a third run plays nothing and gives the same figures.
    assert survey.run_local(plan, results_path=path, on_record=pytest.fail) == reference


def test_a_results_file_of_another_survey_is_refused(tmp_path):
    path = str(tmp_path / "results.jsonl")
    survey.run_local(SurveyPlan("passive", 0, 3, max_cycles=50), results_path=path)
    with pytest.raises(SurveyError, match="another survey"):
        survey.run_local(SurveyPlan("passive", 0, 4, max_cycles=50), results_path=path)
    with open(path) as file:
        header = file.readline()
    busy = survey.ResultsFile(path, SurveyPlan("passive", 0, 3, max_cycles=50))
    with pytest.raises(SurveyError, match="another survey is writing it"):
        survey.ResultsFile(path, SurveyPlan("passive", 0, 3, max_cycles=50))
    busy.close()
    with open(path) as file:
        assert file.readline() == header
    with open(path, "a") as file:
        file.write("not a record\n{}\n")
    with pytest.raises(SurveyError, match="line 3 is no record"):
        survey.run_local(SurveyPlan("passive", 0, 3, max_cycles=50), results_path=path)


STUCK = '''
def policy(game, rng):
    return "0,1\\n" if game.question == "placement" else "P"
'''

RAISES = '''
def policy(game, rng):
    if game.cycle >= 2:
        raise KeyError("no plan")
    if game.question == "actionMenu":
        return "P"
    return f"{game.countries('human')[0]},{game.pool:g}\\n"
'''


@pytest.mark.parametrize("args, status, message", [
    (["--seeds", "9:2"], 2, "reversed"),
    (["--seeds", "4:4"], 2, "empty"),
    (["--seeds", "x"], 2, "not a seed range"),
    (["--seeds", "0:3", "--policy", "nobody"], 2, "no policy 'nobody'"),
    (["--seeds", "0:3", "--chunk", "0"], 2, "from 1 up"),
    (["--seeds", "0:3", "--table", "t.json"], 2, "--table needs --rate"),
    (["--seeds", "0:3", "--output", "/nonexistent/f.json"], 2, "cannot be written"),
    (["--seeds", "0:3", "--scheduler", "tcp://127.0.0.1:1", "--connect-timeout", "2"], 1,
     "cannot reach the scheduler at tcp://127.0.0.1:1"),
    (["--seeds", "0:3", "--policy", "{raises}", "--local"], 1, "raised KeyError: 'no plan'"),
    (["--seeds", "0:3", "--policy", "{raises}", "--workers", "1"], 1,
     "the policy {raises} raised KeyError: 'no plan' (seed 0, game 1"),
    (["--seeds", "0:3", "--policy", "{stuck}", "--local"], 1, "2001 answers in cycle 1"),
])
def test_bad_input_gets_one_line_and_no_figures(tmp_path, args, status, message):
    policy_file, stuck_file = tmp_path / "raises.py", tmp_path / "stuck.py"
    policy_file.write_text(RAISES)
    stuck_file.write_text(STUCK)
    args = [a.replace("{raises}", f"{policy_file}:policy")
            .replace("{stuck}", f"{stuck_file}:policy") for a in args]
    output = tmp_path / "figures.json"
    if "--output" not in args:
        args += ["--output", str(output)]
    result = cli(*args, "--quiet")
    assert not output.exists()
    assert result.returncode == status, result.stderr
    assert message.replace("{raises}", f"{policy_file}:policy") in result.stderr
    errors = [line for line in result.stderr.splitlines() if line.startswith("conquest-survey:")]
    assert len(errors) == 1, result.stderr
    assert "a task failed" not in errors[0]  # the policy's own error, as a worker raised it
    assert "Compute Failed" not in result.stderr  # and no worker's notes beside it
    assert result.stdout == ""


def test_the_command_line_writes_its_figures_whole(tmp_path):
    output = tmp_path / "figures.json"
    result = cli("--seeds", "0:30", "--policy", "passive", "--max-cycles", "200", "--workers",
                 "2", "--chunk", "7", "--output", str(output))
    assert result.returncode == 0, result.stderr
    assert "survey: 30/30 seeds" in result.stderr
    figures = json.loads(output.read_text())
    assert figures == survey.run_local(SurveyPlan("passive", 0, 30, max_cycles=200))
    assert figures["complete"] and figures["games"] == 30


@pytest.fixture
def loopback_cluster(tmp_path):
    """A scheduler and two workers (one thread each, no nanny: a killed worker stays dead),
    listening on 127.0.0.1 alone."""
    from distributed import Client
    scheduler_file = str(tmp_path / "scheduler.json")
    processes = [subprocess.Popen(
        [sys.executable, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1",
         "--port", "0", "--dashboard-address", "127.0.0.1:0", "--scheduler-file",
         scheduler_file],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    try:
        deadline = time.monotonic() + 60
        while not os.path.exists(scheduler_file) and time.monotonic() < deadline:
            time.sleep(0.1)
        for name in ("worker-a", "worker-b"):
            processes.append(subprocess.Popen(
                [sys.executable, "-m", "distributed.cli.dask_worker", "--scheduler-file",
                 scheduler_file, "--host", "127.0.0.1", "--nthreads", "1", "--no-nanny",
                 "--dashboard-address", "127.0.0.1:0", "--name", name,
                 "--local-directory", str(tmp_path / name)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        client = Client(scheduler_file=scheduler_file, timeout=30)
        client.wait_for_workers(2, timeout=60)
        yield client, processes
        client.close()
    finally:
        for process in processes:
            if process.poll() is None:
                process.kill()
            process.wait()


def test_a_worker_killed_mid_run_loses_and_doubles_nothing(loopback_cluster, tmp_path):
    client, processes = loopback_cluster
    workers = client.scheduler_info()["workers"]
    assert all(address.startswith("tcp://127.0.0.1:") for address in workers)
    assert client.scheduler.address.startswith("tcp://127.0.0.1:")
    victim = next(a for a, w in workers.items() if w["name"] == "worker-a")
    victim_process = processes[1]

    plan = SurveyPlan("greedy", 0, 2000, max_cycles=1000)
    reference = survey.run_local(plan, chunk=2000)
    killed = []

    def kill_once(record):
        # At the first record that finds the victim with a task under way.
        if not killed and client.processing(workers=[victim])[victim]:
            killed.append(record["range"])
            os.kill(victim_process.pid, signal.SIGKILL)

    path = str(tmp_path / "results.jsonl")
    result = survey.run_on_dask(plan, client, chunk=50, results_path=path, on_record=kill_once)
    assert killed, "the worker was never found with a task under way"
    assert victim_process.wait(timeout=10) == -signal.SIGKILL
    assert list(client.scheduler_info()["workers"]) != [victim]
    assert result == reference
    with open(path) as file:
        ranges = [tuple(json.loads(line)["range"]) for line in file.read().splitlines()[1:]]
    assert sorted(ranges) == survey.cut(plan, 50)


def test_a_terminated_survey_says_so_and_keeps_what_it_finished(tmp_path):
    results = tmp_path / "results.jsonl"
    process = subprocess.Popen(
        [sys.executable, "-m", "conquest.survey", "--policy", "greedy", "--seeds", "0:3000",
         "--chunk", "5", "--local", "--quiet", "--results", str(results)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and not (results.exists() and
                                               results.read_bytes().count(b"\n") >= 3):
        time.sleep(0.005)
    process.terminate()
    stdout, stderr = process.communicate(timeout=60)
    assert process.returncode == 143 and stdout == ""
    assert stderr.strip() == f"conquest-survey: stopped; the finished ranges are kept in {results}"
    assert results.read_bytes().endswith(b"\n")


def test_a_survey_killed_mid_run_resumes_from_its_results_file(tmp_path):
    results = tmp_path / "results.jsonl"
    args = ["--policy", "greedy", "--seeds", "0:400", "--max-cycles", "400", "--chunk", "5",
            "--local", "--quiet", "--results", str(results)]
    process = subprocess.Popen([sys.executable, "-m", "conquest.survey", *args],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None:
        if results.exists() and results.read_bytes().count(b"\n") >= 4:
            break
        time.sleep(0.005)
    process.kill()
    stdout, _ = process.communicate()
    assert process.returncode == -signal.SIGKILL and stdout == b"", "the survey ended first"
    finished = results.read_bytes().count(b"\n") - 1
    assert 0 < finished < 80
    output = tmp_path / "figures.json"
    again = cli(*args, "--output", str(output))
    assert again.returncode == 0, again.stderr
    lines = results.read_text().splitlines()
    assert len(lines) == 1 + 80 and len({json.loads(l)["range"][0] for l in lines[1:]}) == 80
    assert json.loads(output.read_text()) == survey.run_local(
        SurveyPlan("greedy", 0, 400, max_cycles=400))

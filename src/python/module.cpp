// The native part of the Python package `conquest`: the game driven answer by answer, key
// scripts played on threads, the exact odds. The Python package around it (python/conquest)
// documents the API for its users; this file turns the C++ objects into Python ones. A stepped
// game's refusals (std::logic_error: the game has ended, another thread's answer is playing)
// reach Python as RuntimeError, pybind11's translation of a standard exception.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "advisor/advisor.hpp"
#include "odds/battle_odds.hpp"
#include "play/play.hpp"
#include "python/batch_play.hpp"
#include "python/policy_game.hpp"
#include "python/stepped_game.hpp"
#include "report/dump.hpp"
#include "report/message_log.hpp"
#include "session/key_script.hpp"
#include "view/game_view.hpp"
#include "world/adjacency.hpp"
#include "world/continents.hpp"

namespace py = pybind11;

namespace conquest {
namespace {

// The questions by their names in Python, in the order of the enumeration.
constexpr std::array<std::pair<Question, const char*>, 12> questionNames{{
    {Question::seed, "seed"},
    {Question::speed, "speed"},
    {Question::anyKey, "anyKey"},
    {Question::placement, "placement"},
    {Question::actionMenu, "actionMenu"},
    {Question::attackTarget, "attackTarget"},
    {Question::attackSource, "attackSource"},
    {Question::goAgain, "goAgain"},
    {Question::moveInCount, "moveInCount"},
    {Question::moveOrigin, "moveOrigin"},
    {Question::moveDestination, "moveDestination"},
    {Question::moveCount, "moveCount"},
}};

// Searches the table instead of indexing by the enumerator's value, so a misplaced row cannot give
// a wrong name. A question without a row comes back as "unknown" and is also absent from
// question_names, so a new enumerator needs a row in questionNames.
const char* questionName(Question question) {
  for (const auto& [each, name] : questionNames) {
    if (each == question) return name;
  }
  return "unknown";
}

// The reverse of questionName over the same table. The match is exact, case included: "goAgain" is
// found, "goagain" raises ValueError.
Question questionNamed(std::string_view name) {
  for (const auto& [each, eachName] : questionNames) {
    if (name == eachName) return each;
  }
  throw py::value_error("no question is called '" + std::string(name) + "'");
}

const char* lineKind(LogLine::Kind kind) {
  // The switch has no default, so a compiler that warns about unhandled enumerators can point out
  // a new kind. The return after it answers for a value outside the four cases.
  switch (kind) {
    case LogLine::Kind::cycle:
      return "cycle";
    case LogLine::Kind::turn:
      return "turn";
    case LogLine::Kind::message:
      return "message";
    case LogLine::Kind::note:
      return "note";
  }
  return "unknown";
}

// A key script's text as keys; a malformed one is a ValueError naming the position.
std::vector<Key> keysOf(std::string_view script) {
  // Only KeyScriptError is turned into a ValueError here; any other exception passes through to
  // pybind11's own translation. The callers in this module parse while they still hold the
  // interpreter lock, before any game or playout begins.
  try {
    return parseKeyScript(script);
  } catch (const KeyScriptError& error) {
    throw py::value_error(std::string("key script: ") + error.what());
  }
}

// turnCycle compares cyclesBegun with the limit before it begins a cycle, so a limit of 0 would
// end the game before its first board, while 1 lets exactly one cycle begin.
void checkMaxCycles(int maxCycles) {
  if (maxCycles < 1) throw py::value_error("max_cycles must be a whole number from 1 up");
}

// Builds a fresh dict on each call, so a caller that changes the result does not affect later
// calls. The key goes out as formatKey's text, because the Key type itself is not exposed to
// Python.
py::dict questionInfo(Question question) {
  const QuestionLine line = describeQuestion(question);
  py::list keys;
  for (const KeyWord& key : line.keys) {
    py::dict entry;
    entry["label"] = key.label;
    entry["key"] = formatKey(key.key);
    entry["words"] = key.words;
    keys.append(entry);
  }
  py::dict info;
  info["name"] = questionName(question);
  info["words"] = line.words;
  info["keys"] = keys;
  info["spoken"] = line.spoken;
  // Tells questions answered by a typed line from those answered by a single key. The speed and
  // any-key questions are excluded by name: start-up reads each with one waitKey, whatever
  // ignoresLowerCase says of them. The seed, read as a whole number line, is left to that flag
  // alone.
  info["line"] =
      !line.ignoresLowerCase && question != Question::anyKey && question != Question::speed;
  return info;
}

// The return type is py::object because the two branches yield different Python types. An empty
// optional, such as the winner of a game that hit its cycle limit, becomes None.
py::object sideOrNone(std::optional<Side> side) {
  if (!side) return py::none();
  return py::str(sideName(*side));
}

// The factory behind SteppedGame's Python constructor. Both arguments are checked before the game
// is built, so a bad limit or script creates no game. The unique_ptr passes ownership to the
// Python object.
std::unique_ptr<SteppedGame> newGame(const std::string& script, int maxCycles) {
  checkMaxCycles(maxCycles);
  std::vector<Key> keys = keysOf(script);
  // The lock is given up while the constructor works and taken back when this guard is destroyed
  // on return. Nothing between those points may create or touch a Python object.
  py::gil_scoped_release unlocked;
  return std::make_unique<SteppedGame>(std::move(keys), maxCycles);
}

// Creates Python objects, so the interpreter lock must be held; advise and rate_seed call it only
// after their unlocked block has closed.
py::dict chanceDict(const advisor::Chance& chance) {
  py::dict result;
  result["wins"] = chance.wins;
  result["playouts"] = chance.playouts;
  result["chance"] = chance.chance;
  result["low"] = chance.low;
  result["high"] = chance.high;
  return result;
}

// The "keys" entry is the answer's script text, not its parsed keys, so the string can be handed
// to playout as its answer argument. The advise function adds a "chance" entry to the same dict.
py::dict answerDict(const advisor::Answer& answer) {
  py::dict result;
  result["keys"] = answer.script;
  result["label"] = answer.label;
  result["byPolicy"] = answer.byPolicy;
  return result;
}

// The position a key script stops at; a script that stops at no question of the human's turn is
// a ValueError saying why.
advisor::Position positionAt(const std::vector<Key>& keys) {
  std::string why;
  std::optional<advisor::Position> position = advisor::positionOf(keys, why);
  if (!position) throw py::value_error(why);
  // The explicit move is needed: a dereferenced optional is not moved from automatically on
  // return, so the position would otherwise be copied.
  return std::move(*position);
}

// Checks the sign before the cast, since -1 converted to a 32-bit unsigned would ask for
// 4294967295 threads. Callers whose C++ function takes a signed count use only the check and drop
// the result.
unsigned threadsOf(int threads) {
  if (threads < 0) throw py::value_error("threads must be 0 (one a core) or more");
  return static_cast<unsigned>(threads);
}

// Leaves out the game's keys; play_default_policy adds them to the dict itself, while the range
// version returns these five entries alone.
py::dict policyGameDict(const PolicyGame& game) {
  py::dict result;
  result["seed"] = game.seed;
  result["ending"] = endingName(game.ending);
  result["winner"] = sideOrNone(game.winner);
  result["cycles"] = game.cycles;
  return result;
}

}  // namespace
}  // namespace conquest

// The name must match that of the built extension file, or Python's import does not find its entry
// point. The long-running calls below share one pattern: convert and check the arguments under the
// interpreter lock, compute on plain C++ values with the lock released, then take it back to build
// the Python result.
PYBIND11_MODULE(_conquest, module) {
  using namespace conquest;
  module.doc() = "The native core of the conquest package (see the package conquest).";

  py::class_<SteppedGame>(module, "SteppedGame",
                          "A game on a thread of its own, driven one answer at a time.")
      .def(py::init(&newGame), py::arg("keys") = "", py::arg("max_cycles") = defaultMaxCycles)
      .def(
          "answer",
          [](SteppedGame& game, const std::string& script) {
            // The whole script is parsed first, so a malformed one raises before the game has
            // received any of its keys.
            const std::vector<Key> keys = keysOf(script);
            // With the lock released, other Python threads run while the answer plays, and one of
            // them may reach this same game; that is when the refusal for an answer already
            // playing can occur.
            py::gil_scoped_release unlocked;
            game.answer(keys);
          },
          py::arg("keys"))
      .def_property_readonly("over", &SteppedGame::over)
      .def_property_readonly(
          "ending", [](const SteppedGame& game) { return endingName(game.outcome().ending); })
      .def_property_readonly(
          "winner", [](const SteppedGame& game) { return sideOrNone(game.outcome().winner); })
      .def_property_readonly("question",
                             [](const SteppedGame& game) -> py::object {
                               // No question gives None, so callers must test for it before
                               // passing the name to question_info.
                               const std::optional<Question> question = game.question();
                               if (!question) return py::none();
                               return py::str(questionName(*question));
                             })
      .def("dump", [](const SteppedGame& game) { return game.dump(); })
      .def_property_readonly("keys", [](const SteppedGame& game) { return game.keys(); })
      .def("policy_answer", [](const SteppedGame& game) { return game.policyAnswer(); })
      .def("transcript",
           [](const SteppedGame& game) {
             // What leaves the callback becomes a Python string of its own, so a transcript
             // already fetched does not change as the game goes on.
             return game.read([](const Game&, const MessageLog& log, const GameFollower&) {
               return log.transcript();
             });
           })
      .def("log",
           [](const SteppedGame& game) {
             // The callback creates Python objects, so this method keeps the interpreter lock
             // throughout. Each line is copied into a dict, and the list holds no reference into
             // the game's log.
             return game.read([](const Game&, const MessageLog& log, const GameFollower&) {
               py::list lines;
               for (const LogLine& line : log.lines()) {
                 py::dict entry;
                 entry["kind"] = lineKind(line.kind);
                 entry["cycle"] = line.cycle;
                 entry["side"] = sideOrNone(line.side);
                 entry["text"] = line.text;
                 entry["entry"] = line.entry;
                 entry["open"] = line.open;
                 entry["for_listeners"] = line.forListeners;
                 lines.append(entry);
               }
               return lines;
             });
           })
      .def("world",
           [](const SteppedGame& game) {
             return game.read([](const Game& state, const MessageLog&, const GameFollower&) {
               std::vector<std::pair<float, float>> records;
               // Starts at record 0 so that an index in the returned list is the country's own
               // number; countries are numbered from 1. Each pair is (owner, armies), both as the
               // floats the world stores.
               for (int country = 0; country < recordCount; ++country) {
                 records.emplace_back(state.world.owner(country), state.world.armies(country));
               }
               return records;
             });
           })
      .def("status", [](const SteppedGame& game) {
        // Joins two sources: the follower supplies what it has gathered from the game's reports,
        // while the pool and the random state are read straight from the game.
        return game.read([](const Game& state, const MessageLog&, const GameFollower& follower) {
          py::dict status;
          status["cycle"] = follower.cycle();
          status["turn"] = sideOrNone(follower.turn());
          status["refusal"] = follower.refusal();
          status["typed"] = follower.typed();
          status["note"] = follower.note();
          status["dealt"] = follower.dealt();
          status["pool"] = state.reinforcementPool;
          // The generator's raw 32 bits, not the seed as typed. seedDialogue stores the bits of
          // the seed's float, so a seed read as 1.0 gives 1065353216 (hexadecimal 3F800000) until
          // the generator moves on.
          status["random"] = state.random.state;
          // Starts as None and is replaced only when the follower has an attack to show, so the
          // "attack" key is present in either case.
          py::object attack = py::none();
          if (const std::optional<ShownAttack> shown = follower.attack()) {
            py::dict line;
            line["side"] = sideName(shown->side);
            line["from"] = shown->from;
            line["to"] = shown->to;
            line["underWay"] = shown->underWay;
            line["attackers"] = shown->attackers;
            line["defenders"] = shown->defenders;
            attack = line;
          }
          status["attack"] = attack;
          return status;
        });
      });

  module.def(
      "question_info", [](const std::string& name) { return questionInfo(questionNamed(name)); },
      py::arg("name"));
  // Reads the same table as questionNamed, so each name listed here is accepted by question_info.
  module.def("question_names", [] {
    std::vector<std::string> names;
    for (const auto& [question, name] : questionNames) names.emplace_back(name);
    return names;
  });

  module.def(
      "play_scripts",
      [](const std::vector<std::string>& scripts, int maxCycles, bool transcripts, int threads) {
        checkMaxCycles(maxCycles);
        // Called only for its check. Further down, threadCount treats anything not above 0 as one
        // thread a core, so without this line -1 would quietly act like 0.
        threadsOf(threads);
        std::vector<std::vector<Key>> keys;
        keys.reserve(scripts.size());
        // All scripts are parsed before the first game starts, so one malformed script fails the
        // call with nothing played.
        for (const std::string& script : scripts) keys.push_back(keysOf(script));
        // Declared outside the unlocked block so that the results outlive it. If a job throws,
        // runOnThreads rethrows after joining its threads, and the guard takes the lock back
        // during unwinding, before pybind11 raises the Python exception.
        std::vector<PlayedScript> played;
        {
          py::gil_scoped_release unlocked;
          played = playScripts(keys, maxCycles, transcripts, threads);
        }
        py::list results;
        for (PlayedScript& each : played) {
          // The shape of each element depends on the argument: a (dump, transcript) tuple when
          // transcripts are asked for, otherwise the bare dump string. Either way the order is
          // that of the scripts.
          if (transcripts) {
            results.append(py::make_tuple(std::move(each.dump), std::move(each.transcript)));
          } else {
            results.append(std::move(each.dump));
          }
        }
        return results;
      },
      py::arg("scripts"), py::arg("max_cycles") = defaultMaxCycles, py::arg("transcripts") = false,
      py::arg("threads") = 0);

  module.def(
      "odds",
      [](double attackers, double defenders) {
        const BattleOdds odds = battleOdds(attackers, defenders);
        py::dict result;
        result["attackers"] = attackers;
        result["defenders"] = defenders;
        switch (odds.status) {
          case BattleOdds::Status::odds:
            result["status"] = "odds";
            break;
          case BattleOdds::Status::notWhole:
            result["status"] = "notWhole";
            break;
          case BattleOdds::Status::tooMany:
            result["status"] = "tooMany";
            break;
        }
        // Outside the odds status the three figures below are None, so a caller can tell "not
        // computed" from a real chance of 0. The casts to py::object give both branches of each
        // conditional one type.
        const bool known = odds.status == BattleOdds::Status::odds;
        result["win"] = known ? py::object(py::float_(odds.win)) : py::object(py::none());
        // The && binds tighter than the conditional, so the optional is dereferenced only when the
        // odds are known and it holds a value. It can therefore be None even though "win" is a
        // number.
        result["attackersLeftIfWon"] = known && odds.attackersLeftIfWon
                                           ? py::object(py::float_(*odds.attackersLeftIfWon))
                                           : py::object(py::none());
        result["defendersLeftIfLost"] = known && odds.defendersLeftIfLost
                                            ? py::object(py::float_(*odds.defendersLeftIfLost))
                                            : py::object(py::none());
        return result;
      },
      py::arg("attackers"), py::arg("defenders"));

  module.def("neighbours", [] {
    // Sized by recordCount so that the index is the country number; rows[0] stays empty.
    std::vector<std::vector<int>> rows(recordCount);
    for (std::size_t row = 0; row < adjacencyData.size(); ++row) {
      // The first two slots of a row are not neighbours and are skipped, and a 0 in a later slot
      // marks an unused place. Table row 0 describes country 1, hence row + 1: an entry 5 in slot
      // 2 of row 0 becomes the first element of rows[1].
      for (std::size_t slot = 2; slot < adjacencyData[row].size(); ++slot) {
        if (adjacencyData[row][slot] != 0) {
          rows[row + 1].push_back(static_cast<int>(adjacencyData[row][slot]));
        }
      }
    }
    return rows;
  });
  module.def("continents", [] {
    std::vector<std::pair<std::vector<int>, float>> list;
    for (const Continent& continent : continents) {
      // Only the first memberCount entries of members count; copying the whole array would add its
      // unused tail to the continent.
      list.emplace_back(std::vector<int>(continent.members.begin(),
                                         continent.members.begin() + continent.memberCount),
                        continent.bonus);
    }
    return list;
  });

  module.def(
      "candidates",
      [](const std::string& script) {
        const advisor::Position position = positionAt(keysOf(script));
        py::list answers;
        for (const advisor::Answer& answer : advisor::candidatesAt(position)) {
          answers.append(answerDict(answer));
        }
        return answers;
      },
      py::arg("keys"));
  module.def(
      "advise",
      [](const std::string& script, std::uint64_t playouts, std::uint64_t seed, int threads) {
        const std::vector<Key> keys = keysOf(script);
        const unsigned count = threadsOf(threads);
        // The estimates and the error text are declared outside the unlocked block, because both
        // are turned into Python objects or exceptions only after the lock is back.
        std::vector<advisor::Estimate> estimates;
        std::string why;
        {
          py::gil_scoped_release unlocked;
          try {
            estimates = advisor::advise(keys, playouts, seed, count);
          } catch (const std::invalid_argument& error) {
            // An invalid argument is carried out of the block as text and raised below as a
            // ValueError; an empty text means the call succeeded. Other exceptions are not caught
            // here.
            why = error.what();
          }
        }
        if (!why.empty()) throw py::value_error(why);
        py::list result;
        for (const advisor::Estimate& estimate : estimates) {
          py::dict entry = answerDict(estimate.answer);
          entry["chance"] = chanceDict(estimate.chance);
          result.append(entry);
        }
        return result;
      },
      py::arg("keys"), py::arg("playouts"), py::arg("seed"), py::arg("threads") = 0);
  module.def(
      "rate_seed",
      [](std::int64_t gameSeed, std::uint64_t playouts, std::uint64_t seed, int threads) {
        // The thread count is validated before the lock is released. Of the two seeds, gameSeed
        // picks the game to rate, while seed goes to the advisor for its playouts.
        const unsigned count = threadsOf(threads);
        advisor::Chance chance;
        {
          py::gil_scoped_release unlocked;
          chance = advisor::rateSeed(gameSeed, playouts, seed, count);
        }
        return chanceDict(chance);
      },
      py::arg("game_seed"), py::arg("playouts"), py::arg("seed"), py::arg("threads") = 0);
  module.def(
      "playout",
      [](const std::string& script, const std::string& answer, std::uint32_t generatorState) {
        // Both scripts are parsed and the position found under the lock, so either can raise a
        // ValueError before the playout starts.
        const advisor::Position position = positionAt(keysOf(script));
        advisor::Answer chosen;
        // The keys and the script text come from the same string and must agree. The answer's
        // label and byPolicy stay as constructed.
        chosen.keys = keysOf(answer);
        chosen.script = answer;
        advisor::PlayoutResult result;
        {
          py::gil_scoped_release unlocked;
          // A new playground for each call, local to the block, so calls made at once from several
          // Python threads share none.
          advisor::Playground playground;
          result = playground.play(position, chosen, generatorState);
        }
        return py::make_tuple(result.won, result.cycles);
      },
      py::arg("keys"), py::arg("answer"), py::arg("generator_state"));
  module.def("playout_seed", &advisor::seedFor, py::arg("seed"), py::arg("index"));
  module.def(
      "play_default_policy",
      [](std::int64_t seed, int maxCycles) {
        checkMaxCycles(maxCycles);
        PolicyGame game;
        {
          py::gil_scoped_release unlocked;
          // This three-argument overload plays a single seed; the four-argument one in the next
          // function takes a range and a thread count.
          game = playDefaultPolicy(seed, maxCycles, true);
        }
        py::dict result = policyGameDict(game);
        // Added after policyGameDict, which omits the keys, so only this single-game call returns
        // them.
        result["keys"] = game.keys;
        return result;
      },
      py::arg("seed"), py::arg("max_cycles") = defaultMaxCycles);
  module.def(
      "play_default_policy_range",
      [](std::int64_t first, std::int64_t stop, int maxCycles, int threads) {
        checkMaxCycles(maxCycles);
        // Only the check is wanted here; playDefaultPolicy is given the signed count.
        threadsOf(threads);
        std::vector<PolicyGame> games;
        {
          py::gil_scoped_release unlocked;
          games = playDefaultPolicy(first, stop, maxCycles, threads);
        }
        py::list result;
        for (const PolicyGame& game : games) result.append(policyGameDict(game));
        return result;
      },
      py::arg("first"), py::arg("stop"), py::arg("max_cycles") = defaultMaxCycles,
      py::arg("threads") = 0);

  module.attr("VERSION") = CONQUEST_VERSION;
  // The same constant is the default of each max_cycles argument above, so passing it explicitly
  // from Python changes nothing.
  module.attr("DEFAULT_MAX_CYCLES") = defaultMaxCycles;
  // The advisor seed and playouts of `conquest --rate-seed` and `--advise` (docs/advisor.md), so
  // that the module's ratings are the command line's.
  module.attr("RATE_ADVISOR_SEED") = advisor::standardSeed;
  module.attr("RATE_PLAYOUTS") = advisor::standardPlayouts;
  module.attr("ODDS_LARGEST_COUNT") = oddsLargestCount;
}

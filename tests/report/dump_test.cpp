/*
 * Checks the JSON text that formatDump makes of a game and its outcome. Some tests feed a key
 * script to a headless terminal, let runGame play until the keys or the cycles run out, and parse
 * the dump of the stopped game. The others build a Game on a terminal without keys and hand it the
 * board, tally or outcome they need. Expected boards are dealt again in the tests from the same
 * seed, so they don't rest on the game's own state.
 */
#include "report/dump.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "rules/reinforcement.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"

namespace conquest {
namespace {

using nlohmann::json;

// One headless game in this process: the script's keys, then the dump as a reader sees it.
struct HeadlessRun {
  // The terminal is declared before the game built on it, so it is constructed first and destroyed
  // last. json::parse throws on malformed text, so a run also proves that its dump is valid JSON.
  explicit HeadlessRun(std::string_view script, int maxCycles = defaultMaxCycles)
      : terminal(parseKeyScript(script)), game(std::make_unique<Game>(terminal)) {
    outcome = runGame(*game, maxCycles);
    text = formatDump(*game, outcome);
    dump = json::parse(text);
  }
  HeadlessTerminal terminal;
  std::unique_ptr<Game> game;
  Outcome outcome;
  std::string text;
  json dump;
};

// Dumped rows have their full width, so trailing blanks count in a comparison. resize also cuts: a
// text over 80 characters would lose its end.
std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(Dump, FastGameWithSeedZeroStopsAtTheTallyScreen) {
  // Seed 0, Enter, then F for the fast game. No key is left to answer the tally screen, which is
  // where the run ends.
  const HeadlessRun run("0\nF");
  const json& dump = run.dump;
  EXPECT_EQ(dump["ended"], "keysExhausted");
  EXPECT_TRUE(dump["winner"].is_null());
  EXPECT_EQ(dump["display"], "graphics");
  // The cursor counts from 1 while the rows array counts from 0: the 25 characters of the prompt
  // in rows[23] leave the cursor at row 24, column 26.
  EXPECT_EQ(dump["cursor"], (json{{"row", 24}, {"column", 26}}));
  EXPECT_EQ(dump["pauseSteps"], 0);

  // The opening position of seed 0, dealt here independently of the game.
  RandomGenerator random{0};
  // Dealing and placing draw from the same generator, so they must run in this order to meet the
  // same numbers as the game.
  WorldTable world;
  loadWorldData(world);
  dealCountries(world, random);
  SideTally tally;
  countTallies(world, tally);
  placeStartingArmies(world, random);
  RandomGenerator eighty{0};
  // Dealing and placing together use 80 random numbers; one draw more or fewer in either would
  // leave a different state.
  for (int i = 0; i < 80; ++i) eighty.nextFraction();
  EXPECT_EQ(dump["random"], eighty.state);
  EXPECT_EQ(random.state, eighty.state);

  const float human = dump["tally"]["human"];
  const float soviet = dump["tally"]["soviet"];
  const float market = dump["tally"]["market"];
  EXPECT_EQ(human, tally.humanCountries);
  EXPECT_EQ(soviet, tally.sovietCountries);
  EXPECT_EQ(market, tally.marketCountries);
  EXPECT_EQ(human + soviet + market, 43);

  // Countries are numbered 1 to 43; entry 0 belongs to none of them but is dumped too, which makes
  // 44.
  ASSERT_EQ(dump["world"].size(), 44u);
  for (int c = 0; c < 44; ++c) {
    EXPECT_EQ(float(dump["world"][c]["owner"]), world.owner(c)) << c;
    EXPECT_EQ(float(dump["world"][c]["armies"]), world.armies(c)) << c;
  }

  ASSERT_EQ(dump["rows"].size(), 25u);
  for (int r = 0; r < 25; ++r) {
    const std::string row = dump["rows"][r];
    EXPECT_EQ(row.size(), 80u) << r;
    if (r != 22 && r != 23) {
      EXPECT_EQ(row, std::string(80, ' ')) << r;
    }
  }
  // Each count printed with one blank before and after it.
  auto whole = [](float value) { return std::to_string(static_cast<int>(value)); };
  EXPECT_EQ(dump["rows"][22], padded("YOU  " + whole(human) + "  SOVIET  " + whole(soviet) +
                                     "  COMMON MARKET  " + whole(market) + " "));
  EXPECT_EQ(dump["rows"][23], padded("PRESS ANY KEY TO CONTINUE"));
}

TEST(Dump, RunStoppedAtTheSeedPromptShowsTheTextScreen) {
  // The seed is typed without Enter, so it is echoed but not accepted: the generator's state is
  // still 0 and no country has been dealt.
  const HeadlessRun run("12");
  EXPECT_EQ(run.dump["ended"], "keysExhausted");
  EXPECT_EQ(run.dump["display"], "text");
  EXPECT_EQ(run.dump["rows"][1], padded("Random Number Seed? 12"));
  EXPECT_EQ(run.dump["cursor"], (json{{"row", 2}, {"column", 23}}));
  EXPECT_EQ(run.dump["random"], 0);
  for (const json& record : run.dump["world"]) {
    EXPECT_EQ(record, (json{{"owner", 0.0}, {"armies", 0.0}}));
  }
}

TEST(Dump, CycleLimitStopsTheRunBeforeTheNextCycleBegins) {
  // The human's first turn: the whole allowance on the first own country, then pass.
  RandomGenerator random{0};
  WorldTable world;
  loadWorldData(world);
  dealCountries(world, random);
  SideTally tally;
  countTallies(world, tally);
  // Starts at 1 because entry 0 is no country.
  int country = 1;
  while (world.owner(country) != code(Side::human)) ++country;
  const int allowance = static_cast<int>(reinforcementAllowance(world, tally, Side::human));
  const std::string firstTurn = std::to_string(country) + "," + std::to_string(allowance) + "\nP";

  // The blank after F answers the tally screen. The keys end with the human's pass, but the limit
  // of one cycle stops the run before a second human turn asks for another, so the ending is
  // cycleLimit and not keysExhausted.
  const HeadlessRun run("0\nF " + firstTurn, 1);
  EXPECT_EQ(run.dump["ended"], "cycleLimit");
  EXPECT_TRUE(run.dump["winner"].is_null());
  EXPECT_EQ(run.game->cyclesBegun, 1);
}

TEST(Dump, FieldsInTheirOrderAndTheWinnerNamed) {
  HeadlessTerminal terminal({});
  const auto game = std::make_unique<Game>(terminal);
  // No game is played here: the winner is taken from the outcome passed in, even though the board
  // was never won.
  const json dump = json::parse(formatDump(*game, Outcome{Ending::victory, Side::sovietBlock}));
  EXPECT_EQ(dump["ended"], "victory");
  EXPECT_EQ(dump["winner"], "sovietBlock");
  std::vector<std::string> keys;
  // Plain json sorts its keys by name; ordered_json keeps them as written, which is what this
  // check needs.
  const auto ordered = nlohmann::ordered_json::parse(formatDump(*game, Outcome{}));
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"ended", "winner", "display", "cursor", "rows", "world",
                                            "tally", "random", "pauseSteps"}));
  EXPECT_EQ(json::parse(formatDump(*game, Outcome{Ending::victory, Side::human}))["winner"],
            "human");
  EXPECT_EQ(json::parse(formatDump(*game, Outcome{Ending::victory, Side::commonMarket}))["winner"],
            "commonMarket");
}

TEST(Dump, SinglePrecisionValuesReadBackExactly) {
  HeadlessTerminal terminal({});
  const auto game = std::make_unique<Game>(terminal);
  const float values[] = {0.1f, -0.0f, 2.9f, 0.05f, 1.0000001f, 0.99999988f, 16777216.0f,
                          16777218.0f, -7.0f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(), 3e38f, 1e-40f,
                          // The shortest text of these, read as a double, rounds to another float.
                          std::bit_cast<float>(0x15ae43fdu), std::bit_cast<float>(0x95ae43fdu)};
  const int n = static_cast<int>(std::size(values));
  for (int c = 0; c < 44; ++c) {
    game->world.owner(c) = values[c % n];
    // The shift by 5 gives the two fields of a country different values, so swapping them would be
    // noticed. With 17 values and 44 entries, each value is tried in both fields.
    game->world.armies(c) = values[(c + 5) % n];
  }
  game->tally = {0.1f, -0.0f, 43};
  const json dump = json::parse(formatDump(*game, Outcome{}));
  auto same = [](const json& written, float stored) {
    // Bits are compared because -0.0f == 0.0f is true. The number is read as a double and then
    // narrowed, as a reader without single precision would do it.
    return std::bit_cast<std::uint32_t>(static_cast<float>(written.get<double>())) ==
           std::bit_cast<std::uint32_t>(stored);
  };
  for (int c = 0; c < 44; ++c) {
    EXPECT_TRUE(same(dump["world"][c]["owner"], game->world.owner(c))) << dump["world"][c];
    EXPECT_TRUE(same(dump["world"][c]["armies"], game->world.armies(c))) << dump["world"][c];
  }
  EXPECT_TRUE(same(dump["tally"]["human"], 0.1f));
  EXPECT_TRUE(same(dump["tally"]["soviet"], -0.0f));
  EXPECT_TRUE(std::signbit(dump["tally"]["soviet"].get<double>()));

  // Read as single precision directly, the same values come back too.
  for (int c = 0; c < 44; ++c) {
    // This is the parsed double written out again, not the characters of the dump itself.
    const std::string text = dump["world"][c]["owner"].dump();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)),
              std::bit_cast<std::uint32_t>(game->world.owner(c)))
        << text;
  }
}

TEST(Dump, ValuesAreWrittenInTheirShortestForm) {
  HeadlessTerminal terminal({});
  const auto game = std::make_unique<Game>(terminal);
  game->tally = {0.1f, -0.0f, 43};
  game->world.armies(1) = 2.9f;
  const std::string text = formatDump(*game, Outcome{});
  // The comma rules out further digits: 0.1f widened to double would be written as
  // 0.10000000149011612.
  EXPECT_NE(text.find("\"human\": 0.1,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"soviet\": -0.0,"), std::string::npos);
  EXPECT_NE(text.find("\"market\": 43.0"), std::string::npos);
  EXPECT_NE(text.find("\"armies\": 2.9"), std::string::npos);
}

TEST(Dump, AWonGameShowsTheBoardWithTheMessageAndTheCountedPauses) {
  HeadlessTerminal terminal({});
  const auto game = std::make_unique<Game>(terminal);
  game->speed = fastGame;
  loadWorldData(game->world);
  for (int c = 1; c <= countryCount; ++c) {
    game->world.owner(c) = code(Side::commonMarket);
    game->world.armies(c) = 3;
  }
  game->tally = {0, 0, 43};
  game->screen.enterGraphicsScreen();
  // runGame is bypassed, so speed, board, tally and graphics screen are set up above. The terminal
  // has no keys, so the victory must be found before the human would be asked for one.
  const std::optional<Side> winner = turnCycle(*game, defaultMaxCycles);
  ASSERT_EQ(winner, Side::commonMarket);
  const json dump = json::parse(formatDump(*game, Outcome{Ending::victory, winner}));
  EXPECT_EQ(dump["winner"], "commonMarket");
  EXPECT_EQ(dump["display"], "graphics");
  EXPECT_EQ(dump["rows"][23], padded("THE COMMON MARKET HAS CONQUERED THE WORLD"));
  EXPECT_EQ(dump["pauseSteps"], 300);
}

}  // namespace
}  // namespace conquest

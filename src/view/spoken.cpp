#include "view/spoken.hpp"

#include "world/side_names.hpp"

namespace conquest {

namespace {

// Runs of blanks as one, none at either end: the game pads its numbers and some messages.
std::string squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Sentences said one after another: a full stop between two where the first has no mark of its
// own at its end.
void append(std::string& text, const std::string& sentence) {
  if (sentence.empty()) return;
  if (!text.empty()) {
    const char last = text.back();
    text += (last == '.' || last == '?' || last == '!' || last == ':') ? " " : ". ";
  }
  text += sentence;
}

// How the question is answered: after the game's words, its keys ("Press A to attack, ...") or
// what to type ("Country to attack: type its number, then press Enter to choose it").
std::string howToAnswer(const QuestionLine& question) {
  bool typed = false;
  for (const KeyWord& key : question.keys) {
    if (key.label == "Enter") typed = true;
  }
  if (typed) return question.words + ", then " + question.answer;
  std::string how = question.answer;
  if (!how.empty() && how[0] >= 'a' && how[0] <= 'z')
    how[0] = static_cast<char>(how[0] - 'a' + 'A');
  return how;
}

// An utterance ends with a mark of its own, so that two said one after the other stay apart.
std::string finished(std::string text) {
  if (!text.empty() && text.back() != '.' && text.back() != '?' && text.back() != '!') text += '.';
  return text;
}

}  // namespace

std::string spokenLine(const LogLine& line) {
  if (line.kind == LogLine::Kind::turn && line.side) {
    const SideNames& names = namesOf(*line.side);
    return std::string(names.heading) + ", " + std::string(names.markerName);
  }
  return squeezed(line.text);
}

std::vector<Utterance> SpeechFollower::next(const GameView& view, const GameFollower& follower,
                                            const std::vector<std::string>& offers) {
  const bool first = !started_;
  started_ = true;

  // The lines shown since the last call, each once, as it first stands. A game resumed has said
  // its past already: only the lines still open on the message rows are said.
  std::vector<std::string> lines;
  std::vector<std::string> standing;  // ... those still on the message rows
  for (const LogLine& line : view.log) {
    if (line.serial <= spokenUpTo_) continue;
    if (line.open && squeezed(line.text).empty()) break;  // begun, with nothing to read yet
    spokenUpTo_ = line.serial;
    if (first && !line.open) continue;
    // A computer's attack is said once, by the log's note at its end, not exchange by exchange:
    // the player decides nothing meanwhile.
    if (line.ofComputerAttack) continue;
    std::string text = spokenLine(line);
    if (text.empty()) continue;
    if (line.open && line.kind == LogLine::Kind::message) standing.push_back(text);
    lines.push_back(std::move(text));
  }
  for (const std::string& note : view.notes) {
    bool known = false;
    for (const std::string& said : notes_) known = known || said == note;
    if (!known) lines.push_back(note);
  }
  notes_ = view.notes;

  const bool asked = follower.questionsAsked() != asked_;
  const bool refused = follower.refusals() != refused_;
  asked_ = follower.questionsAsked();
  refused_ = follower.refusals();

  std::vector<Utterance> said;
  std::string text;
  for (const std::string& line : lines) append(text, line);

  if (view.end && !endSaid_) {
    endSaid_ = true;
    append(text, view.end->sentence);
    append(text, view.end->detail);
  }
  if (!offers.empty() && !offersSaid_) {
    offersSaid_ = true;
    std::string offered;
    for (const std::string& offer : offers) offered += (offered.empty() ? "" : ", ") + offer;
    append(text, offered);
  }

  if (asked && view.question) {
    const QuestionLine& question = *view.question;
    // The game's words of the question are the messages just shown that stand on its rows;
    // asked again with none but the refusal, it is the question asked before.
    std::string words;
    for (const std::string& line : standing.empty() ? lines : standing) {
      if (line != squeezed(view.refusal)) append(words, line);
    }
    if (words.empty() && question_ == question.question) append(text, questionWords_);
    if (!words.empty() || question_ != question.question) questionWords_ = words;
    question_ = question.question;
    if (text.empty()) {
      text = question.spoken;  // the start-up's questions stand on the text screen, not the log
    } else {
      append(text, howToAnswer(question));
    }
    for (const std::string& hint : view.hints) {
      if (!hint.empty() && hint.back() != ':') append(text, hint);
    }
    if (first && !follower.typed().empty()) append(text, "Typed so far: " + follower.typed());
    // After a refusal the question is said at once as well: a screen reader drops what waits
    // to be said when something is to be said at once, and says it first.
    said.push_back({finished(text), refused || refusalSaid_});
    refusalSaid_ = false;
  } else if (!text.empty()) {
    said.push_back({finished(text), refused});
    if (refused) refusalSaid_ = true;
  }
  standing_.clear();
  if (view.question) {
    standing_ = "Still asked:";
    append(standing_, questionWords_.empty() ? view.question->spoken : questionWords_);
    if (!questionWords_.empty()) append(standing_, howToAnswer(*view.question));
    if (!follower.typed().empty()) append(standing_, "Typed so far: " + follower.typed());
    standing_ = finished(standing_);
  }
  return said;
}

}  // namespace conquest

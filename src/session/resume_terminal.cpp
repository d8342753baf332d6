#include "session/resume_terminal.hpp"

#include <string>
#include <utility>

#include "session/key_script.hpp"

namespace conquest {

ResumeTerminal::ResumeTerminal(Terminal& inner, std::vector<Key> script, ResumePacing* pacing)
    : inner_(inner), script_(std::move(script)), pacing_(pacing) {
  if (pacing_ != nullptr) pacing_->resuming(!script_.empty());
}

void ResumeTerminal::addRecord(KeySink& sink, bool includeScript) {
  records_.push_back({&sink, includeScript});
}

void ResumeTerminal::present(const Picture& picture) {
  inner_.present(picture);
}

Key ResumeTerminal::waitKey() {
  if (scriptedKeysLeft() > 0) return scripted();
  const Key key = inner_.waitKey();
  record(key, false);
  return key;
}

void ResumeTerminal::pause(int steps) {
  inner_.pause(scriptedKeysLeft() > 0 ? 0 : steps);
}

Key ResumeTerminal::scripted() {
  // A pause of no steps lets the inner terminal handle its events (a closed window stops the
  // resume there) and show the picture, without waiting.
  inner_.pause(0);
  const Key key = script_[next_++];
  if (next_ == script_.size() && pacing_ != nullptr) pacing_->resuming(false);
  record(key, true);
  return key;
}

void ResumeTerminal::record(Key key, bool fromScript) {
  if (records_.empty()) return;
  const std::string text = formatKey(key);
  std::erase_if(records_, [&](const Record& target) {
    return (target.includeScript || !fromScript) && !target.sink->write(text);
  });
}

}  // namespace conquest

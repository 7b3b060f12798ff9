// Watching a recorded run in real time, in the window or the terminal: the
// recording's input reaches the program at its moments, paced by the host's
// clock, while the keys of the front end steer the replay: 1, 2, 4 and 8 its
// speed, Space a pause, Esc (or closing the window) the end.
#pragma once

#include <memory>

#include "platform/headless/headless_front_end.h"
#include "platform/machine.h"

namespace pc {

class ReplayFrontEnd final : public FrontEnd {
 public:
  ReplayFrontEnd(std::unique_ptr<FrontEnd> shown, headless::Script recording);
  ~ReplayFrontEnd() override;

  void Idle(Ticks until) override;
  void Refresh() override { shown_->Refresh(); }

 private:
  // Input of the front end, which steers instead of reaching the program.
  bool Steer(const HostInput& input);

  std::unique_ptr<FrontEnd> shown_;
  headless::HeadlessFrontEnd replay_;
  bool showing_ = false;  // within the shown front end's wait
  bool paused_ = false;
  int rate_ = 1;
};

}  // namespace pc

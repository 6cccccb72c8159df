#pragma once
// The terminal as the tests see it: a frame is taken at each present(), and
// nothing else reaches the "terminal". A text that is drawn into the model
// and never presented is in no frame, so a test that looks for it fails.

#include <deque>
#include <string_view>

#include "platform/devices.h"
#include "terminal/screen_model.h"

namespace lampcom::testing {

class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(const ScreenModel& model) : model_(model) {}

  void present() override {
    if (have_frame_ && model_.generation() == frame_generation_) return;
    frame = model_;
    frame_generation_ = model_.generation();
    have_frame_ = true;
    // A long run without a mark (a fuzz target, an operation that draws for
    // ever) keeps only the newest frames.
    if (since_mark_.size() >= kMaxFrames) since_mark_.pop_front();
    since_mark_.push_back(frame);
  }

  static constexpr std::size_t kMaxFrames = 2048;

  // The terminal as it stands: the frame presented last.
  ScreenModel frame;

  // Forgets the frames seen so far; the harness marks at every key it lets
  // the program have, so a message held for a pause is found among the
  // frames since then.
  void mark() { since_mark_.clear(); }
  const std::deque<ScreenModel>& frames_since_mark() const { return since_mark_; }
  // Whether any frame since the mark had this text at row, column.
  bool shown_since_mark(int row, int col, std::string_view text) const {
    for (const auto& f : since_mark_)
      if (f.has_text(row, col, text)) return true;
    return false;
  }
  bool shown_since_mark(std::string_view text) const {
    for (const auto& f : since_mark_)
      if (f.contains(text)) return true;
    return false;
  }

 private:
  const ScreenModel& model_;
  std::uint64_t frame_generation_ = 0;
  bool have_frame_ = false;
  std::deque<ScreenModel> since_mark_;
};

}  // namespace lampcom::testing

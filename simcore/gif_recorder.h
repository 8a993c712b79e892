// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIF recordings of the pictures a host shows (written with giflib).
//
// Every picture added is a frame, shown from its time until the next one's.
// A frame stores only the rectangle that looks different from the picture
// before it, with the frame's own palette: the first picture's palette is
// the GIF's global colour table, and a frame whose palette differs from it
// carries a local table (a palette change recolours pixels already drawn,
// so those count as changed too). Pixels inside the rectangle that keep
// their colour are transparent, which leaves them to the frame before and
// costs almost nothing to store.
//
// Times: GIF delays are whole hundredths of a second. Each frame starts at
// its own time since the first picture, rounded: a delay's rounding error is
// carried on to the next one, and the delays add up to the recording's
// length, rounded to the hundredth.
// A picture less than 2/100 s after the frame before it replaces that frame
// instead of following it (web browsers show shorter delays as 1/10 s, which
// would slow a 60-frame animation down), and so does a last picture shown
// less than 2/100 s before the end: a 60 per second animation is recorded
// at 40 to 50 frames a second, at its own pace.
//
// Size: the GIF has the size of its first picture. A picture of another
// screen mode is stretched onto it with nearest sampling, as the window
// shows every mode at 4:3.
//
// The GIF loops forever, as slides and web pages expect.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "display.h"

typedef struct GifFileType GifFileType;

namespace simcore {

class GifRecorder {
 public:
  GifRecorder() = default;
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;
  ~GifRecorder();  // ends an open recording at its last picture

  // Creates the file; false when it cannot be. (A plain file is written
  // under a temporary name beside it, and takes its name when close() has
  // finished it: never half a GIF under the name asked for.)
  bool open(const std::string& path);
  bool is_open() const { return gif_ != nullptr; }
  const std::string& path() const { return path_; }

  // The recording stops at this length (seconds since its first picture):
  // later pictures are left out and close() ends it there. 0: no limit.
  void set_longest(double seconds) { longest_ = seconds; }
  // Whether the recording has reached its longest length at this time.
  bool full(double seconds) const { return longest_ > 0 && started_ && seconds - t0_ >= longest_; }

  // A picture shown at `seconds` (any clock, never going back).
  void add(double seconds, const Frame& frame);
  // Ends the recording at `seconds`: the last picture lasts until then.
  // False when any part of the file could not be written (nothing is then
  // left under its name).
  bool close(double seconds);
  // The recording is given up: close() removes what was written.
  void discard() { discard_ = true; }

  // Seconds since the first picture (0 before it).
  double length(double seconds) const { return started_ ? seconds - t0_ : 0; }

 private:
  // A picture at the GIF's size: colour indices, its palette as 24-bit
  // RGB, and the RGB of every pixel (what a viewer shows).
  struct Picture {
    std::vector<uint8_t> index;
    std::vector<uint32_t> palette;
    std::vector<uint32_t> rgb;
  };
  void take(const Frame& frame, Picture& out) const;
  // The pending picture's delay is known: it becomes the ready one, and the
  // ready one before it is written. (One complete frame is held back so
  // that a last picture too short to show can take its place.)
  void complete_pending(long delay);
  void write_picture(const Picture& picture, long delay);
  void write_frame(int left, int top, int w, int h, const std::vector<uint8_t>& pixels, long delay,
                   int transparent, const std::vector<uint32_t>* local_palette);
  long hundredths(double seconds) const;

  GifFileType* gif_ = nullptr;
  std::string path_;
  std::string temp_;       // the temporary name while it is written, if any
  bool discard_ = false;
  bool ok_ = true;
  bool started_ = false;   // a picture was added
  bool written_ = false;   // the screen descriptor is written
  double t0_ = 0;          // time of the first picture
  double longest_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> global_palette_;
  std::vector<uint32_t> shown_;  // RGB of the GIF's canvas after the frames written so far
  Picture pending_, next_;       // the picture waiting for its delay, and a scratch one
  long pending_start_ = 0;       // its start, in hundredths since the first picture
  Picture ready_;                // the frame before it, delay known, not written yet
  long ready_delay_ = 0;
  bool has_ready_ = false;
};

}  // namespace simcore

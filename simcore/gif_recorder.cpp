// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIF recordings (see gif_recorder.h).
#include "gif_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace simcore {

namespace {

// The shortest delay a web browser shows as it is written, in hundredths.
constexpr long shortest_delay = 2;
// The longest delay a frame can hold (16 bits); longer stills are split.
constexpr long longest_delay = 65535;

ColorMapObject* colour_map(const std::vector<uint32_t>& palette) {
  // 16 or 256 entries: 4 or 8 bits a pixel.
  ColorMapObject* map = GifMakeMapObject(int(palette.size()), nullptr);
  if (!map) return nullptr;
  for (size_t i = 0; i < palette.size(); ++i) {
    map->Colors[i].Red = GifByteType(palette[i] >> 16);
    map->Colors[i].Green = GifByteType(palette[i] >> 8);
    map->Colors[i].Blue = GifByteType(palette[i]);
  }
  return map;
}

}  // namespace

GifRecorder::~GifRecorder() {
  if (gif_) close(started_ ? t0_ + double(pending_start_) / 100 : 0);
}

bool GifRecorder::open(const std::string& path) {
  if (gif_) return false;
  // The GIF is written under a temporary name in the same folder and takes
  // its own name only when it is whole (close()), so that a run stopped
  // halfway never leaves a broken file there. A name that is not a plain
  // file (/dev/null, a pipe) is written directly.
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  int fd = -1;
  temp_.clear();
  if (exists && !S_ISREG(st.st_mode)) {
    fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } else {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string temp = folder + "." + path.substr(slash + 1) + ".XXXXXX";
    fd = ::mkstemp(temp.data());
    if (fd >= 0) {
      temp_ = temp;
      // (mkstemp makes the file private: give it the mode a new file, or the
      // file it replaces, would have)
      mode_t mode = st.st_mode & 07777;
      if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
      }
      ::fchmod(fd, mode);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  if (fd < 0) return false;
  int error = 0;
  gif_ = EGifOpenFileHandle(fd, &error);
  if (!gif_) {
    ::close(fd);
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  EGifSetGifVersion(gif_, true);
  path_ = path;
  ok_ = true;
  discard_ = false;
  started_ = written_ = has_ready_ = false;
  return true;
}

long GifRecorder::hundredths(double seconds) const {
  double t = seconds - t0_;
  if (longest_ > 0) t = std::min(t, longest_);
  return long(std::nearbyint(std::max(0.0, t) * 100));
}

void GifRecorder::take(const Frame& f, Picture& out) const {
  const int colours = f.colours();
  out.palette.resize(size_t(colours));
  for (int i = 0; i < colours; ++i) {
    const auto c = f.rgb(i);
    out.palette[size_t(i)] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  }
  const size_t n = size_t(width_) * size_t(height_);
  out.index.resize(n);
  out.rgb.resize(n);
  if (f.width == width_ && f.height == height_) {
    std::copy(f.pixels.begin(), f.pixels.end(), out.index.begin());
  } else {
    // Another mode: nearest sampling onto the GIF's size.
    for (int y = 0; y < height_; ++y) {
      const int sy = int(int64_t(y) * f.height / height_);
      for (int x = 0; x < width_; ++x)
        out.index[size_t(y) * width_ + x] = f.at(int(int64_t(x) * f.width / width_), sy);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // (indices past a 16-colour palette do not occur; kept in range anyway)
    uint8_t& k = out.index[i];
    if (k >= colours) k = uint8_t(k % colours);
    out.rgb[i] = out.palette[k];
  }
}

void GifRecorder::add(double seconds, const Frame& f) {
  if (!gif_ || full(seconds)) return;
  if (!started_) {
    started_ = true;
    t0_ = seconds;
    width_ = f.width;
    height_ = f.height;
    shown_.clear();
    take(f, pending_);
    pending_start_ = 0;
    return;
  }
  take(f, next_);
  if (next_.rgb == pending_.rgb) return;  // nothing a viewer would see changed
  const long start = hundredths(seconds);
  if (start - pending_start_ >= shortest_delay) {
    complete_pending(start - pending_start_);
    pending_start_ = start;
  }
  // (otherwise the new picture takes the place of the pending one, at its time)
  std::swap(pending_, next_);
}

bool GifRecorder::close(double seconds) {
  if (!gif_) return false;
  if (started_) {
    const long last = std::max(0L, hundredths(seconds) - pending_start_);
    if (last < shortest_delay && has_ready_) {
      // Too short to be shown as it is: the last picture takes the place of
      // the frame before it.
      std::swap(ready_, pending_);
      ready_delay_ += last;
    } else {
      complete_pending(last);
    }
    write_picture(ready_, ready_delay_);
    has_ready_ = false;
  }
  if (!written_) ok_ = false;  // (nothing was ever shown: no picture to write)
  int error = 0;
  if (EGifCloseFile(gif_, &error) != GIF_OK) ok_ = false;
  gif_ = nullptr;
  started_ = false;
  if (!temp_.empty()) {
    if (ok_ && !discard_ && ::rename(temp_.c_str(), path_.c_str()) != 0) ok_ = false;
    if (!ok_ || discard_) ::unlink(temp_.c_str());
    temp_.clear();
  }
  return discard_ || ok_;
}

void GifRecorder::complete_pending(long delay) {
  if (has_ready_) write_picture(ready_, ready_delay_);
  std::swap(ready_, pending_);
  ready_delay_ = delay;
  has_ready_ = true;
}

void GifRecorder::write_picture(const Picture& p, long delay) {
  if (!written_) {
    written_ = true;
    global_palette_ = p.palette;
    ColorMapObject* map = colour_map(global_palette_);
    if (!map || EGifPutScreenDesc(gif_, width_, height_, 8, 0, map) != GIF_OK) ok_ = false;
    GifFreeMapObject(map);
    // Loop forever (the NETSCAPE2.0 application extension, count 0).
    const unsigned char loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") != GIF_OK || EGifPutExtensionBlock(gif_, 3, loop) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK)
      ok_ = false;
    shown_.assign(p.rgb.size(), 0xFFFFFFFFu);  // differs from every colour: the first frame is whole
  }
  // The rectangle where the picture looks different from the canvas.
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y) {
    const uint32_t* now = &p.rgb[size_t(y) * width_];
    const uint32_t* was = &shown_[size_t(y) * width_];
    int first = 0;
    while (first < width_ && now[first] == was[first]) ++first;
    if (first == width_) continue;
    int last = width_ - 1;
    while (now[last] == was[last]) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    if (y0 == height_) y0 = y;
    y1 = y;
  }
  std::vector<uint8_t> pixels;
  if (x1 < 0) {
    // Nothing changed (a picture came back to the one before): one
    // transparent pixel carries the delay.
    pixels.assign(1, 0);
    write_frame(0, 0, 1, 1, pixels, delay, 0, nullptr);
    return;
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // A colour index no changed pixel uses marks the unchanged ones transparent.
  std::vector<bool> used(p.palette.size(), false);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const size_t i = size_t(y) * width_ + x;
      if (p.rgb[i] != shown_[i]) used[p.index[i]] = true;
    }
  const auto unused = std::find(used.begin(), used.end(), false);
  const int transparent = unused == used.end() ? NO_TRANSPARENT_COLOR : int(unused - used.begin());
  pixels.resize(size_t(w) * h);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const size_t i = size_t(y) * width_ + x;
      const bool same = p.rgb[i] == shown_[i];
      pixels[size_t(y - y0) * w + (x - x0)] = same && transparent >= 0 ? uint8_t(transparent) : p.index[i];
      shown_[i] = p.rgb[i];
    }
  write_frame(x0, y0, w, h, pixels, delay, transparent, p.palette == global_palette_ ? nullptr : &p.palette);
}

void GifRecorder::write_frame(int left, int top, int w, int h, const std::vector<uint8_t>& pixels, long delay,
                              int transparent, const std::vector<uint32_t>* local_palette) {
  long first = std::min(delay, longest_delay);
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = int(first);
  gcb.TransparentColor = transparent;
  GifByteType ext[4];
  const size_t n = EGifGCBToExtension(&gcb, ext);
  ColorMapObject* map = local_palette ? colour_map(*local_palette) : nullptr;
  if (!map && gif_->Image.ColorMap) {
    // giflib keeps a copy of the last local colour table and forgets it,
    // unfreed, when an image without one follows: free it here.
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  if ((local_palette && !map) || EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(n), ext) != GIF_OK ||
      EGifPutImageDesc(gif_, left, top, w, h, false, map) != GIF_OK) {
    ok_ = false;
  } else {
    for (int y = 0; y < h && ok_; ++y)
      if (EGifPutLine(gif_, const_cast<GifPixelType*>(&pixels[size_t(y) * w]), w) != GIF_OK) ok_ = false;
  }
  if (map) GifFreeMapObject(map);
  // A still longer than one frame can hold goes on in transparent frames.
  for (long left_over = delay - first; left_over > 0 && ok_; left_over -= first) {
    first = std::min(left_over, longest_delay);
    const std::vector<uint8_t> dot(1, 0);
    write_frame(0, 0, 1, 1, dot, first, 0, nullptr);
  }
}

}  // namespace simcore

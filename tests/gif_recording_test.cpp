// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIF recordings: what giflib's reader gets back from a recording
// must be what the screen showed, when it showed it. The recorder alone on
// made-up pictures (timing, palettes, screen modes, limits), then whole runs:
// --record against the frame buffer at the same script points, and every
// picture of an animation on the pacing host against the frames of its GIF.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "qd3/orbit.h"
#include "qd3/qd3.h"
#include "qd4/qd4.h"
#include "simcore/console.h"
#include "simcore/gif_recorder.h"
#include "simcore/headless_host.h"
#include "simcore/runtime.h"

namespace {

using simcore::Frame;
using simcore::GifRecorder;
using simcore::ScreenMode;

// ---- reading a GIF back ---------------------------------------------------

struct GifFrame {
  int index = 0;
  int delay = 0;     // hundredths
  int start = 0;     // hundredths since the first frame
  int left = 0, top = 0, width = 0, height = 0;
  bool local_map = false;
  int map_size = 0;  // entries of the colour table the frame uses
  const std::vector<uint32_t>* canvas = nullptr;  // 0xRRGGBB of every pixel after this frame
};

struct GifFile {
  bool ok = false;
  int width = 0, height = 0;
  int frames = 0, total = 0;  // frames, sum of the delays
  bool loops = false;         // NETSCAPE2.0 loop extension
};

// Decodes a GIF with giflib, composing each frame onto the canvas as a
// viewer does, and hands every frame to `see`.
GifFile read_gif(const std::string& path, const std::function<void(const GifFrame&)>& see = {}) {
  GifFile out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return out;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  std::vector<uint32_t> canvas(size_t(out.width) * out.height, 0);
  out.ok = true;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& im = gif->SavedImages[i];
    for (int e = 0; e < im.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = im.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0")
        out.loops = true;
    }
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const GifImageDesc& d = im.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || d.Left + d.Width > out.width || d.Top + d.Height > out.height) {
      out.ok = false;
      break;
    }
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int k = im.RasterBits[size_t(y) * d.Width + x];
        if (k == gcb.TransparentColor) continue;
        const GifColorType c = map->Colors[k];
        canvas[size_t(d.Top + y) * out.width + d.Left + x] = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
      }
    GifFrame f;
    f.index = i;
    f.delay = gcb.DelayTime;
    f.start = out.total;
    f.left = d.Left, f.top = d.Top, f.width = d.Width, f.height = d.Height;
    f.local_map = d.ColorMap != nullptr;
    f.map_size = map->ColorCount;
    f.canvas = &canvas;
    if (see) see(f);
    out.total += gcb.DelayTime;
    ++out.frames;
  }
  DGifCloseFile(gif, &error);
  return out;
}

// What a frame shows at a given size: 0xRRGGBB per pixel, another mode
// stretched onto it by nearest sampling (as the window stretches to 4:3).
std::vector<uint32_t> shown_at(const Frame& f, int width, int height) {
  std::vector<uint32_t> out(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto c = f.rgb(f.at(x * f.width / width, y * f.height / height));
      out[size_t(y) * width + x] = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
  return out;
}

uint64_t hash_of(const std::vector<uint32_t>& rgb) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const uint32_t c : rgb) h = (h ^ c) * 1099511628211ull;
  return h;
}

// ---- made-up pictures -------------------------------------------------------

Frame picture(ScreenMode mode, int width, int height, uint8_t fill = 0) {
  Frame f;
  f.mode = mode;
  f.width = width;
  f.height = height;
  f.pixels.assign(size_t(width) * height, fill);
  for (int i = 0; i < 256; ++i) f.palette[size_t(i)] = uint32_t(i % 64) | uint32_t((i * 7) % 64) << 8 | uint32_t((i * 13) % 64) << 16;
  return f;
}
Frame vga(uint8_t fill = 0) { return picture(ScreenMode::graphics_640x480, 640, 480, fill); }
Frame mcga(uint8_t fill = 0) { return picture(ScreenMode::graphics_320x200_256, 320, 200, fill); }

TEST(GifRecorder, SixtyPicturesASecondKeepTheirPaceInDelaysBrowsersHonour) {
  // One second of an animation that changes every frame (a moving bar),
  // starting at an arbitrary clock time; each picture remembered.
  const std::string path = harness::temp_path("pace.gif");
  GifRecorder rec;
  ASSERT_TRUE(rec.open(path));
  const double t0 = 1234.5678;
  std::vector<std::pair<long, uint64_t>> shown;  // rounded hundredths, picture
  for (int k = 0; k < 60; ++k) {
    Frame f = vga();
    for (int y = 0; y < 480; ++y) f.pixels[size_t(y) * 640 + size_t(10 * k)] = 15;
    const double t = t0 + k / 60.0;
    rec.add(t, f);
    shown.emplace_back(std::lround((t - t0) * 100), hash_of(shown_at(f, 640, 480)));
  }
  ASSERT_TRUE(rec.close(t0 + 1.0));
  std::vector<GifFrame> frames;
  std::vector<uint64_t> pictures;
  const GifFile gif = read_gif(path, [&](const GifFrame& f) {
    frames.push_back(f);
    pictures.push_back(hash_of(*f.canvas));
  });
  ASSERT_TRUE(gif.ok);
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(gif.total, 100);  // the second, to the hundredth
  EXPECT_GE(gif.frames, 40);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GE(frames[i].delay, 2) << "frame " << i;
    // A frame shows the last picture of its first two hundredths; the last
    // frame shows the last picture.
    uint64_t expected = 0;
    for (const auto& [r, h] : shown)
      if (r <= frames[i].start + 1) expected = h;
    if (i + 1 == frames.size()) expected = shown.back().second;
    EXPECT_EQ(pictures[i], expected) << "frame " << i << " at " << frames[i].start;
    // Only the columns where the bar was and is are stored (the first frame
    // whole): 10 pixels a picture, two pictures at most in a frame.
    if (i > 0) {
      EXPECT_LE(frames[i].width, 21) << "frame " << i;
    }
  }
}

TEST(GifRecorder, PaletteChangesAndModeChangesShowAsOnTheScreen) {
  const std::string path = harness::temp_path("palette.gif");
  GifRecorder rec;
  ASSERT_TRUE(rec.open(path));
  // 1. The 16-colour menu screen; 2. a 256-colour 320 x 200 screen with a
  // disc of entry 200; 3. entry 200 reprogrammed (the disc changes colour,
  // nothing is drawn); 4. back to the 16 colours.
  Frame menu = vga(1);
  menu.pixels[0] = 14;
  Frame disc = mcga(3);
  for (int y = 50; y < 60; ++y)
    for (int x = 100; x < 120; ++x) disc.pixels[size_t(y) * 320 + x] = 200;
  Frame recoloured = disc;
  recoloured.palette[200] = 63 | 0 << 8 | 21 << 16;
  const std::vector<const Frame*> seq = {&menu, &disc, &recoloured, &menu};
  for (size_t i = 0; i < seq.size(); ++i) rec.add(double(i), *seq[i]);
  ASSERT_TRUE(rec.close(4.0));
  std::vector<GifFrame> frames;
  std::vector<std::vector<uint32_t>> canvases;
  const GifFile gif = read_gif(path, [&](const GifFrame& f) {
    frames.push_back(f);
    canvases.push_back(*f.canvas);
  });
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.frames, 4);
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  for (size_t i = 0; i < seq.size(); ++i) {
    EXPECT_EQ(frames[i].delay, 100) << i;
    EXPECT_TRUE(canvases[i] == shown_at(*seq[i], 640, 480)) << "frame " << i;
  }
  EXPECT_EQ(frames[0].map_size, 16);  // the first palette is the global one
  EXPECT_FALSE(frames[0].local_map);
  EXPECT_TRUE(frames[1].local_map);
  EXPECT_EQ(frames[1].map_size, 256);
  // The recolouring stores the disc only (x 2 across, x 2.4 down).
  EXPECT_TRUE(frames[2].local_map);
  EXPECT_EQ(frames[2].left, 200);
  EXPECT_EQ(frames[2].width, 40);
  EXPECT_EQ(frames[2].top, 120);
  EXPECT_EQ(frames[2].height, 24);
  EXPECT_FALSE(frames[3].local_map);
}

TEST(GifRecorder, LimitsAndLongStills) {
  {
    // A limit of one second: pictures after it are left out, and closing
    // later still ends the recording at one second.
    const std::string path = harness::temp_path("limit.gif");
    GifRecorder rec;
    ASSERT_TRUE(rec.open(path));
    rec.set_longest(1.0);
    for (int k = 0; k < 180; ++k) {
      EXPECT_EQ(rec.full(10 + k / 60.0), k >= 60) << k;
      rec.add(10 + k / 60.0, vga(uint8_t(k % 16)));
    }
    ASSERT_TRUE(rec.close(13));
    EXPECT_EQ(read_gif(path).total, 100);
  }
  {
    // A still screen longer than one GIF delay can hold (655.35 s).
    const std::string path = harness::temp_path("still.gif");
    GifRecorder rec;
    ASSERT_TRUE(rec.open(path));
    rec.add(0, vga(2));
    rec.add(0.5, vga(2));  // the same picture again: no frame
    ASSERT_TRUE(rec.close(1000));
    const GifFile gif = read_gif(path);
    EXPECT_EQ(gif.total, 100000);
    EXPECT_EQ(gif.frames, 2);
  }
  GifRecorder rec;
  EXPECT_FALSE(rec.open("no/such/folder/x.gif"));
}

// ---- whole runs ----------------------------------------------------------------

// The frame buffer after a headless run of the program with the script.
Frame screen_after(const simcore::Program& p, const std::string& script) {
  const auto r = harness::run_program(p, script, {1.0});
  EXPECT_TRUE(r.finished) << script;
  return r.frame;
}

// Virtual seconds from the script's record step (or the start) to the end
// of a headless run of the program.
double run_length(const simcore::Program& p, const std::string& script) {
  const auto r = harness::run(
      [&p] {
        double from = 0;
        simcore::on_record_step([&from] { from = simcore::runtime_host()->seconds(); });
        try {
          simcore::run_program_body(p);
        } catch (const simcore::ProgramEnd&) {
          harness::report(simcore::runtime_host()->seconds() - from);
          throw;
        }
      },
      script, {1.0});
  EXPECT_EQ(r.reports.size(), 1u);
  return r.reports.empty() ? 0 : r.reports[0];
}

TEST(Recording, HeadlessRunGivesTheFramesOfItsScriptPointsAndItsLength) {
  // The 16-colour menu, the chrominance vectors in 256 programmed colours at
  // 320 x 200, the menu again: each still screen of the script, in order,
  // must be a frame of the GIF, and the last frame the end of the run.
  // (Each stands still for some frames: a picture shown for less than
  // 2/100 s may give its place to the next.)
  const std::vector<std::string> points = {"wait:10", "Down Down Down Enter wait:10", "Esc wait:10", "Up wait:10"};
  std::string script;
  std::vector<std::vector<uint32_t>> expected;
  for (const auto& p : points) {
    script += p + " ";
    expected.push_back(shown_at(screen_after(qd4_program(), script), 640, 480));
  }
  const std::string gif_path = harness::temp_path("qd4.gif");
  const auto e = harness::exec("qd4", {"--headless", "--seed", "1", "--keys", script, "--record", gif_path});
  ASSERT_EQ(e.status, 0) << e.err;
  size_t next = 0;
  std::vector<uint32_t> last;
  const GifFile gif = read_gif(gif_path, [&](const GifFrame& f) {
    if (next < expected.size() && *f.canvas == expected[next]) ++next;
    last = *f.canvas;
  });
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(next, expected.size()) << "script point " << next << " (" << points[std::min(next, points.size() - 1)]
                                   << ") is not among the frames";
  EXPECT_TRUE(last == expected.back());
  EXPECT_NEAR(gif.total / 100.0, run_length(qd4_program(), script), 0.005);
}

TEST(Recording, RecordStepStartsWithThePictureOnTheScreen) {
  // From the orbit's help screen on, through a second of the animation.
  const std::string script = "Down Enter wait:5 record wait:10 Enter wait:500";
  const auto help = shown_at(screen_after(qd3_program(), "Down Enter wait:5"), 640, 480);
  const auto end = shown_at(screen_after(qd3_program(), script), 640, 480);
  const std::string path = harness::temp_path("orbit.gif");
  const auto e = harness::exec("qd3", {"--headless", "--seed", "1", "--keys", script, "--record", path});
  ASSERT_EQ(e.status, 0) << e.err;
  std::vector<uint32_t> first, last;
  const GifFile gif = read_gif(path, [&](const GifFrame& f) {
    if (f.index == 0) first = *f.canvas;
    last = *f.canvas;
  });
  ASSERT_TRUE(gif.ok);
  EXPECT_TRUE(first == help);
  EXPECT_TRUE(last == end);
  EXPECT_GT(gif.frames, 30);
  EXPECT_NEAR(gif.total / 100.0, run_length(qd3_program(), script), 0.005);
}

TEST(Recording, RefusalsAndFilesThatCannotBeWritten) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--headless", "--keys", "wait:1", "--record", ""}, "--record"},
      {{"--headless", "--keys", "wait:1", "--record"}, "--record"},
      {{"--headless", "--keys", "record wait:1"}, "--record"},
      {{"--headless", "--keys", "record wait:1 record", "--record", harness::temp_path("two.gif")}, "one record step"},
      {{"--keys", "wait:1", "--record", harness::temp_path("window.gif")}, "--headless"},
  };
  for (const auto& c : cases) {
    const auto e = harness::exec("qd3", c.args);
    EXPECT_EQ(e.status, 2) << c.named;
    EXPECT_NE(e.err.find(c.named), std::string::npos) << e.err;
  }
  const auto e = harness::exec("qd3", {"--headless", "--keys", "wait:1", "--record", "no/such/folder/x.gif"});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "qd3: cannot write no/such/folder/x.gif\n");
}

TEST(Recording, EveryPictureOfAnAnimationOnThePacingHostIsInItsFrames) {
  // The orbit as a window runs it, two seconds of it: each picture shown is
  // remembered with its time, and each frame of the GIF must show the last
  // picture of its first two hundredths.
  harness::Paced paced;
  paced.keys = {{0.5, "Enter"}};
  paced.end_seconds = 2.5;
  struct Seen {
    GifRecorder rec;
    double t0 = -1;
    std::vector<std::pair<long, uint64_t>> shown;
  };
  auto seen = std::make_shared<Seen>();
  const std::string path = harness::temp_path("paced.gif");
  paced.on_present = [seen, path](double t, const Frame& f) {
    if (seen->t0 < 0) {
      seen->t0 = t;
      if (!seen->rec.open(path)) ADD_FAILURE() << "cannot write " << path;
    }
    seen->rec.add(t, f);
    seen->shown.emplace_back(std::lround((t - seen->t0) * 100), hash_of(shown_at(f, f.width, f.height)));
  };
  const auto r = harness::run_paced(
      [seen] {
        try {
          run_orbit();
        } catch (const simcore::ProgramEnd&) {
          // (checked here, in the run's own process, where the pictures are)
          EXPECT_TRUE(seen->rec.close(simcore::runtime_host()->seconds()));
          std::vector<std::pair<int, uint64_t>> frames;  // start, picture
          const GifFile gif = read_gif(seen->rec.path(), [&](const GifFrame& f) {
            frames.emplace_back(f.start, hash_of(*f.canvas));
          });
          EXPECT_TRUE(gif.ok);
          for (size_t i = 0; i < frames.size(); ++i) {
            uint64_t expected = 0;
            for (const auto& [t, h] : seen->shown)
              if (t <= frames[i].first + 1) expected = h;
            if (i + 1 == frames.size()) expected = seen->shown.back().second;
            EXPECT_EQ(frames[i].second, expected) << "frame " << i << " at " << frames[i].first;
          }
          harness::report(double(frames.size()));
          harness::report(double(seen->shown.size()));
          throw;
        }
      },
      paced);
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.reports.size(), 2u);
  // 60 pictures a second, 40 to 50 frames a second in the GIF.
  EXPECT_GT(r.reports[1], 100);
  EXPECT_GE(r.reports[0], 0.66 * r.reports[1]);
}

}  // namespace

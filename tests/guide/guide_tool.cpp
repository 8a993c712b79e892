// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's guide (docs/guide/pt, docs/guide/en): its exercises run and
// checked, its pages checked, and its pages made ready for cmark-gfm.
//
// An exercise is a fenced block of a page, opened by the line ```exercise:
//
//   ```exercise
//   program: qd3
//   keys: Down Enter Enter wait:10
//   seed: 1
//   cell: 30 2 "Periodo = 4 h 57 mn 19 s"
//   pixel: 320 245 14
//   ```
//
// program and keys are required, seed is optional (default 1); any number of
// cell: ROW COL "TEXT" (the text grid from row 1, column 1 must show TEXT
// from that cell on, as --text writes it) and pixel: X Y COLOUR (the final
// picture's pixel has that colour, 0 to 15) or pixel: X Y #RRGGBB (that exact
// 8-bit RGB, for the screens that program their own palette), at least one
// cell or pixel.
//
//   guide_tool run PAGE N BINDIR    run exercise N (from 1) of PAGE headless, compare
//   guide_tool check GUIDEDIR       twins, blocks, internal links, index links
//   guide_tool markdown PAGE MODE   the page for cmark-gfm on stdout (MODE web: with
//                                   demonstration links; doc: without)
//   guide_tool images PAGE          the pictures a page shows, one path a line
//   guide_tool check-html DIR       every link of the rendered pages resolves
//   guide_tool self-test            the parser of the pixel: line on good and bad values
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "simcore/display.h"
#include "simcore/runtime.h"
#include "simcore/utf8.h"
#include "tests/child_process.h"

namespace fs = std::filesystem;

namespace {

using harness::read_file;

// Row and column count from 1, as in the page, so run_exercise subtracts 1 from each to index its
// grid. The text is held as UTF-8 with its escapes already resolved.
struct Cell {
  int row = 0, col = 0;
  std::string text;
};
// Coordinates count from 0, unlike those of Cell. Exactly one of colour and rgb carries the wanted
// value, and exact says which: for "12 34 #00ff7F" colour stays 0 and means nothing, so look at
// exact before reading either.
struct Pixel {
  int x = 0, y = 0;
  int colour = 0;             // 0 to 15 when !exact
  bool exact = false;         // an exact RGB: #RRGGBB
  std::array<uint8_t, 3> rgb{};
};
// One parsed block. The keys stay as the text of the page, because they are handed on to the
// program, printed in the box and put in the link. The seed is a long long so that 4294967295, the
// largest accepted, fits.
struct Exercise {
  int line = 0;  // of the opening fence
  std::string program, keys;
  long long seed = 1;
  std::vector<Cell> cells;
  std::vector<Pixel> pixels;
};
// An exercise with mistakes is still added to exercises, so the list can be used only when errors
// is empty. run_exercise and markdown stop on errors first; check_guide reports them and goes on.
struct Page {
  fs::path path;
  std::string lang;  // the folder's name: pt or en
  std::vector<std::string> lines;
  std::vector<Exercise> exercises;
  std::vector<std::string> errors;  // "line N: what"
};

// read_page checks the program: line against this set, and check_html uses it to recognise links
// to program pages. The latter takes the first three characters of the file name, so a name of
// another length would need a change there too.
const std::set<std::string> kPrograms = {"qd1", "qd2", "qd3", "qd4", "qd5"};

// The predicate takes unsigned char because isspace is undefined for negative values, which the
// bytes of UTF-8 letters can be where char is signed. For a string of blanks the first erase
// already leaves nothing, and the second is then harmless.
std::string trim(std::string s) {
  const auto not_blank = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), not_blank));
  s.erase(std::find_if(s.rbegin(), s.rend(), not_blank).base(), s.end());
  return s;
}

// The second test demands the backticks in column 0, while blanks after the word are accepted. An
// indented "  ```exercise" therefore fails here but passes is_fence, and read_page reports it
// instead of silently treating it as ordinary code.
bool is_exercise_fence(const std::string& line) { return trim(line) == "```exercise" && line.rfind("```", 0) == 0; }
bool is_fence(const std::string& line) {
  const std::string t = trim(line);
  return t.rfind("```", 0) == 0 || t.rfind("~~~", 0) == 0;
}

// A whole decimal number, optionally signed.
bool parse_int(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  // A lone "-" has no digits and is refused. Twelve digits at most keep v below 10^12, so the
  // multiplication below cannot overflow a long long whatever the page holds.
  if (i == s.size() || s.size() - i > 12) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  // Written only on success, so a caller's default survives a refusal: a bad seed: line leaves the
  // seed at 1.
  out = v;
  return true;
}

// `ROW COL "TEXT"`, TEXT with \" and \\ as escapes.
bool parse_cell(const std::string& v, Cell& c, std::string& why) {
  std::istringstream in(v);
  std::string row, col;
  long long r = 0, k = 0;
  if (!(in >> row >> col) || !parse_int(row, 1, 30, r) || !parse_int(col, 1, 80, k)) {
    why = "cell: wants ROW (1-30) COL (1-80) \"TEXT\"";
    return false;
  }
  std::string rest;
  std::getline(in, rest);
  rest = trim(rest);
  // The smallest valid form is three characters, such as "x" with its quotes. An empty pair of
  // quotes has two and is refused, since a cell without text would compare nothing and pass.
  if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"') {
    why = "cell: TEXT must be non-empty, in double quotes";
    return false;
  }
  std::string text;
  // The bounds leave out the two outer quotes. A backslash is an escape only before a quote or
  // another backslash that is itself inside the text: a\"b gives a"b, while in "C:\dir" the
  // backslash stays as it is. The i + 2 test keeps the closing quote from being taken as the
  // escaped character.
  for (size_t i = 1; i + 1 < rest.size(); ++i) {
    if (rest[i] == '\\' && i + 2 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
      text += rest[++i];
    } else if (rest[i] == '"') {
      why = "cell: a quote inside TEXT must be written \\\"";
      return false;
    } else {
      text += rest[i];
    }
  }
  c = {int(r), int(k), text};
  return true;
}

// Returns -1 for a character that is no hexadecimal digit, which parse_rgb tests before it
// combines two digits.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// `#RRGGBB`: exactly six hexadecimal digits after the #.
bool parse_rgb(const std::string& s, std::array<uint8_t, 3>& rgb) {
  // With the length fixed at 7, the indexes 1 to 6 used below exist. For #00ff7F the pairs give 0,
  // 15 * 16 + 15 = 255 and 7 * 16 + 15 = 127. On a bad digit rgb may be partly written, so use it
  // only after a true result.
  if (s.size() != 7 || s[0] != '#') return false;
  for (size_t i = 0; i < 3; ++i) {
    const int hi = hex_digit(s[1 + 2 * i]), lo = hex_digit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    rgb[i] = uint8_t(hi * 16 + lo);
  }
  return true;
}

std::string hex_rgb(const std::array<uint8_t, 3>& rgb) {
  // Seven characters and the terminating zero. Digits are written in capitals, so #00ff7F in a
  // page is shown as #00FF7F in messages and boxes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return buf;
}

// `X Y COLOUR` (0 to 15) or `X Y #RRGGBB`.
bool parse_pixel(const std::string& v, Pixel& p, std::string& why) {
  std::istringstream in(v);
  std::string x, y, colour, extra;
  long long a = 0, b = 0, c = 0;
  Pixel out;
  // Reading a fourth word must fail, which refuses "1 2 #123456 7" and also "1 2 # 123456", where
  // the blank splits the colour in two.
  const bool ok = (in >> x >> y >> colour) && !(in >> extra) && parse_int(x, 0, 639, a) && parse_int(y, 0, 479, b);
  // The # chooses the form, and from then on a bad colour gets the message about hexadecimal
  // digits. Without the #, 123456 is read as a palette number and refused for being over 15.
  if (ok && !colour.empty() && colour[0] == '#') {
    out.exact = parse_rgb(colour, out.rgb);
    if (!out.exact) {
      why = "pixel: an exact colour is # and six hexadecimal digits, #RRGGBB";
      return false;
    }
  } else if (!ok || !parse_int(colour, 0, 15, c)) {
    why = "pixel: wants X (0-639) Y (0-479) and COLOUR (0-15) or #RRGGBB";
    return false;
  }
  out.x = int(a), out.y = int(b), out.colour = int(c);
  // The result is built in a local and copied at the end, so a refused line leaves the caller's
  // Pixel untouched.
  p = out;
  return true;
}

// Reads the whole page, then walks it from fence to fence. A mistake is recorded and reading goes
// on, so one run lists the mistakes of several blocks. A file that cannot be opened gives a page
// with no lines and no errors; run_exercise then says it has 0 exercises.
Page read_page(const fs::path& path) {
  Page page;
  page.path = path;
  page.lang = path.parent_path().filename().string();
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) page.lines.push_back(line);
  auto error = [&](size_t i, const std::string& what) {
    page.errors.push_back("line " + std::to_string(i + 1) + ": " + what);
  };
  for (size_t i = 0; i < page.lines.size(); ++i) {
    const std::string& line = page.lines[i];
    if (!is_fence(line)) continue;
    const bool exercise = is_exercise_fence(line);
    // Catches near misses such as "```exercise pt" or an indented fence. Without this the block
    // would count as plain code and its checks would never run.
    if (!exercise && trim(line).find("exercise") != std::string::npos)
      error(i, "an exercise block opens with the line ```exercise and nothing else");
    size_t end = i + 1;
    while (end < page.lines.size() && trim(page.lines[end]) != "```" && trim(page.lines[end]) != "~~~") ++end;
    // With no closing fence, everything down to the end would belong to the block, so there is
    // nothing left to read and the walk stops.
    if (end == page.lines.size()) {
      error(i, "code block without its closing fence");
      break;
    }
    if (exercise) {
      Exercise e;
      e.line = int(i + 1);
      std::set<std::string> seen;
      for (size_t j = i + 1; j < end; ++j) {
        const std::string l = trim(page.lines[j]);
        if (l.empty()) continue;
        // The first colon separates key and value, since values hold colons of their own: "keys:
        // Enter wait:10" splits into keys and "Enter wait:10".
        const size_t colon = l.find(':');
        if (colon == std::string::npos) {
          error(j, "wants key: value");
          continue;
        }
        const std::string key = trim(l.substr(0, colon)), value = trim(l.substr(colon + 1));
        // These three keys hold one value each, and the first one given is kept. cell and pixel
        // are left out of the test because they may be repeated.
        if ((key == "program" || key == "keys" || key == "seed") && !seen.insert(key).second) {
          error(j, key + " given twice");
          continue;
        }
        std::string why;
        if (key == "program") {
          if (!kPrograms.count(value)) error(j, "program must be qd1 to qd5");
          // Stored even when the name is unknown, so that the page gets the one error above and
          // not also "exercise without program:".
          e.program = value;
        } else if (key == "keys") {
          // The steps serve only to check the script with the parser of simcore; what is kept is
          // the text. Steps that write files or start a recording are refused, so an exercise
          // holds just keys, texts and waits.
          std::vector<simcore::ScriptStep> steps;
          if (value.empty()) error(j, "keys: the key script is empty");
          else if (!simcore::parse_script(value, steps, why)) error(j, "keys: " + why);
          else if (std::any_of(steps.begin(), steps.end(), [](const auto& s) { return s.kind != simcore::ScriptStep::key && s.kind != simcore::ScriptStep::wait; }))
            error(j, "keys: only keys, texts and waits (no shot, text or record steps)");
          e.keys = value;
        } else if (key == "seed") {
          if (!parse_int(value, 0, 4294967295LL, e.seed)) error(j, "seed must be a whole number 0 to 4294967295");
        } else if (key == "cell") {
          Cell c;
          if (parse_cell(value, c, why)) e.cells.push_back(c);
          else error(j, why);
        } else if (key == "pixel") {
          Pixel p;
          if (parse_pixel(value, p, why)) e.pixels.push_back(p);
          else error(j, why);
        } else {
          error(j, "unknown key '" + key + "' (program, keys, seed, cell, pixel)");
        }
      }
      // What is missing has no line of its own, so these three errors carry the line of the
      // opening fence.
      if (e.program.empty()) error(i, "exercise without program:");
      if (e.keys.empty()) error(i, "exercise without keys:");
      if (e.cells.empty() && e.pixels.empty()) error(i, "exercise checks nothing: give a cell: or a pixel:");
      page.exercises.push_back(e);
    }
    // Moves to the closing fence, and the loop's ++i steps past it. Otherwise the closing fence
    // would be taken as the opening of another block.
    i = end;
  }
  return page;
}

// ---- running an exercise ------------------------------------------------------------

std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  // The loop has no increment of its own: utf8_next moves i past the character it reads. One
  // element per character makes an index in the result a screen column, which a byte index is not,
  // as the í of Período takes two bytes in UTF-8.
  for (size_t i = 0; i < s.size();) out += char32_t(simcore::utf8_next(s, i));
  return out;
}

std::string encode_utf8(const std::u32string& s) {
  std::string out;
  for (const char32_t u : s) simcore::utf8_append(out, uint32_t(u));
  return out;
}

// The colour index of each of the 16 standard colours' RGB, as the programs
// show them.
std::optional<int> standard_colour(const png_byte* rgb) {
  // The colours come from the simulated screen itself, set to the 640 x 480 mode here, so this
  // tool keeps no second table of RGB values. The match must be exact in all three components, and
  // a colour outside the 16 gives nullopt.
  simcore::screen_mode(simcore::ScreenMode::graphics_640x480);
  const simcore::Frame& f = simcore::screen_unfinished();
  for (int i = 0; i < 16; ++i) {
    const auto c = f.rgb(i);
    if (c[0] == rgb[0] && c[1] == rgb[1] && c[2] == rgb[2]) return i;
  }
  return std::nullopt;
}

// Runs the exercise's program in a child process that writes its final text grid and picture to a
// temporary folder, then compares both with the page. Mismatches are counted rather than ending
// the check, so one run shows them all. Returns 0 only if everything matches.
int run_exercise(const fs::path& page_path, int index, const fs::path& bin_dir) {
  const Page page = read_page(page_path);
  for (const auto& e : page.errors) std::fprintf(stderr, "%s: %s\n", page_path.c_str(), e.c_str());
  // A page with any error runs nothing, even if the mistake is in another exercise, because the
  // numbering and contents of the list can only be relied on for a page in order.
  if (!page.errors.empty()) return 1;
  if (index < 1 || index > int(page.exercises.size())) {
    std::fprintf(stderr, "%s has %zu exercises, not %d\n", page_path.c_str(), page.exercises.size(), index);
    return 1;
  }
  const Exercise& e = page.exercises[size_t(index - 1)];
  const std::string program = (bin_dir / e.program).string();
  char dir_template[] = "guide-XXXXXX";
  const std::string tmp_base = (fs::temp_directory_path() / dir_template).string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer ending in a zero, which
  // c_str() does not offer.
  std::vector<char> tmp_name(tmp_base.begin(), tmp_base.end());
  tmp_name.push_back('\0');
  if (!mkdtemp(tmp_name.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  // From here on the folder exists, and each return below has to remove it first.
  const fs::path tmp(tmp_name.data());
  // The programs speak the page's language.
  const std::vector<std::string> args = {"--lang", page.lang, "--headless", "--seed", std::to_string(e.seed),
                                         "--keys", e.keys, "--text", (tmp / "screen.txt").string(),
                                         "--shot", (tmp / "screen.png").string()};
  const int status = harness::run_child(program, args, {}, "/dev/null", tmp / "run.err");
  // Read before the status is looked at, because the failure branch prints it and deletes the
  // folder.
  const std::string err = read_file(tmp / "run.err");
  int failures = 0;
  const std::string where = page_path.filename().string() + ":" + std::to_string(e.line);
  std::printf("%s exercise %d: %s --seed %lld --lang %s --keys \"%s\"\n", where.c_str(), index, e.program.c_str(),
              e.seed, page.lang.c_str(), e.keys.c_str());
  if (status != 0) {
    std::fprintf(stderr, "%s: %s ended with status %d: %s\n", where.c_str(), e.program.c_str(), status, err.c_str());
    fs::remove_all(tmp);
    return 1;
  }
  std::vector<std::u32string> grid;
  {
    std::istringstream text(read_file(tmp / "screen.txt"));
    for (std::string line; std::getline(text, line);) grid.push_back(decode_utf8(line));
  }
  for (const Cell& c : e.cells) {
    const std::u32string want = decode_utf8(c.text);
    // A row past the end of the text file counts as empty, and the resize below fills it with
    // blanks. For column 2 and a text of 3 characters the row is widened to 1 + 3 = 4, which keeps
    // substr in range and lets a text ending in blanks match a shorter line.
    std::u32string row = size_t(c.row) <= grid.size() ? grid[size_t(c.row - 1)] : std::u32string();
    if (row.size() < size_t(c.col - 1) + want.size()) row.resize(size_t(c.col - 1) + want.size(), U' ');
    const std::u32string got = row.substr(size_t(c.col - 1), want.size());
    if (got != want) {
      ++failures;
      std::fprintf(stderr, "%s: cell %d %d: the screen shows \"%s\", the page says \"%s\"\n", where.c_str(), c.row, c.col,
                   encode_utf8(got).c_str(), c.text.c_str());
    }
  }
  if (!e.pixels.empty()) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<png_byte> rgb;
    const std::string png = (tmp / "screen.png").string();
    // Beginning the read fills in the size and the file's own format. Setting the format
    // afterwards asks libpng to convert to three bytes a pixel, and PNG_IMAGE_SIZE depends on that
    // choice, so the order matters. An empty rgb stands for failure in either step.
    if (png_image_begin_read_from_file(&image, png.c_str())) {
      image.format = PNG_FORMAT_RGB;
      rgb.resize(PNG_IMAGE_SIZE(image));
      if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    }
    if (rgb.empty()) {
      std::fprintf(stderr, "%s: cannot read the picture %s wrote\n", where.c_str(), e.program.c_str());
      ++failures;
    }
    for (const Pixel& p : e.pixels) {
      // The unreadable picture has already been counted once above; stopping here avoids one more
      // failure for each pixel.
      if (rgb.empty()) break;
      // parse_pixel only limits the coordinates to 639 and 479, and the picture may be smaller.
      // This test keeps the index below inside rgb.
      if (p.x >= int(image.width) || p.y >= int(image.height)) {
        std::fprintf(stderr, "%s: pixel %d %d is outside the %ux%u picture\n", where.c_str(), p.x, p.y, image.width, image.height);
        ++failures;
        continue;
      }
      // Rows follow one another without padding, three bytes a pixel. In a picture 640 wide, pixel
      // 320 245 starts at (245 * 640 + 320) * 3 = 471360.
      const png_byte* at = &rgb[(size_t(p.y) * image.width + size_t(p.x)) * 3];
      if (p.exact) {
        const std::array<uint8_t, 3> seen = {at[0], at[1], at[2]};
        if (seen != p.rgb) {
          ++failures;
          std::fprintf(stderr, "%s: pixel %d %d: the screen shows %s (RGB %d %d %d), the page says %s\n", where.c_str(), p.x,
                       p.y, hex_rgb(seen).c_str(), at[0], at[1], at[2], hex_rgb(p.rgb).c_str());
        }
        continue;
      }
      const auto got = standard_colour(at);
      // An empty optional differs from every int, so an RGB outside the 16 colours also lands
      // here, and the branches below choose the message.
      if (got != p.colour) {
        ++failures;
        if (got) std::fprintf(stderr, "%s: pixel %d %d: the screen shows colour %d, the page says %d\n", where.c_str(), p.x, p.y, *got, p.colour);
        else std::fprintf(stderr, "%s: pixel %d %d: the screen shows RGB %d %d %d, none of the 16 colours; the page says %d\n", where.c_str(), p.x, p.y, at[0], at[1], at[2], p.colour);
      }
    }
  }
  fs::remove_all(tmp);
  if (!failures) std::printf("%zu cells and %zu pixels as the page says\n", e.cells.size(), e.pixels.size());
  return failures ? 1 : 0;
}

// ---- links ---------------------------------------------------------------------------------

struct Link {
  // Counted from 1, ready for messages.
  size_t line = 0;
  bool image = false;
  std::string target;
};

// Inline links and images of a page's prose (not inside code).
std::vector<Link> links_of(const Page& page) {
  std::vector<Link> links;
  bool in_code = false;
  for (size_t i = 0; i < page.lines.size(); ++i) {
    const std::string& line = page.lines[i];
    if (is_fence(line)) {
      in_code = !in_code;
      continue;
    }
    if (in_code) continue;
    bool in_span = false;
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '`') in_span = !in_span;
      if (in_span || line.compare(k, 2, "](") != 0) continue;
      const size_t close = line.find(')', k + 2);
      if (close == std::string::npos) continue;
      // The nearest [ before the ]( opens the link, and a ! just before it marks a picture:
      // ![menu](img/a.png) gives image true and the target img/a.png. With no [ at all, the target
      // is still listed, as a plain link.
      const size_t open = line.rfind('[', k);
      links.push_back({i + 1, open != std::string::npos && open > 0 && line[open - 1] == '!', line.substr(k + 2, close - k - 2)});
      k = close;
    }
  }
  return links;
}

bool external(const std::string& t) { return t.rfind("http://", 0) == 0 || t.rfind("https://", 0) == 0 || t.rfind("mailto:", 0) == 0; }
// When there is no #, find gives npos and substr returns the whole target. A target that is only a
// fragment gives an empty string.
std::string without_fragment(const std::string& t) { return t.substr(0, t.find('#')); }

// Works in two passes: first it reads every page of both languages, then it compares twins and
// follows links, which needs the full set of names. Failures are counted and printed as they are
// found.
int check_guide(const fs::path& guide) {
  int failures = 0;
  auto fail = [&](const fs::path& p, const std::string& what) {
    ++failures;
    std::fprintf(stderr, "%s: %s\n", (p.parent_path().filename() / p.filename()).c_str(), what.c_str());
  };
  const std::vector<std::string> langs = {"pt", "en"};
  std::map<std::string, std::set<std::string>> names;
  std::map<std::string, Page> pages;  // by lang/name
  for (const auto& lang : langs) {
    // A missing folder leaves its set of names empty, so each page of the other language is then
    // reported as having no twin as well.
    if (!fs::is_directory(guide / lang)) {
      fail(guide / lang, "the folder is missing");
      continue;
    }
    for (const auto& entry : fs::directory_iterator(guide / lang)) {
      if (entry.path().extension() != ".md") continue;
      names[lang].insert(entry.path().filename().string());
      Page page = read_page(entry.path());
      for (const auto& e : page.errors) fail(entry.path(), e);
      pages[lang + "/" + entry.path().filename().string()] = std::move(page);
    }
  }
  // Every page has its twin, with as many exercises.
  for (const auto& lang : langs)
    for (const auto& other : langs)
      for (const auto& n : names[lang])
        if (!names[other].count(n)) fail(guide / lang / n, "has no twin in " + other + "/");
  for (const auto& n : names["pt"]) {
    // The missing twin is already reported. Going on would make pages[...] insert an empty Page
    // under that key, and the link check below would then walk it.
    if (!names["en"].count(n)) continue;
    const size_t a = pages["pt/" + n].exercises.size(), b = pages["en/" + n].exercises.size();
    if (a != b) fail(guide / "en" / n, std::to_string(b) + " exercises, its twin " + std::to_string(a));
  }
  // Links resolve; pictures exist; each program's pages are linked from
  // the program's index, which the suite's index links.
  for (const auto& [key, page] : pages) {
    std::set<std::string> linked;
    for (const Link& l : links_of(page)) {
      if (external(l.target) || l.target.empty() || l.target[0] == '#') continue;
      const std::string file = without_fragment(l.target);
      const fs::path resolved = page.path.parent_path() / file;
      if (!fs::exists(resolved))
        fail(page.path, "line " + std::to_string(l.line) + ": " + (l.image ? "picture " : "link ") + l.target + " leads nowhere");
      // Only a link to a file in the same folder counts as linking a sibling page: qd3.md#teclas
      // counts as qd3.md, but ../en/qd3.md does not.
      if (fs::path(file).parent_path().empty()) linked.insert(file);
    }
    const std::string name = page.path.filename().string();
    for (const auto& other : names[page.lang]) {
      // index.md must link the pages with names like qd3.md, and a six-character page such as
      // qd3.md must link those that start with qd3-, for example qd3-orbit.md. Longer names have
      // no children, so nothing is asked of them.
      const bool child = name == "index.md" ? other.size() == 6 && other.rfind("qd", 0) == 0  // qdN.md
                                            : other.rfind(name.substr(0, name.size() - 3) + "-", 0) == 0 && name.size() == 6;
      if (child && !linked.count(other)) fail(page.path, "does not link " + other);
    }
  }
  if (!failures) std::printf("%zu pages, their twins, exercise blocks and links in order\n", pages.size());
  return failures ? 1 : 0;
}

// ---- pages for cmark-gfm ---------------------------------------------------------------

// The script in a query: + for a blank, %XX for what is not plain.
std::string url_encode(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    // The colon is left plain because scripts are full of waits: "Enter wait:10" becomes
    // Enter+wait:10. A real + becomes %2B, so it cannot be confused with a blank, and é becomes
    // %C3%A9, byte by byte. check_html undoes exactly this encoding.
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == ':') out += char(c);
    else if (c == ' ') out += '+';
    else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// A code span that shows s whole (backticks and blanks included), for a
// table cell (| escaped).
std::string code_span(const std::string& s) {
  size_t run = 0, longest = 0;
  // A code span ends at a run of backticks as long as the one that opened it, so the fence must be
  // longer than any run inside: a``b gets three.
  for (const char c : s) run = c == '`' ? run + 1 : 0, longest = std::max(longest, run);
  const std::string fence(longest + 1, '`');
  std::string body;
  for (const char c : s) body += c == '|' ? std::string("\\|") : std::string(1, c);
  // A backtick at either end would merge with the fence. The blank added on both sides keeps them
  // apart, and Markdown drops one blank from each side when it renders.
  const bool pad = !s.empty() && (s.front() == '`' || s.back() == '`');
  return fence + (pad ? " " : "") + body + (pad ? " " : "") + fence;
}

std::string shell_quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    // These four characters keep their special meaning inside double quotes in a shell. A script
    // that types "abc" is thus shown as "\"abc\"" and reaches the program with its quotes.
    if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The tables below are filled by position, and nearly every member is a const char*, so a word in
// the wrong place still compiles and shows up only in the rendered page. colours is indexed by
// colour number, 0 to 15.
struct Words {
  const char *exercise, *program, *seed, *keys, *row, *col, *shows, *x, *y, *colour, *command, *open;
  const char* colours[16];
};
const Words kPt = {"Exercício", "programa", "semente", "Teclas", "linha", "coluna", "a tela mostra", "x", "y", "cor",
                   "Na linha de comando", "▶ Abrir este exercício no navegador",
                   {"preto", "azul", "verde", "ciano", "vermelho", "magenta", "marrom", "cinza claro", "cinza escuro",
                    "azul claro", "verde claro", "ciano claro", "vermelho claro", "magenta claro", "amarelo", "branco"}};
const Words kEn = {"Exercise", "program", "seed", "Keys", "row", "column", "the screen shows", "x", "y", "colour",
                   "On the command line", "▶ Open this exercise in the browser",
                   {"black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey", "dark grey", "light blue",
                    "light green", "light cyan", "light red", "light magenta", "yellow", "white"}};

// Every line starts with > so that the whole box is one block quote, and a bare > is the blank
// line within it. That blank line also ends a table; without it the next paragraph would be taken
// as another row.
void exercise_box(const Page& page, const Exercise& e, int number, bool web, std::string& out) {
  const Words& w = page.lang == "en" ? kEn : kPt;
  out += "> **" + std::string(w.exercise) + " " + std::to_string(number) + "** · " + w.program + " " + code_span(e.program) +
         " · " + w.seed + " " + std::to_string(e.seed) + "\n>\n";
  out += "> " + std::string(w.keys) + ": " + code_span(e.keys) + "\n>\n";
  if (!e.cells.empty()) {
    out += "> | " + std::string(w.row) + " | " + w.col + " | " + w.shows + " |\n> |---:|---:|---|\n";
    for (const Cell& c : e.cells) out += "> | " + std::to_string(c.row) + " | " + std::to_string(c.col) + " | " + code_span("\"" + c.text + "\"") + " |\n";
    out += ">\n";
  }
  if (!e.pixels.empty()) {
    out += "> | " + std::string(w.x) + " | " + w.y + " | " + w.colour + " |\n> |---:|---:|---|\n";
    for (const Pixel& p : e.pixels) {
      const std::string colour =
          p.exact ? code_span(hex_rgb(p.rgb)) + " (RGB " + std::to_string(p.rgb[0]) + ", " + std::to_string(p.rgb[1]) + ", " +
                        std::to_string(p.rgb[2]) + ")"
                  : std::to_string(p.colour) + " (" + w.colours[p.colour] + ")";
      // The palette index into w.colours is in range because parse_pixel accepts only 0 to 15 in
      // that form. Exact colours are shown by their RGB and never use the names.
      out += "> | " + std::to_string(p.x) + " | " + std::to_string(p.y) + " | " + colour + " |\n";
    }
    out += ">\n";
  }
  out += "> " + std::string(w.command) + ": " + code_span(e.program + " --seed " + std::to_string(e.seed) + " --keys " + shell_quoted(e.keys)) + "\n";
  // keys comes first in the query because check_html looks for "?keys=" and reads up to the next
  // &.
  if (web)
    out += ">\n> [" + std::string(w.open) + "](../../" + e.program + ".html?keys=" + url_encode(e.keys) + "&seed=" +
           std::to_string(e.seed) + "&lang=" + page.lang + ")\n";
}

// Links to pages become links to their HTML; pictures are copied next to
// the pages, so they are named without their folder.
std::string rewrite_links(const std::string& line) {
  std::string out;
  bool in_span = false;
  for (size_t k = 0; k < line.size(); ++k) {
    if (line[k] == '`') in_span = !in_span;
    // Text inside backticks is copied as it stands, so a page can show link syntax as an example
    // without it being changed.
    if (in_span || line.compare(k, 2, "](") != 0) {
      out += line[k];
      continue;
    }
    const size_t close = line.find(')', k + 2);
    if (close == std::string::npos) {
      out += line[k];
      continue;
    }
    std::string target = line.substr(k + 2, close - k - 2);
    if (!external(target)) {
      // The fragment is kept for pages and dropped for pictures: qd3.md#teclas becomes
      // qd3.html#teclas, and ../img/a.png becomes a.png. Other local targets pass through
      // unchanged.
      const std::string file = without_fragment(target), fragment = target.substr(file.size());
      if (file.ends_with(".md")) target = file.substr(0, file.size() - 3) + ".html" + fragment;
      else if (file.ends_with(".png") || file.ends_with(".gif")) target = fs::path(file).filename().string();
    }
    out += "](" + target + ")";
    k = close;
  }
  return out;
}

int markdown(const fs::path& page_path, const std::string& mode) {
  const Page page = read_page(page_path);
  for (const auto& e : page.errors) std::fprintf(stderr, "%s: %s\n", page_path.c_str(), e.c_str());
  // Nothing has been written to stdout at this point, so a failure leaves no half page for the
  // next tool to read.
  if (!page.errors.empty() || (mode != "web" && mode != "doc")) return 1;
  std::string out;
  size_t next = 0;
  bool in_code = false;
  for (size_t i = 0; i < page.lines.size(); ++i) {
    const std::string& line = page.lines[i];
    if (!in_code && is_exercise_fence(line)) {
      // next keeps step with read_page, which adds one Exercise for each exercise block in page
      // order. The early return on errors matters here: it rules out an unclosed block, which has
      // a fence but no entry.
      exercise_box(page, page.exercises[next], int(next + 1), mode == "web", out);
      ++next;
      // Skips the body and stops on the closing fence, which the outer ++i then passes, so none of
      // the block's source reaches the output.
      while (++i < page.lines.size() && trim(page.lines[i]) != "```") {}
      continue;
    }
    if (is_fence(line)) in_code = !in_code;
    // in_code has just been switched off when a closing fence is reached, hence the second test:
    // both fence lines are copied unchanged like the code between them.
    out += in_code || is_fence(line) ? line : rewrite_links(line);
    out += '\n';
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}

int images(const fs::path& page_path) {
  const Page page = read_page(page_path);
  // The paths are relative to the page in its links and are joined here to the page's folder;
  // lexically_normal then folds the dots, so docs/guide/pt/../img/a.png is printed as
  // docs/guide/img/a.png. It works on the text alone and does not look at the disk.
  for (const Link& l : links_of(page))
    if (l.image && !external(l.target)) std::printf("%s\n", (page_path.parent_path() / without_fragment(l.target)).lexically_normal().c_str());
  return 0;
}

// Every href and src of the rendered pages resolves: files next to them,
// or a program's page with a key script that parses.
int check_html(const fs::path& dir) {
  int failures = 0, pages = 0, demos = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string html = read_file(entry.path());
    for (const std::string attr : {"href=\"", "src=\""}) {
      for (size_t at = html.find(attr); at != std::string::npos; at = html.find(attr, at + 1)) {
        const size_t start = at + attr.size(), end = html.find('"', start);
        std::string target = html.substr(start, end - start);
        // In HTML the & between query values is written &amp;. It has to be turned back before the
        // query is cut at & below.
        for (size_t amp; (amp = target.find("&amp;")) != std::string::npos;) target.replace(amp, 5, "&");
        if (external(target) || target.empty() || target[0] == '#') continue;
        const std::string file = target.substr(0, target.find_first_of("?#"));
        const std::string name = fs::path(file).filename().string();
        // This shape is what exercise_box writes. The program pages lie outside the guide's
        // folder, so their existence is not checked here, only that their script parses.
        if (file == "../../" + name && name.size() == 8 && kPrograms.count(name.substr(0, 3)) && name.ends_with(".html")) {
          // A program's page beside the guide: ../../qdN.html?keys=...&seed=...&lang=...
          ++demos;
          std::string keys;
          const size_t q = target.find("?keys=");
          if (q == std::string::npos) {
            ++failures;
            std::fprintf(stderr, "%s: %s is no demonstration link\n", entry.path().c_str(), target.c_str());
            continue;
          }
          // If no & follows, find gives npos and the length comes out huge; substr then simply
          // takes the rest of the string. The 6 is the length of "?keys=".
          const std::string enc = target.substr(q + 6, target.find('&', q) - q - 6);
          for (size_t i = 0; i < enc.size(); ++i) {
            if (enc[i] == '+') keys += ' ';
            else if (enc[i] == '%' && i + 2 < enc.size()) keys += char(std::stoi(enc.substr(i + 1, 2), nullptr, 16)), i += 2;
            else keys += enc[i];
          }
          std::vector<simcore::ScriptStep> steps;
          std::string why;
          if (!simcore::parse_script(keys, steps, why)) {
            ++failures;
            std::fprintf(stderr, "%s: the script of %s does not parse: %s\n", entry.path().c_str(), target.c_str(), why.c_str());
          }
          continue;
        }
        if (!fs::exists(entry.path().parent_path() / file)) {
          ++failures;
          std::fprintf(stderr, "%s: %s leads nowhere\n", entry.path().c_str(), target.c_str());
        }
      }
    }
  }
  if (!failures) std::printf("%d pages, their links and %d demonstration links in order\n", pages, demos);
  // A folder without any HTML page is a failure too, so a wrong path or a build that rendered
  // nothing does not pass.
  return failures || pages == 0 ? 1 : 0;
}

// The pixel: line on a table of values: the two forms read as meant, every
// malformed one refused.
int self_test() {
  struct Case {
    const char* value;
    bool ok;
    int x, y, colour;
    bool exact;
    std::array<uint8_t, 3> rgb;
  };
  const Case cases[] = {
      {"639 479 15", true, 639, 479, 15, false, {}},
      {"0 0 0", true, 0, 0, 0, false, {}},
      {"12 34 #00ff7F", true, 12, 34, 0, true, {0x00, 0xFF, 0x7F}},
      {"1 2 #969696", true, 1, 2, 0, true, {150, 150, 150}},
      {"1 2 16", false, 0, 0, 0, false, {}},
      {"1 2 -1", false, 0, 0, 0, false, {}},
      {"640 2 #000000", false, 0, 0, 0, false, {}},
      {"1 480 1", false, 0, 0, 0, false, {}},
      {"1 2 #12345", false, 0, 0, 0, false, {}},
      {"1 2 #1234567", false, 0, 0, 0, false, {}},
      {"1 2 #12345G", false, 0, 0, 0, false, {}},
      {"1 2 ##12345", false, 0, 0, 0, false, {}},
      {"1 2 #", false, 0, 0, 0, false, {}},
      {"1 2 # 123456", false, 0, 0, 0, false, {}},
      {"1 2 #123456 7", false, 0, 0, 0, false, {}},
      {"1 2 123456", false, 0, 0, 0, false, {}},
      {"1 2 0x0F", false, 0, 0, 0, false, {}},
      {"1 2", false, 0, 0, 0, false, {}},
  };
  int failures = 0;
  for (const Case& c : cases) {
    Pixel p;
    std::string why;
    const bool ok = parse_pixel(c.value, p, why);
    // For a value that must be refused only the refusal counts. For an accepted one the colour is
    // compared in the form it was given, since the other field holds just its default.
    const bool right = ok == c.ok && (!ok || (p.x == c.x && p.y == c.y && p.exact == c.exact &&
                                              (c.exact ? p.rgb == c.rgb : p.colour == c.colour)));
    if (!right) {
      ++failures;
      std::fprintf(stderr, "pixel: %s: read %s%s\n", c.value, ok ? "as " : "as an error: ",
                   ok ? (std::to_string(p.x) + " " + std::to_string(p.y) + " " + (p.exact ? hex_rgb(p.rgb) : std::to_string(p.colour))).c_str()
                      : why.c_str());
    }
  }
  if (!failures) std::printf("%zu pixel: values read as meant\n", std::size(cases));
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  // atoi gives 0 for text that is no number, and run_exercise refuses 0 because exercises count
  // from 1.
  if (a.size() == 4 && a[0] == "run") return run_exercise(a[1], std::atoi(a[2].c_str()), a[3]);
  if (a.size() == 2 && a[0] == "check") return check_guide(a[1]);
  if (a.size() == 3 && a[0] == "markdown") return markdown(a[1], a[2]);
  if (a.size() == 2 && a[0] == "images") return images(a[1]);
  if (a.size() == 2 && a[0] == "check-html") return check_html(a[1]);
  if (a.size() == 1 && a[0] == "self-test") return self_test();
  std::fprintf(stderr,
               "usage: guide_tool run PAGE N BINDIR | check GUIDEDIR | markdown PAGE web|doc | images PAGE | check-html DIR | self-test\n");
  // Status 2 means a wrong command line, apart from the 1 that the commands return for a failed
  // check.
  return 2;
}

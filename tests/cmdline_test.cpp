// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command line: headless runs with key scripts, the files they
// write, and the refusals of bad options and scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"

namespace {

// Width and height from a PNG's header.
std::pair<int, int> png_size(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    return int(uint8_t(png[at])) << 24 | int(uint8_t(png[at + 1])) << 16 | int(uint8_t(png[at + 2])) << 8 |
           int(uint8_t(png[at + 3]));
  };
  return {be(16), be(20)};
}

TEST(CommandLine, HeadlessMenuTextAndShot) {
  const std::string text = harness::temp_path("menu.txt"), shot = harness::temp_path("menu.png");
  const auto e = harness::exec("qd1", {"--headless", "--keys", "wait:1", "--text", text, "--shot", shot});
  EXPECT_EQ(e.status, 0) << e.err;
  const std::string grid = harness::read_file(text);
  EXPECT_NE(grid.find("\n                           SIMULADOR  DIDATICO  QD-1\n"), std::string::npos) << grid;
  EXPECT_NE(grid.find("         Fim !                                ↑↓ para selecionar e Enter\n"), std::string::npos);
  EXPECT_EQ(png_size(harness::read_file(shot)), std::make_pair(640, 480));
}

TEST(CommandLine, ExitScreenIsTheTextModeGrid) {
  const std::string text = harness::temp_path("exit.txt"), shot = harness::temp_path("exit.png");
  const auto e = harness::exec("qd2", {"--headless", "--keys", "Enter", "--text", text, "--shot", shot});
  EXPECT_EQ(e.status, 0);
  const std::string grid = harness::read_file(text);
  EXPECT_EQ(grid, " contato@simulador-didatico.example\n" + std::string(24, '\n'));
  EXPECT_EQ(png_size(harness::read_file(shot)), std::make_pair(640, 400));
}

TEST(CommandLine, ScriptStepsWriteFilesOnTheWay) {
  const std::string mid = harness::temp_path("mid.txt");
  const auto e = harness::exec("qd5", {"--headless", "--keys", "Up text:" + mid + " Down Enter"});
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(harness::read_file(mid).find("QD-5"), std::string::npos);
}

// A click step of a script played from its text is one step: the keys after
// it follow. (Run with its memory bounded, so that a click repeated without
// end fails the run instead of filling the machine's memory.)
TEST(CommandLine, ClickStepIsPlayedOnceAndTheScriptGoesOn) {
  const std::string text = harness::temp_path("click.txt"), menu = harness::temp_path("click-menu.txt");
  const auto bounded = [](std::vector<std::string> args) {
#ifdef __SANITIZE_ADDRESS__
    // (AddressSanitizer reserves far more address space than any bound.)
    const char* limit = "exec \"$0\" \"$@\"";
#else
    const char* limit = "ulimit -v 2000000 && exec \"$0\" \"$@\"";
#endif
    args.insert(args.begin(), {"-c", limit, harness::bin_dir() + "/qd5"});
    return harness::exec("/bin/sh", args);
  };
  // qd5's fourth entry (fibre modes): its help, the simulation, Esc to the menu.
  const auto e = bounded({"--headless", "--keys", "click:320,247 wait:1 Enter wait:2 Esc wait:1", "--text", text});
  ASSERT_EQ(e.status, 0) << e.err;
  ASSERT_EQ(bounded({"--headless", "--keys", "wait:1", "--text", menu}).status, 0);
  EXPECT_EQ(harness::read_file(text), harness::read_file(menu));
}

TEST(CommandLine, RefusalsNameTheCulpritAndEndWithStatusTwo) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--headless", "--keys", "Enter Fly"}, "Fly"},
      {{"--headless", "--keys", "'open"}, "'open"},
      {{"--headless", "--keys", "wait:x"}, "wait:x"},
      {{"--headless"}, "--keys"},
      {{"--seed"}, "--seed"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "0x2"}, "0x2"},
      {{"--scale", "2.0"}, "2.0"},
      {{"--headless", "--keys", "wait:99999999999999999999"}, "wait:99999999999999999999"},
      {{"--headless", "--keys", "wait:-1"}, "wait:-1"},
      {{"--headless", "--keys", "click:1"}, "click:1"},
      {{"--headless", "--keys", "click:1,4096"}, "click:1,4096"},
      {{"--headless", "--keys", "click:-1,2"}, "click:-1,2"},
      {{"--headless", "--keys", "click:1,2,3"}, "click:1,2,3"},
      {{"--headless", "--keys", "wait:1", "--shot", ""}, "--shot"},
      {{"--headless", "--keys", "wait:1", "--text", ""}, "--text"},
      {{"--headless", "--keys", "wait:1", "--keys-file", "-"}, "one key script"},
      {{"--headless", "--keys-file", "no/such/file"}, "no/such/file"},
      {{"--lang"}, "--lang"},
      {{"--lang", "fr", "--headless", "--keys", "wait:1"}, "'fr'"},
      {{"--lang", "EN", "--headless", "--keys", "wait:1"}, "'EN'"},
      {{"--lang", "", "--headless", "--keys", "wait:1"}, "--lang"},
  };
  // A seed the clock reseeds can count up from: a plain integer of 32 bits.
  for (const char* seed : {"nan", "inf", "1e20", " 5", "5 ", "+5", "cinco", "", "4294967296", "-2147483649", "1.5"}) {
    const auto e = harness::exec("qd3", {"--headless", "--seed", seed, "--keys", "wait:1"});
    EXPECT_EQ(e.status, 2) << "'" << seed << "'";
    EXPECT_NE(e.err.find("--seed"), std::string::npos) << e.err;
  }
  for (const char* seed : {"0", "4294967295", "-2147483648"})
    EXPECT_EQ(harness::exec("qd3", {"--headless", "--seed", seed, "--keys", "wait:1"}).status, 0) << seed;
  for (const auto& c : cases) {
    const auto e = harness::exec("qd3", c.args);
    EXPECT_EQ(e.status, 2) << c.named;
    EXPECT_NE(e.err.find(c.named), std::string::npos) << e.err;
  }
}

TEST(CommandLine, UnterminatedTextIsNamedByWhereItStartsInOneShortLine) {
  const std::string script = "Down Enter 'abc" + std::string(100000, 'x');
  const auto e = harness::exec("qd3", {"--headless", "--keys", script});
  EXPECT_EQ(e.status, 2);
  EXPECT_NE(e.err.find("character 12"), std::string::npos) << e.err;
  EXPECT_NE(e.err.find("'abcxxx"), std::string::npos) << e.err;
  EXPECT_LT(e.err.size(), 200u);
}

TEST(CommandLine, ScriptFileThatCannotBeWrittenEndsTheRunWithStatusOneAndNothingMoreIsWritten) {
  for (const char* step : {"shot:", "text:"}) {
    const std::string png = harness::temp_path("after.png"), txt = harness::temp_path("after.txt"),
                      gif = harness::temp_path("after.gif");
    const auto e = harness::exec("qd1", {"--headless", "--keys", std::string("wait:1 ") + step + "no/such/folder/x Up",
                                         "--shot", png, "--text", txt, "--record", gif});
    EXPECT_EQ(e.status, 1) << step;
    EXPECT_NE(e.err.find("cannot write no/such/folder/x"), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    for (const auto& f : {png, txt, gif}) EXPECT_FALSE(std::filesystem::exists(f)) << step << " " << f;
  }
}

// A file that fails as it is written (a full disk): the program's own one
// line, whichever library wrote it.
TEST(CommandLine, AFullDiskGivesOneLineOfOurOwn) {
  // (a picture whose PNG is larger than the output buffer, so the library
  // itself sees the failure)
  for (const char* option : {"--shot", "--text", "--record"}) {
    const auto e = harness::exec("qd5", {"--headless", "--keys", "Up Up Enter wait:1 Enter wait:2", option, "/dev/full"});
    EXPECT_EQ(e.status, 1) << option;
    EXPECT_EQ(e.err, "qd5: cannot write /dev/full\n") << option;
  }
}

// Bytes of a script that a terminal would take as controls, or that are no
// UTF-8, are shown escaped in the message, which stays one line.
TEST(CommandLine, ScriptBytesInAMessageAreEscaped) {
  const struct {
    std::string script, shown;
  } cases[] = {
      {std::string("Up a\0b", 6), "'a\\x00b'"},
      {"Up \xff\xfe", "'\\xff\\xfe'"},
      {"Up \x1b[2Jx", "'\\x1b[2Jx'"},
      {"Up ol\xc3", "'ol\\xc3'"},             // a character cut short
      {"Up \xc0\xaf", "'\\xc0\\xaf'"},        // an overlong form
      {"Up ol\xc3\xa1", "'ol\xc3\xa1'"},       // a whole character stays
  };
  const std::string file = harness::temp_path("bytes.keys");
  for (const auto& c : cases) {
    {
      FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_TRUE(f);
      std::fwrite(c.script.data(), 1, c.script.size(), f);
      std::fclose(f);
    }
    const auto e = harness::exec("qd1", {"--headless", "--keys-file", file});
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find(c.shown), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_EQ(e.err.back(), '\n');
    EXPECT_TRUE(std::none_of(e.err.begin(), e.err.end() - 1, [](char ch) { return uint8_t(ch) < 0x20; })) << e.err;
  }
  const auto e = harness::exec("qd1", {"--\x1b]0;x\a"});
  EXPECT_NE(e.err.find("'--\\x1b]0;x\\x07'"), std::string::npos) << e.err;
}

// The same file for two outputs, or for the script and an output, is
// refused before anything is written: one would silently replace the other.
TEST(CommandLine, OneFileForTwoOutputsOrForTheScriptIsRefused) {
  const std::string dir = harness::temp_path("same");
  std::filesystem::create_directories(dir + "/sub");
  const std::string out = dir + "/out", script = dir + "/script.keys", link = dir + "/link.keys";
  const std::string content = "wait:1 text:" + script + "\n";
  {
    FILE* f = std::fopen(script.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs(content.c_str(), f);
    std::fclose(f);
  }
  std::filesystem::remove(link);
  std::filesystem::create_hard_link(script, link);
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--keys", "wait:1", "--shot", out, "--text", out}, "--text"},
      {{"--keys", "wait:1", "--shot", out, "--text", dir + "/sub/../out"}, "--text"},
      {{"--keys", "wait:1", "--text", out, "--record", dir + "/./out"}, "--record"},
      {{"--keys", "wait:1 shot:" + out, "--text", out}, "--text"},
      {{"--keys", "wait:1 shot:" + out + " text:" + out}, "text:"},
      {{"--keys-file", script}, "overwrite the key script"},  // its own text: step
      {{"--keys-file", link, "--shot", script}, "overwrite the key script"},
      {{"--keys-file", script, "--record", dir + "/sub/../script.keys"}, "overwrite the key script"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto e = harness::exec("qd1", args);
    EXPECT_EQ(e.status, 2) << c.named;
    EXPECT_NE(e.err.find(c.named), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.named;
    EXPECT_EQ(harness::read_file(script), content) << c.named;
  }
  // A step may write its own file again, and devices take any number of outputs.
  EXPECT_EQ(harness::exec("qd1", {"--headless", "--keys", "wait:1 shot:" + out + " Up shot:" + out}).status, 0);
  EXPECT_EQ(harness::exec("qd1", {"--headless", "--keys", "wait:1", "--shot", "/dev/null", "--text", "/dev/null"}).status, 0);
}

TEST(CommandLine, KeysFileCarriesScriptsLongerThanAnArgument) {
  // A megabyte of keys: far beyond the 128 KiB one argument may hold.
  const std::string file = harness::temp_path("long.keys"), text = harness::temp_path("long.txt");
  std::string script;
  while (script.size() < (1u << 20)) script += "Down Up ";
  script += "Up\n";  // ends on entry 10
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(script.data(), 1, script.size(), f);
    std::fclose(f);
  }
  const auto e = harness::exec("qd1", {"--headless", "--keys-file", file, "--text", text});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_NE(harness::read_file(text).find("Gerador de Sequencia"), std::string::npos);
}

// A script is bounded, also where its size is not known before it is read
// (a device that never ends).
TEST(CommandLine, KeysFileAboveSixtyFourMebibytesIsRefused) {
  const std::string big = harness::temp_path("big.keys");
  {
    FILE* f = std::fopen(big.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
  }
  std::filesystem::resize_file(big, (64u << 20) + 1);  // (sparse: no disk used)
  for (const std::string& file : {big, std::string("/dev/zero")}) {
    const auto e = harness::exec("qd1", {"--headless", "--keys-file", file});
    EXPECT_EQ(e.status, 2) << file;
    EXPECT_NE(e.err.find("longer than 64 MiB"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find(file), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  }
  std::filesystem::remove(big);
}

// Ctrl+C, SIGTERM or SIGHUP during a headless recording: the GIF is whole
// at its name (the run stops, finishes its files and ends by that signal),
// and nothing of it is left under another name.
TEST(CommandLine, ARecordingStoppedByASignalIsAWholeGif) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string dir = harness::temp_path("signal-" + std::to_string(sig));
    std::filesystem::create_directories(dir);
    const std::string gif = dir + "/orbit.gif";
    const std::string bin = harness::bin_dir() + "/qd3";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      signal(sig, SIG_DFL);
      if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
      execl(bin.c_str(), bin.c_str(), "--headless", "--keys", "Down Enter Enter wait:1000000000", "--record",
            gif.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Until some frames are written (under the temporary name), 10 s at most.
    auto partial = [&] {
      uintmax_t size = 0;
      for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename() != "orbit.gif") size = std::max(size, entry.file_size());
      return size;
    };
    for (int i = 0; i < 1000 && partial() < 20000; ++i) usleep(10000);
    EXPECT_GE(partial(), 20000u);
    EXPECT_FALSE(std::filesystem::exists(gif)) << "the name is taken before the GIF is whole";
    kill(pid, sig);
    int ws = 0;
    waitpid(pid, &ws, 0);
    EXPECT_TRUE(WIFSIGNALED(ws) && WTERMSIG(ws) == sig) << sig << " " << ws;
    const std::string g = harness::read_file(gif);
    ASSERT_GT(g.size(), 20000u) << sig;
    EXPECT_EQ(g.substr(0, 6), "GIF89a");
    EXPECT_EQ(g.back(), '\x3b') << "no trailer after signal " << sig;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files += bool(entry.is_regular_file());
    EXPECT_EQ(files, 1u) << "a temporary file is left beside the GIF";
  }
}

TEST(CommandLine, HelpAndVersion) {
  const auto h = harness::exec("qd4", {"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("--headless"), std::string::npos);
  EXPECT_NE(h.out.find("wait:N"), std::string::npos);
  const auto v = harness::exec("qd4", {"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("qd4 ", 0), 0u);
}

TEST(CommandLine, WithoutADisplayItSaysSoInOneLine) {
  const char* saved[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::vector<std::pair<std::string, std::string>> keep;
  for (const char* name : saved)
    if (const char* v = std::getenv(name)) keep.emplace_back(name, v);
  for (const char* name : saved) unsetenv(name);
  const auto e = harness::exec("qd1", {});
  for (const auto& [name, v] : keep) setenv(name.c_str(), v.c_str(), 1);
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("--headless"), std::string::npos) << e.err;
  EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
}

// A script's click, played from the script's text as the command line plays
// it, is used once: on the first entry of the menu it starts that entry as
// Down and Enter do.
TEST(CommandLine, AClickStepStartsTheMenuEntryItFalls) {
  const std::string clicked = harness::temp_path("clicked.png"), keyed = harness::temp_path("keyed.png");
  const auto c = harness::exec("qd3", {"--headless", "--keys", "click:320,119 wait:1", "--shot", clicked});
  EXPECT_EQ(c.status, 0) << c.err;
  harness::exec("qd3", {"--headless", "--keys", "Down Enter wait:1", "--shot", keyed});
  EXPECT_EQ(harness::read_file(clicked), harness::read_file(keyed));
  EXPECT_FALSE(harness::read_file(clicked).empty());
}

TEST(CommandLine, SameSeedSameScriptSameScreen) {
  const std::string a = harness::temp_path("a.png"), b = harness::temp_path("b.png");
  harness::exec("qd3", {"--headless", "--seed", "5", "--keys", "Up Up wait:3", "--shot", a});
  harness::exec("qd3", {"--headless", "--seed", "5", "--keys", "Up Up wait:3", "--shot", b});
  EXPECT_EQ(harness::read_file(a), harness::read_file(b));
  EXPECT_FALSE(harness::read_file(a).empty());
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command line: headless runs with key scripts, the files they
// write, and the refusals of bad options and scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

TEST(CommandLine, ScriptFileThatCannotBeWrittenEndsTheRunWithStatusOne) {
  for (const char* step : {"shot:", "text:"}) {
    const auto e = harness::exec("qd1", {"--headless", "--keys", std::string("wait:1 ") + step + "no/such/folder/x Up"});
    EXPECT_EQ(e.status, 1) << step;
    EXPECT_NE(e.err.find("cannot write no/such/folder/x"), std::string::npos) << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  }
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

TEST(CommandLine, SameSeedSameScriptSameScreen) {
  const std::string a = harness::temp_path("a.png"), b = harness::temp_path("b.png");
  harness::exec("qd3", {"--headless", "--seed", "5", "--keys", "Up Up wait:3", "--shot", a});
  harness::exec("qd3", {"--headless", "--seed", "5", "--keys", "Up Up wait:3", "--shot", b});
  EXPECT_EQ(harness::read_file(a), harness::read_file(b));
  EXPECT_FALSE(harness::read_file(a).empty());
}

}  // namespace

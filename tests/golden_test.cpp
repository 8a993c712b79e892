// SPDX-License-Identifier: GPL-3.0-or-later
// Golden pictures: every PNG (and animated GIF) of docs/ listed in
// docs/screenshots.list was looked at and held against what the screen must
// show. Each is made again here by the program itself, headless, with the
// list's key script and the seed of `make screenshots`, and must come out
// byte for byte the same. A deliberate change of a picture is made with
// `make screenshots` and reviewed in the diff. The PNGs are also made in
// every other language of po/LINGUAS, into docs/CODE/ (the Portuguese ones
// with --lang pt, so that the machine's locale plays no part).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

struct Golden {
  std::string file, program, keys;
  std::string lang = "pt";
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.file; }

std::vector<Golden> golden_list() {
  std::vector<Golden> list;
  std::ifstream in(std::string(QD_SOURCE_DIR) + "/docs/screenshots.list");
  for (std::string line; std::getline(in, line);) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    Golden g;
    if (!(words >> g.file >> g.program)) continue;
    std::getline(words >> std::ws, g.keys);
    list.push_back(g);
  }
  std::vector<std::string> languages;
  std::ifstream linguas(std::string(QD_SOURCE_DIR) + "/po/LINGUAS");
  for (std::string line; std::getline(linguas, line);) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    for (std::string w; words >> w;) languages.push_back(w);
  }
  const size_t portuguese = list.size();
  for (const std::string& lang : languages)
    for (size_t i = 0; i < portuguese; ++i)
      if (!list[i].file.ends_with(".gif")) list.push_back({lang + "/" + list[i].file, list[i].program, list[i].keys, lang});
  return list;
}

class GoldenPicture : public testing::TestWithParam<Golden> {};

TEST_P(GoldenPicture, HeadlessRunGivesTheCommittedPng) {
  const Golden& g = GetParam();
  const std::string golden = harness::read_file(std::string(QD_SOURCE_DIR) + "/docs/" + g.file);
  ASSERT_FALSE(golden.empty()) << "docs/" << g.file << " is missing: run make screenshots";
  std::string flat = g.file;
  std::replace(flat.begin(), flat.end(), '/', '-');
  const std::string shot = harness::temp_path("golden-" + flat);
  const bool gif = g.file.ends_with(".gif");
  const auto e = harness::exec(g.program, {"--lang", g.lang, "--headless", "--seed", "1", "--keys", g.keys, gif ? "--record" : "--shot", shot});
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_TRUE(harness::read_file(shot) == golden)
      << "docs/" << g.file << " differs from what " << g.program << " shows now (" << g.keys << ")";
}

INSTANTIATE_TEST_SUITE_P(Docs, GoldenPicture, testing::ValuesIn(golden_list()),
                         [](const testing::TestParamInfo<Golden>& info) {
                           std::string name;
                           for (const char c : info.param.file.substr(0, info.param.file.rfind('.')))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return info.param.file.ends_with(".gif") ? name + "_gif" : name;
                         });

}  // namespace

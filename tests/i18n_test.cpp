// SPDX-License-Identifier: GPL-3.0-or-later
// Screens in other languages: the choice of the language, the reader of the
// catalogues, the console's lookup of printed texts with its padding, the
// strict mode that lists the texts a catalogue lacks, and the checks of the
// catalogues po/CODE.po themselves (gettext's tools, the marked texts of the
// sources, the widths of the translations).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "qd3/qd3.h"
#include "simcore/catalogue.h"
#include "simcore/console.h"
#include "simcore/i18n.h"
#include "simcore/pogen/pofile.h"

namespace {

// Checks translation at three levels: some tests call the parser and the locale rule directly,
// others run console code in a child process through the harness, and the rest start the built
// programs or gettext's tools and read what they leave in files. The lookup tests install a
// catalogue under "en" inside the child's body before anything is printed, so the table and the
// chosen language stay in that child. The catalogue tests repeat their checks for each code from
// po/LINGUAS. Paths to sources, catalogues and reference data start from the directory held here.
const std::string source_dir = QD_SOURCE_DIR;

// Cuts each line at its first '#' and splits the rest at blanks, so a line may hold several codes,
// or none if it is blank or only a comment. A file that cannot be opened gives an empty list.
std::vector<std::string> catalogue_codes() {
  std::vector<std::string> codes;
  std::ifstream in(source_dir + "/po/LINGUAS");
  for (std::string line; std::getline(in, line);) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    for (std::string w; words >> w;) codes.push_back(w);
  }
  return codes;
}

// A parse failure is reported with EXPECT because gtest's ASSERT macros need a function returning
// void; the caller then goes on with whatever entries were read.
std::vector<pofile::Entry> read_catalogue(const std::string& path) {
  std::vector<pofile::Entry> entries;
  std::string error;
  EXPECT_TRUE(pofile::parse(harness::read_file(path), entries, error)) << path << ": " << error;
  return entries;
}

// A shell command's status and what it printed (both streams).
struct Shell {
  // The command's exit status, or -1 if it did not end by exiting, for example when a signal
  // stopped it.
  int status;
  std::string out;
};
Shell shell(const std::string& command) {
  const std::string out = harness::temp_path("shell.out");
  // The quotes keep an output path with blanks in one word. The file redirection must come before
  // 2>&1, or stderr would not follow stdout into the file. The value returned is a wait status,
  // which the W macros below take apart.
  const int ws = std::system((command + " >'" + out + "' 2>&1").c_str());
  return {WIFEXITED(ws) ? WEXITSTATUS(ws) : -1, harness::read_file(out)};
}

// ---- the reader of catalogues ---------------------------------------------------

TEST(Catalogue, ReaderJoinsContinuationsDecodesEscapesAndKeepsFlagsAndComments) {
  // The sample leaves out the blank line before "#, fuzzy" and before the entry "vazio", so the
  // reader must also end an entry where the next one's comment or msgid begins.
  const std::string po =
      "# header comment\n"
      "msgid \"\"\n"
      "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "# wider: the row has room\n"
      "#. extracted\n"
      "#: qd1/x.cpp:12\n"
      "msgid \"  Ganho\"\n"
      "\"  (dB)\"\n"
      "msgstr \"  Gain\"\n"
      "\"  (dB)\"\n"
      "#, fuzzy, c-format\n"
      "msgid \"a\\\"b\\\\c\\td\\101\\x42\"\n"
      "msgstr \"x\"\n"
      "\n"
      "msgctxt \"menu\"\n"
      "msgid \"Fim\"\n"
      "msgstr \"End\"\n"
      "\n"
      "#~ msgid \"velho\"\n"
      "#~ msgstr \"old\"\n"
      "msgid \"vazio\"\n"
      "msgstr \"\"\n";
  std::vector<pofile::Entry> e;
  std::string error;
  ASSERT_TRUE(pofile::parse(po, e, error)) << error;
  // Header, "Ganho", the escapes, "Fim", "velho" and "vazio": obsolete entries and those without a
  // translation are still returned by the parser.
  ASSERT_EQ(e.size(), 6u);
  EXPECT_TRUE(e[0].is_header());
  EXPECT_EQ(e[1].msgid, "  Ganho  (dB)");
  EXPECT_EQ(e[1].msgstr, "  Gain  (dB)");
  // Only the plain "# " comment is kept, without its mark; the "#." and "#:" lines do not show up
  // here. The width test further down relies on this form to find its "wider:" and "moved:" tags.
  EXPECT_EQ(e[1].comments, std::vector<std::string>{"wider: the row has room"});
  // The line is that of the msgid, not of the comments above it: three header lines, a blank and
  // three comment lines come first, which makes 8.
  EXPECT_EQ(e[1].line, 8);
  EXPECT_FALSE(e[1].fuzzy);
  // Octal \101 is 65, the letter A, and hexadecimal \x42 is 66, the letter B.
  EXPECT_EQ(e[2].msgid, "a\"b\\c\tdAB");
  EXPECT_TRUE(e[2].fuzzy);
  EXPECT_TRUE(e[3].has_context);
  EXPECT_EQ(e[3].msgctxt, "menu");
  EXPECT_TRUE(e[4].obsolete);
  EXPECT_EQ(e[4].msgid, "velho");
  EXPECT_EQ(e[5].msgid, "vazio");
  // Only the entries a program looks up, the narrower translation padded.
  const auto table = pofile::lookup_table(e);
  // Five of the six entries drop out: the header, the fuzzy one, the one with a context, the
  // obsolete one and the one with an empty translation.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].first, "  Ganho  (dB)");
  // The source takes 2 + 5 + 2 + 4 = 13 cells and the translation 12, so one blank is added at the
  // end.
  EXPECT_EQ(table[0].second, "  Gain  (dB) ");
}

TEST(Catalogue, ReaderRefusesBrokenCatalogues) {
  // In order: an unclosed quote, a value without quotes, a string with no keyword before it, an
  // unknown escape, an unknown keyword, and a msgstr without its msgid.
  for (const char* po : {"msgid \"a\nmsgstr \"b\"\n", "msgid \"a\"\nmsgstr b\n", "\"stray\"\n", "msgid \"a\"\nmsgstr \"\\q\"\n",
                         "msgfoo \"a\"\n", "msgstr \"b\"\n"}) {
    std::vector<pofile::Entry> e;
    std::string error;
    EXPECT_FALSE(pofile::parse(po, e, error)) << po;
    // With start position 0, rfind can match only at the beginning, so this tests that the message
    // opens with the place of the error.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

// ---- choosing the language ----------------------------------------------------------

TEST(Language, LocaleNamesAskForALanguageByTheirLeadingCode) {
  // "en" counts only as the whole name or when a separator follows it, which is why "eng" is not
  // English. Other names, the empty one included, fall back to "pt".
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {{"en", "en"},    {"en_US.UTF-8", "en"}, {"en_GB", "en"}, {"en@quot", "en"}, {"en-AU", "en"},
               {"pt_BR.UTF-8", "pt"}, {"pt", "pt"}, {"C", "pt"},     {"POSIX", "pt"},   {"C.UTF-8", "pt"},
               {"de_DE", "pt"}, {"eng", "pt"}, {"", "pt"}};
  for (const auto& c : cases) EXPECT_EQ(simcore::language_of_locale(c.locale), c.language) << c.locale;
}

// The menu's last entry tells the language of the screens.
std::string menu_language(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env) {
  // Starts the real qd3 with the given arguments and variables, lets it dump its text grid to a
  // file, and judges the language by the wording of the last entry. A failed start comes back as a
  // message with the status and stderr, so the caller's comparison fails and shows the cause; "?"
  // means that neither wording was found.
  const std::string text = harness::temp_path("lang.txt");
  std::vector<std::string> a = args;
  for (const char* s : {"--headless", "--keys", "wait:1", "--text"}) a.push_back(s);
  a.push_back(text);
  const auto e = harness::exec("qd3", a, env);
  if (e.status != 0) return "status " + std::to_string(e.status) + ": " + e.err;
  const std::string grid = harness::read_file(text);
  return grid.find("Exit") != std::string::npos ? "en" : grid.find("Fim !") != std::string::npos ? "pt" : "?";
}

// The cases fix the order: --lang, LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The first variable that is
// not empty decides even when it names no known language: LC_ALL=C gives "pt" although LC_MESSAGES
// asks for English. An empty environment really means unset, since exec() removes the machine's
// own locale variables.
TEST(Language, CommandLineFirstThenTheFirstLocaleVariableThatIsSet) {
  using Env = std::vector<std::pair<std::string, std::string>>;
  const struct {
    std::vector<std::string> args;
    Env env;
    const char* language;
  } cases[] = {
      {{}, {}, "pt"},
      {{}, {{"LANG", "en_US.UTF-8"}}, "en"},
      {{}, {{"LANG", "pt_BR.UTF-8"}}, "pt"},
      {{}, {{"LANG", "C"}}, "pt"},
      {{}, {{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "pt_BR.UTF-8"}}, "en"},
      {{}, {{"LC_ALL", "C"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "pt"},
      {{}, {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, "en"},  // set but empty: passed over
      {{}, {{"LANGUAGE", "en:pt"}, {"LC_ALL", "pt_BR.UTF-8"}}, "en"},
      {{}, {{"LANGUAGE", "pt_BR:en"}, {"LANG", "en_US.UTF-8"}}, "pt"},  // its first entry only
      {{}, {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, "en"},
      {{"--lang", "pt"}, {{"LANG", "en_US.UTF-8"}}, "pt"},
      {{"--lang", "en"}, {{"LANG", "C"}}, "en"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    for (const auto& [k, v] : c.env) what += k + "=" + v + " ";
    EXPECT_EQ(menu_language(c.args, c.env), c.language) << what;
  }
}

TEST(Language, PortugueseLocalesGiveTheGoldenScreensExactly) {
  const std::string golden = harness::read_file(source_dir + "/docs/orbit-help.png");
  // An empty reference would equal an empty screenshot, so the test stops here first.
  ASSERT_FALSE(golden.empty());
  for (const char* lang : {"pt_BR.UTF-8", "C"}) {
    const std::string shot = harness::temp_path("pt-help.png");
    const auto e = harness::exec("qd3", {"--headless", "--seed", "1", "--keys", "Down Enter wait:1", "--shot", shot},
                                 {{"LANG", lang}});
    ASSERT_EQ(e.status, 0) << e.err;
    // The files are compared byte for byte; EXPECT_TRUE keeps a mismatch from printing the binary
    // contents of both.
    EXPECT_TRUE(harness::read_file(shot) == golden) << "LANG=" << lang;
  }
}

// ---- the lookup at output ----------------------------------------------------------

// A catalogue given as the text of a .po file, read as the build reads
// po/en.po, in the place of the English one.
void use_catalogue(const std::string& po) {
  // The catalogue is registered as a pointer and a count, so the arrays are static and outlive
  // this call. Another call in the same process rewrites them, which is why the entries are
  // cleared before they are filled. The ASSERTs leave only this function, not the body that called
  // it.
  static std::vector<std::pair<std::string, std::string>> table;
  static std::vector<simcore::CatalogueEntry> entries;
  std::vector<pofile::Entry> parsed;
  std::string error;
  ASSERT_TRUE(pofile::parse(po, parsed, error)) << error;
  table = pofile::lookup_table(parsed);
  entries.clear();
  for (const auto& [id, str] : table) entries.push_back({id, str});
  simcore::register_catalogue({"en", entries.data(), entries.size()});
  ASSERT_TRUE(simcore::set_language("en"));
}

// The pairs are chosen for their widths: "Periodo =" loses one cell in English, "Velocidade= "
// loses six, and "km/h" is the same in both languages yet still counts as an entry.
void use_test_catalogue() {
  use_catalogue(
      "msgid \"Periodo =\"\nmsgstr \"Period =\"\n\n"
      "msgid \"Redo from start\"\nmsgstr \"Start again\"\n\n"
      "msgid \"Texto\"\nmsgstr \"Text\"\n\n"
      "msgid \"Velocidade= \"\nmsgstr \"Speed=\"\n\n"
      "msgid \"km/h\"\nmsgstr \"km/h\"\n");
}

TEST(Lookup, EnglishPrintsTheTranslationPaddedToItsSourcesCellsPortugueseNone) {
  const auto r = harness::run(
      [] {
        use_test_catalogue();
        simcore::locate(1, 1);
        // The X's show how far the next print reaches: "Period =" fills cells 1 to 8, its padding
        // blanks cell 9, and the X's in cells 10 to 12 remain.
        simcore::print("XXXXXXXXXXXX");
        simcore::locate(1, 1);
        simcore::print("Periodo =");  // 9 cells; "Period =" has 8
        EXPECT_EQ(simcore::cursor_col(), 10);
        simcore::locate(2, 1);
        simcore::print_line("Texto");
        simcore::print("  3.5 km");  // not in the catalogue: as it is
        simcore::locate(4, 1);
        // The script types x first, which is refused: row 4 holds the prompt with x, row 5 the
        // translated message, and row 6 the prompt again with the accepted 7.
        const double v = simcore::input_number("Periodo =");  // the prompt too; "Redo from start" is a printed text
        EXPECT_EQ(v, 7);
        // The language can change in the middle of a run and counts from the next lookup; the rows
        // already printed keep their English text.
        simcore::set_language("pt");
        simcore::locate(8, 1);
        simcore::print("Periodo =");
        EXPECT_EQ(simcore::tr("Velocidade= "), "Velocidade= ");
        simcore::set_language("en");
        EXPECT_EQ(simcore::tr("Velocidade= "), "Speed=      ");
        EXPECT_EQ(simcore::tr("Nada"), "Nada");
      },
      "'x' Enter '7' Enter");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.row(1), "Period = XXX");
  EXPECT_EQ(r.row(2), "Text");
  EXPECT_EQ(r.row(3), "  3.5 km");
  EXPECT_EQ(r.row(4), "Period = ? x");
  EXPECT_EQ(r.row(5), "Start again");
  EXPECT_EQ(r.row(6), "Period = ? 7");
  EXPECT_EQ(r.row(8), "Periodo =");
}

TEST(Lookup, StrictModeListsThePrintedTextsTheCatalogueLacksOnce) {
  const auto r = harness::run(
      [] {
        use_test_catalogue();
        simcore::set_strict_texts(true);
        simcore::print("Texto");                                          // an entry
        // The number is large enough to be printed with an exponent, whose letter E must not make
        // it a text to translate.
        simcore::print(simcore::num(1.5e8f));                            // a number, its E included
        simcore::print(" 12.5  -3 % ↑↓ (=) ");                          // no letter
        // The joined string has no entry of its own, but it is accepted because its parts came
        // from tr(). The similar string printed without tr() two lines below is listed.
        simcore::print(simcore::tr("Velocidade= ") + "7523 " + simcore::tr("km/h"));  // built from templates
        simcore::print("Sem entrada");
        simcore::print("Velocidade= 7523");  // built without tr()
        simcore::print("Sem entrada");
        simcore::print("Ênfase");
        // The lookup alone puts a template on the list, although it is never printed.
        const std::string t = simcore::tr("Modelo: ");  // a template without an entry
        simcore::set_language("pt");
        simcore::print("Português não consulta nada");
        // The list keeps the order of first use, names "Sem entrada" once although it was printed
        // twice, and survives the change to Portuguese, which adds nothing to it.
        const std::vector<std::string> want = {"Sem entrada", "Velocidade= 7523", "Ênfase", "Modelo: "};
        EXPECT_EQ(simcore::missing_texts(), want);
      },
      "");
  EXPECT_TRUE(r.finished);
}

// The path of a real screen: the orbit's texts, from a catalogue file.
void use_orbit_catalogue() { use_catalogue(harness::read_file(source_dir + "/tests/data/orbit.en.po")); }

TEST(Lookup, OrbitScreensInEnglishFromACatalogueFile) {
  // The Portuguese run serves as the reference for the parts of the English screen that must not
  // change.
  const auto help = harness::run_program(qd3_program(), "Down Enter wait:1");
  ASSERT_TRUE(help.finished);
  const auto en_help = harness::run([] { use_orbit_catalogue(); simcore::run_program_body(qd3_program()); }, "Down Enter wait:1");
  ASSERT_TRUE(en_help.finished);
  EXPECT_EQ(help.cells(1, 42, 33), "  No plano da ORBITA do satelite.");
  EXPECT_EQ(en_help.cells(1, 42, 33), "  In the satellite's ORBIT plane.");
  // Columns 1 to 41 must equal the Portuguese screen, as the translated text starts in column 42.
  // substr() counts bytes, so this holds while those cells contain one-byte characters.
  EXPECT_EQ(en_help.row(4), help.row(4).substr(0, 41) + "  a : semi-major axis.");
  EXPECT_EQ(en_help.row(5), help.row(5));  // no entry: as it is
  const auto orbit = harness::run([] { use_orbit_catalogue(); simcore::run_program_body(qd3_program()); },
                                  "Down Enter Enter wait:10");
  ASSERT_TRUE(orbit.finished);
  // 14 cells of text, 3 of padding and 5 of number make the 22 cells read here, so the value
  // stands where the Portuguese screen has it.
  EXPECT_EQ(orbit.cells(1, 2, 22), "Eccentricity =   0.500");  // padded to the 17 cells of its source
  EXPECT_EQ(orbit.cells(30, 2, 9), "Periodo =");              // a fuzzy entry is no translation
}

// ---- the catalogues po/CODE.po ------------------------------------------------------

TEST(Catalogues, GettextAcceptsThemEveryEntryTranslatedNoneFuzzy) {
  for (const std::string& code : catalogue_codes()) {
    const std::string po = source_dir + "/po/" + code + ".po";
    // The catalogue is only checked, so the compiled result is thrown away. msgfmt writes its
    // statistics to stderr, which shell() captures together with stdout.
    const Shell check = shell("msgfmt --check --statistics -o /dev/null '" + po + "'");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("translated message"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("fuzzy"), std::string::npos) << check.out;
    // msgfmt mentions fuzzy and untranslated messages only when there are some. This line is
    // needed beside the first search, because "untranslated message" contains "translated
    // message".
    EXPECT_EQ(check.out.find("untranslated"), std::string::npos) << check.out;
    std::cout << check.out;
    // A second pass with the project's own parser names the line of each offending entry. An
    // obsolete entry may be empty here, but not fuzzy.
    for (const auto& e : read_catalogue(po)) {
      if (e.is_header()) continue;
      EXPECT_FALSE(e.fuzzy) << "po/" << code << ".po:" << e.line << " is fuzzy";
      EXPECT_FALSE(e.msgstr.empty() && !e.obsolete) << "po/" << code << ".po:" << e.line << " is untranslated";
    }
  }
}

// The marked screen texts of the sources (N_() and tr()), as xgettext finds them.
std::string extract_marked_texts() {
  namespace fs = std::filesystem;
  // The iterator does not descend, so sources in subdirectories such as simcore/pogen are not
  // searched. It gives files in no fixed order; sorting makes the list the same everywhere.
  std::vector<std::string> files;
  for (const char* dir : {"simcore", "qd1", "qd2", "qd3", "qd4", "qd5"})
    for (const auto& f : fs::directory_iterator(source_dir + "/" + dir))
      if (f.path().extension() == ".cpp" || f.path().extension() == ".h") files.push_back(f.path().string());
  std::sort(files.begin(), files.end());
  const std::string list = harness::temp_path("sources.txt"), pot = harness::temp_path("qd.pot");
  {
    // The inner block closes the stream, so the list is completely written before xgettext reads
    // it.
    std::ofstream out(list);
    for (const auto& f : files) out << f << "\n";
  }
  // The bare -k drops xgettext's built-in keywords, leaving N_ and tr. --force-po writes the file
  // even when no text is found, so the merge has something to read.
  const Shell x = shell("xgettext --from-code=UTF-8 -k -kN_ -ktr --language=C++ --force-po -o '" + pot + "' -f '" + list + "'");
  EXPECT_EQ(x.status, 0) << x.out;
  return pot;
}

TEST(Catalogues, EveryMarkedTextHasAnEntryAndEveryEntryAMarkedText) {
  const std::string pot = extract_marked_texts();
  for (const std::string& code : catalogue_codes()) {
    const std::string po = source_dir + "/po/" + code + ".po", merged = harness::temp_path("merged-" + code + ".po");
    // msgmerge adds a marked text that the catalogue lacks with an empty translation, and turns an
    // entry that no source marks into an obsolete one; the loop below reads both from the result.
    // With fuzzy matching on, a new text could receive a similar entry's translation and would not
    // look missing.
    const Shell m = shell("msgmerge --quiet --no-fuzzy-matching -o '" + merged + "' '" + po + "' '" + pot + "'");
    ASSERT_EQ(m.status, 0) << m.out;
    std::string missing, stale;
    for (const auto& e : read_catalogue(merged)) {
      if (e.is_header()) continue;
      if (e.obsolete) stale += "\n  \"" + e.msgid + "\"";
      else if (e.msgstr.empty()) missing += "\n  \"" + e.msgid + "\"";
    }
    EXPECT_EQ(missing, "") << "marked texts without an entry in po/" << code << ".po (make po adds them):" << missing;
    EXPECT_EQ(stale, "") << "entries of po/" << code << ".po whose text no source marks any more:" << stale;
  }
}

// A translation takes its source's cells: no wider, and starting in the same
// column, unless its translator comment says why the screen has room
// ("# wider: ...") or why it starts elsewhere ("# moved: ...").
TEST(Catalogues, TranslationsFitTheirSourcesCellsOrSayWhyTheyNeedNot) {
  for (const std::string& code : catalogue_codes()) {
    std::string exceptions;
    for (const auto& e : read_catalogue(source_dir + "/po/" + code + ".po")) {
      if (e.is_header() || e.obsolete || e.msgstr.empty()) continue;
      // Gives the text after the tag, nothing if no comment has the tag, or "?" if the tag stands
      // without a reason: "wider: the row has room" gives "the row has room".
      auto reason = [&](const std::string& tag) -> std::string {
        for (const auto& c : e.comments)
          if (c.rfind(tag + ":", 0) == 0) {
            std::string why = c.substr(tag.size() + 1);
            while (!why.empty() && why.front() == ' ') why.erase(0, 1);
            return why.empty() ? "?" : why;
          }
        return {};
      };
      const std::string where = "po/" + code + ".po:" + std::to_string(e.line) + " \"" + e.msgid + "\"";
      const int from = pofile::width(e.msgid), to = pofile::width(e.msgstr);
      const std::string wider = reason("wider"), moved = reason("moved");
      // A "?" is not empty, so a tag without its reason fails here and does not also fail the
      // width or column check below.
      EXPECT_NE(wider, "?") << where << ": a \"# wider:\" comment names its reason";
      EXPECT_NE(moved, "?") << where << ": a \"# moved:\" comment names its reason";
      if (to > from) {
        EXPECT_FALSE(wider.empty()) << where << ": " << to << " cells for " << from
                                    << " (a \"# wider: <reason>\" comment allows it where the screen has room)";
        if (!wider.empty()) exceptions += "\n  " + where + ": " + std::to_string(to) + " cells for " + std::to_string(from) + ", wider: " + wider;
      }
      if (pofile::leading_blanks(e.msgstr) != pofile::leading_blanks(e.msgid)) {
        // A wider translation may also have to start elsewhere, so its reason serves for the
        // column too when there is no "moved" comment.
        const std::string why = !moved.empty() ? moved : wider;
        EXPECT_FALSE(why.empty()) << where << ": starts " << pofile::leading_blanks(e.msgstr) << " blanks in, its source "
                                  << pofile::leading_blanks(e.msgid) << " (a \"# moved: <reason>\" comment allows it)";
        if (!why.empty()) exceptions += "\n  " + where + ": starts in another column: " + why;
      }
    }
    // Printed even when the test passes, so that the allowed exceptions stay in view.
    std::cout << "po/" << code << ".po: exceptions to the width of their sources:" << (exceptions.empty() ? " none" : exceptions) << "\n";
  }
}

// Every screen of docs/screenshots.list, in each language, with the strict
// switch: every printed text that holds a letter has its entry. The programs
// checked are those whose texts are translated (QD_I18N_STRICT_PROGRAMS).
TEST(Catalogues, EveryScreenOfTheDocsHasAllItsTextsTranslated) {
  std::set<std::string> programs;
  {
    // The macro holds names separated by commas; empty pieces are dropped, so an empty list ends
    // in the skip below.
    std::istringstream list(QD_I18N_STRICT_PROGRAMS);
    for (std::string p; std::getline(list, p, ',');)
      if (!p.empty()) programs.insert(p);
  }
  if (programs.empty()) GTEST_SKIP() << "no program listed in QD_I18N_STRICT_PROGRAMS";
  std::ifstream in(source_dir + "/docs/screenshots.list");
  for (const std::string& code : catalogue_codes()) {
    std::vector<std::string> missing;
    // Keyed by program and text: a text shown on several screens of one program is reported once,
    // with the first screen's file, while two programs lacking the same text are both reported. It
    // starts empty for each language.
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
      if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      std::istringstream words(line);
      std::string file, program, keys;
      // Blank and comment lines yield no two words and are passed over here.
      if (!(words >> file >> program) || !programs.count(program)) continue;
      if (file.ends_with(".gif")) continue;  // (recordings of the same screens)
      // The rest of the line is the key script, blanks included, and is passed on as a single
      // argument. A line without keys leaves it empty.
      std::getline(words >> std::ws, keys);
      const std::string out = harness::temp_path("missing.txt");
      const auto e = harness::exec(program, {"--lang", code, "--headless", "--seed", "1", "--keys", keys, "--missing-texts", out});
      EXPECT_EQ(e.status, 0) << file << ": " << e.err;
      std::istringstream texts(harness::read_file(out));
      for (std::string t; std::getline(texts, t);)
        if (seen.insert(program + " " + t).second) missing.push_back(program + " (" + file + "): " + t);
    }
    std::string all;
    for (const auto& m : missing) all += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " screen texts without an entry in po/" << code << ".po:" << all;
    // Reading to the end leaves the stream in a failed state, in which seekg() does nothing.
    // Without clearing it first, the next language would read no lines and check no screens.
    in.clear();
    in.seekg(0);
  }
}

}  // namespace

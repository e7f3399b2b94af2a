// The language modules carry every localised id, and nothing else changes
// when one is switched in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/resources.h"
#include "platform/base/textconv.h"
#include "platform/sys/module.h"

namespace {

// Returns the ids as a set, so an id stored twice counts once. A module that fails to load yields
// an empty set, and the comparison fails rather than crashing.
std::set<unsigned> ModuleIds(const wchar_t* path) {
  const HMODULE module = LoadLibraryW(path);
  std::set<unsigned> ids;
  const auto* table = module ? orvo::platform::FromHandle(module)->strings : nullptr;
  for (unsigned i = 0; table && i < table->count; ++i) ids.insert(table->entries[i].id);
  return ids;
}

std::set<unsigned> LocalisedIds() {
  std::set<unsigned> ids;
  // The five ranges hold 35 + 6 + 4 + 19 + 7 = 71 ids. The count checks further down rely on that
  // total.
  for (unsigned id = 10000; id <= 10034; ++id) ids.insert(id);
  for (unsigned id = 10100; id <= 10105; ++id) ids.insert(id);
  for (unsigned id = 10200; id <= 10203; ++id) ids.insert(id);
  for (unsigned id = 10300; id <= 10318; ++id) ids.insert(id);
  for (unsigned id = 10400; id <= 10406; ++id) ids.insert(id);
  return ids;
}

using Table = std::vector<std::pair<unsigned, std::wstring>>;

// The module's string table as stored, ordered by id.
Table ModuleTable(HMODULE module) {
  Table table;
  const auto* strings = module ? orvo::platform::FromHandle(module)->strings : nullptr;
  for (unsigned i = 0; strings && i < strings->count; ++i)
    table.emplace_back(strings->entries[i].id, strings->entries[i].text);
  // Sorting the pairs by id, then by text, makes the result independent of storage order, so it
  // compares equal to the sorted expected table.
  std::sort(table.begin(), table.end());
  return table;
}

// The Korean texts every id must carry, one "id<TAB>text" a line (UTF-8),
// kept beside this test.
Table ExpectedKoreanTable() {
  // If the file is missing, the loop reads nothing and the table stays empty, which the size
  // assertion in the first test catches.
  std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "korean_texts.tsv");
  Table table;
  std::string line;
  while (std::getline(file, line)) {
    const auto tab = line.find('\t');
    // Lines without a tab, such as blank lines, are skipped. A line with a tab but a non-numeric
    // id makes stoul throw.
    if (tab == std::string::npos) continue;
    table.emplace_back(static_cast<unsigned>(std::stoul(line.substr(0, tab))),
                       orvo::platform::NarrowToWide(line.substr(tab + 1)));
  }
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace

TEST(LanguageModules, KoreanModuleHoldsExactlyItsTable) {
  const Table expected = ExpectedKoreanTable();
  ASSERT_EQ(expected.size(), 71u);
  // The L"" prefix widens the adjacent narrow macro literal, so the concatenated path is a wide
  // string.
  const HMODULE korean = LoadLibraryW(L"" ORVO_BIN_DIR "/Korean.dll");
  ASSERT_NE(korean, nullptr);
  EXPECT_EQ(ModuleTable(korean), expected) << "every id once, with its text";
  for (const auto& [id, text] : expected) {
    wchar_t loaded[256];
    // LoadStringW returns the copied length without the terminator, so it must equal the expected
    // text's size.
    EXPECT_EQ(LoadStringW(korean, id, loaded, 256), static_cast<int>(text.size())) << id;
    EXPECT_EQ(std::wstring(loaded), text) << id;
  }
}

TEST(LanguageModules, EveryModuleCarriesEveryLocalisedIdOnce) {
  EXPECT_EQ(ModuleIds(L"" ORVO_BIN_DIR "/Korean.dll"), LocalisedIds());
  EXPECT_EQ(ModuleIds(L"" ORVO_BIN_DIR "/English.dll"), LocalisedIds());
  const HMODULE korean = LoadLibraryW(L"" ORVO_BIN_DIR "/Korean.dll");
  // The set comparison cannot see duplicates, so a raw count of 71, equal to the set's size, shows
  // each id is stored exactly once.
  EXPECT_EQ(orvo::platform::FromHandle(korean)->strings->count, 71u);
}

TEST(LanguageModules, KoreanTextsAndTheResourceSwitch) {
  const HMODULE korean = LoadLibraryW(L"" ORVO_BIN_DIR "/Korean.dll");
  ASSERT_NE(korean, nullptr);

  // Ids 10029 and 10030, and ids 10100 and 10104, are expected to carry the same Korean text.
  wchar_t a[64], b[64];
  ASSERT_GT(LoadStringW(korean, 10029, a, 64), 0);
  ASSERT_GT(LoadStringW(korean, 10030, b, 64), 0);
  EXPECT_STREQ(a, b);
  ASSERT_GT(LoadStringW(korean, 10100, a, 64), 0);
  ASSERT_GT(LoadStringW(korean, 10104, b, 64), 0);
  EXPECT_STREQ(a, b);
  EXPECT_EQ(LoadStringW(korean, 10405, a, 64),
            static_cast<int>(wcslen(L"%02d:%02d:%02d ~ %02d:%02d:%02d 비디오 저장중...")));
  // Truncation keeps the terminator inside the buffer.
  EXPECT_EQ(LoadStringW(korean, 10318, a, 8), 7);

  // The previous handle is saved first so it can be restored. Afterwards, 10034 is expected to be
  // absent and the CString to be left empty.
  const HINSTANCE own = AfxGetResourceHandle();
  AfxSetResourceHandle(korean);
  CString text;
  EXPECT_TRUE(text.LoadString(10034));
  EXPECT_EQ(text, L"열기");
  AfxSetResourceHandle(own);
  EXPECT_FALSE(text.LoadString(10034));
  EXPECT_EQ(text, L"");
}

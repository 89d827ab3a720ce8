// The order in which the Linux box kinds are tried, and TELLAN_MESSAGEBOX,
// which asks for one of them first: over a table of kinds that record being
// tried and can or cannot be shown as each case wants.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/posix/messagebox/MessageBoxKinds.h"

namespace {

using platform::MessageBoxKind;

// What the fake kinds share: which of them can be shown, and the names of
// those tried, in order.
struct Stage {
  std::vector<std::string> canShow;
  std::vector<std::string> tried;
};
Stage g_stage;

// Each kind answers with its position, so that the answer tells which one
// showed the box.
template <int kAnswer>
std::optional<int> FakeShow(const std::string& /*text*/, const std::string& /*caption*/,
                            unsigned /*style*/);

const MessageBoxKind kFakeKinds[] = {
    {"desktop", &FakeShow<1>}, {"terminal", &FakeShow<2>}, {"stderr", &FakeShow<3>}};

template <int kAnswer>
std::optional<int> FakeShow(const std::string& /*text*/, const std::string& /*caption*/,
                            unsigned /*style*/) {
  const std::string name = kFakeKinds[kAnswer - 1].name;
  g_stage.tried.push_back(name);
  for (const std::string& can : g_stage.canShow) {
    if (can == name) return kAnswer;
  }
  return std::nullopt;
}

struct OrderCase {
  const char* what;
  const char* wanted;  // TELLAN_MESSAGEBOX; null: unset
  std::vector<std::string> canShow;
  std::vector<std::string> tried;
  std::optional<int> answer;
};

TEST(MessageBoxKindOrder, TriesTheWantedKindFirstThenTheOthersInOrder) {
  const std::vector<std::string> all = {"desktop", "terminal", "stderr"};
  const std::vector<std::string> noDesktop = {"terminal", "stderr"};
  const OrderCase cases[] = {
      {"unset: the desktop first", nullptr, all, {"desktop"}, 1},
      {"unset, no display: the terminal", nullptr, noDesktop, {"desktop", "terminal"}, 2},
      {"unset, neither: standard error", nullptr, {"stderr"}, {"desktop", "terminal", "stderr"}, 3},
      {"empty is unset", "", noDesktop, {"desktop", "terminal"}, 2},
      {"stderr with a desktop and a terminal", "stderr", all, {"stderr"}, 3},
      {"terminal with a desktop", "terminal", all, {"terminal"}, 2},
      {"the name in any case", "Terminal", all, {"terminal"}, 2},
      {"desktop is the usual order", "desktop", noDesktop, {"desktop", "terminal"}, 2},
      {"wanted but cannot show: the others in order, it not again",
       "terminal",
       {"stderr"},
       {"terminal", "desktop", "stderr"},
       3},
      {"unknown name: the usual order", "kde", noDesktop, {"desktop", "terminal"}, 2},
      {"a name with more around it is unknown", "stderr ", all, {"desktop"}, 1},
      {"a path is no name", "/tmp/stderr", all, {"desktop"}, 1},
      {"none can show: no answer", "stderr", {}, {"stderr", "desktop", "terminal"}, std::nullopt},
  };
  for (const OrderCase& c : cases) {
    g_stage = Stage{c.canShow, {}};
    std::optional<int> answer =
        platform::ShowFirstKindThatCan(kFakeKinds, 3, c.wanted, "Text", "Title", 0);
    EXPECT_EQ(g_stage.tried, c.tried) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

TEST(MessageBoxKindOrder, TheProgramTriesTheDocumentedKindsInTheDocumentedOrder) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < platform::kMessageBoxKindCount; ++i)
    names.emplace_back(platform::kMessageBoxKinds[i].name);
  EXPECT_EQ(names, (std::vector<std::string>{"desktop", "terminal", "stderr"}));
}

}  // namespace

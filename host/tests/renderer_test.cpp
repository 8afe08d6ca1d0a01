#include "shell/renderer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "temp_folder.hpp"

namespace {

constexpr const char* variable = "WEBKIT_DISABLE_DMABUF_RENDERER";

struct RendererTest : testing::Test {
  TempFolder dri;
  void SetUp() override { unsetenv(variable); }
  void TearDown() override { unsetenv(variable); }
  std::string folder() const { return dri.root.string(); }
};

TEST_F(RendererTest, TheSharedMemoryRendererIsChosenOnlyWithoutARenderNode) {
  struct Case {
    const char* node;
    const char* expected;
  };
  for (const Case& c : {Case{nullptr, "1"}, Case{"card0", "1"}, Case{"renderD128", nullptr}}) {
    TempFolder folder;
    if (c.node) folder.put(c.node, "");
    unsetenv(variable);
    shell::choose_renderer(folder.root.string());
    const char* chosen = std::getenv(variable);
    if (c.expected) {
      ASSERT_NE(chosen, nullptr) << (c.node ? c.node : "empty folder");
      EXPECT_STREQ(chosen, c.expected);
    } else {
      EXPECT_EQ(chosen, nullptr) << c.node;
    }
  }
}

TEST_F(RendererTest, AMissingFolderMeansNoRenderNodeAndAUsersChoiceStands) {
  EXPECT_FALSE(shell::has_render_node(folder() + "/absent"));
  setenv(variable, "0", 1);
  shell::choose_renderer(folder());
  EXPECT_STREQ(std::getenv(variable), "0");
}

}  // namespace

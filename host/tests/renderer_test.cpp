/*
 * Checks that shell::choose_renderer sets its fallback variables when a folder has no render node,
 * and leaves alone any the user has set. Temporary folders stand in for the device folder. The
 * environment outlives a single call, so the variables are cleared around each test and between
 * the cases inside one.
 */
#include "shell/renderer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "temp_folder.hpp"

namespace {

// What the program asks for without a render node: WebKit's shared-memory renderer, and no
// OpenGL in GTK.
constexpr std::array<std::pair<const char*, const char*>, 2> choices{{
    {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
    {"GDK_GL", "disable"},
}};

void forget_choices() {
  for (const auto& [variable, value] : choices) unsetenv(variable);
}

struct RendererTest : testing::Test {
  TempFolder dri;
  void SetUp() override { forget_choices(); }
  void TearDown() override { forget_choices(); }
  std::string folder() const { return dri.root.string(); }
};

TEST_F(RendererTest, TheSharedMemoryRendererAndNoOpenGlAreChosenOnlyWithoutARenderNode) {
  struct Case {
    const char* node;
    bool chosen;
  };
  // A card0 entry alone does not count as a render node; renderD128 does.
  for (const Case& c : {Case{nullptr, true}, Case{"card0", true}, Case{"renderD128", false}}) {
    TempFolder folder;
    if (c.node) folder.put(c.node, "");
    // Values set for card0 would otherwise still be there when renderD128 expects none.
    forget_choices();
    shell::choose_renderer(folder.root.string());
    for (const auto& [variable, value] : choices) {
      const char* set = std::getenv(variable);
      if (c.chosen) {
        ASSERT_NE(set, nullptr) << variable << " with " << (c.node ? c.node : "an empty folder");
        EXPECT_STREQ(set, value);
      } else {
        EXPECT_EQ(set, nullptr) << variable << " with " << c.node;
      }
    }
  }
}

TEST_F(RendererTest, AMissingFolderMeansNoRenderNodeAndAUsersChoiceStands) {
  EXPECT_FALSE(shell::has_render_node(folder() + "/absent"));
  // The folder is empty, so the fallback would apply here; both values differ from its own, so an
  // overwrite would show.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "0", 1);
  setenv("GDK_GL", "always", 1);
  shell::choose_renderer(folder());
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "0");
  EXPECT_STREQ(std::getenv("GDK_GL"), "always");
}

}  // namespace

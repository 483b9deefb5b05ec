// The renderer's texture cache: copies shared by content, painted on worker
// threads, a new look for a texture that changes, and freed when unused.

#include <memory>

#include <gtest/gtest.h>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopSession.h"
#include "desktop/TextureCache.h"

namespace {

std::shared_ptr<engine::Texture> texture(const char* pattern, engine::Color a = engine::Color::white()) {
  auto t = std::make_shared<engine::Texture>();
  t->pattern = pattern;
  t->colorA = a;
  t->width = t->height = 64;
  return t;
}

TEST(TextureCache, SameLookIsPaintedOnceAndAChangedLookAgain) {
  desktop::WindowOptions options;
  options.screenshotPath = "unused.png";  // no vsync
  auto session = desktop::DesktopSession::open(options);
  ASSERT_TRUE(session) << "no display and no offscreen EGL driver";
  desktop::TextureCache cache;

  // Three pieces of asphalt with their own texture assets, and one rock.
  auto a1 = texture("asphalt"), a2 = texture("asphalt"), a3 = texture("asphalt"), rock = texture("rock");
  const std::shared_ptr<engine::Texture>* all[] = {&a1, &a2, &a3, &rock};
  cache.prepare(all);
  cache.settle(desktop::TextureCache::Deadline::max());
  EXPECT_EQ(cache.paints(), 2u);
  EXPECT_EQ(cache.pending(), 0u);
  EXPECT_EQ(cache.get(a1), cache.get(a3));
  EXPECT_NE(cache.get(a1), cache.get(rock));

  // A texture whose colours change gets a copy of its own; the others keep theirs.
  const unsigned shared = cache.get(a1);
  a2->colorA = engine::Color(1, 0, 0, 1);
  const unsigned red = cache.get(a2);
  EXPECT_NE(red, shared);
  EXPECT_EQ(cache.get(a1), shared);
  EXPECT_EQ(cache.paints(), 3u);

  // Back to a look already held: no painting.
  a2->colorA = engine::Color::white();
  EXPECT_EQ(cache.get(a2), shared);
  EXPECT_EQ(cache.paints(), 3u);

  // Copies nobody holds are freed; a held one stays.
  a1.reset();
  a2.reset();
  rock.reset();
  cache.collect();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.get(a3), shared);
  a3.reset();
  cache.collect();
  EXPECT_EQ(cache.size(), 0u);
}

}  // namespace

// The GL renderer tells renderers apart by the kind each reports and casts without checking; a
// class that reported another class's kind would be read as the wrong type.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include "backends/sdl/VisitRenderer.h"

namespace hr::test {
namespace {

TEST(VisitRendererTest, EveryRendererClassReachesTheVisitorAsItselfUnderItsOwnKind) {
    std::vector<std::unique_ptr<Renderer>> renderers;
    renderers.push_back(std::make_unique<MeshRenderer>());
    renderers.push_back(std::make_unique<SpriteRenderer>());
    renderers.push_back(std::make_unique<Image>());
    renderers.push_back(std::make_unique<TextMesh>());
    renderers.push_back(std::make_unique<CanvasText>());
    renderers.push_back(std::make_unique<TextInputField>());

    std::set<RenderKind> kinds;
    for (const auto& r : renderers) {
        const Renderer& base = *r;
        SCOPED_TRACE(typeid(base).name());
        int calls = 0;
        const std::type_info* seenAs = nullptr;
        const void* seenAt = nullptr;
        visitRenderer(base, [&](const auto& typed) {
            ++calls;
            seenAs = &typeid(std::decay_t<decltype(typed)>);
            seenAt = &typed;
        });
        EXPECT_EQ(calls, 1);
        ASSERT_NE(seenAs, nullptr);
        EXPECT_EQ(*seenAs, typeid(base)) << "visited as " << seenAs->name();
        EXPECT_EQ(seenAt, dynamic_cast<const void*>(&base));
        kinds.insert(base.kind());
    }
    EXPECT_EQ(kinds.size(), renderers.size()) << "two classes share a kind";
}

}  // namespace
}  // namespace hr::test

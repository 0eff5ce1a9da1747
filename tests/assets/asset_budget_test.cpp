#include <gtest/gtest.h>

#include "../scene/scene_fixture.h"
#include "assets/asset_budget.h"
#include "assets/obj_loader.h"
#include "assets/textures.h"
#include "platform_common/image_test_support.h"

namespace {

// Lowers the budget for one test and puts the default back whatever happens.
class AssetBudgetTest : public SceneFileTest {
protected:
    void TearDown() override {
        setAssetBudget(kDefaultAssetBudget);
        SceneFileTest::TearDown();
    }
    std::string writeTexture(const std::string& name, int side, uint32_t argb) {
        const std::string file = path(name);
        std::vector<uint32_t> pixels(size_t(side) * size_t(side), argb);
        EXPECT_TRUE(commonWritePngArgb(file, pixels.data(), side, side));
        return file;
    }
};

TEST_F(AssetBudgetTest, TexturesAndModelsPastTheBudgetFailWithTheirMessages) {
    const std::string first = writeTexture("a.png", 64, 0xFF102030);
    const std::string second = writeTexture("b.png", 64, 0xFF405060);
    const std::string model = writeFile("m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // Room for what is loaded now and one 64x64 texture: not for a second one,
    // nor for the model (three vertices and a face, 60 bytes).
    setAssetBudget(loadedAssetBytes(state) + 64 * 64 * 4 + 40);

    EXPECT_EQ(loadTexture(state, first), 0);
    state.statusLine.clear();
    EXPECT_EQ(loadTexture(state, second), -1);
    EXPECT_EQ(state.statusLine, "Texture image se nepodarilo nacist.");
    EXPECT_EQ(state.textures.size(), 1u);

    EXPECT_EQ(loadModelMesh(state, modelEntryForPath(model)), -1);
    EXPECT_EQ(state.statusLine, "OBJ model se nepodarilo nacist.");
    EXPECT_EQ(state.meshes.size(), size_t(kBuiltinMeshCount));

    // What is loaded already is still found, and a raised budget lets the
    // refused files in.
    EXPECT_EQ(loadTexture(state, first), 0);
    setAssetBudget(kDefaultAssetBudget);
    EXPECT_EQ(loadTexture(state, second), 1);
    EXPECT_EQ(loadModelMesh(state, modelEntryForPath(model)), kBuiltinMeshCount);
}

TEST_F(AssetBudgetTest, ABudgetAlreadyExceededRefusesWithoutWrapping) {
    setAssetBudget(1);  // the built-in meshes alone are past it
    EXPECT_FALSE(fitsAssetBudget(state, 0));
    EXPECT_FALSE(fitsAssetBudget(state, SIZE_MAX));
    setAssetBudget(kDefaultAssetBudget);
    EXPECT_TRUE(fitsAssetBudget(state, 0));
    EXPECT_FALSE(fitsAssetBudget(state, SIZE_MAX));
}

}  // namespace

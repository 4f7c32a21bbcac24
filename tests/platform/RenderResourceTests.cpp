/*
 * Checks the memory-side behaviour of textures, image encoding, atlas packing, materials, shaders
 * and meshes, without a render device. The tests build values by hand, change them and compare the
 * outcome with numbers worked out beforehand. Texture and Mesh signal changes through a revision
 * number, while copies of Material and Mesh get an id of their own, and the tests pin down when
 * these move. Shaders live in a registry reached through static calls, so both registration
 * attempts use descriptions that must be refused.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "platform/render/AtlasPacker.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

TEST(Texture, PixelsBlocksAndTheRegionAnApplySends) {
    Texture texture(4, 3, "t");
    EXPECT_EQ(texture.Pixels().size(), 4u * 3u * 4u);
    EXPECT_EQ(texture.GetPixel(3, 2), (Color32{0, 0, 0, 0}));
    const uint64_t created = texture.Revision();
    // A new texture counts as changed, so the first Apply raises the revision even though no pixel
    // was written. The second Apply finds nothing pending and must leave it alone.
    texture.Apply();  // the initial contents
    const uint64_t first = texture.Revision();
    EXPECT_GT(first, created);
    texture.Apply();
    EXPECT_EQ(texture.Revision(), first);  // nothing changed, nothing to send

    const std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6, 7, 8};  // 2 x 1
    // The arguments are x, y, width and height, so the 8 bytes fill pixels (1, 2) and (2, 2), and
    // the second one receives 5, 6, 7, 8.
    texture.SetPixels(1, 2, 2, 1, block);
    texture.SetPixel(0, 0, {9, 9, 9, 9});
    texture.Apply();
    // Two writes followed by one Apply raise the revision by exactly one, because changes are
    // gathered until Apply.
    EXPECT_EQ(texture.Revision(), first + 1);
    EXPECT_EQ(texture.GetPixel(2, 2), (Color32{5, 6, 7, 8}));
    // The region is the box around both writes, with exclusive upper bounds. The block covers x 1
    // to 3 and y 2 to 3, the single pixel covers 0 to 1 on both axes, and together they give 0, 0,
    // 3, 3.
    const auto& region = texture.LastApplied();
    EXPECT_EQ(region.x0, 0);
    EXPECT_EQ(region.y0, 0);
    EXPECT_EQ(region.x1, 3);
    EXPECT_EQ(region.y1, 3);

    // A block of width 2 at x = 3 would end at 5, past the width of 4. A bad position is
    // out_of_range, while a buffer of the wrong length (5 bytes instead of 48) or a bad texture
    // size is invalid_argument.
    EXPECT_THROW(texture.SetPixels(3, 0, 2, 1, block), std::out_of_range);
    EXPECT_THROW(texture.SetPixels(std::vector<uint8_t>(5)), std::invalid_argument);
    EXPECT_THROW(texture.GetPixel(4, 0), std::out_of_range);
    EXPECT_THROW(Texture(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture(Texture::MAX_SIZE + 1, 1), std::invalid_argument);

    texture.Resize(2, 2);
    EXPECT_EQ(texture.Pixels().size(), 16u);
    // This pixel held 9, 9, 9, 9 before, so zero here shows that Resize drops the old contents
    // instead of keeping the overlap.
    EXPECT_EQ(texture.GetPixel(0, 0), (Color32{0, 0, 0, 0}));
}

TEST(ImageCodec, PngKeepsEveryPixelAndJpgComesClose) {
    Image image(5, 3);
    // The products stay within a byte (at most 4 * 50 and 2 * 100), and alpha runs from 255 down
    // to 251, so a codec that lost alpha or swapped the axes would show up in the comparison.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.Set(x, y,
                      {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 77,
                       static_cast<uint8_t>(255 - x)});
    auto png = ImageCodec::EncodePng(image);
    // A PNG opens with an 8-byte signature whose second to fourth bytes spell PNG. The fatal
    // assertion keeps the index below from reading an empty buffer.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto decoded = ImageCodec::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->pixels, image.pixels);

    // JPEG is lossy, so a single flat colour is used and a middle pixel may differ by up to 3 per
    // channel. The bytes 0xFF 0xD8 are the JPEG start marker.
    Image flat(16, 16, {200, 40, 90, 255});
    auto jpg = ImageCodec::EncodeJpg(flat, 95);
    ASSERT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    auto back = ImageCodec::Decode(jpg);
    ASSERT_TRUE(back);
    Color32 c = back->At(8, 8);
    EXPECT_NEAR(c.r, 200, 3);
    EXPECT_NEAR(c.g, 40, 3);
    EXPECT_NEAR(c.b, 90, 3);
}

// In the byte list, the two headers take 14 + 40 = 54 bytes. The last two zeros of the long header
// line are therefore already pixel data: the blue and green of the red pixel, whose red byte and
// padding follow. Rows are padded to 4 bytes, which gives 54 + 2 * 4 = 62 in total.
TEST(ImageCodec, FilesStoredTopRowFirstComeBackBottomRowFirst) {
    // A 1 x 2 BMP written top-down (negative height): red on top, blue below.
    const std::vector<uint8_t> bmp = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,   // file header
        40, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,  // width 1, height -2
        1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        255, 0,        // row 0 of the file: red (B, G,
                       // R, pad)
        255, 0, 0, 0,  // row 1: blue
    };
    auto image = ImageCodec::Decode(bmp);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->height, 2);
    // Images here count rows from the bottom, so the first row of a top-down file must land at y =
    // 1.
    EXPECT_EQ(image->At(0, 1), (Color32{255, 0, 0, 255}));  // the top row
    EXPECT_EQ(image->At(0, 0), (Color32{0, 0, 255, 255}));
}

TEST(ImageCodec, GarbageIsNoImage) {
    EXPECT_FALSE(ImageCodec::Decode(std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(ImageCodec::Decode({}));
    // An image without pixels encodes to an empty buffer instead of throwing.
    EXPECT_TRUE(ImageCodec::EncodePng(Image()).empty());
}

TEST(AtlasPacker, RectanglesFitInsideWithoutTouching) {
    // The fixed seed repeats the same sizes on each run with a given standard library. Even if all
    // 120 were 40 x 40 plus padding, they would need 120 * 42 * 42 = 211,680 of the 262,144
    // pixels.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 40);
    std::vector<SizeInt> sizes;
    for (int i = 0; i < 120; ++i) sizes.push_back({side(random), side(random)});
    AtlasPacker packer(512, 512, 2);
    auto placed = packer.AddAll(sizes);
    ASSERT_TRUE(placed);
    for (size_t i = 0; i < placed->size(); ++i) {
        // Results come back in input order, whatever order the packer placed them in, so index i
        // matches sizes[i].
        const RectInt& a = (*placed)[i];
        EXPECT_EQ(a.width, sizes[i].width);
        EXPECT_EQ(a.height, sizes[i].height);
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, 512);
        EXPECT_LE(a.y + a.height, 512);
        for (size_t j = i + 1; j < placed->size(); ++j) {
            const RectInt& b = (*placed)[j];
            // Being 2 apart along one axis is enough. If a starts at x = 0 with width 10, b may
            // start at x = 12 but not at 11, unless they are apart vertically.
            const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                               a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " are closer than the padding";
        }
    }
}

TEST(AtlasPacker, ASetThatDoesNotFitLeavesThePackerAsItWas) {
    AtlasPacker tried(64, 64);
    AtlasPacker fresh(64, 64);
    ASSERT_TRUE(tried.Add(30, 10));
    ASSERT_TRUE(fresh.Add(30, 10));
    // Two squares of side 40 need 80 in one direction, so at most one fits into 64 and the set
    // must fail as a whole. The untouched twin packer then shows where the next rectangle belongs
    // if nothing was left behind.
    const std::vector<SizeInt> tooMany = {{40, 40}, {40, 40}, {40, 40}};
    EXPECT_FALSE(tried.AddAll(tooMany));
    EXPECT_EQ(tried.Add(20, 20), fresh.Add(20, 20));
    EXPECT_EQ(tried.Add(64, 64), std::nullopt);
    tried.Reset();
    EXPECT_EQ(tried.Add(64, 64), (RectInt{0, 0, 64, 64}));  // the far edges are usable
}

TEST(Material, CopiesAreIndependentWithTheirOwnIdentity) {
    auto sheet = std::make_shared<Texture>(2, 2, "sheet");
    Material original(Shader::SPRITE);
    original.SetMainTexture(sheet);
    original.SetColor(Material::COLOR, {1, 0, 0, 1});
    Material copy = original;
    EXPECT_NE(copy.Id(), original.Id());
    // A copy shares the texture object but keeps its own property values, so replacing a texture
    // or colour in the copy must not reach the original.
    EXPECT_EQ(copy.MainTexture(), sheet);
    copy.SetMainTexture(std::make_shared<Texture>(1, 1));
    copy.SetColor(Material::COLOR, {0, 1, 0, 1});
    EXPECT_EQ(original.MainTexture(), sheet);
    EXPECT_EQ(original.GetColor(Material::COLOR), (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy.GetColor(Material::COLOR), (Color{0, 1, 0, 1}));
    // Reading a property that was never set does not throw: a colour reads as opaque white and a
    // texture as null.
    EXPECT_EQ(original.GetColor("_Unset"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(original.GetTexture("_Unset"), nullptr);
    // Until a queue is set on the material, the sprite shader supplies it.
    EXPECT_EQ(original.RenderQueue(), RenderQueue::TRANSPARENT);
    original.SetRenderQueue(3100);
    EXPECT_EQ(original.RenderQueue(), 3100);
    EXPECT_THROW(Material("No/Such/Shader"), std::runtime_error);
}

TEST(Material, JsonDefinitionsAndTheirErrors) {
    auto material = Material::FromJsonText(
        R"({"shader": "Unlit/Texture", "renderQueue": 2100, "vectors": {"_Color": [0.5, 0.5, 1, 1]}, "floats": {"_Cutoff": 0.25}})",
        "Materials/Test");
    EXPECT_EQ(material->GetShader().Name(), "Unlit/Texture");
    EXPECT_EQ(material->RenderQueue(), 2100);
    EXPECT_FLOAT_EQ(material->GetVector("_Color").z, 1.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.25f);
    // In order: no shader, an unknown shader, a vector with two components, a texture that cannot
    // be found, and an unknown key. Each must be refused with a message naming the source passed
    // as second argument.
    const char* bad[] = {
        R"({"renderQueue": 1})",
        R"({"shader": "Nope"})",
        R"({"shader": "Sprite", "vectors": {"_Color": [1, 1]}})",
        R"({"shader": "Sprite", "textures": {"_MainTex": "Textures/Nowhere"}})",
        R"({"shader": "Sprite", "extra": 1})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            Material::FromJsonText(text, "Materials/Bad");
            // ADD_FAILURE does not stop the test, so the remaining definitions are still tried. An
            // exception of another type escapes the catch and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Materials/Bad"), std::string::npos);
        }
    }
}

TEST(Shader, BuiltInsAndRegistration) {
    for (std::string_view name : {Shader::UNLIT_TEXTURE, Shader::SPRITE, Shader::UI})
        EXPECT_NE(Shader::Find(name), nullptr);
    EXPECT_FALSE(Shader::Get(Shader::UI).DepthTest());
    EXPECT_EQ(Shader::Get(Shader::SPRITE).Blend(), BlendMode::Alpha);
    EXPECT_THROW(Shader::Get("Missing"), std::runtime_error);
    // Both sources are filled in, so the name already in use is the sole reason for refusal. The
    // next description has a free name but no vertex source.
    ShaderDesc taken;
    taken.name = Shader::SPRITE;
    taken.vertexSource = "v";
    taken.fragmentSource = "f";
    EXPECT_THROW(Shader::Register(taken), std::invalid_argument);
    ShaderDesc empty;
    empty.name = "Empty";
    empty.fragmentSource = "f";
    EXPECT_THROW(Shader::Register(empty), std::invalid_argument);
}

TEST(Mesh, QuadWritersAndReuseOfTheBuffers) {
    Mesh mesh;
    // Each quad adds 4 to the pattern 0, 1, 2, 1, 0, 3, so the second one starts at vertex 4.
    mesh.SetQuadIndices(2);
    EXPECT_EQ(std::vector<uint32_t>(mesh.Indices().begin(), mesh.Indices().end()),
              (std::vector<uint32_t>{0, 1, 2, 1, 0, 3, 4, 5, 6, 5, 4, 7}));
    auto vertices = mesh.ResizeVertices(8);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i].position = Vec3(static_cast<float>(i), -1.0f, 57.0f + i);
    // The positions were written straight through the returned view, so the mesh has to be told
    // before its bounds are read. With i from 0 to 7, x spans 0 to 7 and z spans 57 to 64.
    mesh.MarkChanged();
    EXPECT_EQ(mesh.GetBounds().min, Vec3(0, -1, 57));
    EXPECT_EQ(mesh.GetBounds().max, Vec3(7, -1, 64));

    const Vertex* storage = mesh.Vertices().data();
    const uint64_t revision = mesh.Revision();
    // Clear empties the mesh but keeps its storage, so growing back to the same 8 vertices must
    // not allocate again. The revision still has to rise, or a refilled mesh would look unchanged.
    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0u);
    mesh.ResizeVertices(8);
    EXPECT_EQ(mesh.Vertices().data(), storage);  // refilled in place
    EXPECT_GT(mesh.Revision(), revision);

    Mesh streams;
    const Vec3 positions[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    streams.SetPositions(positions);
    streams.SetColors(colors);
    EXPECT_EQ(streams.Vertices()[1].position, Vec3(1, 1, 0));
    // Float channels are rounded to bytes: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(streams.Vertices()[2].color, (Color32{0, 0, 255, 128}));
    // A mesh with no explicit submeshes still reports one, so index 1 is the first invalid index.
    EXPECT_EQ(streams.SubMeshCount(), 1u);
    EXPECT_THROW(streams.GetSubMesh(1), std::out_of_range);

    Mesh copy = mesh;
    EXPECT_NE(copy.Id(), mesh.Id());
    EXPECT_EQ(copy.VertexCount(), mesh.VertexCount());
}

}  // namespace
}  // namespace platform

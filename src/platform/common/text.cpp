// Text: fontconfig finds the face, FreeType rasterises it, and a cache keeps
// every glyph bitmap by (weight, cell height, code point), so a string drawn
// again costs only lookups and the blend.
//
// Sizing contract: `height` is the cell height, and the face is scaled so that
// its OS/2 usWinAscent + usWinDescent equals it; the baseline lies at
// y + round(height * winAscent / (winAscent + winDescent)). Glyph ink is
// clipped to the cell of the whole string, (x, y, x + advance, y + height),
// and to the target.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/common/common.h"
#include "platform/platform.h"

namespace {

// Cell heights above this draw nothing and measure 0: no caller comes near
// it (scene texts stop at 128), and a glyph bitmap grows with its square.
constexpr int kMaxTextHeight = 1024;

struct Glyph {
    int advance = 0;  // whole pixels (hinted)
    int left = 0;     // bitmap offset from the pen, x
    int top = 0;      // bitmap top above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // rows x width, 0..255
};

// One weight at one cell height.
struct GlyphSet {
    int baseline = 0;  // from the cell top
    std::array<const Glyph*, 128> ascii{};
    std::unordered_map<uint32_t, std::unique_ptr<Glyph>> glyphs;
};

struct FaceSlot {
    bool tried = false;
    FT_Face face = nullptr;
    int winAscent = 0;
    int winDescent = 0;
    int currentHeight = -1;  // the cell height the face is sized for
};

struct TextSystem {
    bool libraryTried = false;
    FT_Library library = nullptr;
    bool fontconfigUp = false;
    FaceSlot regular;   // 400
    FaceSlot semibold;  // 600
    std::unordered_map<uint64_t, std::unique_ptr<GlyphSet>> sets;  // (weight, height)
    int64_t rasterized = 0;
};

TextSystem& text() {
    static TextSystem system;
    return system;
}

std::string patternString(FcPattern* pattern, const char* key) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, key, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

// Asks fontconfig for `family` at `weight` (OpenType scale) and returns the
// match's file and index when the match really is that family at a weight
// within 100 of the request (fontconfig always answers something, often a
// different family).
bool matchFont(const char* family, int weight, bool checkFamily, std::string& file, int& index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, static_cast<int>(FcWeightFromOpenTypeDouble(weight)));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;

    bool ok = true;
    if (checkFamily) {
        // Any of the match's family names may be the one asked for.
        bool familyFound = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
                familyFound = true;
                break;
            }
        }
        ok = familyFound;
    }
    double matchWeight = 0;
    if (ok && FcPatternGetDouble(match, FC_WEIGHT, 0, &matchWeight) != FcResultMatch) {
        int integerWeight = 0;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &integerWeight) == FcResultMatch) {
            matchWeight = integerWeight;
        } else {
            ok = false;
        }
    }
    if (ok && std::abs(FcWeightToOpenTypeDouble(matchWeight) - weight) > 100) ok = false;
    if (ok) {
        file = patternString(match, FC_FILE);
        int matchIndex = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &matchIndex) != FcResultMatch) matchIndex = 0;
        index = matchIndex;
        ok = !file.empty();
    }
    FcPatternDestroy(match);
    return ok;
}

bool openFace(TextSystem& system, FaceSlot& slot, int weight) {
    if (slot.tried) return slot.face != nullptr;
    slot.tried = true;
    if (!system.libraryTried) {
        system.libraryTried = true;
        if (FT_Init_FreeType(&system.library) != 0) system.library = nullptr;
        system.fontconfigUp = FcInit() == FcTrue;
    }
    if (!system.library || !system.fontconfigUp) return false;

    std::string file;
    int index = 0;
    // The look is fixed on Open Sans; any sans-serif of the weight keeps the
    // program usable where it is missing, and any sans-serif at all after that.
    if (!matchFont("Open Sans", weight, true, file, index) &&
        !matchFont("sans-serif", weight, false, file, index) &&
        !matchFont("sans-serif", 400, false, file, index)) {
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(system.library, file.c_str(), index, &face) != 0) return false;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return false;
    }
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        slot.winAscent = os2->usWinAscent;
        slot.winDescent = os2->usWinDescent;
    } else {
        // Faces without OS/2 win metrics: the nearest equivalent FreeType has.
        slot.winAscent = std::max<int>(face->ascender, 1);
        slot.winDescent = std::max<int>(-face->descender, 0);
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    slot.face = face;
    slot.currentHeight = -1;
    return true;
}

FaceSlot* faceFor(TextSystem& system, int weight) {
    FaceSlot& slot = weight >= 500 ? system.semibold : system.regular;
    return openFace(system, slot, weight >= 500 ? 600 : 400) ? &slot : nullptr;
}

GlyphSet* glyphSetFor(TextSystem& system, FaceSlot& slot, int weight, int height) {
    const uint64_t key = (static_cast<uint64_t>(weight >= 500 ? 600 : 400) << 32) |
                         static_cast<uint32_t>(height);
    auto found = system.sets.find(key);
    if (found != system.sets.end()) return found->second.get();
    auto set = std::make_unique<GlyphSet>();
    const double units = slot.winAscent + slot.winDescent;
    set->baseline = static_cast<int>(std::lround(height * slot.winAscent / units));
    GlyphSet* raw = set.get();
    system.sets.emplace(key, std::move(set));
    return raw;
}

bool sizeFace(FaceSlot& slot, int height) {
    if (slot.currentHeight == height) return true;
    const FT_Face face = slot.face;
    const double units = slot.winAscent + slot.winDescent;
    // ppem such that (winAscent + winDescent) / unitsPerEm * ppem == height.
    const double ppem = height * static_cast<double>(face->units_per_EM) / units;
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(ppem * 64.0));
    if (FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(size, 1), 72, 72) != 0) {
        slot.currentHeight = -1;
        return false;
    }
    slot.currentHeight = height;
    return true;
}

const Glyph* rasterize(TextSystem& system, FaceSlot& slot, GlyphSet& set, int height,
                       uint32_t codePoint) {
    auto glyph = std::make_unique<Glyph>();
    if (sizeFace(slot, height)) {
        const FT_UInt index = FT_Get_Char_Index(slot.face, codePoint);
        if (FT_Load_Glyph(slot.face, index, FT_LOAD_TARGET_LIGHT) == 0 &&
            FT_Render_Glyph(slot.face->glyph, FT_RENDER_MODE_LIGHT) == 0) {
            const FT_GlyphSlot g = slot.face->glyph;
            glyph->advance = static_cast<int>((g->advance.x + 32) >> 6);
            const FT_Bitmap& bitmap = g->bitmap;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer && bitmap.width > 0 &&
                bitmap.rows > 0) {
                glyph->left = g->bitmap_left;
                glyph->top = g->bitmap_top;
                glyph->width = static_cast<int>(bitmap.width);
                glyph->rows = static_cast<int>(bitmap.rows);
                glyph->coverage.resize(static_cast<size_t>(glyph->width) * glyph->rows);
                const int levels = std::max<int>(bitmap.num_grays - 1, 1);
                for (int row = 0; row < glyph->rows; ++row) {
                    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                    uint8_t* dst = glyph->coverage.data() + static_cast<size_t>(row) * glyph->width;
                    for (int col = 0; col < glyph->width; ++col) {
                        dst[col] = levels == 255 ? src[col] : static_cast<uint8_t>(src[col] * 255 / levels);
                    }
                }
            }
        }
        ++system.rasterized;
    }
    const Glyph* raw = glyph.get();
    set.glyphs.emplace(codePoint, std::move(glyph));
    if (codePoint < 128) set.ascii[codePoint] = raw;
    return raw;
}

const Glyph* glyphFor(TextSystem& system, FaceSlot& slot, GlyphSet& set, int height, uint32_t cp) {
    if (cp < 128 && set.ascii[cp]) return set.ascii[cp];
    auto found = set.glyphs.find(cp);
    if (found != set.glyphs.end()) return found->second.get();
    return rasterize(system, slot, set, height, cp);
}

// Coverage blend of one channel: a == 255 gives exactly `src`.
inline uint32_t blendChannel(uint32_t dst, uint32_t src, uint32_t a) {
    return (src * a + dst * (255 - a) + 127) / 255;
}

}  // namespace

uint32_t commonNextCodePoint(std::string_view s, size_t& i) {
    constexpr uint32_t kReplacement = 0xFFFD;
    const size_t n = s.size();
    if (i >= n) return kReplacement;
    const uint8_t lead = static_cast<uint8_t>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    uint32_t cp = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;  // a stray continuation byte or an impossible lead
        return kReplacement;
    }
    size_t j = i + 1;
    for (int k = 1; k < length; ++k, ++j) {
        if (j >= n || (static_cast<uint8_t>(s[j]) & 0xC0) != 0x80) {
            i = j;  // truncated: the bytes so far are one bad sequence
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<uint8_t>(s[j]) & 0x3F);
    }
    i = j;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

int platformTextWidth(std::string_view textUtf8, int height, int weight) {
    if (height <= 0 || height > kMaxTextHeight || textUtf8.empty()) return 0;
    TextSystem& system = text();
    FaceSlot* slot = faceFor(system, weight);
    if (!slot) return 0;
    GlyphSet* set = glyphSetFor(system, *slot, weight, height);
    int width = 0;
    for (size_t i = 0; i < textUtf8.size();) {
        width += glyphFor(system, *slot, *set, height, commonNextCodePoint(textUtf8, i))->advance;
    }
    return width;
}

void platformDrawText(PixelTarget target, int x, int y, std::string_view textUtf8, uint32_t rgb,
                      int height, int weight) {
    if (!target.pixels || target.width <= 0 || target.height <= 0 || height <= 0 || height > kMaxTextHeight ||
        textUtf8.empty()) {
        return;
    }
    // Wholly above or below the target: nothing to draw, nothing to rasterise.
    if (y >= target.height || y + height <= 0) return;
    TextSystem& system = text();
    FaceSlot* slot = faceFor(system, weight);
    if (!slot) return;
    GlyphSet* set = glyphSetFor(system, *slot, weight, height);

    // The string's cell bounds the ink; the advance needs the glyphs first.
    const int advance = platformTextWidth(textUtf8, height, weight);
    const int clipLeft = std::max(x, 0);
    const int clipTop = std::max(y, 0);
    const int clipRight = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) + advance, target.width));
    const int clipBottom = std::min(y + height, target.height);
    if (clipLeft >= clipRight || clipTop >= clipBottom) return;

    const uint32_t sr = (rgb >> 16) & 0xFF, sg = (rgb >> 8) & 0xFF, sb = rgb & 0xFF;
    const int baseline = y + set->baseline;
    int64_t pen = x;
    for (size_t i = 0; i < textUtf8.size() && pen < clipRight;) {
        const Glyph* glyph = glyphFor(system, *slot, *set, height, commonNextCodePoint(textUtf8, i));
        const int64_t gx = pen + glyph->left;
        const int gy = baseline - glyph->top;
        pen += glyph->advance;
        if (glyph->coverage.empty()) continue;
        const int colStart = static_cast<int>(std::max<int64_t>(0, clipLeft - gx));
        const int colEnd = static_cast<int>(std::min<int64_t>(glyph->width, clipRight - gx));
        const int rowStart = std::max(0, clipTop - gy);
        const int rowEnd = std::min(glyph->rows, clipBottom - gy);
        for (int row = rowStart; row < rowEnd; ++row) {
            const uint8_t* cov = glyph->coverage.data() + static_cast<size_t>(row) * glyph->width;
            uint32_t* line = target.pixels + static_cast<size_t>(gy + row) * target.width;
            for (int col = colStart; col < colEnd; ++col) {
                const uint32_t a = cov[col];
                if (a == 0) continue;
                uint32_t& pixel = line[gx + col];
                if (a == 255) {
                    pixel = rgb & 0x00FFFFFF;
                    continue;
                }
                const uint32_t d = pixel;
                pixel = (blendChannel((d >> 16) & 0xFF, sr, a) << 16) |
                           (blendChannel((d >> 8) & 0xFF, sg, a) << 8) | blendChannel(d & 0xFF, sb, a);
            }
        }
    }
}

int64_t platformGlyphsRasterized() { return text().rasterized; }

void commonTextShutdown() {
    TextSystem& system = text();
    system.sets.clear();
    for (FaceSlot* slot : {&system.regular, &system.semibold}) {
        if (slot->face) FT_Done_Face(slot->face);
        *slot = FaceSlot{};
    }
    if (system.library) FT_Done_FreeType(system.library);
    system.library = nullptr;
    system.libraryTried = false;
    if (system.fontconfigUp) FcFini();
    system.fontconfigUp = false;
}
